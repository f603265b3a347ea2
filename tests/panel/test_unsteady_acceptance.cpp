// Unsteady lift of the thin-sheet (vortex-ring) run against the classical
// two-dimensional results: the lift after an impulsive start and the lift of
// harmonic pitch. The sheet has aspect ratio 100 so that its centre strip
// behaves as a section. The chordwise panels are fine enough for the lattice
// (rings on the panel edges, collocation at the centroids) to follow the shed
// wake: with 8 of them the circulation builds up too fast and the lift ratio
// at one semichord travelled is 0.67 instead of 0.59.

#include <cmath>
#include <complex>
#include <functional>
#include <numbers>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "model/aero_model_data.h"
#include "panel/panel_run.h"
#include "tests/support/panel_mesh_generator.h"

using namespace aero;

namespace {

constexpr double pi = std::numbers::pi;
constexpr double chord = 1.0;
constexpr double span = 100.0;
constexpr int chordPanels = 32;
constexpr int spanPanels = 3;
constexpr float speed = 1.0f;
constexpr float incidence = 0.02f;  // radians

// Lift coefficient of the centre strip, sampled whenever a step has its
// pressures.
class CentreStripLift : public common::RunLog {
public:
    explicit CentreStripLift(const AeroModelData& model) : model_(model) {}

    void append(const std::string& line) override
    {
        const std::string pressures = " - Compute Velocity - ENDED";
        if (line.size() >= pressures.size() && line.compare(line.size() - pressures.size(), pressures.size(), pressures) == 0)
            lift.push_back(centreStripLift());
    }

    std::vector<double> lift;

private:
    double centreStripLift() const
    {
        const double halfWidth = 0.5 * span / spanPanels;
        double force = 0.0, area = 0.0;
        for (const BodyPanel& panel : model_.panels) {
            if (panel.pid == 20 || std::fabs(panel.centroid[1]) > halfWidth)
                continue;
            force += panel.cp * panel.area;
            area += panel.area;
        }
        return force / area;
    }

    const AeroModelData& model_;
};

// Runs the sheet in a 2-D run with the given steps; `flight` stores the
// incidence or the motion. Returns the centre strip's lift at every step.
std::vector<double> runSheet(const MarchSteps& steps, const std::function<void(AeroModelData&)>& flight)
{
    testing_support::WingMeshOptions sheet;
    sheet.thickness = 0.0;
    sheet.span = span;
    sheet.chord = chord;
    sheet.chordPanels = chordPanels;
    sheet.spanPanels = spanPanels;
    // The wake row as the roll-up re-makes it: a fifth of a step long.
    const float firstTimeStep = steps.steadySteps > 0 ? steps.steadyTimeStep : steps.unsteadyTimeStep;
    sheet.wakeLength = 0.2 * speed * firstTimeStep / chord;
    const auto path = testing_support::writePanelMesh("unsteady_sheet.dat", testing_support::wingMesh(sheet).text);

    AeroModelData model;
    CentreStripLift log(model);
    PanelRun run;
    DataBankChoices choices;
    choices.panel2D = true;
    choices.prescribed = true;
    EXPECT_TRUE(run.readModel(model, log, path, choices, steps));
    model.trueAirspeed = speed;
    flight(model);
    EXPECT_TRUE(run.compute(model, log, choices));
    return log.lift;
}

// The centre strip's steady lift at `incidence`, behind a wake a thousand
// chords long.
double steadyLift()
{
    static const double lift = [] {
        const auto longStep = static_cast<float>(20.0 * chord / speed);
        const std::vector<double> history =
            runSheet({50, longStep, 0, longStep}, [](AeroModelData& model) { model.angleOfAttack = incidence; });
        return history.empty() ? 0.0 : history.back();
    }();
    return lift;
}

// Lift after an impulsive start over its final value, s semichords travelled.
double wagnerFunction(double s)
{
    return 1.0 - 0.165 * std::exp(-0.0455 * s) - 0.335 * std::exp(-0.3 * s);
}

}  // namespace

TEST(UnsteadySheetLift, ImpulsiveStartFollowsWagner)
{
    const float timeStep = static_cast<float>(chord / 20.0 / speed);
    const std::vector<double> lift =
        runSheet({100, timeStep, 0, timeStep}, [](AeroModelData& model) { model.angleOfAttack = incidence; });
    ASSERT_EQ(lift.size(), 100u);
    const double steady = steadyLift();
    ASSERT_GT(steady, 0.0);
    // Step n ends at s = 2 U (n + 1) dt / c semichords; every step from s = 1 on.
    double worst = 0.0, worstAt = 0.0;
    for (std::size_t n = 9; n < lift.size(); ++n) {
        const double s = 2.0 * speed * timeStep * static_cast<double>(n + 1) / chord;
        const double deviation = std::fabs(lift[n] / steady - wagnerFunction(s));
        if (deviation > worst) {
            worst = deviation;
            worstAt = s;
        }
    }
    EXPECT_LE(worst, 0.03) << "at s = " << worstAt;
}

TEST(UnsteadySheetLift, HarmonicPitchFollowsTheodorsen)
{
    // Reduced frequency k = omega c / 2U and Theodorsen's function C(k) from
    // the published table.
    struct Case {
        double k;
        std::complex<double> theodorsen;
    };
    const Case cases[] = {{0.1, {0.8319, -0.1723}}, {0.2, {0.7276, -0.1886}}, {0.5, {0.5979, -0.1507}}};
    const double amplitude = pi / 180.0;
    const int stepsPerCycle = 60;
    // The section's own steady slope scales the circulatory lift.
    const double slope = steadyLift() / std::sin(static_cast<double>(incidence));
    ASSERT_GT(slope, 0.0);

    for (const Case& c : cases) {
        SCOPED_TRACE("k = " + std::to_string(c.k));
        const double omega = 2.0 * c.k * speed / chord;
        const double frequency = omega / (2.0 * pi);
        const auto timeStep = static_cast<float>(1.0 / frequency / stepsPerCycle);
        const std::vector<double> lift = runSheet({0, timeStep, 2 * stepsPerCycle, timeStep}, [&](AeroModelData& model) {
            model.pitchAmplitude = static_cast<float>(amplitude);
            model.pitchFrequency = static_cast<float>(frequency);
            model.motionReferencePoint = {0.25 * chord, 0.0, 0.0};
        });
        ASSERT_EQ(lift.size(), static_cast<std::size_t>(2 * stepsPerCycle));

        // First harmonic over the second cycle; the pitch angle is
        // amplitude sin(omega t), with step n ending at t = (n + 1) dt.
        std::complex<double> harmonic;
        for (int n = stepsPerCycle; n < 2 * stepsPerCycle; ++n) {
            const double phase = omega * timeStep * (n + 1);
            harmonic += lift[n] * std::complex<double>(std::sin(phase), std::cos(phase));
        }
        harmonic *= 2.0 / stepsPerCycle / amplitude;

        const std::complex<double> i(0.0, 1.0);
        const std::complex<double> expected =
            slope * c.theodorsen * (1.0 + i * c.k) + pi * i * c.k - 0.5 * pi * c.k * c.k;
        EXPECT_NEAR(std::abs(harmonic) / std::abs(expected), 1.0, 0.05);
        EXPECT_NEAR(std::arg(harmonic / expected) * 180.0 / pi, 0.0, 3.0) << "degrees";
    }
}
