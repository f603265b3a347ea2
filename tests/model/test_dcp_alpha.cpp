/*
 * Checks the dCP/alpha steps on an AeroModelData whose ui records every message. Pairs of result
 * indices with an angle step are added and removed. computeDcpAlpha turns each resampled section
 * into one derivative per pair at each station. buildDcpAlphaCurves integrates those sections into
 * a lift point and a centre-of-pressure point. Each step reads the model field the step before it
 * fills, so each test sets that field directly and runs one step.
 */
#include <cmath>
#include <vector>

#include <gtest/gtest.h>

#include "model/aero_model_data.h"
#include "model/dcp_alpha.h"
#include "tests/support/recording_ui.h"

using namespace aero;

namespace {

// computeDcpAlpha's output is compared with EXPECT_EQ against products with this factor, so it
// must give the same doubles, not merely close ones.
constexpr double degreesPerRadian = 57.29582595825195;

// A section of 50 stations from x0 to x49 with one value per station.
std::vector<CutPoint> section(double x0, double x49, double (*value)(double x))
{
    std::vector<CutPoint> points;
    for (int k = 0; k < 50; ++k) {
        // k = 0 gives x0 and k = 49 gives x49 exactly; y and z are equal at every station, which
        // lets the curve test check the point's coordinates as (x0, -2, 0.5).
        const double x = x0 + (x49 - x0) * k / 49;
        points.push_back({x, -2.0, 0.5, {value(x)}});
    }
    return points;
}

struct Session {
    AeroModelData model;
    testing_support::RecordingUi ui;
    // Pointing the model at the recording ui lets each test count and read the messages a step
    // raised.
    Session() { model.ui = &ui; }
};

}  // namespace

TEST(DcpAlpha, PairsAreAddedCheckedAndRemoved)
{
    Session r;
    EXPECT_TRUE(addDcpAlphaPair(r.model, 0, 1, 2.0f));
    EXPECT_TRUE(addDcpAlphaPair(r.model, 1, 2, 0.5f));
    // Indices need not ascend, and a negative angle step is accepted.
    EXPECT_TRUE(addDcpAlphaPair(r.model, 2, 0, -1.0f));
    EXPECT_FALSE(addDcpAlphaPair(r.model, 0, 1, 0.0f));
    EXPECT_FALSE(addDcpAlphaPair(r.model, 0, 1, std::nanf("")));
    EXPECT_FALSE(addDcpAlphaPair(r.model, -1, 1, 2.0f));
    // One message for each of the three refused pairs; the accepted ones raise none.
    EXPECT_EQ(r.ui.messages.size(), 3u);
    ASSERT_EQ(r.model.dcpAlphaPairs.size(), 3u);

    EXPECT_TRUE(removeDcpAlphaPair(r.model, 0));
    // After the first removal only two pairs remain, so index 2 is out of range.
    EXPECT_FALSE(removeDcpAlphaPair(r.model, 2));
    EXPECT_FALSE(removeDcpAlphaPair(r.model, -1));
    ASSERT_EQ(r.model.dcpAlphaPairs.size(), 2u);
    EXPECT_EQ(r.model.dcpAlphaPairs[0].firstResult, 1);
    EXPECT_EQ(r.model.dcpAlphaPairs[0].angleStep, 0.5);
    EXPECT_EQ(r.model.dcpAlphaPairs[1].secondResult, 0);
}

TEST(DcpAlpha, DerivativesPerRadianWithPairsBeyondTheResultsNotAvailable)
{
    Session r;
    r.model.resampledSections = {{{0.1, -1, 0.2, {1.0, 2.0, 4.0}}, {0.2, -1, 0.2, {1.5, 1.5, 1.5}}}, {}};
    // Pair {0, 3} names result 3 while each station holds only results 0 to 2, and {1, 1}
    // subtracts a result from itself, giving 0 for the second station's equal values.
    r.model.dcpAlphaPairs = {{0, 1, 2.0}, {2, 1, 0.5}, {0, 3, 1.0}, {1, 1, 1.0}};
    // Two runs check that the second replaces the output sections instead of appending to them;
    // two messages are recorded after both.
    for (int run = 0; run < 2; ++run) {
        computeDcpAlpha(r.model);
        ASSERT_EQ(r.model.dcpAlphaSections.size(), 2u);
        EXPECT_TRUE(r.model.dcpAlphaSections[1].empty());
        const std::vector<CutPoint>& s = r.model.dcpAlphaSections[0];
        ASSERT_EQ(s.size(), 2u);
        EXPECT_EQ(s[0].x, 0.1);
        EXPECT_EQ(s[0].z, 0.2);
        ASSERT_EQ(s[0].values.size(), 4u);
        // A derivative is (second - first) * degreesPerRadian / angleStep: pair {0, 1, 2} gives (2
        // - 1) * degreesPerRadian / 2, and pair {2, 1, 0.5} gives (2 - 4) * degreesPerRadian /
        // 0.5.
        EXPECT_EQ(s[0].values[0], (2.0 - 1.0) * degreesPerRadian / 2.0);
        EXPECT_EQ(s[0].values[1], (2.0 - 4.0) * degreesPerRadian / 0.5);
        // The pair beyond the results keeps a NaN slot, so slot k stays pair k's value.
        EXPECT_TRUE(std::isnan(s[0].values[2]));
        EXPECT_EQ(s[1].values[3], 0.0);
    }
    ASSERT_EQ(r.ui.messages.size(), 2u);
    EXPECT_NE(r.ui.messages[0].text.find("pairs 2 name result files that were not read"), std::string::npos)
        << r.ui.messages[0].text;
}

TEST(DcpAlpha, CurvesIntegrateTheSectionsInClosedForm)
{
    // Centre of pressure is 100 * (centroid - first x) / span: for 1 + x the centroid is (12 +
    // 124/3) / 16 = 10/3, so 100 * (10/3 - 1) / 4 = 58.33.
    const struct {
        const char* what;
        double (*value)(double);
        double area;
        double centreOfPressure;
    } cases[] = {
        {"constant", [](double) { return 3.0; }, 3.0 * 4.0, 50.0},
        // 1 + x over [1, 5]: area 16, first moment 12 + 124 / 3.
        {"linear", [](double x) { return 1.0 + x; }, 16.0, 100.0 * ((12.0 + 124.0 / 3.0) / 16.0 - 1.0) / 4.0},
        // No lift, up to rounding: no centre of pressure.
        {"antisymmetric", [](double x) { return x - 3.0; }, 0.0, std::nan("")},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        Session r;
        r.model.dcpAlphaSections = {section(1.0, 5.0, c.value), {}};
        buildDcpAlphaCurves(r.model);
        ASSERT_EQ(r.model.dcpAlphaCurves[0].size(), 1u);  // empty sections give no point
        const CutPoint& lift = r.model.dcpAlphaCurves[0][0];
        const CutPoint& centre = r.model.dcpAlphaCurves[1][0];
        EXPECT_EQ((std::vector<double>{lift.x, lift.y, lift.z}), (std::vector<double>{1.0, -2.0, 0.5}));
        EXPECT_EQ((std::vector<double>{centre.x, centre.y, centre.z}), (std::vector<double>{1.0, -2.0, 0.5}));
        // The trapezoid rule is exact on constant and linear values, hence the tight tolerance.
        EXPECT_NEAR(lift.values.at(0), c.area, 1e-12);
        // Zero lift has no centroid: the point holds NaN and one message is raised.
        if (std::isnan(c.centreOfPressure)) {
            EXPECT_TRUE(std::isnan(centre.values.at(0)));
            EXPECT_EQ(r.ui.messages.size(), 1u);
        } else {
            EXPECT_NEAR(centre.values.at(0), c.centreOfPressure, 1e-9);
            EXPECT_TRUE(r.ui.messages.empty());
        }
    }
}

TEST(DcpAlpha, ATrapezoidWhoseValuesCancelKeepsTheMomentFinite)
{
    Session r;
    // Values +1 and -1 alternate: every trapezoid sums to zero, the whole has lift 1.
    r.model.dcpAlphaSections = {{{0, 0, 0, {1.0}}, {1, 0, 0, {-1.0}}, {2, 0, 0, {1.0}}, {3, 0, 0, {1.0}}}};
    buildDcpAlphaCurves(r.model);
    EXPECT_DOUBLE_EQ(r.model.dcpAlphaCurves[0][0].values[0], 1.0);
    // First moments of the three linear pieces.
    const double moment = (0.0 + 1.0 / 6 * (1 - 2)) + (1 * 0 + (-1 + 2) / 6.0) + (2 * 1 + 3 / 6.0);
    // With lift 1, first x 0 and span 3 the centre is 100 * moment / 3; the two zero-area pieces
    // still add -1/6 and +1/6 to the moment, which a per-piece centroid (moment over area) could
    // not give.
    EXPECT_NEAR(r.model.dcpAlphaCurves[1][0].values[0], 100 * moment / 3.0, 1e-12);
}
