#include "views/draw_steps.h"

#include <climits>

namespace views {

namespace {

// GL takes 32-bit counts; no array of the model comes near the limit.
int glCount(std::size_t count)
{
    return count > std::size_t(INT_MAX) ? INT_MAX : int(count);
}

}  // namespace

void drawSteps(GlView& view, const std::vector<aero::DrawStep>& steps)
{
    for (const aero::DrawStep& step : steps) {
        const int count = glCount(step.count);
        switch (step.kind) {
        case aero::DrawKind::Lines: view.drawLines(step.vertices, count); break;
        case aero::DrawKind::Triangles: view.drawTriangles(step.vertices, count); break;
        case aero::DrawKind::Quads: view.drawQuads(step.vertices, count); break;
        case aero::DrawKind::Points: view.drawPoints(step.vertices, count, step.pointSize); break;
        case aero::DrawKind::TranslucentQuads:
            view.disableDepthWrite();
            view.drawQuadsRgba(step.translucentVertices, count);
            view.enableDepthWrite();
            break;
        }
    }
}

}  // namespace views
