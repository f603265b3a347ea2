/*
 * Checks pairwiseMassStep, which moves mass within each candidate of a FitWorkspace population so
 * that a chosen quantity meets a target within a tolerance. It also checks pairDeviations, which
 * measures a pair's values against that tolerance band. `seeded` builds the population with one
 * candidate per GRID, each holding all of the mass on its own GRID. `stepped` reports whether a
 * step was taken. The tests expect the total mass to stay fixed, earlier fitted quantities to stay
 * put, and a failed step to leave every candidate unchanged. A mirrored workspace must step
 * exactly as the full set of masses does.
 */
#include <tuple>
#include <vector>

#include <gtest/gtest.h>

#include "ponderel/core/pairwise_step.h"

using namespace ponderel;

namespace {

// One candidate per GRID with all of `mass` on it.
FitWorkspace seeded(const std::vector<GridMass>& records, float mass)
{
    // With no hinge line given, Ihh stays 0, as the bracketing test relies on.
    FitWorkspace w(records, {});
    w.population.resize(records.size());
    for (std::size_t i = 0; i < records.size(); ++i) {
        w.population[i].masses.assign(records.size(), 0.0f);
        w.population[i].masses[i] = mass;
        // recompute must follow every change of masses, since the step reads each candidate's
        // mass, centre of gravity and inertia from these derived fields.
        w.recompute(w.population[i]);
    }
    return w;
}

bool stepped(FitWorkspace& w, float target, float tolerance, FitQuantity quantity)
{
    // Only StepOutcome::Stepped counts as success. SilentUi keeps the step from showing any
    // message.
    return pairwiseMassStep(w, target, tolerance, quantity, common::SilentUi::instance()) ==
           StepOutcome::Stepped;
}

}  // namespace

TEST(PairDeviations, MeasureThePairAgainstTheEdgeOfTheToleranceBandOnItsSide)
{
    struct Case {
        float target, a, b, tolerance;
        float expectedA, expectedB;
    };
    // The tolerance is a percentage of the target. In the first row the errors are 5 % and 3 %,
    // whose mean of 4 % shifts the target to 104, leaving +1 and −1. Where both values lie outside
    // the band, each is measured from the band edge on its side: 120 and 115 against 110 give 10
    // and 5.
    const Case cases[] = {
        {100, 105, 103, 10, 1, -1},    // both inside: shifted to their mean error, 4 %
        {7.3f, 8.1f, 8.1f, 12, 0, 0},  // equal values inside sit on the shifted target
        {100, 95, 97, 10, -1, 1},      // the same below the target
        {100, 130, 70, 10, 30, -30},   // mean on the target: no shift
        {100, 120, 115, 10, 10, 5},    // both outside above: against 110, no bracket
        {100, 80, 70, 10, -10, -20},   // both outside below: against 90
        {100, 120, 115, 0, 20, 15},    // no tolerance: the target itself
        {0, 2, -1, 0, 2, -1},          // a zero target with no tolerance
    };
    for (const Case& c : cases) {
        const PairDeviations d = pairDeviations(c.target, c.a, c.b, c.tolerance);
        EXPECT_NEAR(d.pairDeviationA, c.expectedA, 1e-4) << c.a << " " << c.b;
        EXPECT_NEAR(d.pairDeviationB, c.expectedB, 1e-4) << c.a << " " << c.b;
    }
}

TEST(PairwiseMassStep, CentreOfGravityStepMeetsTheTargetAndKeepsTheMass)
{
    // GRIDs at x = 0 and x = 2 carry a total mass of 4. A centre of gravity at 0.5 needs masses 3
    // and 1, since (3·0 + 1·2)/4 = 0.5, and every candidate ends with that split.
    FitWorkspace w = seeded({{1, 0, 0, 0, 0}, {2, 0, 2, 0, 0}}, 4.0f);
    ASSERT_TRUE(stepped(w, 0.5f, 0.0f, FitQuantity::CgX));
    for (const MassCandidate& c : w.population) {
        EXPECT_FLOAT_EQ(c.masses[0], 3.0f);
        EXPECT_FLOAT_EQ(c.masses[1], 1.0f);
        EXPECT_FLOAT_EQ(c.cg[0], 0.5f);
        EXPECT_FLOAT_EQ(c.mass, 4.0f);
    }
}

TEST(PairwiseMassStep, ALaterStepKeepsAnEarlierCoordinate)
{
    // These five GRIDs do not lie in one line, so y can be fitted after x. The second step must
    // hold x at 1.2 while reaching y = 0.8.
    FitWorkspace w = seeded(
        {{1, 0, 0, 0, 0}, {2, 0, 2, 0, 0}, {3, 0, 0, 2, 0}, {4, 0, 2, 2, 0}, {5, 0, 1, 3, 0}},
        5.0f);
    ASSERT_TRUE(stepped(w, 1.2f, 0.0f, FitQuantity::CgX));
    ASSERT_TRUE(stepped(w, 0.8f, 0.0f, FitQuantity::CgY));
    for (const MassCandidate& c : w.population) {
        EXPECT_NEAR(c.cg[0], 1.2f, 1e-5);
        EXPECT_NEAR(c.cg[1], 0.8f, 1e-5);
        EXPECT_NEAR(c.mass, 5.0f, 1e-5);
    }
}

TEST(PairwiseMassStep, InertiaStepBringsEveryCandidateIntoTheToleranceBand)
{
    // With the centre of gravity first at x = 0, a 10 % tolerance on Izz = 5 gives the band 4.5 to
    // 5.5. The check allows 0.5 plus rounding.
    FitWorkspace w =
        seeded({{1, 0, -2, 0, 0}, {2, 0, -1, 0, 0}, {3, 0, 1, 0, 0}, {4, 0, 2, 0, 0}}, 2.0f);
    ASSERT_TRUE(stepped(w, 0.0f, 0.0f, FitQuantity::CgX));
    ASSERT_TRUE(stepped(w, 5.0f, 10.0f, FitQuantity::Izz));
    for (const MassCandidate& c : w.population)
        EXPECT_NEAR(c.inertia[2], 5.0f, 0.5f + 1e-4);
}

TEST(PairwiseMassStep, AStepWithoutBracketingPartnerLeavesThePopulationAsItWas)
{
    // The GRIDs sit at x = 0, 2 and 4, so no mix of them can put the centre of gravity at 5.
    FitWorkspace w = seeded({{1, 0, 0, 0, 0}, {2, 0, 2, 0, 0}, {3, 0, 4, 0, 0}}, 3.0f);
    const std::vector<MassCandidate> before = w.population;
    // Every candidate lies below x = 5.
    EXPECT_FALSE(stepped(w, 5.0f, 0.0f, FitQuantity::CgX));
    EXPECT_FALSE(stepped(w, 3.0f, 0.0f, FitQuantity::Ihh))
        << "no hinge: Ihh is 0 everywhere";
    for (std::size_t i = 0; i < before.size(); ++i)
        EXPECT_EQ(w.population[i].masses, before[i].masses);
}

TEST(PairwiseMassStep, ALoneCandidateBracketsOnlyWhenItSitsOnTheTarget)
{
    // A lone candidate at x = 1 meets the target 1 as it stands, and its mass is left at 2. Any
    // other target has no partner to bracket it.
    FitWorkspace w = seeded({{1, 0, 1, 2, 3}}, 2.0f);
    EXPECT_TRUE(stepped(w, 1.0f, 0.0f, FitQuantity::CgX));
    EXPECT_EQ(w.population[0].masses[0], 2.0f);
    EXPECT_FALSE(stepped(w, 1.5f, 0.0f, FitQuantity::CgX));
}

// A mirrored bay's candidates hold the masses of the picked GRIDs alone: a
// step gives them what it gives the whole masses, bit for bit.
TEST(PairwiseMassStep, AMirroredWorkspaceStepsAsItsWholeMassesDo)
{
    const std::vector<GridMass> picked = {
        {1, 0, 0.0f, 1.0f, 0.3f}, {2, 0, 2.0f, 0.5f, -0.2f}, {3, 0, 1.1f, 2.0f, 0.1f}, {4, 0, 3.0f, 1.4f, 0.0f}};
    std::vector<GridMass> records = picked;
    // Each mirror gets the id plus 100 and the negated y. Appended after the picked GRIDs, the
    // mirrors are recognised by their position.
    for (GridMass mirror : picked) {
        mirror.gridId += 100;
        mirror.y = -mirror.y;
        records.push_back(mirror);
    }
    // The `true` argument makes candidates hold the four picked masses only. wholeMasses expands
    // them to all eight records, so `whole` starts from identical full masses.
    FitWorkspace mirrored(records, {}, true);
    FitWorkspace whole(records, {});
    for (std::size_t i = 0; i < picked.size(); ++i) {
        MassCandidate& held = mirrored.population.emplace_back();
        held.masses.assign(picked.size(), 0.0f);
        held.masses[i] = 1.5f;
        mirrored.recompute(held);
        MassCandidate& all = whole.population.emplace_back();
        mirrored.wholeMasses(held.masses, all.masses);
        whole.recompute(all);
    }
    for (const auto& [target, tolerance, quantity] :
         {std::tuple{1.7f, 0.0f, FitQuantity::CgX}, std::tuple{0.0f, 0.0f, FitQuantity::CgZ},
          std::tuple{9.0f, 5.0f, FitQuantity::Iyy}}) {
        // Both workspaces must agree on whether a step happens. The checks below then compare the
        // results with exact equality, not within a tolerance.
        ASSERT_EQ(stepped(mirrored, target, tolerance, quantity), stepped(whole, target, tolerance, quantity));
        for (std::size_t i = 0; i < picked.size(); ++i) {
            std::vector<float> masses;
            mirrored.wholeMasses(mirrored.population[i].masses, masses);
            EXPECT_EQ(masses, whole.population[i].masses);
            EXPECT_EQ(mirrored.population[i].inertia, whole.population[i].inertia);
            EXPECT_EQ(mirrored.population[i].cg, whole.population[i].cg);
            EXPECT_EQ(mirrored.population[i].massSpread, whole.population[i].massSpread);
        }
    }
}
