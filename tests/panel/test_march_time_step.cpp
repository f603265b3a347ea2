#include <algorithm>
#include <cmath>
#include <vector>

#include <gtest/gtest.h>

#include "model/aero_model_data.h"
#include "panel/panel_run.h"
#include "tests/support/panel_mesh_generator.h"

using namespace aero;

namespace {

class QuietLog : public common::RunLog {
public:
    void append(const std::string&) override {}
};

// Impulsive start of a thin sheet at 2 degrees with 20 steps a chord, in the
// steady or the unsteady phase; returns every panel's Cp after `steps` steps.
std::vector<double> impulsiveStart(bool steadyPhase, float otherTimeStep, std::uint32_t steps)
{
    testing_support::WingMeshOptions sheet;
    sheet.thickness = 0.0;
    sheet.span = 20.0;
    sheet.chordPanels = 4;
    sheet.spanPanels = 4;
    sheet.wakeLength = 0.05;
    AeroModelData model;
    QuietLog log;
    PanelRun run;
    DataBankChoices choices;
    choices.panel2D = true;
    choices.prescribed = true;
    const float dt = 0.05f;
    const MarchSteps march = steadyPhase ? MarchSteps{steps, dt, 0, otherTimeStep} : MarchSteps{0, otherTimeStep, steps, dt};
    const auto path = testing_support::writePanelMesh("impulsive_start.dat", testing_support::wingMesh(sheet).text);
    EXPECT_TRUE(run.readModel(model, log, path, choices, march));
    model.trueAirspeed = 1.0f;
    model.angleOfAttack = 0.035f;
    EXPECT_TRUE(run.compute(model, log, choices));
    std::vector<double> cp;
    for (const BodyPanel& panel : model.panels)
        cp.push_back(panel.cp);
    return cp;
}

}  // namespace

// A step stands for the time of its own phase, in the wake's convection and in
// the pressure's time term alike, so the other phase's time step changes
// nothing.
TEST(MarchTimeStep, OnlyTheCurrentPhasesTimeStepCounts)
{
    const std::vector<double> reference = impulsiveStart(true, 0.05f, 12);
    for (const bool steadyPhase : {true, false}) {
        SCOPED_TRACE(steadyPhase ? "steady phase" : "unsteady phase");
        const std::vector<double> cp = impulsiveStart(steadyPhase, 0.4f, 12);
        ASSERT_EQ(cp.size(), reference.size());
        for (std::size_t i = 0; i < cp.size(); ++i)
            EXPECT_NEAR(cp[i], reference[i], 1e-9 * std::max(1.0, std::fabs(reference[i]))) << i;
    }
}
