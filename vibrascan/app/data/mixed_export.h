#pragma once
// The mixed evolution: one chosen mode of every loaded evolution gathered into
// a new evolution, written in the .evm record layout. The chosen modes are
// copied, so the loaded evolutions keep their own mode numbers.

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "vibrascan/app/data/app_error.h"
#include "vibrascan/app/data/evm.h"

namespace vibrascan {

// One row of the data window's grid as the export reads it.
struct MixRow {
    std::string evolutionName;  // "Modal Evolution"
    std::string tag;            // "Tag": the mode's number in the mixed file
    std::string modePosition;   // "Mode": position of the chosen mode, from 1
};

struct MixedEvolution {
    std::shared_ptr<EVM> evolution;
    bool pointCountsDiffer = false;  // the records of a mode then do not fill a line alike
};

// The first row of a loaded evolution whose "Mode" names none of its modes,
// told as what the row names and what the evolution holds: "Row 2 names mode
// 7; run.ev2 holds modes 1 to 3." Nothing when each such row names one; rows
// that do not name their evolution are left to buildMixedEvolution.
std::optional<std::string> chosenModeFault(const std::vector<std::shared_ptr<EVM>>& evolutions,
                                           const std::vector<MixRow>& rows);

// Row r chooses the mode of the r-th loaded evolution. Rows that do not name
// the loaded evolutions in order (error 9), a "Mode" that is no number or names
// no mode (9), and a "Tag" that is no 16-bit number (13) are refused before
// anything is built.
Result<MixedEvolution> buildMixedEvolution(const std::vector<std::shared_ptr<EVM>>& evolutions,
                                           const std::vector<MixRow>& rows);

}  // namespace vibrascan
