#pragma once
// The wing, the horizontal tail and the vertical tail: the components that
// carry reference curves and wind-tunnel pressures, each with its own slot in
// the three-element lists of the model.

#include <optional>

#include "model/aero_box.h"
#include "model/aero_model_data.h"

namespace aero {

inline std::optional<MainSurface> mainSurfaceOf(ComponentCode code)
{
    switch (code) {
    case component::Wing: return WingSurface;
    case component::HorizontalTail: return HorizontalTailSurface;
    case component::VerticalTail: return VerticalTailSurface;
    default: return std::nullopt;
    }
}

}  // namespace aero
