#pragma once
// Picking a GRID with the mouse: every GRID point is projected with the view's
// camera as the view draws it, and the first one in mesh order that lies
// strictly within the tolerances of the mouse position is taken (not the
// nearest). Pure arithmetic, so it needs no GL context.

#include <array>
#include <optional>
#include <span>

#include "model/vertex_arrays.h"
#include "ponderel/core/mass_model.h"

namespace ponderel {

// The camera of ponderel's view: an orthographic box of half-height `zoom` and
// half-width zoom x aspect, looking down -z from (0.1 panX, 0.1 panY) with the
// model's x axis up the screen; the model turns by rotX about x, then rotY
// about y, about `pivot`.
struct ViewCamera {
    float rotX = 0.0f;
    float rotY = 0.0f;
    float panX = 0.0f;
    float panY = 0.0f;
    float zoom = 20.0f;
    std::array<float, 3> pivot{20.0f, 0.0f, 0.0f};
    float aspect = 1.0f;
    int viewportWidth = 1;
    int viewportHeight = 1;
};

// Window position of a model point, in pixels from the lower left corner.
struct WindowPoint {
    double x = 0.0;
    double y = 0.0;
};

WindowPoint projectToWindow(const ViewCamera& camera, float x, float y, float z);

// Index of the first point within the tolerances of the mouse (pixels from the
// upper left corner), or points.size() when none is.
std::size_t pickPoint(const ViewCamera& camera, std::span<const aero::VertexC3F> points,
                      double mouseX, double mouseY, int toleranceX, int toleranceY);

// The id of the GRID picked among the points of `gridPoints`, one per GRID of
// `mesh` in mesh order.
std::optional<int> pickGrid(const ViewCamera& camera, const BayMeshData& mesh,
                            std::span<const aero::VertexC3F> gridPoints, double mouseX,
                            double mouseY);

}  // namespace ponderel
