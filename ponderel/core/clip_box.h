#pragma once
// The six clip sliders (x min, x max, y min, y max, z min, z max) scale the
// model's bounding box over 0..10000. They place a bay's box on screen and
// select the GRIDs inside it.

#include <array>
#include <vector>

#include "ponderel/core/mass_model.h"

namespace ponderel {

inline constexpr int kClipSliderMaximum = 10000;

using ClipSliderPositions = std::array<int, 6>;

// Lower and upper corner of a box.
struct ClipBox {
    std::array<float, 3> lower{};
    std::array<float, 3> upper{};
};

// The coordinate a slider position stands for on `axis` (0, 1, 2).
float clipCoordinate(const BayMeshData& model, int axis, int position);

// The box the six positions stand for.
ClipBox clipBoxAt(const BayMeshData& model, const ClipSliderPositions& positions);

// Positions that put the sliders at `box`, truncated towards zero and kept on
// the sliders' scale. An axis on which the bounding box has no extent puts its
// sliders at the two ends.
ClipSliderPositions clipSliderPositionsFor(const BayMeshData& model, const ClipBox& box);

// Ids of the GRIDs inside `box`, boundaries included, in mesh order; an id the
// mesh holds twice is listed once.
std::vector<int> gridsInside(const BayMeshData& model, const ClipBox& box);

}  // namespace ponderel
