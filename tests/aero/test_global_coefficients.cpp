#include <array>
#include <cmath>
#include <string_view>

#include <gtest/gtest.h>

#include "aero/case_coefficients.h"
#include "aero/case_columns.h"
#include "aero/global_coefficients.h"
#include "model/components.h"
#include "tests/aero/strip_test_models.h"
#include "tests/support/recording_ui.h"

using namespace aero;
using namespace aero::component;
using testing_support::horizontalBox;
using testing_support::verticalBox;

namespace {

int rowOf(std::string_view box, std::string_view label)
{
    for (int r = 0; r < globalRowCount; ++r)
        if (globalRows[r].box == box && globalRows[r].label == label)
            return r;
    ADD_FAILURE() << box << " " << label;
    return 0;
}

class GlobalCoefficients : public ::testing::Test {
protected:
    void SetUp() override
    {
        model.ui = &ui;
        model.selectedCase = 19;
        model.boxes = {horizontalBox(1010001, Wing, 0, -3),          horizontalBox(1010002, Aileron, 1, -3),
                       horizontalBox(1010003, Winglet, 1, -5),        horizontalBox(2000001, HorizontalTail, 5, -2),
                       horizontalBox(2010001, Elevator, 6, -2),       verticalBox(3000001, VerticalTail, 5, 1),
                       verticalBox(3010001, Rudder, 6, 1),            verticalBox(3020001, RudderTab, 7, 1),
                       horizontalBox(4010001, HorizontalEngine, 1, -4), verticalBox(4030001, VerticalEngine, 1, 2),
                       horizontalBox(5000001, HorizontalFuselage, 2, -1), verticalBox(6000001, VerticalFuselage, 2, 1)};
        fillUnitCp();
        CompatibleChecks none{};
        values = *calculateGlobalCoefficients(model, none, references);
    }

    // Unit-case pressures that differ from box to box and case to case.
    void fillUnitCp()
    {
        testing_support::sizeCaseMatrices(model);
        for (alglib::ae_int_t i = 0; i < model.unitCp.rows(); ++i)
            for (alglib::ae_int_t c = 0; c < caseColumnCount; ++c)
                model.unitCp[i][c] = 1.0 + 0.1 * static_cast<double>(i) + 0.01 * static_cast<double>(c);
    }

    // The right partner of the engine box, its ALFA factor twice the left
    // one's, which CALCULATE's mirroring undoes; its row of the matrices.
    alglib::ae_int_t addRightEngineBoxOfTwiceTheFactor()
    {
        model.boxes.push_back(horizontalBox(4010002, HorizontalEngine, 1, 3));
        fillUnitCp();
        const alglib::ae_int_t right = model.unitCp.rows() - 1;
        model.correctionFactors[right][casecol::Alfa] = 2.0;
        return right;
    }

    double sum(std::initializer_list<ComponentCode> codes, int selector, bool moment) const
    {
        double total = 0;
        for (ComponentCode code : codes) {
            double force = 0, moment_ = 0;
            integrateCaseCoefficients(model, code, selector, force, moment_);
            total += moment ? moment_ : force;
        }
        return total;
    }

    void tagRudderAxis()
    {
        Cord2rCard card;
        card.cid = 7;
        card.hingeComponent = Rudder;
        card.axis1 = {0.0, 0.6, 0.8};  // lever factor 1
        model.cord2rCards.push_back(card);
        card.hingeComponent = Elevator;
        card.axis1 = {std::sqrt(0.75), 0.3, 0.4};  // lever factor 0.5
        model.cord2rCards.push_back(card);
    }

    const ReferenceData references{2.0, 1.5, 4.0, 0.5};
    AeroModelData model;
    testing_support::RecordingUi ui;
    std::vector<std::optional<double>> values;
};

}  // namespace

TEST_F(GlobalCoefficients, RowsAreTheSumsOfTheirGroups)
{
    EXPECT_EQ(model.referenceValues[refvalue::AreaRef], 2.0);
    EXPECT_EQ(model.referenceValues[refvalue::ChordRef], 1.5);
    EXPECT_EQ(model.referenceValues[refvalue::SpanRef], 4.0);
    EXPECT_EQ(model.referenceValues[refvalue::XRef], 0.5);

    const struct {
        const char* box;
        const char* label;
        std::initializer_list<ComponentCode> codes;
        int selector;
        bool moment;
    } rows[] = {
        {"CL - TRIM ALFA", "A/C", {AllAircraft}, 0, false},
        {"CL - TRIM ALFA", "WING", {Wing, Aileron, AileronTab, Winglet}, 0, false},
        {"CL - TRIM ALFA", "W/B", {Wing, Aileron, AileronTab, Winglet, HorizontalFuselage}, 0, false},
        {"CM - TRIM ALFA", "FUS", {HorizontalFuselage}, 0, true},
        {"CN - TRIM BETA", "W/B", {Wing, Aileron, AileronTab, Winglet, VerticalFuselage}, 1, true},
        {"CY - TRIM BETA", "ENG", {VerticalEngine}, 1, false},
        {"CMX - TRIM BETA", "HTAIL", {HorizontalTail, Elevator, ElevatorTab}, betaRollingMomentSelector, true},
        {"CL - TRIM PITCH", "ENG", {HorizontalEngine}, 14, false},
        {"CY - TRIM YAW", "FUS", {VerticalFuselage}, 15, false},
        {"CN - TRIM YAW", "VTAIL", {VerticalTail, Rudder, RudderTab}, 15, true},
        {"TRIM ROLL", "CMX", {AllAircraft}, 16, true},
    };
    for (const auto& r : rows) {
        const std::optional<double> value = values[static_cast<std::size_t>(rowOf(r.box, r.label))];
        ASSERT_TRUE(value) << r.box << " " << r.label;
        EXPECT_DOUBLE_EQ(*value, sum(r.codes, r.selector, r.moment)) << r.box << " " << r.label;
        EXPECT_NE(*value, 0.0) << r.box << " " << r.label;
    }
}

TEST_F(GlobalCoefficients, ControlSurfaceRowsNeedATaggedHingeAxis)
{
    for (const char* box : {"CR - TRIM AILERON", "CL - TRIM ELEVATOR", "CY - TRIM RUDDER"})
        EXPECT_FALSE(values[static_cast<std::size_t>(rowOf(box, "A/C"))]) << box;

    tagRudderAxis();
    EXPECT_FALSE(globalRowValue(model, rowOf("CR - TRIM AILERON", "W/B")));
    EXPECT_DOUBLE_EQ(*globalRowValue(model, rowOf("CY - TRIM RUDDER", "VTAIL")),
                     sum({VerticalTail, Rudder, RudderTab}, casecol::Rudder, false));
    EXPECT_DOUBLE_EQ(*globalRowValue(model, rowOf("CL - TRIM ELEVATOR", "HTAIL")),
                     0.5 * sum({HorizontalTail, Elevator, ElevatorTab}, casecol::ElevatorSym, false));
}

TEST_F(GlobalCoefficients, ForceTargetsRunOnlyForCheckedComponentsAndNonzeroTargets)
{
    const int wingRow = rowOf("CL - TRIM ALFA", "WING");
    const int engineRow = rowOf("CY - TRIM BETA", "ENG");
    const double wing = *values[static_cast<std::size_t>(wingRow)];
    const double engine = *values[static_cast<std::size_t>(engineRow)];
    std::array<double, globalRowCount> targets{};
    targets[static_cast<std::size_t>(wingRow)] = 1.05 * wing;
    targets[static_cast<std::size_t>(engineRow)] = 1.05 * engine;

    AdjustedComponents checked{};
    checked[6] = true;  // ENGINE VERT: its YAW target is 0 and skipped
    EXPECT_TRUE(adjustGlobalForces(model, checked, CompatibleChecks{}, targets));
    EXPECT_NEAR(*globalRowValue(model, engineRow), 1.05 * engine, 1e-9);
    EXPECT_DOUBLE_EQ(*globalRowValue(model, wingRow), wing);
    EXPECT_DOUBLE_EQ(*globalRowValue(model, rowOf("CY - TRIM YAW", "ENG")),
                     sum({VerticalEngine}, casecol::Yaw, false));
    EXPECT_TRUE(ui.messages.empty());
}

// "CL" and "CM" with nothing to act on, and a target whose scale would turn
// the pressures over, say so naming the fields and change nothing.
TEST_F(GlobalCoefficients, WhatCannotBeMeantIsRefusedNamingTheField)
{
    const int engineRow = rowOf("CY - TRIM BETA", "ENG");
    const double engine = *values[static_cast<std::size_t>(engineRow)];
    ASSERT_GT(engine, 0.0);
    const struct {
        const char* what;
        bool moments;
        std::initializer_list<int> checked;
        double engineTarget;
        const char* told;
    } cases[] = {
        {"nothing checked", false, {}, 1.1 * engine,
         "No component that CL adjusts (WING, HTAIL, VTAIL, ENGINE HOR, ENGINE VERT, FUS HOR, FUS VERT, PYLON HOR, "
         "PYLON VERT) is checked under COMPONENT. Nothing was adjusted."},
        {"a checked component without target", false, {6, 0}, 1.1 * engine,
         "WING is checked, but no target of it for CL holds a number other than 0 (CL - TRIM ALFA, WING; CR - TRIM "
         "AILERON, W/B; CL - TRIM PITCH, WING): type one or clear WING. Nothing was adjusted."},
        {"no fuselage checked for CM", true, {6}, 1.1 * engine,
         "No component that CM adjusts (FUS HOR, FUS VERT) is checked under COMPONENT. Nothing was adjusted."},
        {"a target of the other sign", false, {6}, -3.0,
         "CY - TRIM BETA, ENG: the target -3.0000 asks to scale the ENGINE VERTICAL by "},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        std::array<double, globalRowCount> targets{};
        targets[static_cast<std::size_t>(engineRow)] = c.engineTarget;
        AdjustedComponents checked{};
        for (int k : c.checked)
            checked[static_cast<std::size_t>(k)] = true;
        ui.messages.clear();
        const alglib::real_2d_array before = model.correctionFactors;
        EXPECT_FALSE(c.moments ? adjustGlobalMoments(model, checked, targets)
                               : adjustGlobalForces(model, checked, CompatibleChecks{}, targets));
        ASSERT_EQ(ui.messages.size(), 1u);
        EXPECT_EQ(ui.messages[0].text.rfind(c.told, 0), 0u) << ui.messages[0].text;
        for (alglib::ae_int_t i = 0; i < before.rows(); ++i)
            for (alglib::ae_int_t k = 0; k < before.cols(); ++k)
                ASSERT_EQ(model.correctionFactors[i][k], before[i][k]);
    }
}

TEST_F(GlobalCoefficients, ATargetIsMetAsCalculateMirrorsTheBoxes)
{
    // The target is met on the row CALCULATE shows, the boxes mirrored.
    addRightEngineBoxOfTwiceTheFactor();
    applyCorrectionFactors(model);
    const int row = rowOf("CL - TRIM ALFA", "ENG");
    std::array<double, globalRowCount> targets{};
    const double target = 1.05 * *globalRowValue(model, row);
    targets[static_cast<std::size_t>(row)] = target;
    AdjustedComponents checked{};
    checked[5] = true;  // ENGINE HOR

    EXPECT_TRUE(adjustGlobalForces(model, checked, CompatibleChecks{}, targets));
    EXPECT_TRUE(ui.messages.empty());
    const auto shown = calculateGlobalCoefficients(model, CompatibleChecks{}, references);
    EXPECT_NEAR(*(*shown)[static_cast<std::size_t>(row)], target, 1e-12 * target);
}

// The rows a command shows after it changed the factors are those a press of
// "CALCULATE" shows, which mirrors the boxes; the model is left as it was.
TEST_F(GlobalCoefficients, RowsAsCalculatedAreCalculatesWithoutChangingTheModel)
{
    const alglib::ae_int_t right = addRightEngineBoxOfTwiceTheFactor();
    tagRudderAxis();
    const AeroModelData before = model;

    const auto shown = globalCoefficientsAsCalculated(model);
    ASSERT_TRUE(shown);
    EXPECT_TRUE(ui.messages.empty());
    EXPECT_EQ(model.correctionFactors[right][casecol::Alfa], 2.0);
    EXPECT_EQ(model.correctedCp[right][casecol::Alfa], before.correctedCp[right][casecol::Alfa]);

    const auto calculated = calculateGlobalCoefficients(model, CompatibleChecks{}, references);
    ASSERT_TRUE(calculated);
    ASSERT_EQ(shown->size(), calculated->size());
    for (std::size_t r = 0; r < shown->size(); ++r)
        EXPECT_EQ((*shown)[r], (*calculated)[r]) << globalRows[r].box << " " << globalRows[r].label;
    AeroModelData unmirrored = before;
    applyCorrectionFactors(unmirrored);
    const int engine = rowOf("CL - TRIM ALFA", "ENG");
    EXPECT_NE(*(*shown)[static_cast<std::size_t>(engine)], *globalRowValue(unmirrored, engine));
}

TEST_F(GlobalCoefficients, SurfaceRuleWithoutHingeAxisAsksForTheHingeMoments)
{
    std::array<double, globalRowCount> targets{};
    targets[static_cast<std::size_t>(rowOf("CY - TRIM RUDDER", "VTAIL"))] = 0.3;
    AdjustedComponents checked{};
    checked[2] = true;  // VTAIL
    const double before = model.correctionFactors[5][casecol::Rudder];
    EXPECT_FALSE(adjustGlobalForces(model, checked, CompatibleChecks{}, targets));
    ASSERT_EQ(ui.messages.size(), 1u);
    EXPECT_NE(ui.messages[0].text.find("compute the hinge moment first"), std::string::npos);
    EXPECT_EQ(model.correctionFactors[5][casecol::Rudder], before);
}

TEST_F(GlobalCoefficients, MomentTargetsMoveTheCheckedFuselages)
{
    const int alfaRow = rowOf("CM - TRIM ALFA", "FUS");
    const int betaRow = rowOf("CN - TRIM BETA", "FUS");
    std::array<double, globalRowCount> targets{};
    targets[static_cast<std::size_t>(alfaRow)] = 1.05 * *values[static_cast<std::size_t>(alfaRow)];
    targets[static_cast<std::size_t>(betaRow)] = 1.05 * *values[static_cast<std::size_t>(betaRow)];
    AdjustedComponents checked{};
    checked[4] = true;  // FUS VERT only
    const double horizontal = *values[static_cast<std::size_t>(alfaRow)];
    adjustGlobalMoments(model, checked, targets);
    EXPECT_DOUBLE_EQ(*globalRowValue(model, alfaRow), horizontal);
    // One box cannot be split at X_REF: the core refuses and nothing changes.
    EXPECT_DOUBLE_EQ(*globalRowValue(model, betaRow), *values[static_cast<std::size_t>(betaRow)]);
}

TEST_F(GlobalCoefficients, WithoutBoxesOrPressuresNothingIsCalculatedOrAdjusted)
{
    const int wingRow = rowOf("CL - TRIM ALFA", "WING");
    std::array<double, globalRowCount> targets{};
    targets[static_cast<std::size_t>(wingRow)] = 1.0;
    targets[static_cast<std::size_t>(rowOf("CM - TRIM ALFA", "FUS"))] = 1.0;
    AdjustedComponents checked{};
    checked.fill(true);
    const AeroModelData withBoxes = model;
    for (const bool boxes : {false, true}) {
        SCOPED_TRACE(boxes ? "no AIC" : "no model");
        model = testing_support::unreadyModel(withBoxes, boxes, ui);
        model.correctionFactors[0][0] = 2.0;
        const std::string told = testing_support::unreadyMessage(boxes);
        ui.messages.clear();
        EXPECT_FALSE(calculateGlobalCoefficients(model, CompatibleChecks{}, {9.0, 9.0, 9.0, 9.0}));
        EXPECT_FALSE(adjustGlobalForces(model, checked, CompatibleChecks{}, targets));
        EXPECT_FALSE(adjustGlobalMoments(model, checked, targets));
        EXPECT_FALSE(globalCoefficientsAsCalculated(model));  // a refresh tells nothing
        ASSERT_EQ(ui.messages.size(), 3u);
        for (const auto& shown : ui.messages) {
            EXPECT_EQ(shown.text, told);
            EXPECT_EQ(shown.caption, "Global Adjust");
        }
        EXPECT_EQ(model.referenceValues[refvalue::AreaRef], 2.0);  // the data of before
        EXPECT_EQ(model.correctionFactors[0][0], 2.0);
        EXPECT_EQ(model.correctedCp[0][0], withBoxes.correctedCp[0][0]);
    }
}
