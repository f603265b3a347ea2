#include <filesystem>
#include <functional>
#include <set>

#include <gtest/gtest.h>

#include "aero/adjust_views.h"
#include "aero/box_vlm_aic.h"
#include "aero/case_coefficients.h"
#include "aero/case_columns.h"
#include "aero/selection_centroid.h"
#include "aero/strip_lists.h"
#include "aero/unsteady_compute.h"
#include "aero/unsteady_mode_shapes.h"
#include "common/numbers.h"
#include "model/aero_model_file.h"
#include "model/matrix_shape.h"
#include "model/reference_files.h"
#include "model/strips.h"
#include "tests/aero/strip_test_models.h"
#include "tests/support/recording_ui.h"

using namespace aero;
using testing_support::setColumn;

namespace {

const std::filesystem::path examples = FIXTURES_DIR "/../../examples/vavivozavev";

// Which cells of each row hold a number (the id always does).
std::vector<std::vector<bool>> filledCells(const common::ListRows& rows)
{
    std::vector<std::vector<bool>> filled;
    for (const std::vector<std::string>& row : rows) {
        filled.emplace_back();
        for (const std::string& cell : row)
            filled.back().push_back(!cell.empty());
    }
    return filled;
}

ComponentCode componentOf(const AeroModelData& model, std::int32_t id)
{
    for (const AeroBox& box : model.boxes)
        if (static_cast<std::int32_t>(box.id) == id)
            return box.componentCode;
    ADD_FAILURE() << "no box " << id;
    return component::AllAircraft;
}

bool anyNonZero(const common::ListRows& rows, std::size_t column)
{
    for (const std::vector<std::string>& row : rows)
        if (common::strictReal(row[column]).value_or(0.0) != 0.0)
            return true;
    return false;
}

void readExampleModel(AeroModelData& model)
{
    ASSERT_TRUE(readAeroModelFile(model, examples / "aero_model.dat"));
}

void formUnitPressures(AeroModelData& model)
{
    model.mach = 0.5f;
    ASSERT_TRUE(computeBoxVlmAic(model));
    ASSERT_TRUE(buildUnitCaseCp(model));
    applyCorrectionFactors(model);
}

// The DCP of wing_CP.dat splined onto the wing's boxes in the ALFA column.
void readWingDcp(AeroModelData& model)
{
    model.selectedComponent = component::Wing;
    model.selectedCase = casecol::Alfa;
    countStrips(model);
    ASSERT_TRUE(readTunnelPressures(model, examples / "wing_CP.dat"));
}

const std::vector<double> exampleFrequencies{0.1, 0.3};

void readExampleModeShapes(AeroModelData& model)
{
    std::vector<int> modeNumbers;
    ASSERT_TRUE(readUnsteadyModeShapes(model, examples / "unsteady/modes.pch", exampleFrequencies, modeNumbers));
}

// "Compute" of both reduced frequencies and the three modes, without reference
// files.
void computeUnsteadyPressures(AeroModelData& model)
{
    UnsteadyComputeInput input;
    input.reducedFrequencies = exampleFrequencies;
    input.ajjFolder = examples / "unsteady/AJJ";
    input.ajjFiles = {"ajj_k0100.op4", "ajj_k0300.op4"};
    input.modeTexts = {"  1", "  2", "  3"};
    input.format = AjjFormat::Ascii;
    UnsteadyHingeMoments hingeMoments;
    ASSERT_TRUE(runUnsteadyCompute(model, input, hingeMoments));
}

using Step = std::function<void(AeroModelData&)>;

// The model taken along `road`, with the wing's strips counted for its lists.
void followRoad(AeroModelData& model, const std::vector<Step>& road)
{
    for (const Step& step : road)
        ASSERT_NO_FATAL_FAILURE(step(model));
    model.selectedComponent = component::Wing;
    countStrips(model);
}

}  // namespace

TEST(StripLists, SteadyRowsListTheStripInBoxOrder)
{
    AeroModelData model;
    testing_support::twoStripWing(model);
    model.selectedCase = 1;
    model.selectedStrip = 1;  // the root strip: wing, wing, aileron tab
    setColumn(model.correctionFactors, 1, {1, 1, 1, 0.5, 2, 1e30});
    setColumn(model.correctedCp, 1, {0, 0, 0, -0.25, 1.5, 2});
    setColumn(model.unitCp, 1, {0, 0, 0, -0.5, 0.75, 2});
    setColumn(model.tunnelDcpCentre, 1, {0, 0, 0, 1.5, 0.25, 0});
    fillStripList(model);
    const common::ListRows expected = {
        {"   1010004", "   0.500", "  -0.250", "  -0.500", "   1.500", "   0.500"},
        {"   1010005", "   2.000", "   1.500", "   0.750", "   0.250", "   0.500"},
        {"   1010006", "1.000E+30", "   2.000", "   2.000", "", ""},  // the tab: no tunnel DCP
    };
    EXPECT_EQ(model.stripListRows, expected);
    EXPECT_EQ(model.selectedBoxIds, (std::vector<std::int32_t>{1010004, 1010005, 1010006}));

    fillAeroStaticStripList(model);
    EXPECT_EQ(model.aeroStaticStripListRows, expected);

    // "All aircraft" lists codes 0, 9 and 12 along y.
    model.boxes[4].componentCode = component::AllAircraft;
    model.boxes[5].componentCode = component::Rudder;
    model.boxes[3].componentCode = component::VerticalFuselage;
    model.selectedComponent = component::AllAircraft;
    model.selectedStrip = 0;  // "all aircraft" has one strip, at station 0
    model.boxes[3].centre[1] = model.boxes[4].centre[1] = model.boxes[5].centre[1] = 0.0;
    fillStripList(model);
    EXPECT_EQ(model.selectedBoxIds, (std::vector<std::int32_t>{1010004, 1010005, 1010006}));
}

// The steady rows show only the pressures the model holds for its present
// boxes: the unit-case pressures (and the corrected ones formed with them) once
// an AIC gave them, the tunnel DCP on the wing's boxes where its read reached
// the listed strip in the listed case, never on the aileron's and the tab's; a
// model read again drops both. The factors exist for every box.
TEST(StripLists, SteadyRowsShowOnlyThePressuresHeldForTheBoxes)
{
    const Step read = readExampleModel, unit = formUnitPressures, dcp = readWingDcp;
    // Among the taps, outboard of the last; both with aileron and tab boxes.
    const std::uint32_t tapped = 3, untapped = 0;
    const struct {
        const char* state;
        std::vector<Step> road;
        std::uint32_t listedCase, strip;
        bool computed, tunnel;
    } cases[] = {
        {"model read", {read}, casecol::Alfa, tapped, false, false},
        {"tunnel DCP read without AIC", {read, dcp}, casecol::Alfa, tapped, false, true},
        {"tunnel DCP read in another case", {read, dcp}, casecol::Beta, tapped, false, false},
        {"AIC", {read, unit}, casecol::Alfa, tapped, true, false},
        {"AIC and tunnel DCP", {read, unit, dcp}, casecol::Alfa, tapped, true, true},
        {"AIC and tunnel DCP, a strip without taps", {read, unit, dcp}, casecol::Alfa, untapped, true, false},
        {"model read again", {read, unit, dcp, read}, casecol::Alfa, tapped, false, false},
        {"model read again, tunnel DCP read", {read, unit, dcp, read, dcp}, casecol::Alfa, tapped, false, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.state);
        testing_support::RecordingUi ui;
        AeroModelData model;
        model.ui = &ui;
        ASSERT_NO_FATAL_FAILURE(followRoad(model, c.road));
        model.selectedCase = c.listedCase;
        model.selectedStrip = c.strip;
        fillStripList(model);
        const common::ListRows& rows = model.stripListRows;
        ASSERT_FALSE(rows.empty());
        std::vector<std::vector<bool>> filled;
        std::set<ComponentCode> listed;
        for (const std::int32_t id : model.selectedBoxIds) {
            listed.insert(componentOf(model, id));
            const bool tunnel = c.tunnel && componentOf(model, id) == component::Wing;
            filled.push_back({true, true, c.computed, c.computed, tunnel, c.computed && tunnel});
        }
        EXPECT_EQ(filledCells(rows), filled);
        EXPECT_EQ(listed, (std::set<ComponentCode>{component::Wing, component::Aileron, component::AileronTab}));
        EXPECT_TRUE(anyNonZero(rows, 1));
        EXPECT_EQ(anyNonZero(rows, 3), c.computed);
        EXPECT_EQ(anyNonZero(rows, 4), c.tunnel);

        fillAeroStaticStripList(model);
        EXPECT_EQ(model.aeroStaticStripListRows, rows);
    }
}

TEST(StripLists, UnsteadyRowsOfAControlSurfaceListItAlone)
{
    AeroModelData model;
    testing_support::twoStripWing(model);
    // Computed for two reduced frequencies and one mode.
    model.modeCount = 1;
    model.unsteadyFrequencies = {0.1, 0.3};
    model.frequencyCount = 2;
    for (alglib::complex_2d_array* m : {&model.unsteadyCp, &model.correctedUnsteadyCp, &model.unsteadyTunnelCp})
        resizeZeroed(*m, 12, 32);
    model.currentFrequency = 1;
    model.selectedCase = 2;  // column 2 + 16 = 18
    model.unsteadyCp[2][18] = alglib::complex(1.0, -2.0);
    model.unsteadyDownwash[2][18] = alglib::complex(0.0, 0.125);
    model.selectedComponent = component::Aileron;
    model.selectedStrip = 0;
    fillUnsteadyStripList(model);
    ASSERT_EQ(model.unsteadyStripListRows.size(), 1u);
    EXPECT_EQ(model.unsteadyStripListRows[0],
              (std::vector<std::string>{"   1010003", "   1.000", "  -2.000", "   0.000", "   0.000", "   0.000",
                                        "   0.000", "   0.000", "   0.125"}));

    // A column beyond the matrices leaves the cells empty.
    model.currentFrequency = 2;
    fillUnsteadyStripList(model);
    EXPECT_EQ(model.unsteadyStripListRows[0][1], "");
}

// The unsteady rows show the pressures once "Compute" formed them for the
// present boxes; before, a mode's column shows the downwash of the mode shapes
// read for these boxes and nothing else. A model read again drops both.
TEST(StripLists, UnsteadyRowsShowOnlyWhatTheModelHoldsForTheBoxes)
{
    const Step read = readExampleModel, modes = readExampleModeShapes, compute = computeUnsteadyPressures;
    const struct {
        const char* state;
        std::vector<Step> road;
        bool computed, modeDownwash;
    } cases[] = {
        {"model read", {read}, false, false},
        {"mode shapes read", {read, modes}, false, true},
        {"computed", {read, modes, compute}, true, true},
        {"model read again", {read, modes, compute, read}, false, false},
        {"model read again, mode shapes read", {read, modes, compute, read, modes}, false, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.state);
        testing_support::RecordingUi ui;
        AeroModelData model;
        model.ui = &ui;
        ASSERT_NO_FATAL_FAILURE(followRoad(model, c.road));
        model.selectedStrip = 3;
        // PITCH of the second reduced frequency, mode 2 of the first (a column
        // of the matrices a model read sizes).
        const struct {
            std::uint32_t frequency, caseColumn, modeOffset;
            bool downwash;
        } columns[] = {{1, 0, 0, c.computed}, {0, 15, 1, c.modeDownwash}};
        for (const auto& column : columns) {
            SCOPED_TRACE(column.caseColumn);
            model.currentFrequency = column.frequency;
            model.selectedCase = column.caseColumn;
            model.selectedModeOffset = column.modeOffset;
            fillUnsteadyStripList(model);
            const common::ListRows& rows = model.unsteadyStripListRows;
            ASSERT_FALSE(rows.empty());
            const bool p = c.computed, w = column.downwash;
            const std::vector<bool> filled{true, p, p, p, p, p, p, w, w};
            EXPECT_EQ(filledCells(rows), std::vector<std::vector<bool>>(rows.size(), filled));
            EXPECT_EQ(anyNonZero(rows, 1) || anyNonZero(rows, 2), c.computed);
            EXPECT_EQ(anyNonZero(rows, 7) || anyNonZero(rows, 8), column.downwash);
        }
    }
}

// Every strip a component counts lists boxes: a tab its own, the wing those of
// its aileron and tab too.
TEST(StripLists, UnsteadyRowsOfEveryCountedStrip)
{
    AeroModelData model;
    testing_support::twoStripWing(model);
    const struct {
        ComponentCode component;
        std::uint32_t strip;
        std::vector<std::int32_t> listed;
    } cases[] = {
        {component::AileronTab, 0, {1010006}},
        {component::Wing, 1, {1010004, 1010005, 1010006}},
        {component::Wing, 0, {1010001, 1010002, 1010003}},
    };
    for (const auto& c : cases) {
        model.selectedComponent = c.component;
        model.selectedStrip = c.strip;
        fillUnsteadyStripList(model);
        EXPECT_EQ(model.selectedBoxIds, c.listed) << c.component;
        EXPECT_EQ(model.unsteadyStripListRows.size(), c.listed.size());
    }
}

TEST(SelectionCentroid, AreaWeightedOverTheListedBoxes)
{
    AeroModelData model;
    testing_support::twoStripWing(model);
    model.boxes[1].area = 3.0;
    // Box 0 centre (0.5, -1.5), box 1 (1.5, -1.5) with area 3, listed twice.
    model.selectedBoxIds = {1010001, 1010002, 1010002, 42};
    EXPECT_TRUE(computeSelectionCentroid(model, CentroidOf::Selection));
    EXPECT_DOUBLE_EQ(model.selectionCentroid[0], (0.5 + 6 * 1.5) / 7);
    EXPECT_DOUBLE_EQ(model.selectionCentroid[1], -1.5);

    // The wing's eight boxes: x 0.5 and 1.5 alike, y symmetric.
    model.boxes[1].area = 1.0;
    computeSelectionCentroid(model, CentroidOf::Component);
    EXPECT_DOUBLE_EQ(model.selectionCentroid[0], 1.0);
    EXPECT_DOUBLE_EQ(model.selectionCentroid[1], 0.0);

    // Nothing to weigh: the previous centroid stays, and the caller is told.
    for (const std::vector<std::int32_t>& ids : {std::vector<std::int32_t>{}, std::vector<std::int32_t>{7}}) {
        model.selectedBoxIds = ids;
        EXPECT_FALSE(computeSelectionCentroid(model, CentroidOf::Selection));
        EXPECT_DOUBLE_EQ(model.selectionCentroid[0], 1.0);
    }
}

TEST(AdjustViews, RefreshListsTheStripBeforeTheOverlaysAreBuilt)
{
    AeroModelData model;
    testing_support::RecordingUi ui;
    model.ui = &ui;
    model.stripListRows = {{"kept"}};
    refreshAdjustViews(model);  // no boxes: nothing happens
    EXPECT_EQ(model.stripListRows, (common::ListRows{{"kept"}}));
    EXPECT_TRUE(ui.progressTotals.empty());

    testing_support::twoStripWing(model);
    setColumn(model.correctedCp, 0, {1, 2, 3});
    countStrips(model);
    refreshAdjustViews(model);
    EXPECT_EQ(model.stripListRows.size(), 3u);
    // The bars are those of the strip's three boxes.
    EXPECT_EQ(model.dcpBarVertices.count, 24u);
    EXPECT_FLOAT_EQ(model.dcpBarVertices.vertices[1].z, 1 * 5.0f / 75 * 4 / 32);  // the model's size is 4
    EXPECT_EQ(model.stripClCurves[WingSurface].size(), 2u);
    EXPECT_EQ(model.stripXcpCurves[WingSurface].size(), 2u);
    // Without reference curves: the placeholder of the reference XCP line.
    EXPECT_EQ(model.refSpanXcpVertices.count, 4u);
    EXPECT_EQ(model.spanXcpVertices.count, 3u);
}
