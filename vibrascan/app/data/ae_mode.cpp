#include "vibrascan/app/data/ae_mode.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <optional>

#include "vibrascan/app/data/evm.h"

namespace vibrascan {

namespace {

constexpr double twoPi = 6.28318530717958;

// The member at the level, on the straight line through (previous, a) and
// (current, b); the previous value where the member does not change, which also
// keeps two points of equal speed from dividing by zero.
float atLevel(double a, double b, float previous, float current)
{
    const double run = static_cast<double>(current) - static_cast<double>(previous);
    if (static_cast<float>(run) == 0.0f)
        return previous;
    const double slope = (b - a) / run;
    return static_cast<float>(-(b - static_cast<double>(current) * slope) / slope);
}

float singleLimit(double value)
{
    constexpr double largest = std::numeric_limits<float>::max();
    if (value > largest)
        return std::numeric_limits<float>::infinity();
    if (value < -largest)
        return -std::numeric_limits<float>::infinity();
    return static_cast<float>(value);
}

// The crossing between P and C, where the damping plus G goes from a to b.
Point interpolatedCrossing(const Point& P, const Point& C, double a, double b, bool hasMPF)
{
    Point N;
    N.speed = atLevel(a, b, P.speed, C.speed);
    N.f = atLevel(a, b, P.f, C.f);
    N.sigma = atLevel(a, b, P.sigma, C.sigma);
    N.kfreq = atLevel(a, b, P.kfreq, C.kfreq);
    N.im = 0.0f;
    N.re = static_cast<float>(static_cast<double>(N.f) * twoPi);
    if (hasMPF) {
        const double toPrevious = std::fabs(static_cast<double>(N.speed) - P.speed);
        const double toCurrent = std::fabs(static_cast<double>(C.speed) - N.speed);
        const Point& nearer = toPrevious < toCurrent ? P : C;
        const std::size_t count = std::min(P.mpf.size(), nearer.mpf.size());
        N.mpf.assign(nearer.mpf.begin(), nearer.mpf.begin() + static_cast<std::ptrdiff_t>(count));
    }
    N.Mach = P.Mach;
    return N;
}

// A flutter point at a speed point: that point's own values.
Point crossingAt(const Point& onLevel, bool hasMPF)
{
    Point N;
    N.speed = onLevel.speed;
    N.f = onLevel.f;
    N.sigma = onLevel.sigma;
    N.kfreq = onLevel.kfreq;
    N.im = 0.0f;
    N.re = static_cast<float>(static_cast<double>(N.f) * twoPi);
    if (hasMPF)
        N.mpf = onLevel.mpf;
    N.Mach = onLevel.Mach;
    return N;
}

}  // namespace

void AeMode::FlutterPtsCalc(double G)
{
    FlutterPts.clear();
    const std::shared_ptr<EVM> evolution = Parent.lock();
    const bool hasMPF = evolution && evolution->hasMPF;
    // The damping is stored in single precision: a point lies on the level when
    // it equals the level rounded alike, so a printed 0.03000 is on g = 0.03.
    const float level = singleLimit(-G);
    // Each pair of consecutive points off the level, with the points on the
    // level between them, crosses it when the two lie on opposite sides.
    std::optional<std::size_t> previous;
    UnstableFromFirstPoint = false;
    for (std::size_t i = 0; i < Points.size(); ++i) {
        if (Points[i].G == level)
            continue;
        if (!previous && static_cast<double>(Points[i].G) + G > 0.0) {
            // Unstable before any crossing: the curve gives no speed of its
            // own, so the first point stands for it.
            UnstableFromFirstPoint = true;
            FlutterPts.push_back(crossingAt(Points.front(), hasMPF));
        }
        if (previous) {
            const Point& P = Points[*previous];
            const Point& C = Points[i];
            const double a = static_cast<double>(P.G) + G;
            const double b = static_cast<double>(C.G) + G;
            if (a * b < 0.0)
                FlutterPts.push_back(*previous + 1 == i ? interpolatedCrossing(P, C, a, b, hasMPF)
                                                        : crossingAt(Points[*previous + 1], hasMPF));
        }
        previous = i;
    }
    // Reaching the level at the last speed point: the curve gives no crossing
    // within the computed range, so the point where it reached the level stands
    // for one at that speed or above.
    ReachesLevelAtLastPoint = previous && Points.back().G == level;
    if (ReachesLevelAtLastPoint)
        FlutterPts.push_back(crossingAt(Points[*previous + 1], hasMPF));
}

std::optional<DampingMaximum> AeMode::gMaxCalc(double vmax) const
{
    if (Points.empty())
        return std::nullopt;
    const float limit = singleLimit(vmax);
    float gmax = Points.front().G;
    float vg = Points.front().speed;
    for (std::size_t i = 1; i < Points.size(); ++i) {
        const Point& p = Points[i];
        if (p.speed <= limit && p.G > gmax) {
            gmax = p.G;
            vg = p.speed;
        }
    }
    return DampingMaximum{gmax, vg};
}

}  // namespace vibrascan
