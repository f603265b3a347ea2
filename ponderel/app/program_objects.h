#pragma once
// The objects that live for the whole run of ponderel, made before its window in
// this order: the 3-D view's camera, then the model. The clip sliders' start
// positions are ponderel::kStartClipSliderPositions.

#include "ponderel/core/mass_model.h"
#include "views/gl_view.h"

namespace ponderel_app {

struct ProgramObjects {
    views::GlView glView{views::GlViewVariant::Ponderel};
    ponderel::MassModel massModel;
};

}  // namespace ponderel_app
