#include <cmath>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "model/aero_model_data.h"
#include "panel/panel_run.h"
#include "tests/panel/panel_test_models.h"
#include "tests/support/panel_mesh_generator.h"
#include "tests/support/recording_ui.h"

using namespace aero;
using panel_tests::fixture;

namespace {

const double pi = std::acos(-1.0);

using panel_tests::HistoryLog;
using panel_tests::runChoices;

// Chords travelled per step of the steady wing.
constexpr float wingTimeStep = 1.0f;

class PanelRunTest : public ::testing::Test {
protected:
    PanelRunTest() { model.ui = &ui; }

    // Reads generated mesh text for a run of the given kind with `steady`
    // steady steps, and marches at unit speed.
    bool readAndCompute(const std::string& name, const std::string& text, const DataBankChoices& c,
                        std::uint32_t steady = 2)
    {
        const auto path = testing_support::writePanelMesh(name, text);
        if (!run.readModel(model, log, path, c, {steady, 0.1f, 0, 0.1f}))
            return false;
        model.trueAirspeed = 1.0f;
        return run.compute(model, log, c);
    }

    // Lift coefficient of the body: cp pressures on the panels' normals
    // (3-D), or the loading of a sheet (2-D), over the reference area.
    double liftCoefficient(bool threeD, double area) const
    {
        const double a = model.angleOfAttack;
        double lift = 0.0;
        for (const BodyPanel& p : model.panels)
            lift += threeD ? -p.cp * p.area * (-std::sin(a) * p.normal[0] + std::cos(a) * p.normal[2])
                           : p.cp * p.area * std::cos(a);
        return lift / area;
    }

    double steadyWingLiftSlope(float mach);

    std::string lastMessage() const { return ui.messages.empty() ? std::string() : ui.messages.back().text; }

    testing_support::RecordingUi ui;
    AeroModelData model;
    HistoryLog log;
    PanelRun run;
};

// Largest Cp error against potential flow, 1 - 9/4 sin^2(theta), between 20
// and 160 degrees from the nose; doublet error against 0.5 U R cos(theta)
// (theta from +x).
struct SphereErrors {
    double cp = 0.0;
    double doublet = 0.0;
};

SphereErrors sphereErrors(const AeroModelData& model)
{
    SphereErrors worst;
    for (std::size_t i = 0; i < model.panels.size(); ++i) {
        const Vector3& c = model.panels[i].centroid;
        const double r = std::sqrt(c[0] * c[0] + c[1] * c[1] + c[2] * c[2]);
        const double fromNose = std::acos(-c[0] / r);
        if (fromNose < 20.0 * pi / 180.0 || fromNose > 160.0 * pi / 180.0)
            continue;
        const double sine = std::sin(fromNose);
        worst.cp = std::max(worst.cp, std::fabs(model.panels[i].cp - (1.0 - 2.25 * sine * sine)));
        worst.doublet = std::max(worst.doublet, std::fabs(model.doublets[i] - 0.5 * c[0] / r));
    }
    return worst;
}

// Lifting-line estimate of a rectangular wing's lift slope.
double helmboldLiftSlope(double aspectRatio)
{
    return 2.0 * pi * aspectRatio / (2.0 + std::sqrt(aspectRatio * aspectRatio + 4.0));
}

}  // namespace

TEST_F(PanelRunTest, SphereMatchesPotentialFlowAndConvergesWithTheMesh)
{
    std::vector<double> errors;
    for (const auto& [rings, around] : {std::pair{12, 24}, std::pair{16, 32}, std::pair{24, 48}}) {
        AeroModelData fresh;
        fresh.ui = &ui;
        PanelRun sphereRun;
        const auto path = testing_support::writePanelMesh(
            "sphere.dat", testing_support::bodyOfRevolutionMesh(rings, around, 1.0, 1.0).text);
        ASSERT_TRUE(sphereRun.readModel(fresh, log, path, runChoices(true, true), {2, 0.1f, 0, 0.1f}));
        fresh.trueAirspeed = 1.0f;
        ASSERT_TRUE(sphereRun.compute(fresh, log, runChoices(true, true)));
        const SphereErrors e = sphereErrors(fresh);
        errors.push_back(e.cp);
        if (rings == 24) {
            EXPECT_LT(e.cp, 0.01);
            EXPECT_LT(e.doublet, 0.005);
        }
    }
    EXPECT_GT(errors[0], errors[1]);
    EXPECT_GT(errors[1], errors[2]);
}

TEST_F(PanelRunTest, ProlateSpheroidMinimumPressure)
{
    struct Case {
        double thickness;
        double minimumCp;  // potential flow in axial flow
    };
    for (const Case c : {Case{0.5, -0.46414}, Case{0.25, -0.16977}}) {
        SCOPED_TRACE(c.thickness);
        ASSERT_TRUE(readAndCompute("spheroid.dat", testing_support::bodyOfRevolutionMesh(40, 32, 1.0, c.thickness).text,
                                   runChoices(true, true)));
        double minimum = 0.0;
        for (const BodyPanel& p : model.panels)
            minimum = std::min(minimum, p.cp);
        EXPECT_NEAR(minimum, c.minimumCp, 0.005);
    }
}

// A rectangular wing of aspect ratio 6 and 12 % thickness at 4 degrees,
// marched with the wake rolling up until the lift has settled; returns the
// lift slope.
double PanelRunTest::steadyWingLiftSlope(float mach)
{
    testing_support::WingMeshOptions wing;
    wing.chordPanels = 10;
    wing.spanPanels = 12;
    wing.wakeLength = 1.0;
    const std::uint32_t steps = 14;
    model.mach = mach;
    model.angleOfAttack = static_cast<float>(4.0 * pi / 180.0);
    const auto path = testing_support::writePanelMesh("steady_wing.dat", testing_support::wingMesh(wing).text);
    EXPECT_TRUE(run.readModel(model, log, path, runChoices(true, false), {steps, wingTimeStep, 0, wingTimeStep}));
    model.trueAirspeed = 1.0f;
    EXPECT_TRUE(run.compute(model, log, runChoices(true, false)));
    return liftCoefficient(true, wing.span * wing.chord) / model.angleOfAttack;
}

TEST_F(PanelRunTest, SteadyWingReachesTheLiftSlopeWithARolledUpWake)
{
    const double slope = steadyWingLiftSlope(0.0f);
    EXPECT_NEAR(slope, helmboldLiftSlope(6.0), 0.05 * 4.53);
    const double dt = wingTimeStep;
    // The wake row is re-made a fifth of a step long behind the trailing edge
    // (the flow there is a little slower than the free stream).
    for (const WakePanel& wake : model.wakeRow) {
        const PanelNode& edge = model.nodes[wake.node[0]];
        const Vector3& downstream = model.nodes[wake.node[3]].position;
        for (int k = 0; k < 3; ++k)
            EXPECT_NEAR(downstream[k] - edge.position[k], 0.2 * dt * edge.velocity[k], 1e-7);
        EXPECT_NEAR(downstream[0] - edge.position[0], 0.2 * dt * model.trueAirspeed, 0.15 * 0.2 * dt) << wake.eid;
    }
    // Once settled, every step sheds the strengths of the one before.
    const std::size_t w = model.wakeRow.size();
    for (std::size_t row = 1; row < 4; ++row) {
        for (std::size_t c = 0; c < w; ++c) {
            const double newest = model.shedWake[c].doublet;
            EXPECT_NEAR(model.shedWake[row * w + c].doublet, newest, 0.005 * std::fabs(newest)) << row << " " << c;
        }
    }
}

// Lifting-line slope at Mach 0.5 with Prandtl-Glauert, against Mach 0: 1.100.
TEST_F(PanelRunTest, CompressibleLiftSlopeFollowsPrandtlGlauert)
{
    const double incompressible = steadyWingLiftSlope(0.0f);
    const double compressible = steadyWingLiftSlope(0.5f);
    const double beta = std::sqrt(0.75);
    const double expected = helmboldLiftSlope(6.0 * beta) / beta / helmboldLiftSlope(6.0);
    EXPECT_NEAR(expected, 1.100, 0.001);
    EXPECT_NEAR(compressible / incompressible, expected, 0.02 * expected);
}

TEST_F(PanelRunTest, ThinSheetLiftsInTwoDimensionalRun)
{
    testing_support::WingMeshOptions sheet;
    sheet.thickness = 0.0;
    sheet.spanPanels = 16;
    sheet.wakeLength = 5.0;
    model.angleOfAttack = static_cast<float>(5.0 * pi / 180.0);
    ASSERT_TRUE(readAndCompute("sheet.dat", testing_support::wingMesh(sheet).text, runChoices(false, true)));
    // Each wake-row panel follows its one trailing-edge panel on both sides.
    double circulation = 0.0;
    for (const WakePanel& wake : model.wakeRow) {
        EXPECT_EQ(wake.upperPanel, wake.lowerPanel);
        const double width = std::fabs(model.nodes[wake.node[1]].position[1] - model.nodes[wake.node[0]].position[1]);
        circulation += model.doublets[wake.lowerPanel] * width;
    }
    // Kutta-Joukowski lift of the bound circulation.
    const double expected = helmboldLiftSlope(sheet.span / sheet.chord) * model.angleOfAttack;
    EXPECT_NEAR(2.0 * circulation / (sheet.span * sheet.chord), expected, 0.1 * expected);
    EXPECT_GT(liftCoefficient(false, sheet.span * sheet.chord), 0.5 * expected);
}

TEST_F(PanelRunTest, StepsRunInTheTabsOrder)
{
    PanelRunHooks hooks;
    hooks.colourByType = [this](AeroModelData&) { log.lines.push_back("[type colours]"); };
    hooks.colourByCp = [this](AeroModelData&) { log.lines.push_back("[cp colours]"); };
    PanelRun hooked(hooks);
    const DataBankChoices threeD = runChoices(true, true);
    ASSERT_TRUE(hooked.readModel(model, log, fixture("wedge.dat"), threeD, {1, 0.1f, 1, 0.2f}));
    model.trueAirspeed = 10.0f;
    ASSERT_TRUE(hooked.compute(model, log, threeD));
    EXPECT_EQ(model.lastStep, 2u);
    EXPECT_EQ(model.trimMass, 80.0);
    const std::vector<std::string> step = {" - Compute AIC - STARTED", " - Compute AIC - ENDED", " - Apply BC - STARTED",
                                           " - Apply BC - ENDED", " - Compute Velocity - STARTED",
                                           " - Compute Velocity - ENDED", " - Compute Pressure - STARTED",
                                           "[cp colours]", " - Compute Pressure - ENDED",
                                           " - Compute Boundary Layer - STARTED",
                                           " - Compute Boundary Layer - ENDED", " - Wake rollup - STARTED",
                                           " - Wake rollup - ENDED"};
    std::vector<std::string> expected = {" - Read Model - STARTED", " - 1 wake elements turned to their trailing edge",
                                         "[type colours]", " - Read Model - ENDED", "1 - LOOP", "0 - STEP"};
    expected.insert(expected.end(), step.begin(), step.end());
    for (const char* line : {"1 - LOOP", "1 - STEP", " - UpDate Panel - STARTED", " - UpDate Panel - ENDED"})
        expected.push_back(line);
    expected.insert(expected.end(), step.begin(), step.end());
    EXPECT_EQ(log.lines, expected);

    // A "Free Free" pass runs the steady steps only and moves nothing, even
    // with a motion stored.
    log.lines.clear();
    model.pitchAmplitude = 0.1f;
    model.pitchFrequency = 1.0f;
    ASSERT_TRUE(hooked.compute(model, log, runChoices(true, false)));
    EXPECT_EQ(model.lastStep, 1u);
    log.lines.clear();
    model.lastStep = 2;
    const std::vector<PanelNode> before = model.nodes;
    ASSERT_TRUE(hooked.runPass(model, log, 2));
    EXPECT_EQ(log.lines[0], "2 - LOOP");
    EXPECT_EQ(std::count(log.lines.begin(), log.lines.end(), " - UpDate Panel - STARTED"), 1);
    for (const BodyPanel& panel : model.panels) {
        for (const std::uint32_t corner : panel.node)
            EXPECT_EQ(model.nodes[corner].position, before[corner].position) << corner;
    }
}

TEST_F(PanelRunTest, TwoDimensionalStepsMoveThePanelsInTheUnsteadyPhase)
{
    PanelRun twoD;
    testing_support::WingMeshOptions sheet;
    sheet.thickness = 0.0;
    sheet.chordPanels = 2;
    sheet.spanPanels = 2;
    const auto path = testing_support::writePanelMesh("steps_sheet.dat", testing_support::wingMesh(sheet).text);
    ASSERT_TRUE(twoD.readModel(model, log, path, runChoices(false, false), {1, 0.1f, 2, 0.1f}));
    model.trueAirspeed = 10.0f;
    model.pitchAmplitude = 0.1f;
    model.pitchFrequency = 1.0f;
    const Vector3 leadingEdge = model.nodes[model.panels[0].node[2]].position;
    log.lines.clear();
    ASSERT_TRUE(twoD.compute(model, log, runChoices(false, false)));
    const std::vector<std::string> expected = {
        "0 - STEP", " - Compute AIC - STARTED", " - Compute AIC - ENDED", " - Apply BC - STARTED",
        " - Apply BC - ENDED", " - Compute Velocity - STARTED", " - Compute Velocity - ENDED",
        " - Compute Pressure - STARTED", " - Compute Pressure - ENDED", " - Wake rollup - STARTED",
        " - Wake rollup - ENDED", "1 - STEP", " - UpDate Panel - STARTED",
        " - UpDate Panel - ENDED"};
    ASSERT_GE(log.lines.size(), expected.size());
    EXPECT_EQ(std::vector<std::string>(log.lines.begin(), log.lines.begin() + expected.size()), expected);
    EXPECT_EQ(std::count(log.lines.begin(), log.lines.end(), " - UpDate Panel - ENDED"), 2);
    EXPECT_NE(model.nodes[model.panels[0].node[2]].position, leadingEdge);
    EXPECT_EQ(std::count(log.lines.begin(), log.lines.end(), " - Wake rollup - ENDED"), 3);
}

TEST_F(PanelRunTest, RefusesRunsItCannotMake)
{
    const DataBankChoices threeD = runChoices(true, true);
    EXPECT_FALSE(run.compute(model, log, threeD));
    EXPECT_NE(lastMessage().find("before computing"), std::string::npos);

    ASSERT_TRUE(run.readModel(model, log, fixture("wedge.dat"), threeD, {2, 0.1f, 1, 0.1f}));
    struct Case {
        float speed, steadyTimeStep, unsteadyTimeStep;
        std::uint32_t unsteadySteps;
        DataBankChoices choices;
        const char* says;
    };
    const Case cases[] = {
        {0.0f, 0.1f, 0.1f, 1, threeD, "positive true airspeed"},
        {-5.0f, 0.1f, 0.1f, 1, threeD, "positive true airspeed"},
        {10.0f, 0.0f, 0.1f, 1, threeD, "positive steady and unsteady time steps"},
        {10.0f, 0.1f, -0.1f, 1, threeD, "positive steady and unsteady time steps"},
        // More unsteady steps than the wake was laid out for ("Veirfy").
        {10.0f, 0.1f, 0.1f, 2, threeD, "the wake was laid out for 3"},
        {10.0f, 0.1f, 0.1f, 1, runChoices(false, true), "read for a 3-D run"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.says);
        model.trueAirspeed = c.speed;
        model.steadyTimeStep = c.steadyTimeStep;
        model.unsteadyTimeStep = c.unsteadyTimeStep;
        model.unsteadySteps = c.unsteadySteps;
        ui.messages.clear();
        model.currentStep = 99;
        EXPECT_FALSE(run.compute(model, log, c.choices));
        EXPECT_NE(lastMessage().find(c.says), std::string::npos) << lastMessage();
        EXPECT_EQ(model.currentStep, 99u);
    }
    // The same steps on a "Free Free" run need only the steady ones.
    model.unsteadySteps = 5;
    model.trueAirspeed = 10.0f;
    model.unsteadyTimeStep = 0.1f;
    EXPECT_TRUE(run.compute(model, log, runChoices(true, false)));

    // Mach 1 refuses the read and keeps the steps the model had, and the mesh.
    model.mach = 1.0f;
    ui.messages.clear();
    EXPECT_FALSE(run.readModel(model, log, fixture("no_wake.dat"), runChoices(false, true), {7, 0.5f, 7, 0.5f}));
    EXPECT_NE(lastMessage().find("Mach number below 1"), std::string::npos);
    EXPECT_EQ(model.steadySteps, 2u);
    EXPECT_EQ(model.steadyTimeStep, 0.1f);
    EXPECT_TRUE(run.hasMesh());
    EXPECT_TRUE(run.readForThreeD());
    EXPECT_EQ(run.meshPath(), fixture("wedge.dat"));

    // A "Free Free" run trims lift: it needs a wake row.
    model.mach = 0.0f;
    ASSERT_TRUE(run.readModel(model, log, fixture("no_wake.dat"), threeD, {2, 0.1f, 0, 0.1f}));
    EXPECT_FALSE(run.compute(model, log, runChoices(true, false)));
    EXPECT_NE(lastMessage().find("needs a wake row"), std::string::npos);
}

TEST_F(PanelRunTest, NothingHappensWithoutSelections)
{
    DataBankChoices none;
    none.prescribed = true;
    EXPECT_FALSE(run.readModel(model, log, fixture("wedge.dat"), none, {1, 0.1f, 0, 0.1f}));
    DataBankChoices noAnalysis;
    noAnalysis.panel3D = true;
    EXPECT_FALSE(run.readModel(model, log, fixture("wedge.dat"), noAnalysis, {1, 0.1f, 0, 0.1f}));
    EXPECT_EQ(log.lines, (std::vector<std::string>{" - Select Panel 2D or 3D", " - Select analysis"}));
    EXPECT_EQ(model.panels.size(), 1u);
    EXPECT_TRUE(ui.messages.empty());
}
