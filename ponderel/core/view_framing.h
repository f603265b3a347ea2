#pragma once
// Framing the 3-D view: the zoom at which a box fills the view around a chosen
// pivot, under the camera's present rotation.

#include <array>
#include <optional>

#include "ponderel/core/grid_picking.h"

namespace ponderel {

// The share of the view's half-height and half-width that a framed box takes,
// so that its outermost points stay clear of the edges.
inline constexpr float kFramedFill = 0.9f;

// `camera` with its pivot at `pivot`, no pan, and the zoom at which every
// corner of `box` lies inside kFramedFill of the view; the rotation and aspect
// stay. Nothing when the box has no extent on the screen (a single point seen
// from any side), so the zoom has nothing to fit.
std::optional<ViewCamera> framedCamera(ViewCamera camera, const std::array<float, 3>& pivot,
                                       const Bounds& box);

}  // namespace ponderel
