#pragma once
// The panel method computes in SI units (airspeed in m/s from the standard
// atmosphere, loads in N), so its mesh must be in metres. A mesh file carries
// no unit to check; one larger than any aircraft in metres was most likely
// written in millimetres, and the user is told so.

#include <optional>
#include <string>
#include <vector>

#include "panel/panel_records.h"

namespace aero {

// The largest aircraft span a little over 100 m: ten times that leaves every
// mesh in metres untold and catches a mesh in millimetres of anything longer
// than 1 m (in centimetres, longer than 10 m).
inline constexpr double largestMeshInMetres = 1000.0;

// The warning for body panels whose corners extend along x, y or z beyond
// largestMeshInMetres: the largest extent, its direction and the rule.
// Nothing for a body within it. The wake row is left out: its elements may
// reach any length behind the trailing edge.
std::optional<std::string> meshSizeWarning(const std::vector<BodyPanel>& panels, const std::vector<PanelNode>& nodes);

}  // namespace aero
