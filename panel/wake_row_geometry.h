#pragma once
// Geometry of the wake-row panels from the current positions of their corner
// nodes (body nodes: the trailing edge and the downstream corners that the wake
// roll-up moves), recomputed at the start of every time step.

#include <cstdint>
#include <vector>

namespace aero {

struct AeroModelData;

// Centroid, scaled frame, area and equivalent diameter of every wake-row panel.
// A panel without length (its diagonals span no surface) gets zero area,
// diameter and frame, which the wake influence leaves out; the element ids of
// such panels are returned so that the run can say so.
std::vector<std::uint32_t> updateWakeRowGeometry(AeroModelData& model);

}  // namespace aero
