#include <algorithm>
#include <array>
#include <cmath>

#include <gtest/gtest.h>

#include "ponderel/core/view_framing.h"

using namespace ponderel;

namespace {

using Point = std::array<float, 3>;

// The window positions of the box's corners on a 400 x 200 view of aspect 2:
// the smallest and largest x and y.
struct Extent {
    double left = 1e9, right = -1e9, bottom = 1e9, top = -1e9;
};

Extent cornersOnScreen(ViewCamera camera, const Point& low, const Point& high)
{
    camera.viewportWidth = 400;
    camera.viewportHeight = 200;
    Extent e;
    for (int corner = 0; corner < 8; ++corner) {
        const WindowPoint w = projectToWindow(camera, (corner & 1) ? high[0] : low[0],
                                              (corner & 2) ? high[1] : low[1],
                                              (corner & 4) ? high[2] : low[2]);
        e.left = std::min(e.left, w.x);
        e.right = std::max(e.right, w.x);
        e.bottom = std::min(e.bottom, w.y);
        e.top = std::max(e.top, w.y);
    }
    return e;
}

}  // namespace

TEST(ViewFraming, TheBoxFillsTheViewAroundThePivotUnderTheCameraTurn)
{
    struct Case {
        const char* name;
        float rotX, rotY;
        Point pivot, low, high;
        double zoom;  // half-height of the view
    };
    // x runs up the screen, y across; the view is twice as wide as high.
    const Case cases[] = {
        {"tall box, centred", 0, 0, {2, 1, 0}, {0, 0, 0}, {4, 2, 0}, 2 / 0.9},
        {"wide box, centred", 0, 0, {1, 4, 0}, {0, 0, 0}, {2, 8, 0}, 2 / 0.9},
        {"pivot off centre", 0, 0, {0, 0, 0}, {-1, -1, 0}, {3, 1, 0}, 3 / 0.9},
        {"turned about y: z runs up", 0, 90, {0, 0, 0}, {-10, -1, -3}, {10, 1, 3}, 3 / 0.9},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ViewCamera camera;
        camera.rotX = c.rotX;
        camera.rotY = c.rotY;
        camera.panX = 7;
        camera.panY = -3;
        camera.zoom = 20;
        camera.aspect = 2;
        const std::optional<ViewCamera> framed = framedCamera(camera, c.pivot, {c.low, c.high});
        ASSERT_TRUE(framed);
        EXPECT_NEAR(framed->zoom, c.zoom, 1e-5);
        EXPECT_EQ(framed->pivot, c.pivot);
        EXPECT_EQ(framed->panX, 0.0f);
        EXPECT_EQ(framed->panY, 0.0f);
        EXPECT_EQ(framed->rotX, c.rotX);
        EXPECT_EQ(framed->rotY, c.rotY);

        // Every corner inside the view, the farthest one at 90 % of the way
        // from the centre to an edge.
        const Extent e = cornersOnScreen(*framed, c.low, c.high);
        EXPECT_GE(e.left, 20 - 1e-3);
        EXPECT_LE(e.right, 380 + 1e-3);
        EXPECT_GE(e.bottom, 10 - 1e-3);
        EXPECT_LE(e.top, 190 + 1e-3);
        const double reach = std::max({200 - e.left, e.right - 200, (100 - e.bottom) * 2,
                                       (e.top - 100) * 2});
        EXPECT_NEAR(reach, 180, 1e-3);
    }
}

TEST(ViewFraming, ABoxWithoutExtentOnTheScreenIsNotFramed)
{
    ViewCamera camera;
    EXPECT_FALSE(framedCamera(camera, {1, 2, 3}, {{1, 2, 3}, {1, 2, 3}}));
    // A line along the line of sight is a point on the screen.
    EXPECT_FALSE(framedCamera(camera, {0, 0, 0}, {{0, 0, -5}, {0, 0, 5}}));
}

TEST(ViewFraming, TheMeshBoundsHoldEveryGridAndUniteWithABox)
{
    MassModel model;
    EXPECT_FALSE(meshBounds(model));
    model.replaceMesh({{1, 2, -1, 5}, {2, -3, 4, 5}, {3, 0, 0, 6}}, {}, {});
    const std::optional<Bounds> mesh = meshBounds(model);
    ASSERT_TRUE(mesh);
    EXPECT_EQ(mesh->low, (Point{-3, -1, 5}));
    EXPECT_EQ(mesh->high, (Point{2, 4, 6}));
    const Bounds united = unite(*mesh, {{0, -2, 5.5f}, {9, 0, 5.5f}});
    EXPECT_EQ(united.low, (Point{-3, -2, 5}));
    EXPECT_EQ(united.high, (Point{9, 4, 6}));
}
