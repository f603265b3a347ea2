// The factor commands of the Pressure Adjust tab on a two-strip wing: hand
// values and multipliers, the WKK range, the fits and their refusals, and the
// settling CL / XCP fit.

#include <algorithm>
#include <cmath>
#include <functional>
#include <span>
#include <string>

#include <gtest/gtest.h>

#include "aero/case_coefficients.h"
#include "aero/pressure_adjust.h"
#include "aero/strip_coefficients.h"
#include "model/strips.h"
#include "tests/aero/strip_test_models.h"
#include "tests/support/recording_ui.h"

using namespace aero;
using testing_support::setColumn;

namespace {

class PressureAdjust : public ::testing::Test {
protected:
    void SetUp() override
    {
        model.ui = &ui;
        testing_support::twoStripWing(model);
        // Boxes 0-2 tip strip, 3-5 root strip (5 an aileron tab), 6-11 right side.
        setColumn(model.unitCp, 0, {3, 2, 1, 2.5, 1.5, 0.5, 3, 2, 1, 2.5, 1.5, 0.5});
        applyCorrectionFactors(model);
        countStrips(model);
    }

    double factor(alglib::ae_int_t box, alglib::ae_int_t column = 0) const
    {
        return model.correctionFactors[box][column];
    }

    void expectCorrectedFollowsFactors() const
    {
        for (alglib::ae_int_t b = 0; b < 12; ++b)
            for (alglib::ae_int_t c = 0; c < 20; ++c)
                ASSERT_EQ(model.correctedCp[b][c], model.unitCp[b][c] * factor(b, c)) << b << "," << c;
    }

    void giveReferences()
    {
        model.refClCurves[WingSurface] = {{-2.0, 6.0}, {-1.0, 5.5}, {0.0, 5.0}};
        model.refClWeights[WingSurface] = {1.0, 1.0, 1.0};
        model.refXcpCurves[WingSurface] = {{-2.0, 32.0}, {0.0, 28.0}};
    }

    AeroModelData model;
    testing_support::RecordingUi ui;
};

// What the WKK range clamps is told, naming the field.
TEST_F(PressureAdjust, ValuesAndMultipliersAreClampedToTheWkkRange)
{
    const std::int32_t tipMain[] = {1010001, 1010002};
    const struct {
        const char* what;
        double minimum, maximum;
        bool (*command)(AeroModelData&, std::span<const std::int32_t>, TypedValue);
        TypedValue typed;
        double expected;
        const char* told;  // nothing when no factor is clamped
    } table[] = {
        {"value above the range", 0.40, 3.00, setListedFactors, {5.0, "Panel Value"}, 3.0,
         "\"Panel Value\" 5 puts 2 factors outside the WKK range 0.40 to 3.00: they are held at 3.00."},
        {"value inside", 0.40, 3.00, setListedFactors, {1.5, "Panel Value"}, 1.5, nullptr},
        {"scale", 0.40, 3.00, scaleListedFactors, {2.5, "Panel Scale"}, 2.5, nullptr},
        {"scale below the range", 0.40, 3.00, scaleListedFactors, {0.25, "Panel Scale"}, 0.40,
         "\"Panel Scale\" 0.25 puts 2 factors outside the WKK range 0.40 to 3.00: they are held at 0.40."},
        {"minimum above maximum", 2.0, 1.0, setListedFactors, {0.5, "Strip Value"}, 1.0,
         "\"Strip Value\" 0.5 puts 2 factors outside the WKK range 2.00 to 1.00: they are held at 1.00."},
    };
    for (const auto& row : table) {
        SCOPED_TRACE(row.what);
        SetUp();
        ui.messages.clear();
        model.wkkRangeMin = row.minimum;
        model.wkkRangeMax = row.maximum;
        ASSERT_TRUE(row.command(model, std::span<const std::int32_t>(tipMain), row.typed));
        EXPECT_EQ(factor(0), row.expected);
        EXPECT_EQ(factor(1), row.expected);
        EXPECT_EQ(factor(3), std::clamp(1.0, row.minimum, row.maximum) == 1.0 ? 1.0 : row.maximum);
        EXPECT_EQ(factor(0, 1), 1.0);  // other case columns stay
        expectCorrectedFollowsFactors();
        EXPECT_EQ(model.stripListRows.size(), 3u);  // the list shows the tip strip
        ASSERT_EQ(ui.messages.size(), row.told ? 1u : 0u);
        if (row.told) {
            EXPECT_EQ(ui.messages[0].text, row.told);
            EXPECT_EQ(ui.messages[0].caption, "Pressure Adjust");
        }
    }
}

// A number no factor can be made of, or no box to act on, is refused naming
// the field, before anything changes (not even the clamp of the ending).
TEST_F(PressureAdjust, HandCommandsRefuseWhatCannotBeMeant)
{
    const std::int32_t tipMain[] = {1010001};
    const std::int32_t noBox[] = {999};
    const struct {
        const char* what;
        bool (*command)(AeroModelData&, std::span<const std::int32_t>, TypedValue);
        std::span<const std::int32_t> ids;
        TypedValue typed;
        const char* told;
    } table[] = {
        {"value 0", setListedFactors, tipMain, {0.0, "Panel Value"},
         "\"Panel Value\" must be above 0 (it holds 0): 0 or less would wipe out or flip the pressures. The factors "
         "are unchanged."},
        {"value -1", setListedFactors, tipMain, {-1.0, "Panel Value"},
         "\"Panel Value\" must be above 0 (it holds -1): 0 or less would wipe out or flip the pressures. The factors "
         "are unchanged."},
        {"scale 0", [](AeroModelData& m, std::span<const std::int32_t>, TypedValue t) { return scaleComponentFactors(m, t); },
         tipMain, {0.0, "Component Scale"},
         "\"Component Scale\" must be above 0 (it holds 0): 0 or less would wipe out or flip the pressures. The "
         "factors are unchanged."},
        {"0 in single precision", scaleListedFactors, tipMain, {1e-50, "Panel Scale"},
         "\"Panel Scale\" must be above 0 (it holds 1e-50, 0 in single precision): 0 or less would wipe out or flip "
         "the pressures. The factors are unchanged."},
        {"beyond single precision", scaleListedFactors, tipMain, {1e300, "Panel Scale"},
         "\"Panel Scale\" 1e+300 is beyond single precision. The factors are unchanged."},
        {"no row", setListedFactors, {}, {2.0, "Panel Value"},
         "\"Panel Value\" acts on no box: select rows of the strip list, or type a box id in \"CAERO\". The factors "
         "are unchanged."},
        {"an id of no box", scaleListedFactors, noBox, {2.0, "Panel Scale"},
         "\"Panel Scale\" acts on no box: select rows of the strip list, or type a box id in \"CAERO\". The factors "
         "are unchanged."},
        {"component without boxes",
         [](AeroModelData& m, std::span<const std::int32_t>, TypedValue t) {
             m.selectedComponent = component::Winglet;
             return setComponentFactors(m, t);
         },
         {}, {2.0, "Component Value"},
         "\"Component Value\" acts on no box: the WINGLET has none. The factors are unchanged."},
    };
    for (const auto& row : table) {
        SCOPED_TRACE(row.what);
        ui.messages.clear();
        model.correctionFactors[4][0] = 7.0;  // a clamp would show
        EXPECT_FALSE(row.command(model, row.ids, row.typed));
        ASSERT_EQ(ui.messages.size(), 1u);
        EXPECT_EQ(ui.messages[0].text, row.told);
        EXPECT_EQ(factor(0), 1.0);
        EXPECT_EQ(factor(4), 7.0);
    }
    // The strip scale is a reference weight: refused alike, the weight kept.
    model.refClCurves[WingSurface] = {{-2.0, 6.0}, {0.0, 5.0}};
    model.refClWeights[WingSurface] = {1.0, 1.0};
    for (const auto& [typed, told] : {std::pair{-2.0, "\"Strip Scale\" must be above 0 (it holds -2)"},
                                      std::pair{1e-50, "\"Strip Scale\" must be above 0 (it holds 1e-50, 0 in single "
                                                       "precision)"}}) {
        SCOPED_TRACE(told);
        ui.messages.clear();
        EXPECT_FALSE(scaleStripReference(model, {typed, "Strip Scale"}));
        ASSERT_EQ(ui.messages.size(), 1u);
        EXPECT_EQ(ui.messages[0].text.rfind(told, 0), 0u) << ui.messages[0].text;
        EXPECT_EQ(model.refClWeights[WingSurface][0], 1.0);
        EXPECT_EQ(factor(4), 7.0);
    }
}

TEST_F(PressureAdjust, ListedIdsOfNoBoxArePassedOver)
{
    const std::int32_t ids[] = {999, 1010003};
    ASSERT_TRUE(setListedFactors(model, ids, {2.0, "Panel Value"}));
    EXPECT_EQ(factor(2), 2.0);
    EXPECT_EQ(factor(0), 1.0);
}

TEST_F(PressureAdjust, ComponentCommandsTakeOnlyBoxesOfTheComponent)
{
    model.boxes[7].componentCode = component::AllAircraft;
    model.selectedComponent = component::AllAircraft;
    ASSERT_TRUE(setComponentFactors(model, {2.0, "Component Value"}));
    for (alglib::ae_int_t b = 0; b < 12; ++b)
        EXPECT_EQ(factor(b), b == 7 ? 2.0 : 1.0) << b;

    model.selectedComponent = component::Wing;
    ASSERT_TRUE(scaleComponentFactors(model, {1.5, "Component Scale"}));
    EXPECT_EQ(factor(0), 1.5);
    EXPECT_EQ(factor(2), 1.0);  // the aileron is a component of its own
    expectCorrectedFollowsFactors();
}

TEST_F(PressureAdjust, SpanXcpAndSettlingTakeOnlyTheMainSurfaces)
{
    giveReferences();
    model.selectedComponent = component::HorizontalEngine;
    for (StripFitKind kind : {StripFitKind::Xcp, StripFitKind::ClThenXcp}) {
        ui.messages.clear();
        EXPECT_FALSE(fitEveryStrip(model, kind));
        ASSERT_EQ(ui.messages.size(), 1u);
        EXPECT_EQ(ui.messages[0].text, "Selecionar ASA, HTAIL, VTAIL");
        EXPECT_EQ(ui.messages[0].caption, "");
        EXPECT_EQ(ui.messages[0].icon, common::MessageIcon::None);
    }
    EXPECT_TRUE(ui.progressTotals.empty());
}

TEST_F(PressureAdjust, FitsWithoutAUsableReferenceRefuseAndChangeNothing)
{
    model.correctionFactors[0][0] = 9.0;  // a clamp would show
    model.refClCurves[WingSurface] = {{-1.5, 5.0}};  // one point: no spline
    model.refClWeights[WingSurface] = {1.0};
    model.refXcpCurves[WingSurface] = {{-2.0, 30.0}, {0.0, 30.0}};
    const struct {
        const char* what;
        bool (*command)(AeroModelData&);
        const char* curve;
    } table[] = {
        {"strip CL", [](AeroModelData& m) { return fitSelectedStrip(m, StripFitKind::Cl); }, "CL"},
        {"span CL", [](AeroModelData& m) { return fitEveryStrip(m, StripFitKind::Cl); }, "CL"},
        {"strip CL / Xcp", [](AeroModelData& m) { return fitSelectedStrip(m, StripFitKind::ClThenXcp); }, "CL"},
        {"span CL / Xcp", [](AeroModelData& m) { return fitEveryStrip(m, StripFitKind::ClThenXcp); }, "CL"},
        {"strip scale", [](AeroModelData& m) { return scaleStripReference(m, {2.0, "Strip Scale"}); }, "CL"},
    };
    for (const auto& row : table) {
        SCOPED_TRACE(row.what);
        ui.messages.clear();
        EXPECT_FALSE(row.command(model));
        ASSERT_EQ(ui.messages.size(), 1u);
        EXPECT_NE(ui.messages[0].text.find(std::string("spanwise ") + row.curve + " curve"), std::string::npos)
            << ui.messages[0].text;
        EXPECT_EQ(factor(0), 9.0);
        EXPECT_EQ(model.refClWeights[WingSurface][0], 1.0);
    }

    // The XCP fit on its own needs only the XCP curve; without it, it refuses too.
    model.refXcpCurves[WingSurface].clear();
    EXPECT_FALSE(fitSelectedStrip(model, StripFitKind::Xcp));
    EXPECT_EQ(factor(0), 9.0);
}

// Without boxes every command says so; with boxes but no AIC the fits say
// that, before anything about the reference curves. Nothing changes, not even
// the progress bar.
TEST_F(PressureAdjust, CommandsWithoutModelOrPressuresSayWhatIsMissing)
{
    giveReferences();
    const std::int32_t ids[] = {1010001};
    const struct {
        const char* what;
        bool (*command)(AeroModelData&, std::span<const std::int32_t>);
        bool needsPressures;
    } table[] = {
        {"panel value", [](AeroModelData& m, std::span<const std::int32_t> i) { return setListedFactors(m, i, {2.0, "Panel Value"}); }, false},
        {"panel scale", [](AeroModelData& m, std::span<const std::int32_t> i) { return scaleListedFactors(m, i, {2.0, "Panel Scale"}); }, false},
        {"component value", [](AeroModelData& m, std::span<const std::int32_t>) { return setComponentFactors(m, {2.0, "Component Value"}); }, false},
        {"component scale", [](AeroModelData& m, std::span<const std::int32_t>) { return scaleComponentFactors(m, {2.0, "Component Scale"}); }, false},
        {"WKK apply", [](AeroModelData& m, std::span<const std::int32_t>) { return applyWkkRange(m, 0); }, false},
        {"display scales", [](AeroModelData& m, std::span<const std::int32_t>) { return setDisplayScales(m, 9.0, 9.0); }, false},
        {"strip DCP", [](AeroModelData& m, std::span<const std::int32_t>) { return fitSelectedStrip(m, StripFitKind::Dcp); }, true},
        {"span DCP", [](AeroModelData& m, std::span<const std::int32_t>) { return fitEveryStrip(m, StripFitKind::Dcp); }, true},
        {"strip CL", [](AeroModelData& m, std::span<const std::int32_t>) { return fitSelectedStrip(m, StripFitKind::Cl); }, true},
        {"span CL", [](AeroModelData& m, std::span<const std::int32_t>) { return fitEveryStrip(m, StripFitKind::Cl); }, true},
        {"span CL / Xcp", [](AeroModelData& m, std::span<const std::int32_t>) { return fitEveryStrip(m, StripFitKind::ClThenXcp); }, true},
        {"strip scale", [](AeroModelData& m, std::span<const std::int32_t>) { return scaleStripReference(m, {2.0, "Strip Scale"}); }, true},
    };
    const AeroModelData withBoxes = model;
    for (const bool boxes : {false, true}) {
        for (const auto& row : table) {
            if (boxes && !row.needsPressures)
                continue;
            SCOPED_TRACE(std::string(row.what) + (boxes ? ", no AIC" : ", no model"));
            model = testing_support::unreadyModel(withBoxes, boxes, ui);
            model.correctionFactors[0][0] = 9.0;  // a clamp would show
            ui = {};
            EXPECT_FALSE(row.command(model, std::span<const std::int32_t>(ids)));
            ASSERT_EQ(ui.messages.size(), 1u);
            EXPECT_EQ(ui.messages[0].text, testing_support::unreadyMessage(boxes));
            EXPECT_EQ(ui.messages[0].caption, "Pressure Adjust");
            EXPECT_EQ(factor(0), 9.0);
            EXPECT_EQ(model.refClWeights[WingSurface][0], 1.0);
            EXPECT_EQ(model.dcpDisplayScale, 5.0);
            EXPECT_TRUE(ui.progressTotals.empty());
        }
    }
}

TEST_F(PressureAdjust, DcpFitWithoutTunnelDcpOnTheBoxesIsRefused)
{
    model.correctionFactors[0][0] = 9.0;
    EXPECT_FALSE(fitEveryStrip(model, StripFitKind::Dcp));
    ASSERT_EQ(ui.messages.size(), 1u);
    EXPECT_EQ(ui.messages[0].text, "The WING has no wind-tunnel DCP on its boxes in \"ALFA\": read one on the "
                                   "AeroModel tab. The factors are unchanged.");
    EXPECT_EQ(factor(0), 9.0);

    model.tunnelDcpCentre[1][0] = 1.0;  // one box of the wing has some
    EXPECT_TRUE(fitEveryStrip(model, StripFitKind::Dcp));
    EXPECT_EQ(factor(1), 0.5);  // 1 over its unit-case 2
}

// Tunnel DCP on the root strip only: the tip strip keeps its factors and the
// fit says it has no tunnel DCP, for that strip alone or over the span.
TEST_F(PressureAdjust, DcpFitTellsAStripWithoutTunnelDcp)
{
    model.tunnelDcpCentre[3][0] = 5.0;  // 2 x its unit-case 2.5
    for (const bool span : {false, true}) {
        SCOPED_TRACE(span ? "span" : "strip");
        model.correctionFactors[0][0] = 0.7;
        model.correctionFactors[3][0] = 1.0;
        ui.messages.clear();
        ASSERT_TRUE(span ? fitEveryStrip(model, StripFitKind::Dcp) : fitSelectedStrip(model, StripFitKind::Dcp));
        ASSERT_EQ(ui.messages.size(), 1u);
        EXPECT_EQ(ui.messages[0].text, "Strip 1: no tunnel DCP, skipped.");
        EXPECT_EQ(factor(0), 0.7);
        EXPECT_EQ(factor(3), span ? 2.0 : 1.0);
        expectCorrectedFollowsFactors();
    }
}

TEST_F(PressureAdjust, StripScaleNeedsAReferencePointNumberedAsTheStrip)
{
    model.refClCurves[WingSurface] = {{-2.0, 6.0}, {0.0, 5.0}};
    model.refClWeights[WingSurface] = {1.0, 1.0};
    model.selectedStrip = 1;
    ASSERT_TRUE(scaleStripReference(model, {2.0, "Strip Scale"}));
    EXPECT_EQ(model.refClWeights[WingSurface][1], 2.0);
    // The weighted curve runs from 6 at -2 to 10 at 0: 9 at the root strip's -0.5.
    EXPECT_NEAR(stripCl(model, 1), 9.0, 1e-5);
    EXPECT_NEAR(stripCl(model, 0), 7.0, 1e-5);

    model.selectedStrip = 2;  // beyond the two points (a count left from elsewhere)
    ui.messages.clear();
    const double before = factor(0);
    EXPECT_FALSE(scaleStripReference(model, {3.0, "Strip Scale"}));
    ASSERT_EQ(ui.messages.size(), 1u);
    EXPECT_NE(ui.messages[0].text.find("has 2 points: strip 3"), std::string::npos) << ui.messages[0].text;
    EXPECT_EQ(factor(0), before);
}

TEST_F(PressureAdjust, SpanFitsStepOncePerStripAndMeetTheReference)
{
    giveReferences();
    ASSERT_TRUE(fitEveryStrip(model, StripFitKind::Cl));
    ASSERT_FALSE(ui.progressTotals.empty());
    for (std::uint32_t s = 0; s < 2; ++s)
        EXPECT_NEAR(stripCl(model, s), 6.0 - (stripStation(model, s) + 2.0) * 0.5, 1e-5) << s;
    expectCorrectedFollowsFactors();
    EXPECT_EQ(model.stripClCurves[WingSurface].size(), 2u);  // the curves were refreshed
}

TEST_F(PressureAdjust, SettlingFitEndsReportsAndLeavesPressuresConsistent)
{
    // Without control-surface loads the tilt and the CL scale do not disturb
    // each other's result.
    giveReferences();
    setColumn(model.unitCp, 0, {3, 2, 0, 2.5, 1.5, 0, 3, 2, 0, 2.5, 1.5, 0});
    applyCorrectionFactors(model);
    ASSERT_TRUE(fitEveryStrip(model, StripFitKind::ClThenXcp));
    ASSERT_FALSE(ui.messages.empty());
    const testing_support::ShownMessage& report = ui.messages.back();
    EXPECT_EQ(report.caption, "Pressure Adjust");
    EXPECT_EQ(report.text, "CL / Xcp fit of the WING, 2 strips: every strip settled.");
    expectCorrectedFollowsFactors();
    for (std::uint32_t s = 0; s < 2; ++s) {
        EXPECT_NEAR(stripCl(model, s), 6.0 - (stripStation(model, s) + 2.0) * 0.5, 1e-4) << s;
        EXPECT_NEAR(stripXcp(model, s), 32.0 - (stripStation(model, s) + 2.0) * 2.0, 0.5) << s;
    }
}

// Stopped before the first strip or after it, a fit of every strip keeps
// the factors and pressures held, and the curves shown, and tells nothing;
// the strip reference scaled for it goes back too.
TEST_F(PressureAdjust, CancelledSpanFitsKeepFactorsPressuresAndCurves)
{
    giveReferences();
    for (alglib::ae_int_t b = 0; b < 12; ++b)
        model.correctionFactors[b][0] = 1.0 + 0.01 * double(b);
    applyCorrectionFactors(model);
    const alglib::real_2d_array factors = model.correctionFactors, corrected = model.correctedCp;
    const std::vector<StationValue> curve = model.stripClCurves[WingSurface];
    model.selectedStrip = 1;
    const struct {
        const char* name;
        std::function<bool()> fit;
    } fits[] = {{"CL", [this] { return fitEveryStrip(model, StripFitKind::Cl); }},
                {"CL / Xcp", [this] { return fitEveryStrip(model, StripFitKind::ClThenXcp); }},
                {"strip Scale", [this] { return scaleStripReference(model, {2.0, "Strip Scale"}); }}};
    for (const auto& f : fits) {
        for (const unsigned steps : {0u, 1u}) {
            SCOPED_TRACE(std::string(f.name) + " after " + std::to_string(steps) + " strips");
            testing_support::RecordingUi cancelling;
            cancelling.cancelAfterSteps(steps);
            model.ui = &cancelling;
            EXPECT_FALSE(f.fit());
            EXPECT_TRUE(cancelling.messages.empty());
            for (alglib::ae_int_t b = 0; b < 12; ++b)
                for (alglib::ae_int_t c = 0; c < factors.cols(); ++c) {
                    ASSERT_EQ(model.correctionFactors[b][c], factors[b][c]) << b << "," << c;
                    ASSERT_EQ(model.correctedCp[b][c], corrected[b][c]) << b << "," << c;
                }
            EXPECT_EQ(model.refClWeights[WingSurface], (std::vector<double>{1.0, 1.0, 1.0}));
            EXPECT_EQ(model.stripClCurves[WingSurface].size(), curve.size());
        }
    }
}

TEST_F(PressureAdjust, SettlingFitStopsAtItsPassLimitAndNamesTheStrips)
{
    // The tip strip's XCP fit pushes a factor onto the WKK minimum and the CL
    // fit pulls it off again, pass after pass. The message says where the
    // strip ends: the curve runs straight from 6 at -2 to 5 at 0, so 5.75 at
    // the tip strip's -1.5, and one of its two wing factors sits at 0.40.
    giveReferences();
    ASSERT_TRUE(fitEveryStrip(model, StripFitKind::ClThenXcp));
    EXPECT_EQ(ui.messages.back().text, "CL / Xcp fit of the WING, 2 strips: strip 1 did not settle within 20 "
                                       "passes; their last factors are kept. Strip 1 ends 13.9 % above the "
                                       "reference CL it aims at (6.5500 reached for 5.7500), with 1 of its 2 "
                                       "factors at the WKK range limits (0.40 to 3.00).");
    EXPECT_NEAR(stripCl(model, 0), 6.55, 0.5e-4);
    EXPECT_EQ(std::min(factor(0), factor(1)), 0.40);
    EXPECT_GT(std::max(factor(0), factor(1)), 0.40);
    EXPECT_EQ(ui.messages.back().icon, common::MessageIcon::Warning);
    expectCorrectedFollowsFactors();
}

// A WKK range that holds the factors back keeps the strips off the reference
// CL: the fits say what they reached instead of calling the strips settled.
TEST_F(PressureAdjust, FitsHeldBackByTheWkkRangeSayWhatTheyReached)
{
    giveReferences();
    model.wkkRangeMax = 0.5;
    for (const StripFitKind kind : {StripFitKind::Cl, StripFitKind::ClThenXcp}) {
        ui.messages.clear();
        ASSERT_TRUE(fitEveryStrip(model, kind));
        ASSERT_FALSE(ui.messages.empty());
        const std::string& told = ui.messages.back().text;
        EXPECT_EQ(told.rfind(kind == StripFitKind::Cl ? "CL fit of the WING, 2 strips: strips 1, 2 end more than 1 % "
                                                      : "CL / Xcp fit of the WING, 2 strips: ",
                             0),
                  0u)
            << told;
        EXPECT_EQ(told.find("settled"), std::string::npos) << told;
        EXPECT_NE(told.find("from the reference CL they aim at"), std::string::npos) << told;
        EXPECT_NE(told.find("at the WKK range limits (0.40 to 0.50)."), std::string::npos) << told;
        EXPECT_EQ(ui.messages.back().icon, common::MessageIcon::Warning);
    }
}

// The factors told as held are those of the strips the fit moved: right-side
// factors at a limit (clamped with the case, or left there by a "CALCULATE"
// copy) hold no strip back and do not count.
TEST_F(PressureAdjust, AShortfallCountsTheHeldFactorsOfTheStripsFitted)
{
    giveReferences();
    model.wkkRangeMax = 0.5;
    for (const bool staleRightSide : {false, true}) {
        SCOPED_TRACE(staleRightSide ? "right side at 0.40" : "right side from 1");
        for (alglib::ae_int_t b = 0; b < 12; ++b)
            model.correctionFactors[b][0] = b >= 6 && staleRightSide ? 0.4 : 1.0;
        applyCorrectionFactors(model);
        ui.messages.clear();
        ASSERT_TRUE(fitEveryStrip(model, StripFitKind::Cl));
        ASSERT_FALSE(ui.messages.empty());
        // The four left main boxes, held at 0.50.
        const std::string& told = ui.messages.back().text;
        EXPECT_NE(told.find(", with 4 factors of the WING at the WKK range limits (0.40 to 0.50)."), std::string::npos)
            << told;
    }
}

TEST_F(PressureAdjust, WkkRangeApplyClampsAndFormsThePressuresAgain)
{
    model.correctionFactors[3][0] = 4.0;
    model.correctionFactors[4][0] = 0.1;
    ASSERT_TRUE(applyWkkRange(model, 1));
    EXPECT_EQ(model.selectedStrip, 1u);
    EXPECT_EQ(factor(3), 3.0);
    EXPECT_EQ(factor(4), 0.4);
    expectCorrectedFollowsFactors();
    EXPECT_EQ(model.stripListRows.front().front(), "   1010004");  // the root strip is listed
}

}  // namespace
