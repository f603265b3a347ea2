#include "ponderel/core/grid_picking.h"

#include <cmath>
#include <numbers>

namespace ponderel {

namespace {

constexpr int kPickTolerance = 4;  // pixels, across and down

double radians(float degrees)
{
    return double(degrees) * std::numbers::pi / 180.0;
}

}  // namespace

WindowPoint projectToWindow(const ViewCamera& camera, float x, float y, float z)
{
    // Model to camera: move the pivot to the origin, turn about y, then about x.
    double px = double(x) - camera.pivot[0];
    double py = double(y) - camera.pivot[1];
    double pz = double(z) - camera.pivot[2];
    const double cy = std::cos(radians(camera.rotY)), sy = std::sin(radians(camera.rotY));
    const double turnedX = cy * px + sy * pz;
    pz = -sy * px + cy * pz;
    px = turnedX;
    const double cx = std::cos(radians(camera.rotX)), sx = std::sin(radians(camera.rotX));
    py = cx * py - sx * pz;

    // The eye looks down -z with +x up, so the model's y runs to the left.
    const double eyeX = 0.1 * double(camera.panX);
    const double eyeY = 0.1 * double(camera.panY);
    const double viewX = -(py - eyeY);
    const double viewY = px - eyeX;

    // Orthographic box, depth plays no part in the window position.
    const double halfHeight = double(camera.zoom);
    const double halfWidth = halfHeight * double(camera.aspect);
    return {(viewX / halfWidth + 1.0) * 0.5 * double(camera.viewportWidth),
            (viewY / halfHeight + 1.0) * 0.5 * double(camera.viewportHeight)};
}

std::size_t pickPoint(const ViewCamera& camera, std::span<const aero::VertexC3F> points,
                      double mouseX, double mouseY, int toleranceX, int toleranceY)
{
    const double targetY = double(camera.viewportHeight) - mouseY;
    for (std::size_t i = 0; i < points.size(); ++i) {
        const WindowPoint w = projectToWindow(camera, points[i].x, points[i].y, points[i].z);
        if (std::fabs(w.x - mouseX) < toleranceX && std::fabs(w.y - targetY) < toleranceY)
            return i;
    }
    return points.size();
}

std::optional<int> pickGrid(const ViewCamera& camera, const BayMeshData& mesh,
                            std::span<const aero::VertexC3F> gridPoints, double mouseX,
                            double mouseY)
{
    const std::size_t picked =
        pickPoint(camera, gridPoints, mouseX, mouseY, kPickTolerance, kPickTolerance);
    if (picked >= gridPoints.size() || picked >= mesh.grids().size())
        return std::nullopt;
    return mesh.grids()[picked].id;
}

}  // namespace ponderel
