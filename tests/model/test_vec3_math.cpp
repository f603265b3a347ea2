#include <cmath>

#include <gtest/gtest.h>

#include "model/vec3_math.h"

using aero::Vec3;
using aero::Vec3Math;

TEST(Vec3Math, ProductsAndDifferences)
{
    const double a[3] = {1, 2, 3};
    const double b[3] = {4, 5, 6};
    const Vec3 c = Vec3Math::cross(a, b);
    EXPECT_EQ(c.x, -3);
    EXPECT_EQ(c.y, 6);
    EXPECT_EQ(c.z, -3);
    EXPECT_EQ(Vec3Math::dot(a, b), 32);
    const Vec3 d = Vec3Math::subtract(b, a);
    EXPECT_EQ(d.x, 3);
    EXPECT_EQ(d.y, 3);
    EXPECT_EQ(d.z, 3);
    const Vec3 self = Vec3Math::cross(a, a);
    const Vec3 none = Vec3Math::subtract(a, a);
    for (const Vec3& zero : {self, none}) {
        EXPECT_EQ(zero.x, 0);
        EXPECT_EQ(zero.y, 0);
        EXPECT_EQ(zero.z, 0);
    }
}

TEST(Vec3Math, NormalizeDividesByTheLengthWithoutGuard)
{
    const double a[3] = {3, 0, 4};
    const Vec3 n = Vec3Math::normalize(a);
    EXPECT_DOUBLE_EQ(n.x, 0.6);
    EXPECT_DOUBLE_EQ(n.z, 0.8);
    const double zero[3] = {0, 0, 0};
    const Vec3 z = Vec3Math::normalize(zero);
    EXPECT_FALSE(std::isfinite(z.x));
    EXPECT_FALSE(std::isfinite(z.y));
    EXPECT_FALSE(std::isfinite(z.z));
}

TEST(Vec3Math, SegmentCrossesTrianglePlane)
{
    // The plane z = 0 through a small triangle near the origin.
    const double triangle[9] = {0, 0, 0, 1, 0, 0, 0, 1, 0};
    const struct {
        const char* what;
        double a[3], b[3];
        bool crosses;
        bool tWritten;
        double t;
    } cases[] = {
        {"through the triangle", {0.2, 0.2, 1}, {0.2, 0.2, -1}, true, true, 0.5},
        {"through the plane far outside the corners", {50, -70, -3}, {50, -70, 1}, true, true, 0.75},
        {"stops short of the plane", {0.2, 0.2, 2}, {0.2, 0.2, 1}, false, true, 2.0},
        {"starts on the plane", {0.2, 0.2, 0}, {0.2, 0.2, 1}, false, true, 0.0},
        {"ends on the plane", {0.2, 0.2, 1}, {0.2, 0.2, 0}, false, true, 1.0},
        {"parallel to the plane", {0, 0, 1}, {5, 5, 1}, false, false, 0.0},
    };
    for (const auto& c : cases) {
        double t = -123.0;
        EXPECT_EQ(Vec3Math::segmentCrossesTrianglePlane(triangle, c.a, c.b, t), c.crosses) << c.what;
        if (c.tWritten)
            EXPECT_DOUBLE_EQ(t, c.t) << c.what;
        else
            EXPECT_EQ(t, -123.0) << c.what;
    }
}
