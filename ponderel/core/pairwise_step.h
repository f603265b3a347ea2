#pragma once
// The step of the "Genetic" fitting: every candidate is replaced by the mean of
// its linear interpolations with the candidates on the other side of a target,
// so that afterwards all of them meet it.

#include <array>
#include <span>
#include <vector>

#include "ponderel/core/mass_properties.h"

namespace ponderel {

// The quantity a step fits.
enum class FitQuantity { CgX = 1, CgY = 2, CgZ = 3, Ixx = 4, Iyy = 5, Izz = 6, Ihh = 7 };

float quantityValue(const MassCandidate& candidate, FitQuantity quantity);

// The candidates of one fit. All share the bay's records (ids, positions); they
// differ only in their masses.
struct FitWorkspace {
    FitWorkspace(std::vector<GridMass> records, const HingeLine& hinge, std::size_t populationSize);

    // computeMassProperties on the workspace's records and hinge line.
    void recompute(MassCandidate& candidate) const;

    std::vector<GridMass> records;
    // The largest |x|, |y| and |z| of the records: the size of the rounding
    // in each coordinate of a candidate's centre of gravity.
    std::array<float, 3> coordinateMagnitude{};
    HingeLine hinge;
    std::vector<MassCandidate> population;
    // Built by a step; their masses are sums until the step divides them, and
    // zero between steps.
    std::vector<MassCandidate> trialPopulation;
};

// Signed deviations of a pair of values from the target, shifted to the edge of
// the tolerance band (percent) on the side where the pair lies on average.
struct PairDeviations {
    float pairDeviationA = 0.0f;
    float pairDeviationB = 0.0f;
};

PairDeviations pairDeviations(float target, float valueA, float valueB, float tolerance);

// One step over the whole population, on all processors; each new mass is
// rounded as a plain loop over the candidate's partners in order rounds it,
// whatever the number of threads. False, with the population unchanged, when
// some candidate finds no partner that brackets the target. The tolerance is
// used for the inertias only. A deviation within single precision's rounding
// (1e-5 of the coordinates' magnitude for a centre of gravity, of the target
// for an inertia) counts as none: a candidate that meets the target exactly
// stays on it, whichever side the rounding would put it.
bool pairwiseMassStep(FitWorkspace& workspace, float target, float tolerance, FitQuantity quantity);

// The deviation from `target` that a step takes for rounding and so for none.
float roundingFloor(const FitWorkspace& workspace, float target, FitQuantity quantity);

}  // namespace ponderel
