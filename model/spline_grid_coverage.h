#pragma once
// How much of what the splines need a punch file's modes give. The splines
// carry the translations of the GRIDs their SET1 cards name to the boxes; a
// GRID a mode does not give stands still in that mode, and a file that gives
// none of them moves no box at all.

#include <cstddef>
#include <cstdint>
#include <vector>

#include "model/reference_records.h"

namespace aero {

struct AeroModelData;

// Consecutive modes (0-based, both included) that lack the same GRIDs.
struct ModeGap {
    std::size_t firstMode = 0, lastMode = 0;
    std::vector<std::int32_t> missing;  // ascending
};

struct SplineGridCoverage {
    // The GRID points of the model named by the SET1 cards of its splines
    // that reach a box, ascending.
    std::vector<std::int32_t> needed;
    std::size_t heldPoints = 0;  // distinct grid ids of all modes
    bool holdsAny = false;       // some mode gives one of the GRIDs needed
    std::vector<ModeGap> gaps;   // in mode order; modes lacking none are left out
};

SplineGridCoverage splineGridCoverage(const AeroModelData& model,
                                      const std::vector<std::vector<ModeGridDisplacement>>& modes);

}  // namespace aero
