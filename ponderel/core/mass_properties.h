#pragma once
// Mass properties of a set of GRID masses, in single precision: total mass,
// centre of gravity, inertias about it, inertia about a hinge line and the spread
// of the masses.

#include <array>
#include <span>
#include <vector>

#include "ponderel/core/mass_model.h"

namespace ponderel {

// One candidate set of masses for a bay's GRID records (the records hold ids and
// positions, shared by all candidates of a fit); the other fields are derived by
// computeMassProperties.
struct MassCandidate {
    float mass = 0.0f;
    std::array<float, 3> cg{};
    std::array<float, 3> inertia{};  // Ixx, Iyy, Izz about cg
    float hingeInertia = 0.0f;
    std::vector<float> masses;  // one per record
    float massSpread = 0.0f;    // population standard deviation of `masses`
};

// Two points of a control surface's hinge line.
struct HingeLine {
    std::array<float, 3> a{};
    std::array<float, 3> b{};
};

// Recomputes the derived fields of `candidate` from its masses at the records'
// positions. A candidate without mass has an undefined cg; coinciding hinge
// points give a hinge inertia of 0.
void computeMassProperties(std::span<const GridMass> records, const HingeLine& hinge,
                           MassCandidate& candidate);
// The same for `masses`, one per record, which `candidate` does not hold
// itself: only its derived fields are set.
void computeMassProperties(std::span<const GridMass> records, const HingeLine& hinge,
                           std::span<const float> masses, MassCandidate& candidate);

// The square of the distance of `record` from the hinge line, as
// computeMassProperties weighs its mass; 0 when the two points coincide.
double squaredHingeDistance(const GridMass& record, const HingeLine& hinge);

// a x b.
std::array<float, 3> hingeCross(const std::array<float, 3>& a, const std::array<float, 3>& b);

// Total of `masses`, summed as computeMassProperties sums it.
float totalMass(std::span<const float> masses);

// sqrt(sum (m - total/n)^2 / n): how evenly the mass is spread over the records.
float massSpread(std::span<const float> masses, float total);

}  // namespace ponderel
