#include <gtest/gtest.h>

#include "aero/strip_coefficients.h"
#include "model/strips.h"
#include "tests/aero/strip_test_models.h"
#include "tests/support/recording_ui.h"

using namespace aero;
using testing_support::setColumn;

TEST(StripCoefficients, ClTakesTheStripsSurfaceControlSurfaceAndTab)
{
    AeroModelData model;
    testing_support::twoStripWing(model);
    model.selectedCase = 4;
    // Left tip strip 1, 2, 3; left root strip 4, 5, 6 (its last box a tab); the
    // right side 100s, which no left strip takes.
    setColumn(model.correctedCp, 4, {1, 2, 3, 4, 5, 6, 100, 100, 100, 100, 100, 100});
    countStrips(model);
    ASSERT_EQ(model.stripCount, 2u);
    EXPECT_EQ(stripCl(model, 0), 6.0);
    EXPECT_EQ(stripCl(model, 1), 15.0);
    EXPECT_EQ(countStripBoxes(model, 0), 2u);  // the wing's own boxes only

    // Only the main surfaces have strip coefficients.
    model.selectedComponent = component::Aileron;
    EXPECT_EQ(stripCl(model, 0), 0.0);
    EXPECT_EQ(stripXcp(model, 0), 0.0);
}

TEST(StripCoefficients, XcpIsInPercentOfTheStripChordWhereverTheWingLies)
{
    // Loads 1, 2, 3 at the quarter-chord points 0.25, 1.25, 2.25 of a chord of
    // 3: (0.25 + 2.5 + 6.75) / 6 / 3 = 52.78 %. A model in millimetres, or one
    // ahead of the origin, has the same centre of pressure.
    for (double x0 : {0.0, -20000.0, 15000.0}) {
        AeroModelData model;
        testing_support::twoStripWing(model, x0);
        setColumn(model.correctedCp, 0, {1, 2, 3});
        EXPECT_NEAR(stripXcp(model, 0), 100.0 * 9.5 / 6.0 / 3.0, 1e-9) << "leading edge at " << x0;
    }
    AeroModelData unloaded;
    testing_support::twoStripWing(unloaded);
    EXPECT_EQ(stripXcp(unloaded, 0), 0.0);
}

TEST(StripCoefficients, VerticalTailTakesBoxesBelowTheRootByTheirHeight)
{
    AeroModelData model;
    using namespace component;
    model.boxes = {testing_support::verticalBox(3000001, VerticalTail, 0, 1),   // centre z 1.5
                   testing_support::verticalBox(3000002, VerticalTail, 0, 0),   // 0.5
                   testing_support::verticalBox(3000003, VerticalTail, 0, -2),  // -1.5
                   testing_support::verticalBox(3010001, Rudder, 1, 1)};
    model.selectedComponent = VerticalTail;
    testing_support::sizeCaseMatrices(model);
    setColumn(model.correctedCp, 0, {1, 2, 4, 8});
    countStrips(model);
    ASSERT_EQ(stripStation(model, 0), 1.5);
    // The ventral box at z = -1.5 counts for the CL of the 1.5 strip, not for
    // its box count.
    EXPECT_EQ(stripCl(model, 0), 13.0);
    EXPECT_EQ(countStripBoxes(model, 0), 1u);
}

TEST(StripCoefficients, SpanCurvesOnlyForMainSurfaces)
{
    AeroModelData model;
    testing_support::RecordingUi ui;
    model.ui = &ui;
    testing_support::twoStripWing(model);
    setColumn(model.correctedCp, 0, {1, 2, 3, 4, 5, 6});
    countStrips(model);
    computeSpanClCurve(model);
    computeSpanXcpCurve(model);
    const std::vector<StationValue>& cl = model.stripClCurves[WingSurface];
    ASSERT_EQ(cl.size(), 2u);
    EXPECT_EQ(cl[0].station, -1.5);
    EXPECT_EQ(cl[1].value, 15.0);
    EXPECT_EQ(model.stripXcpCurves[WingSurface].size(), 2u);
    EXPECT_EQ(ui.progressTotals, (std::vector<unsigned>{2, 2}));

    for (ComponentCode other : {component::AllAircraft, component::Aileron}) {
        model.selectedComponent = other;
        countStrips(model);
        computeSpanClCurve(model);
        EXPECT_EQ(model.stripClCurves[WingSurface].size(), 2u);
    }
}

TEST(StripCoefficients, UnsteadyClReadsTheSelectedFrequencyAndMode)
{
    AeroModelData model;
    testing_support::twoStripWing(model);
    model.modeCount = 3;
    model.currentFrequency = 2;
    model.selectedCase = 15;
    model.selectedModeOffset = 1;
    // 15 + 1 + 18 x 2 = column 52.
    resizeZeroed(model.unsteadyCp, 12, 60);
    model.unsteadyCp[0][52] = alglib::complex(1.0, -1.0);
    model.unsteadyCp[2][52] = alglib::complex(2.0, 0.5);  // aileron: taken
    countStrips(model);
    EXPECT_EQ(unsteadyStripClReal(model, 0), 3.0);
    EXPECT_EQ(unsteadyStripClImag(model, 0), -0.5);
    computeUnsteadySpanCurves(model);
    ASSERT_EQ(model.unsteadySpanClImag.size(), 2u);
    EXPECT_EQ(model.unsteadySpanClImag[0].value, -0.5);

    model.currentFrequency = 3;  // column 70: beyond the matrix
    EXPECT_EQ(unsteadyStripClReal(model, 0), 0.0);
}
