#include "ponderel/core/curve_utilities.h"

#include <cmath>
#include <cstddef>

namespace ponderel {

namespace {

float square(float v)
{
    return v * v;
}

// Bezier weight of control point i of a curve of degree m at t. At t = 0 for
// the first point and t = 1 for the last the binomial stands alone, so that no
// zero is raised to the power zero.
float bernstein(int m, int i, float t)
{
    const float binomial = float(factorial(m) / (factorial(m - i) * factorial(i)));
    if ((t == 0.0f && i == 0) || (t == 1.0f && i == m))
        return binomial;
    return binomial * std::pow(t, float(i)) * std::pow(1.0f - t, float(m - i));
}

struct Circle {
    float radius;
    float xc;
    float yc;
};

std::optional<Circle> arcCircle(Point2f start, Point2f end, float theta)
{
    const float dx = end.x - start.x;
    const float dy = end.y - start.y;
    const float denominator = 2.0f * dy * std::cos(theta) - 2.0f * dx * std::sin(theta);
    if (denominator == 0.0f)
        return std::nullopt;
    const float radius = (square(dx) + square(dy)) / denominator;
    return Circle{radius, start.x - radius * std::sin(theta), start.y + radius * std::cos(theta)};
}

// sqrt(R^2 - (x - xc)^2), or nullopt off the circle.
std::optional<float> halfChord(const Circle& circle, float x)
{
    const float squared = square(circle.radius) - square(x - circle.xc);
    if (squared < 0.0f)
        return std::nullopt;
    return std::sqrt(squared);
}

Vec3f combine(float a, const Vec3f& u, float b, const Vec3f& v)
{
    return {a * u[0] + b * v[0], a * u[1] + b * v[1], a * u[2] + b * v[2]};
}

float length(const Vec3f& v)
{
    return std::sqrt(square(v[0]) + square(v[1]) + square(v[2]));
}

}  // namespace

std::optional<float> lagrangeInterpolate(std::span<const Point2f> points, float x)
{
    float y = 0.0f;
    for (std::size_t i = 0; i < points.size(); ++i) {
        float term = points[i].y;
        for (std::size_t j = 0; j < points.size(); ++j) {
            if (j == i)
                continue;
            if (points[i].x == points[j].x)
                return std::nullopt;
            term *= (x - points[j].x) / (points[i].x - points[j].x);
        }
        y += term;
    }
    return y;
}

double factorial(int n)
{
    return n < 2 ? 1.0 : n * factorial(n - 1);
}

Point2f bezierPoint(float t, std::span<const Point2f> points)
{
    const int m = int(points.size()) - 1;
    Point2f p;
    for (int i = 0; i <= m; ++i) {
        const float b = bernstein(m, i, t);
        p.x += b * points[std::size_t(i)].x;
        p.y += b * points[std::size_t(i)].y;
    }
    return p;
}

float bezierYAtX(std::span<const Point2f> points, float x)
{
    Point2f lowest = points[0];
    Point2f highest = points[0];
    for (const Point2f& p : points) {
        if (p.x > highest.x)
            highest = p;
        if (p.x < lowest.x)
            lowest = p;
    }
    if (x > highest.x)
        return highest.y;
    if (x < lowest.x)
        return lowest.y;
    if (highest.x == lowest.x)
        return lowest.y;

    float t = (x - lowest.x) / (highest.x - lowest.x);
    float step = 0.1f;
    float way = -1.0f;
    float miss = bezierPoint(t, points).x - x;
    for (int moves = 0; std::fabs(miss) > 0.001f && moves <= 200; ++moves) {
        if (miss > 0.0f) {
            if (way > 0.0f) {
                step /= 2.0f;
                way = -1.0f;
            }
        } else if (way < 0.0f) {
            step /= 2.0f;
            way = 1.0f;
        }
        t += way * step;
        miss = bezierPoint(t, points).x - x;
    }
    return bezierPoint(t, points).y;
}

Vec3f bezierSurfacePoint(float u, float v, std::span<const std::span<const Vec3f>> net)
{
    const int mu = int(net.size()) - 1;
    Vec3f p{};
    for (int i = 0; i <= mu; ++i) {
        const std::span<const Vec3f> row = net[std::size_t(i)];
        const int mv = int(row.size()) - 1;
        for (int j = 0; j <= mv; ++j) {
            const float b = bernstein(mu, i, u) * bernstein(mv, j, v);
            for (std::size_t c = 0; c < 3; ++c)
                p[c] += b * row[std::size_t(j)][c];
        }
    }
    return p;
}

std::optional<float> arcYAtX(float x, Point2f start, Point2f end, float theta)
{
    if (end.y == start.y)
        return end.y;
    const std::optional<Circle> circle = arcCircle(start, end, theta);
    if (!circle)
        return std::nullopt;
    const std::optional<float> q = halfChord(*circle, x);
    if (!q)
        return std::nullopt;
    return start.y < circle->yc ? circle->yc - *q : circle->yc + *q;
}

std::optional<float> arcSlopeAtX(float x, Point2f start, Point2f end, float theta)
{
    const std::optional<Circle> circle = arcCircle(start, end, theta);
    if (!circle)
        return std::nullopt;
    const std::optional<float> q = halfChord(*circle, x);
    if (!q || *q == 0.0f)
        return std::nullopt;
    return (circle->xc - x) / *q;
}

std::optional<float> arcSplineY(std::span<const Point2f> points, int startIndex, float theta0,
                                float x)
{
    const int n = int(points.size());
    if (n < 3 || startIndex < 1 || startIndex > n - 2)
        return std::nullopt;
    // The last arc ends at the last point: x beyond it stays on that arc.
    int interval = n - 2;
    for (int i = 0; i + 1 < n; ++i) {
        if (points[std::size_t(i)].x <= x && x <= points[std::size_t(i + 1)].x) {
            interval = i;
            break;
        }
    }
    const auto at = [&](int i) { return points[std::size_t(i)]; };
    int k = startIndex;
    float theta = theta0;
    if (interval >= startIndex) {
        for (; k < interval; ++k) {
            const std::optional<float> slope = arcSlopeAtX(at(k + 1).x, at(k), at(k + 1), theta);
            if (!slope)
                return std::nullopt;
            theta = *slope;
        }
        return arcYAtX(x, at(k), at(k + 1), theta);
    }
    for (; k > interval + 1; --k) {
        const std::optional<float> slope = arcSlopeAtX(at(k - 1).x, at(k), at(k - 1), theta);
        if (!slope)
            return std::nullopt;
        theta = -*slope;
    }
    return arcYAtX(x, at(k), at(k - 1), theta);
}

Vec3f hermitePoint(const Vec3f& p0, const Vec3f& p1, const Vec3f& t0, const Vec3f& t1, float t)
{
    const float t2 = t * t;
    const float t3 = t2 * t;
    const float h00 = 2.0f * t3 - 3.0f * t2 + 1.0f;
    const float h01 = -2.0f * t3 + 3.0f * t2;
    const float h10 = t3 - 2.0f * t2 + t;
    const float h11 = t3 - t2;
    Vec3f p;
    for (std::size_t c = 0; c < 3; ++c)
        p[c] = h00 * p0[c] + h01 * p1[c] + h10 * t0[c] + h11 * t1[c];
    return p;
}

std::optional<Vec3f> hermiteSplinePoint(std::span<const Vec3f> points, float s)
{
    const std::size_t n = points.size();
    if (n < 3)
        return std::nullopt;
    s = std::fmin(std::fmax(s, 0.0f), 1.0f);
    float total = 0.0f;
    for (std::size_t k = 0; k + 1 < n; ++k)
        total += length(vectorDifference3f(points[k + 1], points[k]));
    if (total == 0.0f)
        return std::nullopt;

    // The first segment whose end lies at or beyond s; rounding may leave s a
    // hair past the last sum, which then counts as the last segment.
    std::size_t r = 0;
    float sum = 0.0f;
    float segment = 0.0f;
    for (; r + 1 < n; ++r) {
        segment = length(vectorDifference3f(points[r + 1], points[r]));
        sum += segment;
        if (s <= sum / total || r + 2 == n)
            break;
    }
    const float t = segment == 0.0f ? 0.0f : (s * total - (sum - segment)) / segment;

    const auto backward = [&](std::size_t a) { return vectorDifference3f(points[a], points[a + 1]); };
    const auto forward = [&](std::size_t a) { return vectorDifference3f(points[a + 1], points[a]); };
    Vec3f t0, t1;
    if (r == 0) {
        t0 = backward(0);
        t1 = combine(0.5f, forward(1), 0.5f, forward(0));
    } else if (r == n - 2) {
        t0 = combine(0.5f, backward(n - 3), 0.5f, backward(n - 2));
        t1 = forward(n - 2);
    } else {
        t0 = combine(0.5f, backward(r - 1), 0.5f, backward(r));
        t1 = combine(0.5f, forward(r), 0.5f, forward(r + 1));
    }
    return hermitePoint(points[r], points[r + 1], t0, t1, t);
}

void crossProductRef3f(Vec3f& out, const Vec3f& a, const Vec3f& b)
{
    out = crossProduct3f(a, b);
}

Vec3f crossProduct3f(const Vec3f& a, const Vec3f& b)
{
    return {a[1] * b[2] - a[2] * b[1], a[2] * b[0] - a[0] * b[2], a[0] * b[1] - a[1] * b[0]};
}

Vec3f vectorDifference3f(const Vec3f& a, const Vec3f& b)
{
    return {a[0] - b[0], a[1] - b[1], a[2] - b[2]};
}

std::optional<Vec3f> normalizeVector3f(float x, float y, float z)
{
    const float norm = length({x, y, z});
    if (norm == 0.0f)
        return std::nullopt;
    return Vec3f{x / norm, y / norm, z / norm};
}

float dotProduct3f(const Vec3f& a, const Vec3f& b)
{
    return a[0] * b[0] + a[1] * b[1] + a[2] * b[2];
}

}  // namespace ponderel
