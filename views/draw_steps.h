#pragma once
// Hands the steps of a view's draw table to the GL view, with the depth-write
// bracket that translucent quads need.

#include <vector>

#include "views/builders/view_draw_table.h"
#include "views/gl_view.h"

namespace views {

void drawSteps(GlView& view, const std::vector<aero::DrawStep>& steps);

}  // namespace views
