#include <algorithm>
#include <cmath>
#include <iterator>
#include <vector>

#include <gtest/gtest.h>

#include "aero/box_vlm_aic.h"
#include "aero/case_coefficients.h"
#include "aero/case_columns.h"
#include "model/matrix_shape.h"
#include "tests/aero/box_test_models.h"
#include "tests/support/recording_ui.h"

using namespace aero;

namespace {

// Lift-curve slope per radian from the unit ALFA case: sum of Cp A over S.
double liftSlope(AeroModelData& model, double area)
{
    EXPECT_TRUE(computeBoxVlmAic(model));
    EXPECT_TRUE(buildUnitCaseCp(model));
    double lift = 0.0;
    for (std::size_t i = 0; i < model.boxes.size(); ++i)
        lift += model.unitCp[static_cast<alglib::ae_int_t>(i)][casecol::Alfa] * model.boxes[i].area;
    return lift / area;
}

}  // namespace

TEST(BoxVlmAic, SingleSquareBox)
{
    AeroModelData model;
    testing_support::flatWing(model, 1.0, 1.0, 1, 1);
    ASSERT_TRUE(computeBoxVlmAic(model));
    ASSERT_EQ(model.aic.rows(), 1);
    // 2 b / A over the summed normal-wash -0.2716945 - 0.2250791 - 0.2716945.
    EXPECT_NEAR(model.aic[0][0], 2.0 / -0.7684680, 1e-6);
    EXPECT_NEAR(model.aic[0][0], -2.602581, 1e-6);

    ASSERT_TRUE(buildUnitCaseCp(model));
    EXPECT_NEAR(model.unitCp[0][casecol::Alfa], 2.602581, 1e-6);
}

TEST(BoxVlmAic, LiftCurveSlopeOfRectangularWings)
{
    AeroModelData model;
    // Aspect ratio 2: lifting-surface theory gives about 2.60 per radian.
    testing_support::flatWing(model, 2.0, 1.0, 24, 8);
    EXPECT_NEAR(liftSlope(model, 2.0), 2.603, 0.05);

    // Aspect ratio 1000: the two-dimensional 2 pi, less the finite-span loss.
    testing_support::flatWing(model, 1000.0, 1.0, 60, 1);
    EXPECT_NEAR(liftSlope(model, 1000.0), 2 * M_PI, 0.01 * 2 * M_PI);
}

TEST(BoxVlmAic, PrandtlGlauertScaling)
{
    // At Mach 0.6 (beta 0.8) a wing of span 2 behaves as one of span 1.6 at
    // Mach 0, its lift slope divided by beta.
    AeroModelData compressible, equivalent;
    testing_support::flatWing(compressible, 2.0, 1.0, 10, 4);
    compressible.mach = 0.6f;
    testing_support::flatWing(equivalent, 1.6, 1.0, 10, 4);
    const double slope = liftSlope(compressible, 2.0);
    const double expected = liftSlope(equivalent, 1.6) / 0.8;
    EXPECT_NEAR(slope / expected, 1.0, 1e-6);
}

TEST(BoxVlmAic, RefusesWhatItCannotCompute)
{
    AeroModelData model;
    testing_support::RecordingUi ui;
    model.ui = &ui;
    EXPECT_FALSE(computeBoxVlmAic(model));  // no boxes
    testing_support::flatWing(model, 1.0, 1.0, 1, 1);
    model.mach = 1.0f;
    EXPECT_FALSE(computeBoxVlmAic(model));
    model.mach = 0.3f;
    // Two boxes in the same place: the influence matrix is singular.
    model.boxes.push_back(model.boxes[0]);
    EXPECT_FALSE(computeBoxVlmAic(model));
    ASSERT_EQ(ui.messages.size(), 3u);
    EXPECT_NE(ui.messages[2].text.find("singular"), std::string::npos);
    EXPECT_EQ(model.aic.rows(), 0);

    // An AIC of another model is not multiplied with this one's downwash.
    resizeZeroed(model.aic, 3, 3);
    EXPECT_FALSE(buildUnitCaseCp(model));
    EXPECT_EQ(ui.messages.size(), 4u);
}

// Stopped in any stage, the command keeps the AIC it held and tells nothing;
// the steps are those of the three stages on one bar of 300.
TEST(BoxVlmAic, CancelKeepsTheAicHeld)
{
    AeroModelData model;
    testing_support::flatWing(model, 4.0, 1.0, 40, 8);  // 320 boxes: five row blocks
    model.mach = 0.3f;
    ASSERT_TRUE(computeBoxVlmAic(model));
    const alglib::real_2d_array held = model.aic;
    model.mach = 0.7f;
    const struct {
        unsigned steps;
        const char* where;
    } cases[] = {{0, "before the first row"}, {40, "between row blocks"}, {100, "at the inverse"},
                 {250, "among the pressure rows"}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.where);
        testing_support::RecordingUi ui;
        ui.cancelAfterSteps(c.steps);
        model.ui = &ui;
        EXPECT_FALSE(computeBoxVlmAic(model));
        EXPECT_TRUE(ui.messages.empty());
        EXPECT_GE(ui.progressSteps, c.steps);
        EXPECT_LT(ui.progressSteps, 300u);
        ASSERT_EQ(model.aic.rows(), held.rows());
        for (alglib::ae_int_t i = 0; i < held.rows(); ++i)
            for (alglib::ae_int_t j = 0; j < held.cols(); ++j)
                ASSERT_EQ(model.aic[i][j], held[i][j]);
    }
}

namespace {

// Where the bar stands each time the command looks for a cancel.
class BarAtLooks : public testing_support::RecordingUi {
public:
    bool cancelRequested() override
    {
        bars.push_back(progressSteps);
        return RecordingUi::cancelRequested();
    }
    // The looks inside the inverse's stage, between 100 and 200 on the bar of
    // 300 (at 200 its last one and the next stage's first).
    std::vector<unsigned> inverseStage() const
    {
        std::vector<unsigned> inside;
        std::copy_if(bars.begin(), bars.end(), std::back_inserter(inside),
                     [](unsigned bar) { return bar > 100 && bar < 200; });
        return inside;
    }
    std::vector<unsigned> bars;
};

}  // namespace

// The inverse, the longest of the three stages, moves the bar step by step by
// each step's share of the work (2 n^3 in all): the LU factors a third, the
// inverse of U a sixth, then the five block columns from the last, 2, 6, 10,
// 14 and 18 %; the command looks for a cancel after each step. One asked for
// within the stage stops the command at the next step, well before the
// stage's end, the AIC held kept.
TEST(BoxVlmAic, InverseMovesTheBarAndStopsWithinItsStage)
{
    AeroModelData model;
    testing_support::flatWing(model, 4.0, 1.0, 40, 8);  // 320 boxes
    model.mach = 0.3f;
    BarAtLooks watched;
    model.ui = &watched;
    ASSERT_TRUE(computeBoxVlmAic(model));
    EXPECT_EQ(watched.inverseStage(), (std::vector<unsigned>{133, 150, 152, 158, 168, 182}));
    EXPECT_EQ(watched.progressSteps, 300u);
    const alglib::real_2d_array held = model.aic;

    model.mach = 0.7f;
    BarAtLooks cancelled;
    cancelled.cancelAfterSteps(140);
    model.ui = &cancelled;
    EXPECT_FALSE(computeBoxVlmAic(model));
    EXPECT_TRUE(cancelled.messages.empty());
    EXPECT_EQ(cancelled.progressSteps, 150u);
    EXPECT_EQ(cancelled.inverseStage(), (std::vector<unsigned>{133, 150}));
    ASSERT_EQ(model.aic.rows(), held.rows());
    for (alglib::ae_int_t i = 0; i < held.rows(); ++i)
        for (alglib::ae_int_t j = 0; j < held.cols(); ++j)
            ASSERT_EQ(model.aic[i][j], held[i][j]);
}

TEST(UnitCases, DownwashTable)
{
    AeroModelData model;
    model.referenceValues[refvalue::XRef] = 1.0;
    model.referenceValues[refvalue::ChordRef] = 2.0;
    model.referenceValues[refvalue::SpanRef] = 10.0;
    const struct {
        const char* what;
        ComponentCode code;
        double y;
        double w[17];
    } cases[] = {
        {"wing", component::Wing, -3, {-1, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 1, 0, -0.6}},
        {"left aileron", component::Aileron, -4, {-1, 0, -1, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 1, 0, -0.8}},
        {"right aileron", component::Aileron, 4, {-1, 0, 0, -1, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 1, 0, 0.8}},
        {"left elevator", component::Elevator, -2, {-1, 0, 0, 0, -1, 1, 0, -1, 0, 0, 0, 0, 0, 0, 1, 0, -0.4}},
        {"elevator tab on the plane", component::ElevatorTab, 0,
         {-1, 0, 0, 0, -1, 1, 0, -1, 0, 0, 0, -1, 1, 0, 1, 0, 0}},
        {"right aileron tab", component::AileronTab, 1, {-1, 0, 0, -1, 0, 0, 0, 0, 0, -1, -1, 0, 0, 0, 1, 0, 0.2}},
        {"rudder", component::Rudder, 0, {-1, 0, 0, 0, 0, 0, -1, 0, -1, 0, 0, 0, 0, 0, 1, 0, 0}},
    };
    for (const auto& c : cases) {
        AeroBox box;
        box.componentCode = c.code;
        box.normal = {0, 0, 1};
        box.centre = {2, c.y, 0};
        box.threeQuarterChordPoint = {2, c.y, 0};
        box.area = 1;
        model.boxes.push_back(box);
    }
    resizeZeroed(model.aic, static_cast<int>(model.boxes.size()), static_cast<int>(model.boxes.size()));
    for (int i = 0; i < model.aic.rows(); ++i)
        model.aic[i][i] = 1.0;  // identity: unitCp shows the downwash itself
    ASSERT_TRUE(buildUnitCaseCp(model));
    for (std::size_t i = 0; i < std::size(cases); ++i) {
        for (int k = 0; k < 17; ++k)
            EXPECT_DOUBLE_EQ(model.unitDownwash[static_cast<int>(i)][k], cases[i].w[k])
                << cases[i].what << ", column " << caseColumnNames[static_cast<std::size_t>(k)];
        for (int k = 17; k < caseColumnCount; ++k)
            EXPECT_EQ(model.unitCp[static_cast<int>(i)][k], 0.0);
        EXPECT_DOUBLE_EQ(model.unitCp[static_cast<int>(i)][casecol::Roll], cases[i].w[casecol::Roll]);
    }

    // Without a reference span the span-based cases get no downwash.
    model.referenceValues[refvalue::SpanRef] = 0.0;
    ASSERT_TRUE(buildUnitCaseCp(model));
    EXPECT_EQ(model.unitDownwash[0][casecol::Roll], 0.0);
    EXPECT_EQ(model.unitDownwash[0][casecol::Pitch], 1.0);
}

TEST(UnitCases, PreselectedColumnsAndUnsteadyBlocks)
{
    const struct {
        ComponentCode code;
        unsigned column;
    } cases[] = {{0, 0}, {1, 0}, {2, 0}, {3, 1}, {4, 0}, {5, 1}, {6, 0}, {7, 1}, {8, 0}, {9, 1},
                 {10, 2}, {11, 4}, {12, 6}, {13, 9}, {14, 11}, {15, 13}, {16, 1}, {17, 0}};
    for (const auto& c : cases)
        EXPECT_EQ(caseColumnOfComponent(c.code), c.column) << c.code;
    EXPECT_EQ(unsteadyColumnIndex(4, 2, 0), 38u);
    EXPECT_EQ(unsteadyColumnIndex(4, 2, 15), 53u);
}

TEST(CaseCoefficients, WorkedExampleAndEdgeCases)
{
    AeroModelData model;
    AeroBox box;
    box.componentCode = component::Wing;
    box.area = 2;
    box.normal = {0, 0, 1};
    box.quarterChordPoint = {3, -1, 0};
    model.boxes.push_back(box);
    resizeZeroed(model.correctedCp, 1, caseColumnCount);
    model.correctedCp[0][casecol::Alfa] = 0.5;
    model.referenceValues[refvalue::XRef] = 1;
    model.referenceValues[refvalue::AreaRef] = 4;
    model.referenceValues[refvalue::ChordRef] = 2;
    model.referenceValues[refvalue::SpanRef] = 10;

    double force = -1, moment = -1;
    integrateCaseCoefficients(model, component::Wing, casecol::Alfa, force, moment);
    EXPECT_DOUBLE_EQ(force, 0.25);
    EXPECT_DOUBLE_EQ(moment, -0.25);
    integrateCaseCoefficients(model, component::AllAircraft, casecol::Alfa, force, moment);
    EXPECT_DOUBLE_EQ(force, 0.25);
    integrateCaseCoefficients(model, component::Wing, casecol::Beta, force, moment);
    EXPECT_EQ(force, 0.0);
    EXPECT_EQ(moment, 0.0);
    integrateCaseCoefficients(model, component::HorizontalTail, casecol::Alfa, force, moment);
    EXPECT_EQ(force, 0.0);

    // The BETA column as a rolling moment: w (nz y - ny z) / (S b).
    model.correctedCp[0][casecol::Beta] = 1.0;
    integrateCaseCoefficients(model, component::Wing, betaRollingMomentSelector, force, moment);
    EXPECT_EQ(force, 0.0);
    EXPECT_DOUBLE_EQ(moment, 2.0 * (1 * -1) / 40.0);

    model.referenceValues[refvalue::SpanRef] = 0;
    integrateCaseCoefficients(model, component::Wing, casecol::Alfa, force, moment);
    EXPECT_EQ(force, 0.0);
    EXPECT_EQ(moment, 0.0);
}

TEST(CaseCoefficients, FactorsAndLinkedColumns)
{
    AeroModelData model;
    testing_support::flatWing(model, 1, 1, 2, 1);
    model.boxes[1].componentCode = component::Aileron;
    resizeZeroed(model.unitCp, 2, caseColumnCount);
    resizeZeroed(model.correctionFactors, 2, caseColumnCount);
    for (int i = 0; i < 2; ++i)
        for (int k = 0; k < caseColumnCount; ++k) {
            model.unitCp[i][k] = i + 0.1 * k;
            model.correctionFactors[i][k] = 1.0;
        }
    applyCorrectionFactors(model);
    EXPECT_EQ(model.correctedCp[1][7], model.unitCp[1][7]);

    model.correctionFactors[0][casecol::Alfa] = 2.0;
    model.correctionFactors[1][casecol::AileronSym] = 3.0;
    copyFactorColumn(model, casecol::Alfa, casecol::Pitch);
    copyFactorColumn(model, casecol::AileronSym, casecol::AileronAsy);
    copyFactorColumn(model, casecol::AileronAsy, casecol::AileronSym);  // copies nothing
    EXPECT_EQ(model.correctionFactors[0][casecol::Pitch], 2.0);
    EXPECT_EQ(model.correctionFactors[1][casecol::Pitch], 1.0);  // aileron is not in the ALFA set
    EXPECT_EQ(model.correctionFactors[1][casecol::AileronAsy], 3.0);
    EXPECT_EQ(model.correctionFactors[1][casecol::AileronSym], 3.0);
    applyCorrectionFactors(model);
    EXPECT_DOUBLE_EQ(model.correctedCp[0][casecol::Alfa], 0.0 * 2.0);
    EXPECT_DOUBLE_EQ(model.correctedCp[1][casecol::AileronAsy], (1 + 0.3) * 3.0);
}
