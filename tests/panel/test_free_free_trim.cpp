/*
 * Tests nextTrimStep, which takes one pass's lift, pitching moment and weight, returns the axis
 * and angle change to apply, and updates the FreeFreeTrim state across calls. The angle of attack
 * is trimmed until lift meets weight, then the elevator until the moment is within tolerance. The
 * first step on each axis is fixed (0.001745 for the angle, 0.0001 for the elevator) with the sign
 * of the error, later steps are secants, and a zero slope falls back to the first step.
 */
#include <vector>

#include <gtest/gtest.h>

#include "panel/free_free_trim.h"

using namespace aero;

namespace {

// The weight of 80 kg under gravity 9.81.
constexpr double weight = 9.81 * 80.0;

struct Pass {
    float lift, moment;
    TrimAxis axis;
    double angle;  // expected change
    bool converged;
};

// All passes run on the same trim object, so each call sees the state left by the one before.
void play(FreeFreeTrim& trim, const std::vector<Pass>& passes)
{
    for (std::size_t k = 0; k < passes.size(); ++k) {
        SCOPED_TRACE(k);
        const Pass& p = passes[k];
        const TrimRotation r = nextTrimStep(trim, p.lift, p.moment, weight);
        EXPECT_EQ(r.axis, p.axis);
        EXPECT_NEAR(r.angle, p.angle, 1e-12);
        EXPECT_EQ(trim.converged, p.converged);
    }
}

}  // namespace

TEST(FreeFreeTrim, TrimsTheAngleBySecantThenTheElevator)
{
    FreeFreeTrim trim;
    const float w = float(weight);
    // Lift rises 100 per 0.001745: the secant lands on the weight at once.
    const float lift0 = w - 300.0f, lift1 = w - 200.0f;
    // Lift rose by 100 over the first 0.001745, and 200 is still missing, so the secant step is
    // about 0.00349.
    const double secant = (weight - lift1) * (0.0 - 0.001745) / (double(lift0) - lift1);
    play(trim, {
                   {lift0, 5.0f, TrimAxis::AngleOfAttack, 0.001745, false},
                   {lift1, 5.0f, TrimAxis::AngleOfAttack, secant, false},
                   // Lift met: the elevator's first step goes against the moment.
                   {w, 5.0f, TrimAxis::Elevator, 0.0001, false},
                   {w, 3.0f, TrimAxis::Elevator, (0.0 - 3.0) * (0.0 - 0.0001) / (5.0 - 3.0), false},
                   {w, 0.005f, TrimAxis::None, 0.0, true},
               });
    EXPECT_NEAR(trim.alpha, 0.001745 + secant, 1e-12);
    EXPECT_NEAR(trim.delta, 0.0001 + 0.00015, 1e-12);
}

TEST(FreeFreeTrim, RestartsTheAngleWhenTheElevatorSpoilsTheLift)
{
    FreeFreeTrim trim;
    const float w = float(weight);
    play(trim, {
                   {w, -1.0f, TrimAxis::Elevator, -0.0001, false},
                   // The moment is met, but the lift fell away: a small angle step up.
                   {w - 10.0f, 0.0f, TrimAxis::AngleOfAttack, 0.0001, false},
                   {w, 0.0f, TrimAxis::None, 0.0, true},
               });
    // The elevator stays marked converged while the angle is retrimmed.
    EXPECT_TRUE(trim.elevatorConverged);
}

TEST(FreeFreeTrim, FallsBackToTheFirstStepWhenTheSecantHasNoSlope)
{
    struct Case {
        const char* name;
        std::vector<Pass> passes;
    };
    const float w = float(weight);
    // The same lift or moment on two passes gives the secant no slope, so the second step repeats
    // the first; lift above weight makes the angle step negative.
    const Case cases[] = {
        {"lift", {{w + 50.0f, 0.0f, TrimAxis::AngleOfAttack, -0.001745, false},
                  {w + 50.0f, 0.0f, TrimAxis::AngleOfAttack, -0.001745, false}}},
        {"moment", {{w, 2.0f, TrimAxis::Elevator, 0.0001, false},
                    {w, 2.0f, TrimAxis::Elevator, 0.0001, false}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        FreeFreeTrim trim;
        play(trim, c.passes);
    }
}

TEST(FreeFreeTrim, ConvergesAtOnceWithinBothTolerances)
{
    FreeFreeTrim trim;
    // 0.05 % off the weight and a moment of 0.01 are both within tolerance.
    play(trim, {{float(weight * 1.0005), 0.01f, TrimAxis::None, 0.0, true}});
    // A pass that converges at once moves neither angle.
    EXPECT_EQ(trim.alpha, 0.0);
    EXPECT_EQ(trim.delta, 0.0);
}
