#pragma once
// The surface mesh of the panel method as the "Data Bank" view draws it: one
// quad a body panel (corners 1 to 4, one colour) and its white outline (line
// pairs 1-2, 2-3, 3-4, 4-1), at the physical node positions. A triangle's
// repeated corner gives a quad with two equal vertices.

#include <array>
#include <cstdint>

namespace aero {

struct AeroModelData;

// Colour of a panel property id, components 0 to 1: a fixed palette for ids 1
// to 10 and 20 (wake elements), grey for any other.
std::array<float, 3> panelTypeColour(std::uint32_t pid);

// Sizes both arrays for the panels and colours every panel by its property id.
void buildPanelTypeColours(AeroModelData& model);

// Colours every panel by its Cp, linearly from blue at the smallest through
// green at the middle to red at the largest; wake elements (PID 20) black. A
// panel whose Cp is not finite is left out of the scale and drawn grey, so it
// never recolours the others.
void buildPanelCpColours(AeroModelData& model);

}  // namespace aero
