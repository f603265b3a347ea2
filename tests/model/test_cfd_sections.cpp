#include <cmath>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "model/aero_model_data.h"
#include "model/cfd_cuts.h"
#include "model/cfd_sections.h"
#include "model/cfd_surface.h"
#include "tests/aero/box_test_models.h"
#include "tests/model/cfd_test_files.h"
#include "tests/support/cfd_surface_generator.h"
#include "tests/support/recording_ui.h"

using namespace aero;

namespace {

CutPoint at(double x, double y, double z, std::vector<double> values = {})
{
    return {x, y, z, std::move(values)};
}

// A cut around a foil in the plane y = 0: three points above the chord, three
// below, the leading and trailing points on it; the point at half chord lies
// on a bin bound of the mean line.
std::vector<CutPoint> diamond(double x0 = 0.0, double scale = 1.0)
{
    const auto p = [&](double x, double z) { return at(x0 + scale * x, 0.0, scale * z); };
    return {p(1, 0), p(0.25, 0.1),   p(0.5, 0.12),  p(0.75, 0.08),
            p(0, 0), p(0.75, -0.08), p(0.5, -0.12), p(0.25, -0.1)};
}

std::vector<double> xs(const std::vector<CutPoint>& points)
{
    std::vector<double> x;
    for (const CutPoint& p : points)
        x.push_back(p.x);
    return x;
}

bool contains(const std::string& text, const std::string& part)
{
    return text.find(part) != std::string::npos;
}

}  // namespace

TEST(CfdSections, ASymmetricWingGivesZeroDcpAtFiftyStationsOnTheLeadingEdgeLine)
{
    AeroModelData model;
    testing_support::RecordingUi ui;
    model.ui = &ui;
    testing_support::CfdWing wing;
    wing.sections = 10;
    wing.sectionPoints = 64;
    testing_support::ScratchFolder folder;
    const auto file = folder.path() / "wing.dat";
    ASSERT_TRUE(testing_support::writeCfdWing(
        file, wing, "wing", [](double x, double, double) { return 1.0 - 0.4 * x + 0.1 * x * x; }));
    ASSERT_TRUE(readCfdSurface(model, file, {"wing"}));
    ASSERT_TRUE(readCfdResult(model, file, {"wing"}));
    testing_support::flatWing(model, -wing.span, wing.chord, 4, 2);
    model.selectedComponent = component::Wing;
    createStripCutPlanes(model);
    cutCfdSurface(model);
    ui.progressSteps = 0;
    buildCutSections(model);
    resampleCutSections(model);
    EXPECT_EQ(ui.progressSteps, 8u);
    EXPECT_TRUE(ui.messages.empty());

    ASSERT_EQ(model.resampledSections.size(), 4u);
    for (std::size_t c = 0; c < 4; ++c) {
        const std::vector<CutPoint>& upper = model.cutSectionsA[c];
        const std::vector<CutPoint>& lower = model.cutSectionsB[c];
        EXPECT_GT(upper.size(), 20u);
        EXPECT_TRUE(std::is_sorted(upper.begin(), upper.end(), [](auto& a, auto& b) { return a.x < b.x; }));
        EXPECT_TRUE(std::is_sorted(lower.begin(), lower.end(), [](auto& a, auto& b) { return a.x < b.x; }));
        for (const CutPoint& p : upper)
            EXPECT_GT(p.z, -1e-12);
        for (const CutPoint& p : lower)
            EXPECT_LT(p.z, 1e-12);

        const std::vector<CutPoint>& section = model.resampledSections[c];
        ASSERT_EQ(section.size(), resampledStationCount);
        const double xs = std::max(upper.front().x, lower.front().x);
        const double xe = std::min(upper.back().x, lower.back().x);
        EXPECT_DOUBLE_EQ(section.front().x, xs + (xe - xs) / 51.0);
        EXPECT_DOUBLE_EQ(section.back().x, xs + 50 * (xe - xs) / 51.0);
        for (const CutPoint& p : section) {
            EXPECT_NEAR(p.y, model.cutPlanes[c].p1[1], 1e-12);  // the strip's box leading edge
            EXPECT_EQ(p.z, 0.0);
            ASSERT_EQ(p.values.size(), 1u);
            EXPECT_NEAR(p.values[0], 0.0, 1e-6);
        }
    }
}

TEST(CfdSections, VerticalComponentsSplitBySideAndOthersByTheMeanLine)
{
    // A section of a fin at height 2: its points differ in y, not in z.
    const std::vector<CutPoint> fin = {at(1, 0, 2),       at(0.45, 0.1, 2),  at(0, 0, 2),
                                       at(0.45, -0.1, 2), at(0.25, 0.08, 2), at(0.25, -0.08, 2)};
    const struct {
        ComponentCode code;
        std::vector<CutPoint> cut;
        std::vector<double> upper, lower;
    } cases[] = {
        {component::VerticalTail, fin, {0.25, 0.45}, {0, 0.25, 0.45, 1}},
        {component::VerticalPylon, fin, {0.25, 0.45}, {0, 0.25, 0.45, 1}},
        {component::Wing, diamond(), {0.25, 0.5, 0.75}, {0, 0.25, 0.5, 0.75, 1}},
        // Millimetres: far beyond any fixed start for the leading point.
        {component::Wing, diamond(2000, 1000), {2250, 2500, 2750}, {2000, 2250, 2500, 2750, 3000}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.code);
        AeroModelData model;
        model.selectedComponent = c.code;
        model.cutPolylines = {c.cut};
        buildCutSections(model);
        EXPECT_EQ(xs(model.cutSectionsA.at(0)), c.upper);
        EXPECT_EQ(xs(model.cutSectionsB.at(0)), c.lower);
    }
}

TEST(CfdSections, CutsThatGiveNoSectionAreLeftEmptyAndNamed)
{
    AeroModelData model;
    testing_support::RecordingUi ui;
    model.ui = &ui;
    model.selectedComponent = component::Wing;
    model.cutPolylines = {
        diamond(),
        {},
        {at(0.5, 0, 0)},
        {at(0.5, 0, 0.1), at(0.5, 0, -0.1), at(0.5, 0, 0)},
        // The mean line runs through (0.555, 0): one point above it.
        {at(0, 0, 0), at(0.55, 0, 0.1), at(0.56, 0, -0.1), at(1, 0, 0)},
        diamond(),
    };
    buildCutSections(model);
    resampleCutSections(model);
    ASSERT_EQ(model.cutSectionsA.size(), 6u);
    for (std::size_t c : {0u, 5u}) {
        EXPECT_EQ(model.cutSectionsA[c].size(), 3u);
        EXPECT_EQ(model.resampledSections[c].size(), resampledStationCount);
    }
    for (std::size_t c = 1; c < 5; ++c) {
        EXPECT_TRUE(model.cutSectionsA[c].empty() && model.cutSectionsB[c].empty()) << c;
        EXPECT_TRUE(model.resampledSections[c].empty()) << c;
    }
    // One message for the sections; the resampling only adds the missing boxes.
    ASSERT_EQ(ui.messages.size(), 2u);
    const std::string& text = ui.messages[0].text;
    EXPECT_TRUE(contains(text, "planes 1: the plane does not cut")) << text;
    EXPECT_TRUE(contains(text, "planes 2, 3: all points of the cut lie at one x")) << text;
    EXPECT_TRUE(contains(text, "planes 4: a surface of the cut has fewer than two points")) << text;
    EXPECT_TRUE(contains(ui.messages[1].text, "planes 0, 5: no box")) << ui.messages[1].text;
}

TEST(CfdSections, StationsSpanTheCommonChordWithTheLeadingEdgeOfTheBoxInThePlane)
{
    AeroModelData model;
    testing_support::RecordingUi ui;
    model.ui = &ui;
    model.selectedComponent = component::Wing;
    model.cutPlanes = {{{0, -1, 0}, {1, -1, 0}, {0, -1, 1}}};
    // The upper surface rises 45 degrees in the x-y plane: its values count
    // with the cosine of that slope.
    model.cutSectionsA = {{at(0.1, -1.0, 0.0, {1}), at(1.0, -0.1, 0.0, {1})}};
    model.cutSectionsB = {{at(0.0, -1, 0, {3}), at(0.5, -1, 0, {3.5}), at(0.9, -1, 0, {3.9})}};
    AeroBox other, box;
    other.componentCode = component::HorizontalTail;
    other.corner1 = {5, -0.5, 9};
    other.corner4 = {5, -1.5, 9};
    box.componentCode = component::Wing;
    box.corner1 = {0, -0.5, 0.2};
    box.corner4 = {0, -1.5, 0.4};
    model.boxes = {other, box};

    resampleCutSections(model);
    ASSERT_EQ(model.resampledSections.size(), 1u);
    const std::vector<CutPoint>& section = model.resampledSections[0];
    ASSERT_EQ(section.size(), resampledStationCount);
    for (std::size_t k = 0; k < section.size(); ++k) {
        const double x = 0.1 + (k + 1) * (0.9 - 0.1) / 51.0;
        EXPECT_DOUBLE_EQ(section[k].x, x);
        EXPECT_DOUBLE_EQ(section[k].y, -1.0);
        EXPECT_DOUBLE_EQ(section[k].z, 0.3);
        ASSERT_EQ(section[k].values.size(), 1u);
        EXPECT_NEAR(section[k].values[0], (3 + x) - std::sqrt(0.5), 1e-12);
    }
    EXPECT_TRUE(ui.messages.empty());

    // Without a box in the plane the stations take the leading point's y and z;
    // surfaces that share no stretch of x give no section.
    model.boxes.clear();
    model.cutSectionsB[0] = {at(0.0, -1, 0.05, {3}), at(0.5, -1, 0.05, {3.5}), at(0.9, -1, 0.05, {3.9})};
    model.cutSectionsA.push_back({at(0, 0, 0, {1}), at(0.4, 0, 0, {1})});
    model.cutSectionsB.push_back({at(0.5, 0, 0, {1}), at(1, 0, 0, {1})});
    resampleCutSections(model);
    ASSERT_EQ(model.resampledSections.size(), 2u);
    EXPECT_EQ(model.resampledSections[0].front().z, 0.05);
    EXPECT_TRUE(model.resampledSections[1].empty());
    ASSERT_EQ(ui.messages.size(), 1u);
    EXPECT_TRUE(contains(ui.messages[0].text, "planes 0: no box")) << ui.messages[0].text;
    EXPECT_TRUE(contains(ui.messages[0].text, "planes 1: the two surfaces do not overlap"))
        << ui.messages[0].text;
}
