/*
 * Runs the gradient fits (and once the genetic fit) on a small hand-built mesh and on bays made
 * from a known spread of masses. The GradientFit fixture gives one bay of mass 4 over four picked
 * GRIDs and records every bar step, question and message in its RecordingUi. Each test sets
 * targets through bay(), runs a driver and then checks the masses in bay().gridMasses, the model's
 * centre of gravity and inertias, the names left in unconverged, and what the UI was shown. The
 * Fuselage and VFin drivers write a mirror record after the GRIDs' own, so their record counts
 * double.
 */
#include <cmath>
#include <functional>
#include <utility>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "common/text_format.h"
#include "ponderel/core/bay_table_reader.h"
#include "ponderel/core/fem_mesh_reader.h"
#include "ponderel/core/genetic_fit.h"
#include "ponderel/core/gradient_fit.h"
#include "ponderel/core/mass_properties.h"
#include "ponderel/core/length_unit.h"
#include "tests/ponderel/core/known_spread_bay.h"
#include "tests/ponderel/core/plate_bay.h"
#include "tests/ponderel/core/ponderel_test_files.h"
#include "tests/support/recording_ui.h"

using namespace ponderel;
using common::Answer;
using ponderel_test::fixture;

namespace {

using Driver = std::function<std::optional<FitListing>(MassModel&, const FitRequest&)>;

// Fixture with a 2 x 2 square of GRIDs in the plane z = 0, whose equal-mass centre of gravity is
// (1, 2, 0).
class GradientFit : public ::testing::Test {
protected:
    GradientFit()
    {
        // ui is declared before model and so is built first; tests that reset it with ui = {}
        // assign to the same object, so this pointer stays valid.
        model.ui = &ui;
        // Each entry is id, x, y, z: GRIDs at x 0 or 2 and y 1 or 3.
        model.replaceMesh({{1, 0, 1, 0}, {2, 2, 1, 0}, {3, 0, 3, 0}, {4, 2, 3, 0}}, {}, {});
        model.hingeB = {1, 0, 0};  // "Ihh " needs a hinge line
        Bay bay;
        bay.id = 7;
        bay.mass = 4.0f;
        model.bays = {bay};
        request.gridIds = {1, 2, 3, 4};
        // A driver that meets its targets leaves these tolerances on the bay as given.
        request.tolerance = {5, 6, 7};
    }

    // The only bay; the reference holds as long as model.bays is not reassigned.
    Bay& bay() { return model.bays[0]; }

    // Sums every record, mirror records included, so a fit that keeps the bay's mass gives 4.
    float massSum() const
    {
        float sum = 0.0f;
        for (const GridMass& g : model.bays[0].gridMasses)
            sum += g.mass;
        return sum;
    }

    testing_support::RecordingUi ui;
    MassModel model;
    FitRequest request;
};

// recordsPerGrid is 2 for the drivers that add mirror records; tests use it to expect 4 or 8
// records and to put the cg y target at 0, where mirrored y values cancel.
struct DriverCase {
    const char* name;
    Driver driver;
    std::size_t recordsPerGrid;
};

const DriverCase driverCases[] = {
    {"Wing", fitWingGradient, 1},
    {"Fuselage", fitFuselageGradient, 2},
    {"VFin", fitVFinGradient, 2},
    {"Ihh", fitIhhGradient, 1},
};

}  // namespace

// The plate's targets already hold, so one pass only rescales: every mass 1, one bar of 100
// stepped to its end, and no question.
TEST(GradientFitEndToEnd, PlateBayAlreadyBalancedIsOnlyRescaledInOnePass)
{
    ponderel_test::PlateBay plate;
    ASSERT_TRUE(plate.read);
    testing_support::RecordingUi& ui = plate.ui;
    MassModel& model = plate.model;

    const std::optional<FitListing> listing = fitWingGradient(model, plate.request);
    ASSERT_TRUE(listing);
    EXPECT_EQ(listing->lines, ponderel_test::PlateBay::balancedListing());
    for (const GridMass& g : model.bays[0].gridMasses)
        EXPECT_EQ(g.mass, 1.0f) << g.gridId;
    EXPECT_EQ(model.bays[0].modelIhh, 8.0f);
    EXPECT_EQ(model.bays[0].tolerance, (std::array<float, 3>{10, 10, 10}));
    EXPECT_EQ(ui.progressTotals, std::vector<unsigned>{100});
    EXPECT_EQ(ui.progressSteps, 100u) << "the bar full at the end";
    EXPECT_TRUE(ui.questions.empty());
}

TEST_F(GradientFit, TwoGridsReachTheCentreOfGravityAndKeepTheBayMass)
{
    // On x = 0 and x = 2 a cg x of 0.5 leaves 3/4 of the mass on the first.
    model.replaceMesh({{1, 0, 0, 0}, {2, 2, 0, 0}}, {}, {});
    request.gridIds = {1, 2};
    bay().cg = {0.5f, 0, 0};
    bay().unconverged = {"CG in X"};  // left by an earlier fit
    // Worked: masses m1 at x = 0 and m2 at x = 2 with m1 + m2 = 4 give cg x = 2 m2 / 4 = 0.5, so
    // m2 = 1 and m1 = 3.
    const std::optional<FitListing> listing = fitWingGradient(model, request);
    ASSERT_TRUE(listing);
    EXPECT_NEAR(bay().modelCg[0], 0.5f, 1e-4);
    EXPECT_NEAR(bay().gridMasses[0].mass, 3.0f, 2e-4);
    EXPECT_NEAR(bay().gridMasses[1].mass, 1.0f, 2e-4);
    EXPECT_NEAR(massSum(), 4.0f, 1e-5);
    EXPECT_GT(ui.progressSteps, 1u);
    EXPECT_TRUE(ui.questions.empty());
    EXPECT_TRUE(ui.messages.empty()) << "zero inertia targets are left out, not divided by";
    // GRID 1 holds the bigger mass; its id comes right-aligned in eight characters.
    EXPECT_EQ(listing->biggerMassGrid, "       1");
    EXPECT_EQ(bay().tolerance, (std::array<float, 3>{5, 6, 7}));
    // A converged fit clears the names an earlier fit left.
    EXPECT_TRUE(bay().unconverged.empty());
}

// The targets equal the centre of gravity of an even spread, so every record keeps 4 divided by
// the record count: 1 each alone, 0.5 each mirrored.
TEST_F(GradientFit, AlreadyBalancedBayEndsAfterOnePassForEveryDriver)
{
    for (const DriverCase& c : driverCases) {
        SCOPED_TRACE(c.name);
        ui = {};
        // cg y is 2 for the square alone and 0 when mirror records at -y join it.
        bay().cg = {1, c.recordsPerGrid == 2 ? 0.0f : 2.0f, 0};
        bay().ixx = 1;  // far off: the inertias are followed only while the cg moves
        ASSERT_TRUE(c.driver(model, request));
        ASSERT_EQ(bay().gridMasses.size(), 4 * c.recordsPerGrid);
        for (const GridMass& g : bay().gridMasses)
            EXPECT_EQ(g.mass, 4.0f / float(bay().gridMasses.size())) << g.gridId;
        EXPECT_EQ(ui.progressTotals, std::vector<unsigned>{100});
        EXPECT_EQ(ui.progressSteps, 100u) << "the bar full at the end";
    }
}

// Each target set is computed from masses the driver can reach, so a fit that follows its
// gradients must meet the centre of gravity without a question.
TEST_F(GradientFit, CentreOfGravityIsMetWhenTheInertiaTargetsAgreeWithIt)
{
    // Targets taken from a distribution that has them all.
    struct Case {
        const char* name;
        Driver driver;
        BayComponent component;
    };
    const Case cases[] = {{"Wing", fitWingGradient, BayComponent::Wing},
                          {"Fuselage", fitFuselageGradient, BayComponent::Fuselage},
                          {"VFin", fitVFinGradient, BayComponent::VFin}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ui = {};
        // The same records the driver builds, with the mirror offset of its component, so the
        // targets match its own table.
        const std::vector<GridMass> records = buildGridTable(
            model, request.gridIds, mirrorOffsetFor(c.component, request.rightSideOffset));
        MassCandidate solution;
        solution.masses = {1.3f, 0.4f, 1.1f, 1.2f};
        // Eight records split each mass between a GRID and its mirror, keeping the total at 1.3 +
        // 0.4 + 1.1 + 1.2 = 4 and every pair equal.
        if (records.size() == 8)
            solution.masses = {0.65f, 0.2f, 0.55f, 0.6f, 0.65f, 0.2f, 0.55f, 0.6f};
        // Fills the solution's cg and inertias from these records and masses; they become the
        // bay's targets.
        computeMassProperties(records, {}, solution);
        bay().cg = solution.cg;
        bay().ixx = solution.inertia[0];
        bay().iyy = solution.inertia[1];
        bay().izz = solution.inertia[2];

        ASSERT_TRUE(c.driver(model, request));
        EXPECT_TRUE(ui.questions.empty());
        for (std::size_t a = 0; a < 3; ++a)
            EXPECT_NEAR(bay().modelCg[a], bay().cg[a], 1e-4) << a;
        for (const GridMass& g : bay().gridMasses)
            EXPECT_GE(g.mass, 0.0f) << g.gridId;
        EXPECT_NEAR(massSum(), 4.0f, 1e-4);
    }
}

// Each mirror record follows the four GRID records in the same order, with the id raised by the
// request's offset, y negated and the same mass, so the model cg y is exactly 0.
TEST_F(GradientFit, MirrorRecordsCarryTheMassOfTheirGrids)
{
    struct MirrorCase {
        const char* name;
        Driver driver;
        int offset;
    };
    const MirrorCase cases[] = {{"Fuselage", fitFuselageGradient, 500},
                                {"VFin", fitVFinGradient, 500}};
    for (const MirrorCase& c : cases) {
        SCOPED_TRACE(c.name);
        bay().cg = {0.3f, 0, 0};
        bay().ixx = 20;
        request.rightSideOffset = 500;
        ASSERT_TRUE(c.driver(model, request));
        const std::vector<GridMass>& records = bay().gridMasses;
        ASSERT_EQ(records.size(), 8u);
        for (std::size_t k = 0; k < 4; ++k) {
            EXPECT_EQ(records[4 + k].gridId, records[k].gridId + c.offset);
            EXPECT_EQ(records[4 + k].y, -records[k].y);
            EXPECT_EQ(records[4 + k].mass, records[k].mass);
        }
        EXPECT_NEAR(bay().modelCg[1], 0.0f, 1e-6);
        EXPECT_NEAR(bay().modelCg[0], 0.3f, 1e-4);
    }
}

// With scripted Retry then Cancel the fit asks twice, after 1001 and 2002 passes, and keeps the
// masses it had when stopped.
TEST_F(GradientFit, UnreachableCentreOfGravityAsksEveryThousandPassesAndNeverGoesNegative)
{
    // A cg x of 5 lies beyond every GRID: the first pass would make the masses
    // at x = 0 negative.
    for (const DriverCase& c : driverCases) {
        SCOPED_TRACE(c.name);
        ui = {};
        ui.scriptAnswers({Answer::Retry, Answer::Cancel});
        bay().cg = {5, c.recordsPerGrid == 2 ? 0.0f : 2.0f, 0};
        ASSERT_TRUE(c.driver(model, request));
        ASSERT_EQ(ui.questions.size(), 2u);
        // What is not met, and by how much.
        EXPECT_EQ(ui.questions[0].text,
                  "Continue!\nNot met after 1001 passes:\nCG X 2.0000 for 5.0000: 3.0000 off\n");
        EXPECT_TRUE(ui.questions[1].text.starts_with("Continue!\nNot met after 2002 passes:\n"));
        EXPECT_EQ(ui.questions[0].caption, "Warning!");
        EXPECT_EQ(ui.questions[0].buttons, common::Buttons::RetryCancel);
        // 2002 passes on a bar of 100 that starts over, full at the end.
        EXPECT_EQ(ui.progressTotals.size(), 21u);
        EXPECT_EQ(ui.progressSteps, 100u);
        for (const GridMass& g : bay().gridMasses)
            EXPECT_GE(g.mass, 0.0f) << g.gridId;
        EXPECT_NEAR(massSum(), 4.0f, 1e-4);
        // The best a non-negative spread can do for x = 5 is all the mass at x = 2.
        EXPECT_NEAR(bay().modelCg[0], 2.0f, 1e-4) << "all the mass on the GRIDs at x = 2";
        EXPECT_EQ(bay().unconverged, std::vector<std::string>{"CG"});
    }
}

TEST_F(GradientFit, StoppedFitNamesEveryInertiaOutsideItsTolerance)
{
    // Stopped with all the mass on the GRIDs at x = 2: Ixx 4 meets its target,
    // Iyy 0 and Izz 4 miss theirs by 100 and 50 percent.
    bay().cg = {5, 2, 0};
    bay().ixx = 4;
    bay().iyy = 1;
    bay().izz = 8;
    // Ixx misses by 0 % and meets even 0.5; Iyy misses by 100 %, over 99; Izz by 50 %, over 10.
    request.tolerance = {0.5f, 99.0f, 10.0f};
    ui.scriptAnswers({Answer::Cancel});
    const std::optional<FitListing> listing = fitWingGradient(model, request);
    ASSERT_TRUE(listing);
    EXPECT_NEAR(bay().modelIxx, 4.0f, 1e-3);
    EXPECT_EQ(bay().unconverged, (std::vector<std::string>{"CG", "Iyy", "Izz"}));
    EXPECT_EQ(listing->lines.back(), "Not converged: CG, Iyy, Izz");

    // Without a target there is no error to hold against a tolerance.
    bay().iyy = 0;
    bay().izz = 0;
    ui.scriptAnswers({Answer::Cancel});
    ASSERT_TRUE(fitWingGradient(model, request));
    EXPECT_EQ(bay().unconverged, std::vector<std::string>{"CG"});
}

// With no scripted answers the fit keeps asking until kMaxGradientRetries questions, then gives up
// with one message naming the passes made and the 0.0001 threshold.
TEST_F(GradientFit, EndlessRetriesAreBoundedAndTold)
{
    bay().cg = {5, 2, 0};
    ASSERT_TRUE(fitWingGradient(model, request));
    EXPECT_EQ(ui.questions.size(), std::size_t(kMaxGradientRetries));
    ASSERT_EQ(ui.messages.size(), 1u);
    EXPECT_EQ(ui.messages[0].text,
              "Given up after 100100 passes: the centre of gravity is not within 0.0001 of "
              "its target.");
    EXPECT_EQ(ui.messages[0].caption, "Warning!");
}

// A bay of mass 0 gives no spread to divide: the fit tells so, leaves every mass at 0 rather than
// a non-number, names CG and still fills the bar.
TEST_F(GradientFit, BayWithoutMassStopsWithAMessageAndNoNonNumbers)
{
    bay().mass = 0.0f;
    bay().cg = {1, 2, 0};
    ASSERT_TRUE(fitWingGradient(model, request));
    ASSERT_EQ(ui.messages.size(), 1u);
    EXPECT_EQ(ui.messages[0].text, "Bay 7 has no mass to spread over its GRIDs.");
    EXPECT_EQ(ui.messages[0].caption, "Warning!");
    for (const GridMass& g : bay().gridMasses)
        EXPECT_EQ(g.mass, 0.0f);
    EXPECT_TRUE(ui.questions.empty());
    EXPECT_EQ(bay().unconverged, std::vector<std::string>{"CG"});
    EXPECT_EQ(ui.progressSteps, 100u) << "the bar full at the end";
}

// GRID 99 is not in the mesh, so the request is refused with no listing, before any bar starts,
// and the bay's earlier record and mass remain.
TEST_F(GradientFit, RefusedRequestChangesNothing)
{
    bay().gridMasses = {{1, 2.0f, 0, 1, 0}};
    request.gridIds = {1, 99};
    EXPECT_FALSE(fitIhhGradient(model, request));
    ASSERT_EQ(ui.messages.size(), 1u);
    EXPECT_EQ(ui.messages[0].text, "GRID 99 is not in the FEM mesh!");
    ASSERT_EQ(bay().gridMasses.size(), 1u);
    EXPECT_EQ(bay().gridMasses[0].mass, 2.0f);
    EXPECT_TRUE(ui.progressTotals.empty());
}

// Targets made from a known spread of positive masses: the fit reaches the
// bay's mass and centre of gravity, and here its inertias too.
TEST(GradientFitOfAKnownSpread, FuselageFramesReachTheirTargets)
{
    // Every GRID of a frame lies as far from the x axis up to rounding, and
    // the GRIDs on the plane y = 0 are their own mirror images.
    struct Case {
        const char* name;
        Driver driver;
        BayComponent component;
    };
    const Case cases[] = {{"Fuselage", fitFuselageGradient, BayComponent::Fuselage},
                          {"VFin", fitVFinGradient, BayComponent::VFin},
                          {"Wing", fitWingGradient, BayComponent::Wing}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ponderel_test::KnownSpreadBay known(ponderel_test::fuselageFrames(), c.component,
                                            ponderel_test::forwardAndUp);
        // Reference into known; it holds while known lives.
        const Bay& bay = known.bay();
        ASSERT_TRUE(c.driver(known.model, known.request));
        EXPECT_TRUE(known.ui.messages.empty());
        EXPECT_TRUE(known.ui.questions.empty());
        float sum = 0.0f;
        for (const GridMass& g : bay.gridMasses) {
            EXPECT_GT(g.mass, 0.0f) << g.gridId;
            sum += g.mass;
        }
        EXPECT_NEAR(sum, bay.mass, 1e-5 * bay.mass);
        // The run's convergence threshold: 1e-4 of the bay's length unit.
        const float reach = 1e-4f * lengthUnit(pickedGrids(bay, c.component));
        for (std::size_t a = 0; a < 3; ++a)
            EXPECT_NEAR(bay.modelCg[a], bay.cg[a], reach) << a;
        EXPECT_TRUE(bay.unconverged.empty()) << unconvergedText(bay);
    }
}

TEST(GradientFitOfAKnownSpread, ControlSurfaceMeetsItsCentreOfGravityAndHingeInertia)
{
    const std::pair<const char*, Driver> methods[] = {{"Gradient", fitIhhGradient},
                                                      {"Genetic", fitIhhGenetic}};
    // The Gradient and Genetic drivers face the same aileron targets and must meet them alike.
    for (const auto& [name, driver] : methods) {
        SCOPED_TRACE(name);
        ponderel_test::KnownSpreadBay known(ponderel_test::aileronGrids(), BayComponent::Ihh,
                                            ponderel_test::noseHeavy,
                                            ponderel_test::aileronHinge);
        const Bay& bay = known.bay();
        const std::optional<FitListing> listing = driver(known.model, known.request);
        ASSERT_TRUE(listing);
        EXPECT_TRUE(known.ui.messages.empty());
        EXPECT_TRUE(known.ui.questions.empty());
        const float reach = 1e-4f * lengthUnit(bay.gridMasses);
        for (std::size_t a = 0; a < 3; ++a)
            EXPECT_NEAR(bay.modelCg[a], bay.cg[a], reach) << a;
        EXPECT_NEAR(bay.modelIhh, bay.ihhTarget, 1e-4 * bay.ihhTarget);
        // The eighth listing line shows the hinge inertia and its error in percent.
        EXPECT_EQ(listing->lines[7], "Ihh:     2.494 Error:   0.0");
        EXPECT_TRUE(bay.unconverged.empty()) << unconvergedText(bay);
        // The known spread lies between 0.4 and 1.6: no GRID is left without
        // a share of it.
        for (const GridMass& g : bay.gridMasses)
            EXPECT_GT(g.mass, 0.1f) << g.gridId;
    }
}

// A hinge-line inertia no spread reaches: every GRID lies within 0.71 of the
// hinge, and the target asks for a mean squared distance of 1.
TEST(GradientFitOfAKnownSpread, UnreachableHingeInertiaIsToldWithItsValueAndNamedAsMissed)
{
    ponderel_test::KnownSpreadBay known(ponderel_test::aileronGrids(), BayComponent::Ihh,
                                        ponderel_test::noseHeavy, ponderel_test::aileronHinge);
    Bay& bay = known.bay();
    // Ihh is at most the mass times 0.71², about half this target, so the error stays near 50 %,
    // above the 40 checked below.
    bay.ihhTarget = bay.mass;
    known.ui.scriptAnswers({Answer::Cancel});
    const std::optional<FitListing> listing = fitIhhGradient(known.model, known.request);
    ASSERT_TRUE(listing);
    ASSERT_EQ(known.ui.questions.size(), 1u);
    // Cancel keeps the masses the question was asked about.
    const std::string question = known.ui.questions[0].text;
    // Built with the same format as the question, from the masses left after Cancel, so the line
    // must match them exactly.
    const std::string ihhLine =
        common::cformat("Ihh %.3f for 16.177: Error %.2f %%\n", double(bay.modelIhh),
                        double(inertiaErrorPercent(bay.ihhTarget, bay.modelIhh)));
    EXPECT_TRUE(question.starts_with("Continue!\nNot met after 1001 passes:\n")) << question;
    EXPECT_NE(question.find(ihhLine), std::string::npos) << question;
    EXPECT_GT(inertiaErrorPercent(bay.ihhTarget, bay.modelIhh), 40.0f);
    ASSERT_FALSE(bay.unconverged.empty());
    EXPECT_EQ(bay.unconverged.back(), "Ihh");
    EXPECT_EQ(listing->lines.back(), "Not converged: " + unconvergedText(bay));
}

// From the middle of GRIDs at (0, 0), (1, 0) and (0, 1) the way to (10, 10)
// takes the first below zero in x and again in y, the others in one of them:
// no mass is left. Twice below zero never gives a mass back, and so never
// puts the mass on the GRID farthest from the target.
TEST_F(GradientFit, TargetThatLeavesNoMassStopsWithWhyAndTheMassesBefore)
{
    model.replaceMesh({{1, 0, 0, 0}, {2, 1, 0, 0}, {3, 0, 1, 0}}, {}, {});
    request.gridIds = {1, 2, 3};
    bay().mass = 3.0f;
    bay().cg = {10, 10, 0};
    // The starting spread is 1 on each GRID, and the pass that loses every mass is discarded.
    ASSERT_TRUE(fitWingGradient(model, request));
    ASSERT_EQ(ui.messages.size(), 1u);
    EXPECT_EQ(ui.messages[0].text,
              "Bay 7: on the way to the centre of gravity (10.0000, 10.0000, 0.0000) no picked "
              "GRID kept any mass; the target lies too far from where the picked GRIDs hold the "
              "mass. The fit stops with the masses of the pass before.");
    EXPECT_TRUE(ui.questions.empty());
    for (const GridMass& g : bay().gridMasses)
        EXPECT_EQ(g.mass, 1.0f) << g.gridId;
    EXPECT_EQ(bay().unconverged, std::vector<std::string>{"CG"});
}
