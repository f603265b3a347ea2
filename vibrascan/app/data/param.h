#pragma once
// The analysis parameters that an .ev2 file carries with its results.

#include <string>

#include "vibrascan/app/data/keyed_list.h"

namespace vibrascan {

struct Param {
    // Structural modifications and legend texts, keyed by the text in the
    // parentheses of their keys: Modif(3)=... is kept under "3".
    KeyedList<std::string> Modif;
    KeyedList<std::string> Legends;
    std::string AnalysisType;
    std::string Script;
    float Mach = 0.0f;  // 0 when the file gives none or no number
    std::string Mass;   // name of the mass configuration in the aircraft information
    std::string Airplane;
};

}  // namespace vibrascan
