#include <cmath>
#include <optional>
#include <string>

#include <gtest/gtest.h>

#include "aero/case_coefficients.h"
#include "aero/case_columns.h"
#include "aero/hinge_moments.h"
#include "aero/unsteady_case_columns.h"
#include "common/text_format.h"
#include "model/matrix_shape.h"
#include "model/model_lengths.h"
#include "tests/aero/strip_test_models.h"
#include "tests/support/recording_ui.h"

using namespace aero;
using namespace aero::component;

namespace {

// A box given by what the hinge moment reads of it.
AeroBox hingeBox(ComponentCode code, Point3 quarterChord, double area = 1.0, Point3 normal = {0, 0, 1})
{
    AeroBox box;
    box.componentCode = code;
    box.quarterChordPoint = quarterChord;
    box.centre = quarterChord;
    box.area = area;
    box.normal = normal;
    return box;
}

Cord2rCard card(std::int32_t cid, Point3 a, Point3 b, Point3 c)
{
    Cord2rCard card;
    card.cid = cid;
    card.a = a;
    card.b = b;
    card.c = c;
    return card;
}

// A = 0, B on z, C on x: the axis is y, and a box's arm is its x.
Cord2rCard yAxisCard(std::int32_t cid)
{
    return card(cid, {0, 0, 0}, {0, 0, 1}, {1, 0, 0});
}

class HingeMoments : public ::testing::Test {
protected:
    void SetUp() override { model.ui = &ui; }

    void setBoxes(std::vector<AeroBox> boxes)
    {
        model.boxes = std::move(boxes);
        testing_support::sizeCaseMatrices(model);
    }

    double left(ComponentCode surface, int column, int cardId = 7)
    {
        return computeHingeMoment(model, surface, column, cardId, 'l', 1.0, 1.0);
    }

    AeroModelData model;
    testing_support::RecordingUi ui;
};

}  // namespace

TEST_F(HingeMoments, WorkedCardsByHand)
{
    const double root2 = std::sqrt(2.0);
    const struct {
        const char* what;
        Cord2rCard card;
        AeroBox box;
        double cp, chord, area;
        double expected;
        Point3 axis;
    } cases[] = {
        // Axis along y: ((A - q) x nb) . n = (1, 0.5, 0) . (0, 1, 0) = 0.5; 0.5 * 2 * 0.1.
        {"axis along y", yAxisCard(7), hingeBox(Aileron, {0.5, -1, 0}, 0.1), 2.0, 1.0, 1.0, 0.1, {0, 1, 0}},
        // Skewed axis through (2, 0, 0) along (1, 1, 0) / sqrt 2: the arm's
        // moment (1, 1, 0) about it is sqrt 2, times Cp * area = 1, times the
        // lever factor 1 / sqrt 2, over chord * area = 0.5.
        {"skewed axis", card(7, {2, 0, 0}, {2, 0, 1}, {3, -1, 0}), hingeBox(Aileron, {3, -1, 0}, 0.5), 2.0, 2.0, 0.25,
         2.0, {1 / root2, 1 / root2, 0}},
    };
    for (const auto& c : cases) {
        setBoxes({c.box});
        model.correctedCp[0][casecol::AileronSym] = c.cp;
        model.cord2rCards = {c.card};
        EXPECT_NEAR(computeHingeMoment(model, Aileron, casecol::AileronSym, 7, 'l', c.chord, c.area), c.expected,
                    1e-12)
            << c.what;
        const Cord2rCard& tagged = model.cord2rCards[0];
        EXPECT_EQ(tagged.hingeComponent, static_cast<std::int32_t>(Aileron)) << c.what;
        for (int k = 0; k < 3; ++k)
            EXPECT_NEAR(tagged.axis1[k], c.axis[k], 1e-12) << c.what;
    }
}

TEST_F(HingeMoments, SidesCardsAndWhatGivesZero)
{
    // Arms 1 about the y axis: each box adds its Cp. The box at half the
    // position tolerance from y = 0 (the boxes have no corners: a model of
    // size 1) counts for both sides; the elevator box for neither.
    setBoxes({hingeBox(Aileron, {1, -1, 0}), hingeBox(Aileron, {1, 1, 0}),
              hingeBox(Aileron, {1, positionTolerance(model) / 2, 0}), hingeBox(Elevator, {1, -1, 0})});
    testing_support::setColumn(model.correctedCp, casecol::AileronSym, {1, 2, 4, 100});
    // Two cards with id 7: the later one (axis y) is used and tagged.
    model.cord2rCards = {card(7, {0, 0, 0}, {0, 0, 1}, {0, 1, 0}), yAxisCard(7), yAxisCard(8)};

    EXPECT_DOUBLE_EQ(computeHingeMoment(model, Aileron, casecol::AileronSym, 7, 'l', 1, 1), 5.0);
    EXPECT_DOUBLE_EQ(computeHingeMoment(model, Aileron, casecol::AileronSym, 7, 'r', 1, 1), 6.0);
    EXPECT_EQ(model.cord2rCards[0].hingeComponent, 0);
    EXPECT_EQ(model.cord2rCards[1].hingeComponent, static_cast<std::int32_t>(Aileron));

    const struct {
        const char* what;
        int cardId;
        char side;
        double chord;
        int column;
    } zeros[] = {
        {"no such card", 9, 'l', 1, casecol::AileronSym},
        {"no such side", 8, 'x', 1, casecol::AileronSym},
        {"no chord", 8, 'l', 0, casecol::AileronSym},
        {"no such case", 8, 'l', 1, 20},
    };
    for (const auto& z : zeros) {
        EXPECT_EQ(computeHingeMoment(model, Aileron, z.column, z.cardId, z.side, z.chord, 1), 0.0) << z.what;
        EXPECT_EQ(model.cord2rCards[2].hingeComponent, 0) << z.what;
    }
}

TEST_F(HingeMoments, UnsteadyUsesTheSurfacesOwnColumnOfTheCurrentBlock)
{
    setBoxes({hingeBox(Aileron, {1, -1, 0}), hingeBox(Elevator, {2, -1, 0}), hingeBox(ElevatorTab, {1, -1, 0}),
              hingeBox(AileronTab, {1, -1, 0})});
    model.modeCount = 1;
    model.frequencyCount = 2;
    model.currentFrequency = 1;
    resizeZeroed(model.correctedUnsteadyCp, 4, 32);
    for (alglib::ae_int_t i = 0; i < 4; ++i)
        for (alglib::ae_int_t c = 0; c < 32; ++c)
            model.correctedUnsteadyCp[i][c] = alglib::complex(100.0 + c, -100.0 - c);  // block 0 and others
    model.correctedUnsteadyCp[0][16 + 3] = alglib::complex(1, 2);  // 4.AILERON SYM of block 1
    model.correctedUnsteadyCp[0][16 + 4] = alglib::complex(3, 4);  // 5.AILERON ASY
    model.correctedUnsteadyCp[1][16 + 5] = alglib::complex(5, 6);  // 6.ELEVATOR SYM, arm 2
    model.correctedUnsteadyCp[2][16 + 12] = alglib::complex(7, 8);  // 13.ELEVATOR TAB SYM
    model.cord2rCards = {yAxisCard(7)};

    const struct {
        ComponentCode surface;
        std::uint32_t selectedCase;
        double re, im;
    } cases[] = {
        // The case is the Non Stationary tab's: "3.ROLL" is no aileron SYM case.
        {Aileron, unsteadycol::AileronSym, 1, 2},  {Aileron, unsteadycol::Roll, 3, 4},
        {Aileron, unsteadycol::AileronAsy, 3, 4},  {Elevator, unsteadycol::AileronSym, 10, 12},
        {ElevatorTab, unsteadycol::Pitch, 7, 8},
        {AileronTab, unsteadycol::Pitch, 0, 0},  // no unsteady case of its own
    };
    for (const auto& c : cases) {
        model.selectedCase = c.selectedCase;
        const alglib::complex h = computeUnsteadyHingeMoment(model, c.surface, 7, 'l', 1, 1);
        EXPECT_DOUBLE_EQ(h.x, c.re) << c.surface;
        EXPECT_DOUBLE_EQ(h.y, c.im) << c.surface;
    }
    EXPECT_EQ(computeUnsteadyHingeMoment(model, Aileron, 9, 'l', 1, 1), alglib::complex(0.0));
}

TEST_F(HingeMoments, MatchingReachesBothTargets)
{
    // Left aileron (arm 1) and aileron tab (arm 2). In the aileron's case the
    // moments are 1 fS + 1 fT, in the tab's 0.2 fS + 2 fT: targets 2.5 and 1.4
    // are met by fS = 2, fT = 0.5.
    setBoxes({hingeBox(Aileron, {1, -1, 0}), hingeBox(AileronTab, {2, -1, 0}), hingeBox(Wing, {0, -1, 0})});
    testing_support::setColumn(model.unitCp, casecol::AileronSym, {1.0, 0.5, 3.0});
    testing_support::setColumn(model.unitCp, casecol::AileronTabSym, {0.2, 1.0, 3.0});
    model.correctionFactors[2][casecol::AileronSym] = 0.9;
    applyCorrectionFactors(model);
    model.cord2rCards = {yAxisCard(7)};

    double fS = 0, fT = 0;
    EXPECT_EQ(matchHingeMoments(model, Aileron, AileronTab, casecol::AileronSym, casecol::AileronTabSym, 1.0, 1.0,
                                2.5, 1.4, fS, fT, 7, 1.0, 1.0),
              HingeMatch::Converged);
    EXPECT_NEAR(fS, 2.0, 1e-8);
    EXPECT_NEAR(fT, 0.5, 1e-8);
    EXPECT_NEAR(left(Aileron, casecol::AileronSym) + left(AileronTab, casecol::AileronSym), 2.5, 1e-8);
    EXPECT_NEAR(left(Aileron, casecol::AileronTabSym) + left(AileronTab, casecol::AileronTabSym), 1.4, 1e-8);
    for (int column : {casecol::AileronSym, casecol::AileronAsy, casecol::AileronTabSym, casecol::AileronTabAsy}) {
        EXPECT_EQ(model.correctionFactors[0][column], fS) << column;
        EXPECT_EQ(model.correctionFactors[1][column], fT) << column;
    }
    EXPECT_EQ(model.correctionFactors[0][casecol::Alfa], 1.0);
    EXPECT_EQ(model.correctionFactors[2][casecol::AileronSym], 0.9);  // not of the pair
    EXPECT_TRUE(ui.messages.empty());
}

TEST_F(HingeMoments, MatchingAtTheTargetsStillWritesTheFactors)
{
    setBoxes({hingeBox(Aileron, {1, -1, 0}), hingeBox(AileronTab, {2, -1, 0})});
    testing_support::setColumn(model.unitCp, casecol::AileronSym, {1.0, 0.5});
    testing_support::setColumn(model.unitCp, casecol::AileronTabSym, {0.2, 1.0});
    model.correctionFactors[0][casecol::AileronAsy] = 0.7;
    applyCorrectionFactors(model);
    model.cord2rCards = {yAxisCard(7)};

    double fS = 0, fT = 0;
    EXPECT_EQ(matchHingeMoments(model, Aileron, AileronTab, casecol::AileronSym, casecol::AileronTabSym, 1.0, 1.0,
                                2.0, 2.2, fS, fT, 7, 1.0, 1.0),
              HingeMatch::Converged);
    EXPECT_EQ(fS, 1.0);
    EXPECT_EQ(fT, 1.0);
    EXPECT_EQ(model.correctionFactors[0][casecol::AileronAsy], 1.0);
}

// Factors are held inside the WKK range (0.40 to 3.00); a target the range
// cannot reach ends the fit where the factors settle, told with the moment
// reached and the factors held. A surface or tab without a target keeps its
// factors. Aileron (arm 1) and tab (arm 2) as above: B2 = fS + fT in the
// tab's columns, B3 = 0.2 fS + 2 fT; the tab's boxes start at 0.8 and 0.7.
TEST_F(HingeMoments, MatchingStaysInsideTheWkkRange)
{
    const std::string heldAileron = "1 factor of the AILERON at the WKK range limits (0.40 to 3.00)";
    const struct {
        const char* what;
        std::optional<double> surfaceTarget, tabTarget;
        HingeMatch result;
        double surfaceFactor, tabFactor;
        std::string told;  // empty: nothing
    } cases[] = {
        // fS = 0.5 - 0.8 < 0: held at 0.40, B2 = 0.40 + 0.8.
        {"below the range, no tab target", 0.5, std::nullopt, HingeMatch::HeldAtLimit, 0.4, 1.0,
         "The hinge moments of the AILERON did not reach their targets inside the WKK range: B2 1.2000 reached for "
         "the target 0.5000, with " + heldAileron + ". The factors reached are kept."},
        // fT held at 3.00, then fS = 2.5 - 3 < 0 held at 0.40.
        {"the tab's beyond the range", 2.5, 10.0, HingeMatch::HeldAtLimit, 0.4, 3.0,
         "The hinge moments of the AILERON did not reach their targets inside the WKK range: B2 3.4000 reached for "
         "the target 2.5000, B3 6.0800 reached for the target 10.0000, with " + heldAileron +
             " and 1 factor of the AILERON TAB at the WKK range limits (0.40 to 3.00). The factors reached are kept."},
        // 0.2 x 1 + 2 fT = 1.4.
        {"the tab's target only", std::nullopt, 1.4, HingeMatch::Converged, 1.0, 0.6, ""},
        {"no target", std::nullopt, std::nullopt, HingeMatch::Converged, 1.0, 1.0, ""},
    };
    const int columns[] = {casecol::AileronSym, casecol::AileronAsy, casecol::AileronTabSym, casecol::AileronTabAsy};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        setBoxes({hingeBox(Aileron, {1, -1, 0}), hingeBox(AileronTab, {2, -1, 0})});
        testing_support::setColumn(model.unitCp, casecol::AileronSym, {1.0, 0.5});
        testing_support::setColumn(model.unitCp, casecol::AileronTabSym, {0.2, 1.0});
        testing_support::setColumn(model.correctionFactors, casecol::AileronSym, {1.0, 0.8});
        testing_support::setColumn(model.correctionFactors, casecol::AileronAsy, {1.0, 0.8});
        testing_support::setColumn(model.correctionFactors, casecol::AileronTabSym, {1.0, 0.7});
        testing_support::setColumn(model.correctionFactors, casecol::AileronTabAsy, {1.0, 0.7});
        applyCorrectionFactors(model);
        model.cord2rCards = {yAxisCard(7)};
        const alglib::real_2d_array before = model.correctionFactors;
        ui.messages.clear();

        double fS = 0, fT = 0;
        EXPECT_EQ(matchHingeMoments(model, Aileron, AileronTab, casecol::AileronSym, casecol::AileronTabSym, 1.0,
                                    1.0, c.surfaceTarget, c.tabTarget, fS, fT, 7, 1.0, 1.0),
                  c.result);
        EXPECT_NEAR(fS, c.surfaceFactor, 1e-8);
        EXPECT_NEAR(fT, c.tabFactor, 1e-8);
        const std::pair<alglib::ae_int_t, bool> boxes[] = {{0, c.surfaceTarget.has_value()},
                                                           {1, c.tabTarget.has_value()}};
        for (const auto& [box, fitted] : boxes)
            for (int column : columns) {
                const double factor = model.correctionFactors[box][column];
                EXPECT_TRUE(factor >= 0.4 && factor <= 3.0) << box << ", " << column << ": " << factor;
                if (fitted)
                    EXPECT_EQ(factor, box == 0 ? fS : fT) << box << ", " << column;
                else
                    EXPECT_EQ(factor, before[box][column]) << box << ", " << column;
            }
        if (c.told.empty()) {
            EXPECT_TRUE(ui.messages.empty());
            continue;
        }
        ASSERT_EQ(ui.messages.size(), 1u);
        EXPECT_EQ(ui.messages[0].text, c.told);
    }
}

TEST_F(HingeMoments, MatchingStopsAndSaysWhy)
{
    // Surface and tab each give 0.9 of their own moment in the other's case:
    // the fit creeps towards fS = fT = 1 and is stopped at the pass limit.
    setBoxes({hingeBox(Aileron, {1, -1, 0}), hingeBox(AileronTab, {1, -1, 0})});
    testing_support::setColumn(model.unitCp, casecol::AileronSym, {1.0, 0.9});
    testing_support::setColumn(model.unitCp, casecol::AileronTabSym, {0.9, 1.0});
    applyCorrectionFactors(model);
    model.cord2rCards = {yAxisCard(7)};

    double fS = 0, fT = 0;
    EXPECT_EQ(matchHingeMoments(model, Aileron, AileronTab, casecol::AileronSym, casecol::AileronTabSym, 1.5, 0.5,
                                1.9, 1.9, fS, fT, 7, 1.0, 1.0),
              HingeMatch::PassLimit);
    EXPECT_TRUE(std::isfinite(fS) && std::isfinite(fT));
    EXPECT_EQ(model.correctionFactors[0][casecol::AileronSym], fS);
    ASSERT_EQ(ui.messages.size(), 1u);
    EXPECT_EQ(ui.messages[0].text,
              common::cformat("The hinge moments of the AILERON did not reach their targets in 100 passes: B2 %.4f "
                              "reached for the target 1.9000, B3 %.4f reached for the target 1.9000. The factors "
                              "reached are kept.",
                              left(Aileron, casecol::AileronSym) + left(AileronTab, casecol::AileronSym),
                              left(Aileron, casecol::AileronTabSym) + left(AileronTab, casecol::AileronTabSym)));

    // Without the card every hinge moment is 0: nothing is divided or written.
    ui.messages.clear();
    const alglib::real_2d_array before = model.correctionFactors;
    EXPECT_EQ(matchHingeMoments(model, Aileron, AileronTab, casecol::AileronSym, casecol::AileronTabSym, 1.5, 0.5,
                                2.0, 1.0, fS, fT, 99, 1.0, 1.0),
              HingeMatch::ZeroHingeMoment);
    EXPECT_EQ(fS, 1.5);
    EXPECT_EQ(fT, 0.5);
    EXPECT_EQ(model.correctionFactors[1][casecol::AileronSym], before[1][casecol::AileronSym]);
    ASSERT_EQ(ui.messages.size(), 1u);
    EXPECT_NE(ui.messages[0].text.find("CORD2R 99"), std::string::npos);
}
