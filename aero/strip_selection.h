#pragma once
// The component and strip choices of the tabs that list the boxes of one strip
// (Plot with the unsteady rows, AeroStatic with the steady ones): what the
// model selects, lists and picks out in the view, and where the view turns.

#include <array>
#include <cstddef>
#include <optional>

#include "model/aero_box.h"

namespace aero {

struct AeroModelData;

enum class StripRows { Unsteady, AeroStatic };

// selectedComponent := `code` and selectedCase := the case column that goes
// with it; the component's boxes red in the view, stripCount its strips and
// selectedStrip the first of them.
void chooseStripComponent(AeroModelData& model, ComponentCode code);

// Lists strip selectedStrip in the rows of `rows` (which makes its boxes the
// box selection), shows them green among the component's red boxes, and gives
// their centroid as the view's new pivot; nullopt for a strip without boxes,
// where the view keeps its pivot.
std::optional<std::array<double, 3>> showSelectedStrip(AeroModelData& model, StripRows rows);

std::size_t countComponentBoxes(const AeroModelData& model, ComponentCode code);

}  // namespace aero
