#pragma once
// A division as the AeroModel tab lists it: each fraction as "%8.5f" text, and
// the list written to a file, one fraction a line.

#include <filesystem>
#include <string>
#include <vector>

#include "common/core_ui.h"

namespace aero {

// " 0.25000": how the list shows a fraction.
std::string fractionText(float fraction);

// The fraction as the list holds it: read back from its text, in single precision.
float listedFraction(float fraction);

// Writes every fraction's text and a line feed, in order: no header, no count;
// an empty list gives an empty file. The file is written whole or not at all;
// false, with the user told why, when it cannot be.
bool exportDivisionList(common::CoreUi& ui, const std::filesystem::path& path,
                        const std::vector<float>& fractions);

}  // namespace aero
