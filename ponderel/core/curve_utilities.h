#pragma once
// Curves in single precision: Lagrange interpolation, Bezier curves and
// surfaces with the inverse lookup y(x), circular arcs and chains of arcs,
// cubic Hermite curves and a Hermite spline by arc length, and 3-vector
// operations. Angles are in radians. Where the geometry has no answer (repeated
// abscissae, a point off the circle, a zero vector) the routines say so with
// nullopt instead of returning a non-number.

#include <array>
#include <optional>
#include <span>

namespace ponderel {

struct Point2f {
    float x = 0.0f;
    float y = 0.0f;
};

using Vec3f = std::array<float, 3>;

// y at x of the polynomial through the points; nullopt for two equal x.
std::optional<float> lagrangeInterpolate(std::span<const Point2f> points, float x);

// n! (1 for n < 2).
double factorial(int n);

// The point at t of the Bezier curve of degree points.size() - 1.
Point2f bezierPoint(float t, std::span<const Point2f> points);

// y of the curve point whose x is the given x (to 0.001), searched by halving
// steps; beyond the control points' x range, the y of the outermost one.
float bezierYAtX(std::span<const Point2f> points, float x);

// The point at (u, v) of the Bezier surface over `net`, nu rows of nv points.
Vec3f bezierSurfacePoint(float u, float v, std::span<const std::span<const Vec3f>> net);

// The arc that leaves `start` at angle `theta` and passes through `end`: y at x
// (the branch on the start's side of the centre), and the slope dy/dx of its
// upper half at x. nullopt where x lies off the circle or the arc is a line.
std::optional<float> arcYAtX(float x, Point2f start, Point2f end, float theta);
std::optional<float> arcSlopeAtX(float x, Point2f start, Point2f end, float theta);

// y at x on the chain of arcs through the points, walked from the arc that
// starts at points[startIndex] with angle theta0 (1 <= startIndex <= size - 2).
// The slope at the end of one arc is the start angle of the next, as it is.
std::optional<float> arcSplineY(std::span<const Point2f> points, int startIndex, float theta0,
                                float x);

// The cubic Hermite curve from p0 to p1 with tangents t0 and t1, at t.
Vec3f hermitePoint(const Vec3f& p0, const Vec3f& p1, const Vec3f& t0, const Vec3f& t1, float t);

// The point at arc-length fraction s (clamped to 0 .. 1) of the Hermite spline
// through at least three points; nullopt for fewer points or a zero length.
std::optional<Vec3f> hermiteSplinePoint(std::span<const Vec3f> points, float s);

void crossProductRef3f(Vec3f& out, const Vec3f& a, const Vec3f& b);
Vec3f crossProduct3f(const Vec3f& a, const Vec3f& b);
Vec3f vectorDifference3f(const Vec3f& a, const Vec3f& b);
// nullopt for the zero vector.
std::optional<Vec3f> normalizeVector3f(float x, float y, float z);
float dotProduct3f(const Vec3f& a, const Vec3f& b);

}  // namespace ponderel
