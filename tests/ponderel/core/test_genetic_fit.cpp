#include <string>
#include <utility>
#include <vector>

#include <gtest/gtest.h>

#include "ponderel/core/bay_table_reader.h"
#include "ponderel/core/fem_mesh_reader.h"
#include "ponderel/core/genetic_fit.h"
#include "ponderel/core/gradient_fit.h"
#include "tests/ponderel/core/plate_bay.h"
#include "tests/ponderel/core/ponderel_test_files.h"
#include "tests/support/recording_ui.h"

using namespace ponderel;
using common::Answer;
using ponderel_test::fixture;

namespace {

// The fit's bar: the population, six positions of the quantities and the
// choice of the most even candidate, a hundred steps each.
constexpr unsigned kFullBar = 800;

// A 2 x 2 square of GRIDs in the plane z = 0, at y = 1 and y = 3, and one bay.
class GeneticFit : public ::testing::Test {
protected:
    GeneticFit()
    {
        model.ui = &ui;
        model.replaceMesh({{1, 0, 1, 0}, {2, 2, 1, 0}, {3, 0, 3, 0}, {4, 2, 3, 0}}, {}, {});
        Bay bay;
        bay.id = 7;
        bay.mass = 4.0f;
        model.bays = {bay};
        request.gridIds = {1, 2, 3, 4};
        request.tolerance = {10, 10, 10};
    }

    Bay& bay() { return model.bays[0]; }

    std::vector<std::string> questionTexts() const
    {
        std::vector<std::string> texts;
        for (const auto& q : ui.questions) {
            EXPECT_EQ(q.caption, "Warning!");
            EXPECT_EQ(q.buttons, common::Buttons::RetryCancel);
            texts.push_back(q.text);
        }
        return texts;
    }

    testing_support::RecordingUi ui;
    MassModel model;
    FitRequest request;
};

}  // namespace

TEST(GeneticFitEndToEnd, PlateWingBayMeetsEveryTargetWithEqualMasses)
{
    ponderel_test::PlateBay plate;
    ASSERT_TRUE(plate.read);
    testing_support::RecordingUi& ui = plate.ui;
    MassModel& model = plate.model;

    const std::optional<FitListing> listing = fitWingGenetic(model, plate.request);
    ASSERT_TRUE(listing);
    EXPECT_EQ(listing->lines, ponderel_test::PlateBay::balancedListing());
    const Bay& bay = model.bays[0];
    ASSERT_EQ(bay.gridMasses.size(), 4u);
    for (const GridMass& g : bay.gridMasses)
        EXPECT_FLOAT_EQ(g.mass, 1.0f) << g.gridId;
    EXPECT_FLOAT_EQ(bay.modelCg[0], 1.0f);
    EXPECT_FLOAT_EQ(bay.modelCg[1], 1.0f);
    EXPECT_FLOAT_EQ(bay.modelIxx, 4.0f);
    EXPECT_FLOAT_EQ(bay.modelIyy, 4.0f);
    EXPECT_FLOAT_EQ(bay.modelIzz, 8.0f);
    EXPECT_FLOAT_EQ(bay.modelIhh, 8.0f);
    EXPECT_EQ(bay.tolerance, (std::array<float, 3>{10, 10, 10}));
    EXPECT_TRUE(ui.questions.empty());
    EXPECT_EQ(ui.progressTotals, std::vector<unsigned>{kFullBar});
    EXPECT_EQ(ui.progressSteps, kFullBar);
    EXPECT_TRUE(model.bays[1].gridMasses.empty()) << "only the requested bay changes";
}

namespace {

// GRIDs (0, 1), (2, 1) and (10, 3): within their extent, but at x = 1 no
// spread of mass over them lies farther from y = 1 than 0.2.
void pickTriangle(MassModel& model, FitRequest& request)
{
    model.replaceMesh({{1, 0, 1, 0}, {2, 2, 1, 0}, {3, 10, 3, 0}}, {}, {});
    request.gridIds = {1, 2, 3};
}

const char* const kTriangleQuestion =
    "CG in Y does not converge!\nNearest CG Y 1.2000 for 2.0000: 0.8000 off\n";

}  // namespace

TEST_F(GeneticFit, WingAsksAboutAnUnreachableCentreOfGravityUntilCancelled)
{
    const std::vector<FemGrid> square = model.grids();
    pickTriangle(model, request);
    bay().cg = {1, 2, 0};
    ui.scriptAnswers({Answer::Retry, Answer::Retry, Answer::Cancel});
    const std::optional<FitListing> listing = fitWingGenetic(model, request);
    ASSERT_TRUE(listing);
    EXPECT_EQ(questionTexts(), std::vector<std::string>(3, kTriangleQuestion));
    EXPECT_TRUE(ui.messages.empty());
    EXPECT_EQ(ui.progressSteps, kFullBar);
    EXPECT_FLOAT_EQ(bay().modelCg[0], 1.0f) << "the quantities before it are still fitted";
    EXPECT_EQ(bay().unconverged, std::vector<std::string>{"CG in Y"});
    EXPECT_EQ(listing->lines.back(), "Not converged: CG in Y");

    // The next fit that meets every target clears the mark.
    model.replaceMesh(square, {}, {});
    request.gridIds = {1, 2, 3, 4};
    bay().ixx = 4;
    bay().iyy = 4;
    bay().izz = 8;
    const std::optional<FitListing> again = fitWingGenetic(model, request);
    ASSERT_TRUE(again);
    EXPECT_TRUE(bay().unconverged.empty());
    EXPECT_EQ(again->lines.size(), 8u);
}

// No spread of mass over GRIDs has its centre of gravity beyond them, and a
// retry repeats the same step: the target's place is told once, the quantity
// stays unfitted and the others are fitted.
TEST_F(GeneticFit, ACentreOfGravityBeyondThePickedGridsIsToldWithoutARetry)
{
    const struct Case {
        const char* name;
        std::vector<FemGrid> grids;
        std::array<float, 3> cg;
        const char* unfitted;
        const char* told;
    } cases[] = {
        {"a wing in millimetres, the target ahead of it",
         {{1, 10000, 1000, 0}, {2, 15000, 1000, 0}, {3, 10000, 3000, 0}, {4, 15000, 3000, 0}},
         {5000, 2000, 0},
         "CG in X",
         "CG in X does not converge!\nThe target CG X 5000.0000 lies outside the picked GRIDs, "
         "whose x runs from 10000.0000 to 15000.0000: no spread of the mass over them has its "
         "centre of gravity there. CG in X stays unfitted."},
        {"a flat bay, the target above its plane",
         {{1, 0, 1, 0}, {2, 2, 1, 0}, {3, 0, 3, 0}, {4, 2, 3, 0}},
         {1, 2, 0.5f},
         "CG in Z",
         "CG in Z does not converge!\nThe target CG Z 0.5000 lies outside the picked GRIDs, "
         "whose z runs from 0.0000 to 0.0000: no spread of the mass over them has its centre of "
         "gravity there. CG in Z stays unfitted."},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ui = {};
        model.replaceMesh(c.grids, {}, {});
        bay().cg = c.cg;
        const std::optional<FitListing> listing = fitWingGenetic(model, request);
        ASSERT_TRUE(listing);
        EXPECT_TRUE(ui.questions.empty());
        ASSERT_EQ(ui.messages.size(), 1u);
        EXPECT_EQ(ui.messages[0].text, c.told);
        EXPECT_EQ(ui.messages[0].caption, "Warning!");
        EXPECT_EQ(bay().unconverged.front(), c.unfitted);
        EXPECT_EQ(listing->lines.back().rfind("Not converged: " + std::string(c.unfitted), 0), 0u)
            << listing->lines.back();
        // The centre of gravity on the other axes is fitted.
        EXPECT_FLOAT_EQ(bay().modelCg[1], c.cg[1]);
    }
}

TEST_F(GeneticFit, FuselageMirrorsEveryGridAndCancelLeavesTheToleranceAsRead)
{
    bay().cg = {1, 0, 0};
    bay().ixx = 1000;  // beyond all mass at |y| = 3
    bay().iyy = 4;
    bay().izz = 20;
    request.rightSideOffset = 500;
    ui.scriptAnswers({Answer::Cancel});
    ASSERT_TRUE(fitFuselageGenetic(model, request));
    EXPECT_EQ(questionTexts(),
              std::vector<std::string>{"Ixx does not converge!\nNearest Ixx 24.000 for 1000.000: "
                                       "Error 97.6 %, tolerance 10.0 %\n"});
    EXPECT_EQ(bay().tolerance, (std::array<float, 3>{10, 10, 10}));
    EXPECT_EQ(bay().unconverged, std::vector<std::string>{"Ixx"});
    EXPECT_EQ(ui.progressSteps, kFullBar);

    const std::vector<GridMass>& records = bay().gridMasses;
    ASSERT_EQ(records.size(), 8u);
    for (std::size_t k = 0; k < 4; ++k) {
        EXPECT_EQ(records[4 + k].gridId, records[k].gridId + 500);
        EXPECT_EQ(records[4 + k].y, -records[k].y);
        EXPECT_EQ(records[4 + k].mass, records[k].mass);
    }
    EXPECT_FLOAT_EQ(bay().modelCg[0], 1.0f);
    EXPECT_EQ(bay().modelCg[1], 0.0f);
}

TEST_F(GeneticFit, VFinRetryWidensTheToleranceUntilTheInertiaIsReached)
{
    // After CG X every candidate is (1, 1) on x = 0 and x = 2 with its mirror:
    // Izz 8, which is 13.5 % above the target; Ixx and Iyy are 4.
    model.replaceMesh({{101, 0, 1, 0}, {102, 2, 1, 0}}, {}, {});
    request.gridIds = {101, 102};
    request.rightSideOffset = 5000;  // "Right side GRID": the mirrors' ids
    bay().cg = {1, 0, 0};
    bay().izz = 8.0f / 1.135f;
    bay().ixx = 4;
    bay().iyy = 4;
    ui.scriptAnswers({Answer::Retry});
    ASSERT_TRUE(fitVFinGenetic(model, request));
    EXPECT_EQ(questionTexts(),
              std::vector<std::string>{"Izz does not converge!\nNearest Izz 8.000 for 7.048: "
                                       "Error -13.5 %, tolerance 10.0 %\n"});
    EXPECT_EQ(bay().tolerance, (std::array<float, 3>{10, 10, 14}))
        << "three more failures, then success";
    EXPECT_TRUE(bay().unconverged.empty()) << "met within the widened tolerance";
    ASSERT_EQ(ui.messages.size(), 1u);
    EXPECT_EQ(ui.messages[0].text, "Izz converges within a tolerance of 14.0 %, widened from 10.0 %.");
    EXPECT_EQ(ui.messages[0].caption, "Warning!");

    const std::vector<GridMass>& records = bay().gridMasses;
    ASSERT_EQ(records.size(), 4u);
    EXPECT_EQ(records[2].gridId, 5101);
    EXPECT_EQ(records[3].gridId, 5102);
    EXPECT_EQ(records[3].y, -1.0f);
    for (const GridMass& r : records)
        EXPECT_FLOAT_EQ(r.mass, 1.0f);
}

TEST_F(GeneticFit, IhhFitsTheHingeInertiaThenTheCentreOfGravityWithOneRecordPerGrid)
{
    model.hingeA = {0, 0, 0};
    model.hingeB = {3, 0, 0};
    bay().cg = {1, 2, 0};
    bay().ihhTarget = 100;  // beyond all mass at distance 3
    ui.scriptAnswers({Answer::Retry, Answer::Cancel});
    ASSERT_TRUE(fitIhhGenetic(model, request));
    EXPECT_EQ(questionTexts(),
              std::vector<std::string>(
                  2, "Ihh does not converge!\nNearest Ihh 36.000 for 100.000: Error 64.0 %\n"));
    EXPECT_EQ(ui.progressSteps, kFullBar);
    ASSERT_EQ(bay().gridMasses.size(), 4u);
    EXPECT_FLOAT_EQ(bay().modelCg[0], 1.0f);
    EXPECT_FLOAT_EQ(bay().modelCg[1], 2.0f);

    // A reachable target is met, within float precision.
    ui.questions.clear();
    bay().ihhTarget = 20;
    ASSERT_TRUE(fitIhhGenetic(model, request));
    EXPECT_TRUE(ui.questions.empty());
    EXPECT_NEAR(bay().modelIhh, 20.0f, 1e-4);
}

TEST_F(GeneticFit, EndlessRetriesAreBoundedAndTold)
{
    // Retry is the first button, so an unscripted interface retries forever.
    pickTriangle(model, request);
    bay().cg = {1, 2, 0};
    bay().izz = 0.01f;  // far below what any candidate has
    ASSERT_TRUE(fitWingGenetic(model, request));
    const std::string cgQuestion = kTriangleQuestion;
    const std::string izzQuestion =
        "Izz does not converge!\nNearest Izz 12.390 for 0.010: Error -123800.0 %, tolerance 10.0 "
        "%\n";
    std::vector<std::string> expected(kMaxFitRetries, cgQuestion);
    expected.push_back(izzQuestion);
    EXPECT_EQ(questionTexts(), expected);
    ASSERT_EQ(ui.messages.size(), 2u);
    EXPECT_EQ(ui.messages[0].text, cgQuestion + "Given up after 100 retries: it stays unfitted.");
    EXPECT_EQ(ui.messages[1].text, izzQuestion + "Given up after 100 retries: it stays unfitted.");
    EXPECT_EQ(ui.messages[1].caption, "Warning!");
    EXPECT_EQ(bay().tolerance, (std::array<float, 3>{10, 10, 10}));
    EXPECT_EQ(bay().unconverged, (std::vector<std::string>{"CG in Y", "Izz"}));
}

TEST_F(GeneticFit, OneGridTakesTheWholeMass)
{
    request.gridIds = {4};
    bay().cg = {2, 3, 0};
    const std::optional<FitListing> listing = fitWingGenetic(model, request);
    ASSERT_TRUE(listing);
    ASSERT_EQ(bay().gridMasses.size(), 1u);
    EXPECT_EQ(bay().gridMasses[0].mass, 4.0f);
    EXPECT_EQ(listing->biggerMassGrid, "       4");
}

TEST_F(GeneticFit, RequestsWithoutGridsOrWithUnknownGridsAreRefusedAndChangeNothing)
{
    bay().gridMasses = {{1, 2.0f, 0, 1, 0}};
    request.gridIds = {};
    EXPECT_FALSE(fitWingGenetic(model, request));
    request.gridIds = {1, 99};
    EXPECT_FALSE(fitFuselageGenetic(model, request));
    request.bayIndex = 3;
    EXPECT_FALSE(fitVFinGenetic(model, request));

    ASSERT_EQ(ui.messages.size(), 2u);
    EXPECT_EQ(ui.messages[0].text, "NO GRID was selected!!!");
    EXPECT_EQ(ui.messages[0].caption, "Attention");
    EXPECT_EQ(ui.messages[1].text, "GRID 99 is not in the FEM mesh!");
    ASSERT_EQ(bay().gridMasses.size(), 1u);
    EXPECT_EQ(bay().gridMasses[0].mass, 2.0f);
    EXPECT_TRUE(ui.progressTotals.empty());
}

// Three GRIDs leave one spread of the mass for a centre of gravity, (2, 1, 1)
// for (0.5, 0.5, 0): every candidate has Ixx 3 and Iyy 3 after the CG steps,
// and no step can bracket an Iyy target beside 3.
TEST_F(GeneticFit, InertiaIsJudgedAsTheListShowsIt)
{
    model.replaceMesh({{1, 0, 0, 0}, {2, 2, 0, 0}, {3, 0, 2, 0}}, {}, {});
    request.gridIds = {1, 2, 3};
    request.tolerance = {0, 0, 0};
    bay().cg = {0.5f, 0.5f, 0};
    bay().ixx = 3;
    bay().izz = 6;
    const struct {
        float iyy;
        std::vector<std::string> questions;
        std::vector<std::string> unconverged;
        const char* listed;
    } cases[] = {
        // Off by 0.003 %: shown as met, so met.
        {3.0001f, {}, {}, "Iyy:     3.000 Error:   0.0"},
        // Off by 0.1 %: missed, though by little.
        {3.003f,
         {"Iyy does not converge!\nNearest Iyy 3.000 for 3.003: Error 0.1 %, tolerance 0.0 %\n"},
         {"Iyy"},
         "Iyy:     3.000 Error:   0.1"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.iyy);
        ui = {};
        ui.scriptAnswers({Answer::Cancel});
        bay().iyy = c.iyy;
        const std::optional<FitListing> listing = fitWingGenetic(model, request);
        ASSERT_TRUE(listing);
        EXPECT_EQ(questionTexts(), c.questions);
        EXPECT_EQ(bay().unconverged, c.unconverged);
        EXPECT_EQ(listing->lines[5], c.listed);
        EXPECT_FLOAT_EQ(bay().gridMasses[0].mass, 2.0f);
    }
}

TEST_F(GeneticFit, IhhWithCoincidentHingePointsIsRefusedNamingBothPoints)
{
    const std::pair<const char*, std::optional<FitListing> (*)(MassModel&, const FitRequest&)>
        drivers[] = {{"Genetic", fitIhhGenetic}, {"Gradient", fitIhhGradient}};
    model.hingeA = {1, 2.5f, 0};
    model.hingeB = model.hingeA;
    bay().ihhTarget = 3;
    bay().gridMasses = {{1, 2.0f, 0, 1, 0}};
    for (const auto& [name, driver] : drivers) {
        SCOPED_TRACE(name);
        ui = {};
        EXPECT_FALSE(driver(model, request));
        ASSERT_EQ(ui.messages.size(), 1u);
        EXPECT_EQ(ui.messages[0].text,
                  "\"Point A\" and \"Point B\" are the same point (1, 2.5, 0): the hinge line "
                  "of the control surface needs two different points.");
        EXPECT_EQ(ui.messages[0].caption, "Attention");
        EXPECT_TRUE(ui.questions.empty());
        EXPECT_TRUE(ui.progressTotals.empty());
        ASSERT_EQ(bay().gridMasses.size(), 1u);
        EXPECT_EQ(bay().gridMasses[0].mass, 2.0f);
    }
}
