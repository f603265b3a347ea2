/*
 * Checks how a camera projects model points to window pixels and how a mouse position picks the
 * first point near enough, then the GRID id of that point. Every case uses the same 400 x 200
 * camera at 10 pixels per model unit, with window y counted from the bottom.
 */
#include <vector>

#include <gtest/gtest.h>

#include "ponderel/core/grid_picking.h"

using namespace ponderel;

namespace {

// A 400 x 200 view of aspect 2 and half-height 10 about the pivot (1, 2, 3):
// 10 pixels per model unit, the pivot at the centre.
ViewCamera testCamera()
{
    ViewCamera camera;
    camera.zoom = 10;
    camera.pivot = {1, 2, 3};
    camera.aspect = 2;
    camera.viewportWidth = 400;
    camera.viewportHeight = 200;
    return camera;
}

// Only the last three values, the position, matter to picking; the leading three stay fixed.
aero::VertexC3F at(float x, float y, float z)
{
    return {0, 1, 0, x, y, z};
}

}  // namespace

TEST(GridPicking, ProjectionPutsXUpYLeftAndFollowsPanAndRotations)
{
    struct Case {
        const char* name;
        float rotX, rotY, panX, panY;
        aero::VertexC3F point;
        double windowX, windowY;
    };
    // From the pivot at (200, 100): x + 1 raises window y by 10, y + 1 lowers window x by 10, and
    // a pan of 10 moves the point 10 pixels the other way.
    const Case cases[] = {
        {"pivot at the centre", 0, 0, 0, 0, at(1, 2, 3), 200, 100},
        {"x runs up", 0, 0, 0, 0, at(2, 2, 3), 200, 110},
        {"y runs left", 0, 0, 0, 0, at(1, 3, 3), 190, 100},
        {"depth does not count", 0, 0, 0, 0, at(1, 2, 300), 200, 100},
        {"pan moves the eye along x", 0, 0, 10, 0, at(1, 2, 3), 200, 90},
        {"pan moves the eye along y", 0, 0, 0, 10, at(1, 2, 3), 210, 100},
        {"rotY 90 turns z into x", 0, 90, 0, 0, at(1, 2, 4), 200, 110},
        {"rotX 90 turns z into -y", 90, 0, 0, 0, at(1, 2, 4), 210, 100},
    };
    for (const Case& c : cases) {
        ViewCamera camera = testCamera();
        camera.rotX = c.rotX;
        camera.rotY = c.rotY;
        camera.panX = c.panX;
        camera.panY = c.panY;
        const WindowPoint w = projectToWindow(camera, c.point.x, c.point.y, c.point.z);
        EXPECT_NEAR(w.x, c.windowX, 1e-9) << c.name;
        EXPECT_NEAR(w.y, c.windowY, 1e-9) << c.name;
    }
    ViewCamera zoomedOut = testCamera();
    zoomedOut.zoom = 20;
    // Zoom 20 halves the scale to 5 pixels per unit, so x + 1 reaches only 105.
    EXPECT_NEAR(projectToWindow(zoomedOut, 2, 2, 3).y, 105, 1e-9) << "more zoom draws smaller";
}

TEST(GridPicking, FirstPointStrictlyWithinTheToleranceWinsWithTheMouseYFromTheTop)
{
    const ViewCamera camera = testCamera();
    // Window (200, 110) and (200, 112): mouse y 90 and 88 from the top.
    const std::vector<aero::VertexC3F> points = {at(5, 5, 5), at(2, 2, 3), at(2.2f, 2, 3)};
    struct Case {
        double mouseX, mouseY;
        std::size_t picked;
    };
    // Mouse y is 200 minus window y. At 88 both points lie within 4 and the first listed wins;
    // 85.5 is 2.5 from the third point's 88 but 4.5 from 90. Exactly 4 away, at x 204 or y 94, is
    // not strictly within, and then the result is the list's size, 3.
    const Case cases[] = {
        {200, 90, 1}, {200, 88, 1}, {200, 85.5, 2}, {203.9, 90, 1},
        {204, 90, 3}, {200, 94, 3}, {200, 110, 3},
    };
    for (const Case& c : cases)
        EXPECT_EQ(pickPoint(camera, points, c.mouseX, c.mouseY, 4, 4), c.picked)
            << c.mouseX << ", " << c.mouseY;
}

TEST(GridPicking, PickedPointGivesTheIdOfItsGrid)
{
    MassModel mesh;
    mesh.replaceMesh({{101, 1, 2, 3}, {202, 2, 2, 3}}, {}, {});
    const std::vector<aero::VertexC3F> points = {at(1, 2, 3), at(2, 2, 3)};
    // Mouse (201, 89) is window (201, 111), one pixel from the second point, whose GRID is 202.
    EXPECT_EQ(pickGrid(testCamera(), mesh, points, 201, 89), 202);
    EXPECT_EQ(pickGrid(testCamera(), mesh, points, 300, 30), std::nullopt);
}
