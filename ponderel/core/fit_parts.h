#pragma once
// The long work of a "Genetic" fit cut into parts of a fraction of a second:
// each part runs aside (CoreUi::runAside) on all processors while the windows
// paint, the bar moves after it, and the user's cancel is looked for before it.

#include <cstddef>
#include <functional>

#include "common/core_ui.h"

namespace ponderel {

// Masses a part weighs (computeMassProperties), a few hundredths of a second.
inline constexpr double kMassesPerPart = 1 << 24;

// Runs part(0) .. part(count - 1) in turn, a progress step after each; false,
// with the rest left undone, once the user stopped the run.
bool runParts(common::CoreUi& ui, std::size_t count, const std::function<void(std::size_t)>& part);

// How many parts of `perPart` units `units` units of work make: at least one.
std::size_t partsFor(double units, double perPart);

}  // namespace ponderel
