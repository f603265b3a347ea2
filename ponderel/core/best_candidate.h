#pragma once
// The end of a "Genetic" fit: of the candidates and the means of every two of
// them, the one whose masses are spread most evenly becomes the bay's result.

#include <cstdint>
#include <optional>

#include "common/core_ui.h"
#include "ponderel/core/pairwise_step.h"

namespace ponderel {

// The winner among the candidates of a population of at least one, with a
// mass for every record; its masses go to the bay's GRID
// records, its cg, inertias and hinge inertia to the bay's model values.
// Among equal spreads the one met first stays: single candidates before pair
// means, these in the order of their first and then second candidate. The
// bay's targets and tolerances are left alone.
// The search works in parts like a step (fit_parts.h), with a bar of its
// own on `ui`; nothing, and the bay as it was, when the user stopped it.
std::optional<MassCandidate> selectBestCandidate(const FitWorkspace& workspace, Bay& bay,
                                                 common::CoreUi& ui);

// The most bytes the search over a population of `candidates` candidates
// (of a mass per candidate each, for `records` records) takes besides it,
// on `threads` threads: never less for more candidates.
std::uint64_t selectionMemory(std::size_t candidates, std::size_t records, std::size_t threads);

}  // namespace ponderel
