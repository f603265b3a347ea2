#include "ponderel/core/mass_properties.h"

#include <cassert>
#include <cmath>

namespace ponderel {

namespace {

// Squares are formed in double from single-precision values, as a power with
// exponent 2.0 does; sums are stored back in single precision.
double square(double v)
{
    return v * v;
}

double length(const std::array<float, 3>& v)
{
    return std::sqrt(square(v[0]) + square(v[1]) + square(v[2]));
}

std::array<float, 3> difference(const std::array<float, 3>& a, const std::array<float, 3>& b)
{
    return {a[0] - b[0], a[1] - b[1], a[2] - b[2]};
}

}  // namespace

std::array<float, 3> hingeCross(const std::array<float, 3>& a, const std::array<float, 3>& b)
{
    return {a[1] * b[2] - a[2] * b[1], a[2] * b[0] - a[0] * b[2], a[0] * b[1] - a[1] * b[0]};
}

double squaredHingeDistance(const GridMass& record, const HingeLine& hinge)
{
    const std::array<float, 3> axis = difference(hinge.a, hinge.b);
    const double hingeLength = length(axis);
    if (hingeLength == 0.0)
        return 0.0;
    const std::array<float, 3> arm =
        hingeCross(difference(hinge.a, {record.x, record.y, record.z}), axis);
    return square(static_cast<float>(length(arm) / hingeLength));
}

float totalMass(std::span<const float> masses)
{
    float total = 0.0f;
    for (float m : masses)
        total += m;
    return total;
}

float massSpread(std::span<const float> masses, float total)
{
    if (masses.empty())
        return 0.0f;
    const float n = static_cast<float>(masses.size());
    const float mean = total / n;
    float sum = 0.0f;
    for (float m : masses)
        sum = static_cast<float>(sum + square(m - mean));
    return std::sqrt(sum / n);
}

void computeMassProperties(std::span<const GridMass> records, const HingeLine& hinge,
                           MassCandidate& candidate)
{
    computeMassProperties(records, hinge, candidate.masses, candidate);
}

void computeMassProperties(std::span<const GridMass> records, const HingeLine& hinge,
                           std::span<const float> masses, MassCandidate& candidate)
{
    assert(masses.size() == records.size());
    float mass = 0.0f;
    float mx = 0.0f;
    float my = 0.0f;
    float mz = 0.0f;
    for (std::size_t i = 0; i < records.size(); ++i) {
        const float m = masses[i];
        mass += m;
        mx += m * records[i].x;
        my += m * records[i].y;
        mz += m * records[i].z;
    }
    const std::array<float, 3> cg{mx / mass, my / mass, mz / mass};

    float ixx = 0.0f;
    float iyy = 0.0f;
    float izz = 0.0f;
    float ihh = 0.0f;
    for (std::size_t i = 0; i < records.size(); ++i) {
        const GridMass& r = records[i];
        const double m = masses[i];
        const double dx = square(cg[0] - r.x);
        const double dy = square(cg[1] - r.y);
        const double dz = square(cg[2] - r.z);
        ixx = static_cast<float>(ixx + m * (dy + dz));
        iyy = static_cast<float>(iyy + m * (dx + dz));
        izz = static_cast<float>(izz + m * (dx + dy));
        ihh = static_cast<float>(ihh + m * squaredHingeDistance(r, hinge));
    }

    candidate.mass = mass;
    candidate.cg = cg;
    candidate.inertia = {ixx, iyy, izz};
    candidate.hingeInertia = ihh;
    candidate.massSpread = massSpread(masses, mass);
}

}  // namespace ponderel
