#pragma once
// The step of the "Genetic" fitting: every candidate is replaced by the mean of
// its linear interpolations with the candidates on the other side of a target,
// so that afterwards all of them meet it.

#include <array>
#include <cstdint>
#include <span>
#include <vector>

#include "common/core_ui.h"
#include "ponderel/core/mass_properties.h"

namespace ponderel {

// The quantity a step fits.
enum class FitQuantity { CgX = 1, CgY = 2, CgZ = 3, Ixx = 4, Iyy = 5, Izz = 6, Ihh = 7 };

float quantityValue(const MassCandidate& candidate, FitQuantity quantity);

// The candidates of one fit. All share the bay's records (ids, positions); they
// differ only in their masses. In a mirrored workspace the second half of the
// records are the mirror images of the first, each with its GRID's mass in
// every candidate, so a candidate holds the masses of the first half alone.
struct FitWorkspace {
    // No candidate yet. A mirrored workspace has an even number of records.
    FitWorkspace(std::vector<GridMass> records, const HingeLine& hinge, bool mirrored = false);

    // How many masses a candidate holds.
    std::size_t heldCount() const { return mirrored ? records.size() / 2 : records.size(); }
    // The mass of every record, from the masses a candidate holds.
    void wholeMasses(std::span<const float> held, std::vector<float>& whole) const;
    // computeMassProperties of the candidate on the workspace's records and
    // hinge line, the mirror images' masses included.
    void recompute(MassCandidate& candidate) const;

    std::vector<GridMass> records;
    // The largest |x|, |y| and |z| of the records: the size of the rounding
    // in each coordinate of a candidate's centre of gravity.
    std::array<float, 3> coordinateMagnitude{};
    HingeLine hinge;
    bool mirrored = false;
    std::vector<MassCandidate> population;
};

// The bytes a population of `candidates` candidates takes, a mass for each
// candidate in each.
std::uint64_t populationMemory(std::size_t candidates);

// Signed deviations of a pair of values from the target, shifted to the edge of
// the tolerance band (percent) on the side where the pair lies on average.
struct PairDeviations {
    float pairDeviationA = 0.0f;
    float pairDeviationB = 0.0f;
};

PairDeviations pairDeviations(float target, float valueA, float valueB, float tolerance);

enum class StepOutcome {
    Stepped,      // every candidate meets the target
    Unbracketed,  // some candidate finds no partner that brackets the target
    Stopped,      // the user stopped the run
};

// One step over the whole population; each new mass is rounded as a plain loop
// over the candidate's partners in order rounds it, whatever the number of
// threads. The tolerance is used for the inertias only. A deviation within
// single precision's rounding (1e-5 of the coordinates' magnitude for a centre
// of gravity, of the target for an inertia) counts as none: a candidate that
// meets the target exactly stays on it, whichever side the rounding would put
// it.
// The step works in parts of a fraction of a second (fit_parts.h), with a bar
// of its own on `ui`. Unbracketed leaves the population unchanged; Stopped
// leaves it half stepped, for the caller to drop.
StepOutcome pairwiseMassStep(FitWorkspace& workspace, float target, float tolerance,
                             FitQuantity quantity, common::CoreUi& ui);

// The most bytes a step over a population of `candidates` candidates (of a
// mass per candidate each, for `records` records) takes besides the
// population, on `threads` threads: never less for more candidates.
std::uint64_t pairwiseStepMemory(std::size_t candidates, std::size_t records, std::size_t threads);

// The deviation from `target` that a step takes for rounding and so for none.
float roundingFloor(const FitWorkspace& workspace, float target, FitQuantity quantity);

}  // namespace ponderel
