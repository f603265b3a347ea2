#pragma once
// A division as the AeroModel tab lists it: each fraction as "%8.5f" text, the
// fractions added by hand, and the list written to a file, one fraction a line.

#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "common/core_ui.h"

namespace aero {

// " 0.25000": how the list shows a fraction.
std::string fractionText(float fraction);

// The fraction as the list holds it: read back from its text, in single precision.
float listedFraction(float fraction);

// `listed` with the typed fraction added in order, as the list would hold it;
// nullopt, with the user told why, when it lies outside 0 to 1 or the list
// holds it already (a division takes each fraction once).
std::optional<std::vector<float>> withAddedFraction(common::CoreUi& ui, std::vector<float> listed, double typed);

// False, with the user told that the division list is empty and so there is
// nothing to `verb` ("export", "clean"), when `fractions` is empty.
bool requireFractions(common::CoreUi& ui, const std::vector<float>& fractions, const std::string& verb);

// Writes every fraction's text and a line feed, in order: no header, no count.
// The file is written whole or not at all; false, with the user told why, when
// it cannot be or when the list is empty (nothing is written then).
bool exportDivisionList(common::CoreUi& ui, const std::filesystem::path& path,
                        const std::vector<float>& fractions);

}  // namespace aero
