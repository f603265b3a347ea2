#include <gtest/gtest.h>

#include "model/matrix_shape.h"
#include "tests/aero/strip_test_models.h"
#include "views/builders/unsteady_curves.h"

using namespace aero;

namespace {

class UnsteadyCurves : public ::testing::Test {
protected:
    void SetUp() override
    {
        testing_support::twoStripWing(model);
        for (alglib::complex_2d_array* m : {&model.unsteadyCp, &model.correctedUnsteadyCp, &model.unsteadyTunnelCp})
            resizeZeroed(*m, 12, 15);
        model.selectedCase = 1;
        model.unsteadyCp[0][1] = alglib::complex(1.0, 1.0);
        model.unsteadyCp[1][1] = alglib::complex(0.0, -2.0);
        model.correctedUnsteadyCp[0][1] = alglib::complex(3.0, -4.0);
        model.unsteadyTunnelCp[1][1] = alglib::complex(-0.5, 0.0);
        model.selectedBoxIds = {1010001, 1010002, 42};  // 42 names no box
    }
    AeroModelData model;
};

TEST_F(UnsteadyCurves, RealAndImaginaryPartsOverTheChord)
{
    const auto frames = unsteadyCurveFrames(model, UnsteadyCurveChoice::StripRealImaginary);
    ASSERT_EQ(frames.size(), 2u);
    const CurveFrame& real = frames[0];
    EXPECT_EQ(real.top, 5);
    EXPECT_EQ(frames[1].top, 375);
    ASSERT_EQ(real.series.size(), 3u);
    EXPECT_EQ(real.series[0].legend, "CPin");
    EXPECT_EQ(real.series[1].legend, "CPout");
    EXPECT_EQ(real.series[2].legend, "CFD");
    EXPECT_EQ(real.series[1].x, (std::vector<double>{0.5, 1.5}));
    EXPECT_EQ(real.series[1].y, (std::vector<double>{3.0, 0.0}));
    EXPECT_EQ(real.xMin, 0.5);
    EXPECT_EQ(real.xMax, 1.5);
    EXPECT_EQ(real.yMin, -0.5);
    EXPECT_EQ(real.yMax, 3.0);
    EXPECT_EQ(frames[1].yMin, -4.0);
    EXPECT_EQ(frames[1].yMax, 1.0);
}

// The strip lists give a strip's aileron and tab boxes before its main boxes.
TEST_F(UnsteadyCurves, EachSeriesRunsFromTheLeadingEdgeAft)
{
    model.selectedBoxIds = {1010003, 1010001, 1010002};
    model.correctedUnsteadyCp[2][1] = alglib::complex(-1.0, 0.0);
    const auto frames = unsteadyCurveFrames(model, UnsteadyCurveChoice::StripRealImaginary);
    ASSERT_EQ(frames.size(), 2u);
    for (const CurveFrame& frame : frames)
        for (const CurveSeries& series : frame.series)
            EXPECT_EQ(series.x, (std::vector<double>{0.5, 1.5, 2.5})) << series.legend;
    EXPECT_EQ(frames[0].series[1].y, (std::vector<double>{3.0, 0.0, -1.0}));
    EXPECT_EQ(frames[1].series[0].y, (std::vector<double>{1.0, -2.0, 0.0}));
}

TEST_F(UnsteadyCurves, MagnitudeAndPhaseInDegrees)
{
    const auto frames = unsteadyCurveFrames(model, UnsteadyCurveChoice::StripMagnitudePhase);
    ASSERT_EQ(frames.size(), 2u);
    EXPECT_EQ(frames[0].series[1].y[0], 5.0);
    EXPECT_FLOAT_EQ(float(frames[1].series[0].y[0]), 45.0f);
    EXPECT_FLOAT_EQ(float(frames[1].series[0].y[1]), -90.0f);
    EXPECT_FLOAT_EQ(float(frames[1].series[2].y[1]), 180.0f);
}

TEST_F(UnsteadyCurves, SpanCurvesOverTheAbsoluteStation)
{
    model.unsteadySpanClReal = {{-3.0, -0.5}, {-1.0, 2.0}};
    model.unsteadySpanClImag = {{-3.0, -1.0}, {-1.0, 0.5}};
    const auto frames = unsteadyCurveFrames(model, UnsteadyCurveChoice::SpanRealImaginary);
    ASSERT_EQ(frames.size(), 2u);
    EXPECT_EQ(frames[0].series[0].legend, "CL - REAL");
    EXPECT_EQ(frames[0].series[0].x, (std::vector<double>{3.0, 1.0}));
    EXPECT_EQ(frames[0].series[0].y[0], -0.5) << "drawn below the frame, which starts at 0";
    EXPECT_EQ(frames[0].xMin, 0.0);
    EXPECT_EQ(frames[0].xMax, 3.0);
    EXPECT_EQ(frames[0].yMin, 0.0);
    EXPECT_EQ(frames[0].yMax, 2.0);
    EXPECT_EQ(frames[1].series[0].legend, "CL - IMAG");
    EXPECT_EQ(frames[1].yMin, -1.0);
    EXPECT_EQ(frames[1].yMax, 0.5);
}

TEST_F(UnsteadyCurves, NothingWithoutASelectionOrForSpanMagnitude)
{
    EXPECT_TRUE(unsteadyCurveFrames(model, UnsteadyCurveChoice::SpanMagnitudePhase).empty());
    model.selectedBoxIds.clear();
    model.unsteadySpanClReal = {{1.0, 1.0}};
    for (auto choice : {UnsteadyCurveChoice::StripRealImaginary, UnsteadyCurveChoice::SpanRealImaginary})
        EXPECT_TRUE(unsteadyCurveFrames(model, choice).empty());
}

}  // namespace
