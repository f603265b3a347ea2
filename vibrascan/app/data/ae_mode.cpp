#include "vibrascan/app/data/ae_mode.h"

#include <algorithm>
#include <cmath>
#include <limits>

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

}  // namespace

void AeMode::FlutterPtsCalc(double G)
{
    FlutterPts.clear();
    const std::shared_ptr<EVM> evolution = Parent.lock();
    const bool hasMPF = evolution && evolution->hasMPF;
    for (std::size_t i = 1; i < Points.size(); ++i) {
        const Point& P = Points[i - 1];
        const Point& C = Points[i];
        const double a = static_cast<double>(P.G) + G;
        const double b = static_cast<double>(C.G) + G;
        if (!(a * b < 0.0))
            continue;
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
        FlutterPts.push_back(std::move(N));
    }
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
