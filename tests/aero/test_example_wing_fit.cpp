// The example aircraft's wing fitted to its own reference files with the
// generated AIC: the files describe one wing and the quantity the program
// computes, so the DCP fit lands near the reference spanwise CL where taps
// reach, the CL and XCP fits each end on their curve, and the CL / Xcp fit on
// both with every factor inside the initial WKK range. Then the Global Adjust
// "CL" of the wing: a reachable target is met as "CALCULATE" shows it, and one
// that is not is told with the value reached and why; strips that do not
// settle after it say where they end; "CL" and "CM" leave the user's selection.

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <optional>
#include <string_view>

#include <gtest/gtest.h>

#include "aero/box_vlm_aic.h"
#include "aero/case_coefficients.h"
#include "aero/case_columns.h"
#include "aero/global_coefficients.h"
#include "aero/hinge_moment_rows.h"
#include "aero/pressure_adjust.h"
#include "aero/steady_comparison_tables.h"
#include "aero/strip_adjustment.h"
#include "aero/strip_coefficients.h"
#include "common/numbers.h"
#include "common/text_format.h"
#include "model/aero_model_data.h"
#include "model/aero_model_file.h"
#include "model/main_surfaces.h"
#include "model/reference_files.h"
#include "model/reference_status.h"
#include "model/station_spline.h"
#include "model/strips.h"
#include "tests/support/recording_ui.h"
#include "tests/support/table_words.h"

using namespace aero;

namespace {

const std::filesystem::path examples = FIXTURES_DIR "/../../examples/vavivozavev";

class ExampleWingFit : public ::testing::Test {
protected:
    void SetUp() override
    {
        model.ui = &ui;
        ASSERT_TRUE(readAeroModelFile(model, examples / "aero_model.dat"));
        model.mach = 0.5f;
        ASSERT_TRUE(computeBoxVlmAic(model));
        ASSERT_TRUE(buildUnitCaseCp(model));
        applyCorrectionFactors(model);
        model.selectedComponent = component::Wing;
        model.selectedCase = casecol::Alfa;
        countStrips(model);
        ASSERT_TRUE(readTunnelPressures(model, examples / "wing_CP.dat"));
        ASSERT_TRUE(readSpanClFile(model, examples / "wing_CL.dat"));
        ASSERT_TRUE(readSpanXcpFile(model, examples / "wing_XCA.dat"));
        ASSERT_TRUE(ui.messages.empty());
        cl = StationSpline::through(model.refClCurves[WingSurface]);
        xcp = StationSpline::through(model.refXcpCurves[WingSurface]);
        ASSERT_TRUE(cl && xcp);
    }

    // Largest relative distance of the computed strip CL from the reference.
    double clDeparture()
    {
        computeSpanClCurve(model);
        double worst = 0.0;
        for (std::uint32_t s = 0; s < model.stripCount; ++s) {
            const double reference = cl->at(stripStation(model, s));
            worst = std::max(worst, std::fabs(model.stripClCurves[WingSurface][s].value / reference - 1));
        }
        return worst;
    }

    // Largest distance of the computed strip XCP from the reference, percent of chord.
    double xcpDeparture()
    {
        computeSpanXcpCurve(model);
        double worst = 0.0;
        for (std::uint32_t s = 0; s < model.stripCount; ++s)
            worst = std::max(worst, std::fabs(model.stripXcpCurves[WingSurface][s].value -
                                              xcp->at(stripStation(model, s))));
        return worst;
    }

    bool factorsInsideTheRange() const
    {
        for (std::size_t b = 0; b < model.boxes.size(); ++b) {
            const double f = model.correctionFactors[alglib::ae_int_t(b)][casecol::Alfa];
            if (model.boxes[b].componentCode == component::Wing && !(f > 0.40 && f < 3.00))
                return false;
        }
        return true;
    }

    // "CALCULATE" of one row.
    double calculatedRow(std::size_t row)
    {
        const ReferenceData references{model.referenceValues[refvalue::AreaRef],
                                       model.referenceValues[refvalue::ChordRef],
                                       model.referenceValues[refvalue::SpanRef], model.referenceValues[refvalue::XRef]};
        const auto values = calculateGlobalCoefficients(model, CompatibleChecks{}, references);
        return values && (*values)[row] ? *(*values)[row] : NAN;
    }

    // "CALCULATE" of the "CL - TRIM ALFA" "WING" row.
    double calculatedWing() { return calculatedRow(wingRow); }

    bool adjustWing(double target)
    {
        AdjustedComponents checked{};
        checked[0] = true;  // WING
        std::array<double, globalRowCount> targets{};
        targets[wingRow] = target;
        return adjustGlobalForces(model, checked, CompatibleChecks{}, targets);
    }

    // From `start`, a Global Adjust "CL" target for the wing, then "Span" "CL /
    // Xcp" with only its messages kept.
    bool refitAfterWingTarget(const AeroModelData& start, double target)
    {
        model = start;
        model.ui = &ui;
        if (!adjustWing(target))
            return false;
        ui.messages.clear();
        return fitEveryStrip(model, StripFitKind::ClThenXcp);
    }

    // The curve read times its scales, as the fits aim at it.
    std::vector<StationValue> aimedCurve() const
    {
        std::vector<StationValue> curve = model.refClCurves[WingSurface];
        for (std::size_t p = 0; p < curve.size(); ++p)
            curve[p].value *= model.refClWeights[WingSurface][p];
        return curve;
    }

    static constexpr std::size_t wingRow = 1;
    AeroModelData model;
    testing_support::RecordingUi ui;
    std::optional<StationSpline> cl, xcp;
};

}  // namespace

// Each "Span" fit alone, from factors of 1, as the example's README tells it.
TEST_F(ExampleWingFit, EachSpanFitMeetsItsOwnReference)
{
    ASSERT_EQ(model.stripCount, 12u);
    const AeroModelData unfitted = model;
    computeSpanClCurve(model);
    const double unfittedTipCl = model.stripClCurves[WingSurface][0].value;

    // No tap reaches the tip strip: it is left and named. On the others the
    // box centres miss part of the leading-edge peak, so their CL ends low.
    ASSERT_TRUE(fitEveryStrip(model, StripFitKind::Dcp));
    ASSERT_EQ(ui.messages.size(), 1u);
    EXPECT_EQ(ui.messages[0].text, "Strip 1: no tunnel DCP, skipped.");
    computeSpanClCurve(model);
    EXPECT_EQ(model.stripClCurves[WingSurface][0].value, unfittedTipCl);
    for (std::uint32_t s = 1; s < model.stripCount; ++s) {
        const double ratio = model.stripClCurves[WingSurface][s].value / cl->at(stripStation(model, s));
        EXPECT_TRUE(ratio > 0.85 && ratio < 0.97) << s << ": " << ratio;
    }

    model = unfitted;
    ASSERT_TRUE(fitEveryStrip(model, StripFitKind::Cl));
    EXPECT_LT(clDeparture(), 1e-3);
    EXPECT_GT(xcpDeparture(), 1.0);
    EXPECT_TRUE(factorsInsideTheRange());

    model = unfitted;
    ASSERT_TRUE(fitEveryStrip(model, StripFitKind::Xcp));
    EXPECT_LT(xcpDeparture(), 0.02);
    EXPECT_GT(clDeparture(), 0.05);

    model = unfitted;
    ui.messages.clear();
    ASSERT_TRUE(fitEveryStrip(model, StripFitKind::ClThenXcp));
    EXPECT_LT(clDeparture(), 1e-3);
    EXPECT_LT(xcpDeparture(), 0.02);
    EXPECT_TRUE(factorsInsideTheRange());
    ASSERT_EQ(ui.messages.size(), 1u);
    EXPECT_EQ(ui.messages[0].text, "CL / Xcp fit of the WING, 12 strips: every strip settled.");
}

// "DCP", "CL" and then "CL / Xcp" end on both curves as well.
TEST_F(ExampleWingFit, FitsOneAfterAnotherEndOnBothCurves)
{
    for (StripFitKind kind : {StripFitKind::Dcp, StripFitKind::Cl, StripFitKind::ClThenXcp})
        ASSERT_TRUE(fitEveryStrip(model, kind));
    EXPECT_LT(clDeparture(), 1e-3);
    EXPECT_LT(xcpDeparture(), 0.05);
}

TEST_F(ExampleWingFit, GlobalClTargetIsReachedOrTheShortfallTold)
{
    // The road: the fits, then "CALCULATE" shows the wing before a target is typed.
    ASSERT_STREQ(globalRows[wingRow].label, "WING");
    const double unfittedWing = calculatedWing();
    const AeroModelData unfitted = model;
    ASSERT_TRUE(fitEveryStrip(model, StripFitKind::Cl));
    ASSERT_TRUE(fitEveryStrip(model, StripFitKind::ClThenXcp));
    const double fittedWing = calculatedWing();
    const AeroModelData fitted = model;
    const struct {
        const char* what;
        const AeroModelData& start;
        double target;
        const char* why;  // nothing when the target is reached
    } cases[] = {
        {"a tenth below", fitted, 0.9 * fittedWing, nullptr},
        {"a tenth above", fitted, 1.1 * fittedWing, nullptr},
        // Held by the WKK floor less than 1 % short of the target.
        {"a fifth below", fitted, 0.8 * fittedWing, "factors of the WING at the WKK range limits (0.40 to 3.00)"},
        {"above the WKK range", fitted, 6.0 * fittedWing, "factors of the WING at the WKK range limits (0.40 to 3.00)"},
        {"below the WKK range", fitted, 0.2 * fittedWing, "factors of the WING at the WKK range limits (0.40 to 3.00)"},
        {"strips not fitted to the curves", unfitted, unfittedWing, "the strip refit to its reference spanwise curves ends there"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        model = c.start;
        model.ui = &ui;
        ui.messages.clear();
        ASSERT_TRUE(adjustWing(c.target));
        const double reached = calculatedWing();
        ASSERT_EQ(ui.messages.size(), 1u);
        const std::string& text = ui.messages[0].text;
        EXPECT_EQ(ui.messages[0].caption, "Global Adjust");
        EXPECT_EQ(text.rfind("CL - TRIM ALFA, WING: the reference spanwise CL curve of the WING scaled by ", 0), 0u)
            << text;
        if (!c.why) {
            EXPECT_EQ(text.find("Targets not reached"), std::string::npos) << text;
            EXPECT_NEAR(reached, c.target, settlingTolerance * c.target);
            continue;
        }
        EXPECT_GT(std::fabs(reached / c.target - 1), settlingTolerance);
        EXPECT_NE(text.find(common::cformat("Targets not reached within 0.1 %%:\nCL - TRIM ALFA, WING: %.4f reached "
                                            "for the target %.4f; ",
                                            reached, c.target)),
                  std::string::npos)
            << text;
        EXPECT_NE(text.find(c.why), std::string::npos) << text;
    }
}

// The "WING" row that "CALCULATE" shows holds the wing, its aileron and the
// aileron tab, both sides, as the strips the refit fits do once "CALCULATE"
// has copied them to the right: "CL" scales the curve by the target over that
// row, whether "CALCULATE" ran before it or not, and the row ends on the target.
TEST_F(ExampleWingFit, GlobalClTargetIsMetAsCalculateShowsIt)
{
    ASSERT_TRUE(fitEveryStrip(model, StripFitKind::ClThenXcp));
    const AeroModelData fitted = model;
    const double row = calculatedWing();
    double tab = 0.0, moment = 0.0;
    integrateCaseCoefficients(model, component::AileronTab, casecol::Alfa, tab, moment);
    ASSERT_GT(tab, 1e-3 * row);  // a share the scale must not leave out
    const double target = 3.8;
    for (const bool calculatedFirst : {true, false}) {
        SCOPED_TRACE(calculatedFirst ? "CALCULATE, then CL" : "CL straight after the fit");
        model = fitted;
        model.ui = &ui;
        if (calculatedFirst)
            calculatedWing();
        ui.messages.clear();
        ASSERT_TRUE(adjustWing(target));
        ASSERT_EQ(ui.messages.size(), 1u);
        EXPECT_EQ(ui.messages[0].text.rfind(common::cformat("CL - TRIM ALFA, WING: the reference spanwise CL curve "
                                                            "of the WING scaled by %.4f,",
                                                            target / row),
                                            0),
                  0u)
            << ui.messages[0].text;
        EXPECT_NEAR(calculatedWing(), target, settlingTolerance * target);
    }
}

// A target the WKK range holds back is told with the factors the range holds
// as "CALCULATE" leaves them, both sides: the count does not depend on whether
// "CALCULATE" copied the factors of an earlier target to the right side first.
TEST_F(ExampleWingFit, AShortfallCountsTheFactorsCalculateLeavesAtTheLimits)
{
    for (StripFitKind kind : {StripFitKind::Dcp, StripFitKind::Cl, StripFitKind::ClThenXcp})
        ASSERT_TRUE(fitEveryStrip(model, kind));
    calculatedWing();
    ASSERT_TRUE(adjustWing(3.8));
    const AeroModelData scaled = model;
    std::vector<std::string> told;
    for (const bool calculatedBetween : {false, true}) {
        SCOPED_TRACE(calculatedBetween ? "CALCULATE between the targets" : "one target after the other");
        model = scaled;
        model.ui = &ui;
        if (calculatedBetween)
            calculatedWing();
        ui.messages.clear();
        ASSERT_TRUE(adjustWing(3.24));
        ASSERT_EQ(ui.messages.size(), 1u);
        const std::string text = ui.messages[0].text;
        calculatedWing();
        const std::size_t held = factorsAtWkkLimits(model, component::Wing, casecol::Alfa);
        EXPECT_NE(text.find(common::cformat("; %zu factors of the WING at the WKK range limits", held)),
                  std::string::npos)
            << text;
        told.push_back(text);
    }
    EXPECT_EQ(told[0], told[1]);
}

// The rows of the tails, of the wing's PITCH and of the aileron's rolling
// moment hold a tab, which their rules keep as they keep the control surface:
// after the hinge moments have tagged the axes, each target is met as
// "CALCULATE" shows it.
TEST_F(ExampleWingFit, FactorTargetsAreMetAsCalculateShowsThem)
{
    ASSERT_TRUE(fitEveryStrip(model, StripFitKind::ClThenXcp));
    HingeCardIds cards{};
    std::copy(model.hingeCord2rIds.begin(), model.hingeCord2rIds.end(), cards.begin());
    const auto& refs = model.referenceValues;
    const SurfaceSizes sizes{{{refs[refvalue::AileronArea], refs[refvalue::AileronChord]},
                              {refs[refvalue::ElevatorArea], refs[refvalue::ElevatorChord]},
                              {refs[refvalue::RudderArea], refs[refvalue::RudderChord]}}};
    ASSERT_TRUE(computeHingeMomentRows(model, cards, sizes));
    const AeroModelData tagged = model;
    const struct {
        std::size_t checkbox;
        std::string_view box, label;
    } rules[] = {
        {0, "CR - TRIM AILERON", "W/B"}, {0, "CL - TRIM PITCH", "WING"},    {1, "CL - TRIM ELEVATOR", "HTAIL"},
        {1, "CL - TRIM HTAIL", "HTAIL"}, {1, "CMX - TRIM BETA", "HTAIL"}, {1, "CL - TRIM PITCH", "HTAIL"},
        {2, "CY - TRIM RUDDER", "VTAIL"}, {2, "CY - TRIM YAW", "VTAIL"},
    };
    for (const auto& r : rules) {
        SCOPED_TRACE(std::string(r.box) + ", " + std::string(r.label));
        std::size_t row = 0;
        while (row < globalRows.size() && (globalRows[row].box != r.box || globalRows[row].label != r.label))
            ++row;
        ASSERT_LT(row, globalRows.size());
        model = tagged;
        model.ui = &ui;
        const double target = 0.9 * calculatedRow(row);
        model = tagged;
        model.ui = &ui;
        AdjustedComponents checked{};
        checked[r.checkbox] = true;
        std::array<double, globalRowCount> targets{};
        targets[row] = target;
        ui.messages.clear();
        ASSERT_TRUE(adjustGlobalForces(model, checked, CompatibleChecks{}, targets));
        EXPECT_TRUE(ui.messages.empty()) << ui.messages[0].text;
        EXPECT_NEAR(calculatedRow(row), target, 1e-9 * std::fabs(target));
    }
}

// The Global Adjust "CL" scales the wing's reference CL curve; the CL / Xcp fit
// then aims at the scaled curve, and the dCL export and the reference status
// show that curve, not the one read. Reading the CL file again goes back.
TEST_F(ExampleWingFit, AScaledReferenceCurveIsTheOneFittedShownAndWritten)
{
    ASSERT_TRUE(fitEveryStrip(model, StripFitKind::Cl));
    ASSERT_TRUE(fitEveryStrip(model, StripFitKind::ClThenXcp));
    const double wing = calculatedWing();
    const AeroModelData fitted = model;
    const auto exportedReference = [this] {
        const std::vector<std::string> lines =
            testing_support::linesOf(comparisonTableText(model, ComparisonTable::Cl));
        const auto banner = std::find_if(lines.begin(), lines.end(), [](const std::string& line) {
            return line.find("WING - TUNNEL") != std::string::npos;
        });
        std::vector<std::string> section;
        for (auto line = banner + 2; banner != lines.end() && line < lines.end() && (*line)[0] != '$'; ++line)
            section.push_back(*line);
        return std::pair(banner == lines.end() ? std::string() : *banner, section);
    };
    const struct {
        const char* what;
        double target;
        bool reachable;
    } cases[] = {{"reachable", 4.2 / 4.05 * wing, true}, {"beyond the WKK range", 20.0 / 4.05 * wing, false}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        ASSERT_TRUE(refitAfterWingTarget(fitted, c.target));
        ASSERT_EQ(ui.messages.size(), 1u);
        const std::string& told = ui.messages[0].text;

        const std::vector<StationValue> aimed = aimedCurve();
        const std::optional<StationSpline> spline = StationSpline::through(aimed);
        double departure = 0.0;
        for (std::uint32_t s = 0; s < model.stripCount; ++s)
            departure = std::max(departure, std::fabs(stripCl(model, s) / spline->at(stripStation(model, s)) - 1));
        if (c.reachable) {
            EXPECT_LT(departure, 0.02);
            EXPECT_EQ(told, "CL / Xcp fit of the WING, 12 strips: every strip settled.");
        } else {
            EXPECT_GT(departure, 0.1);
            EXPECT_EQ(told.find("every strip settled"), std::string::npos) << told;
            EXPECT_NE(told.find("more than 1 % from the reference CL they aim at"), std::string::npos) << told;
            EXPECT_NE(told.find("factors of the WING at the WKK range limits (0.40 to 3.00)"), std::string::npos)
                << told;
        }

        const auto [banner, rows] = exportedReference();
        EXPECT_EQ(banner, "$ ************************ WING - TUNNEL SCALED ************************ $");
        ASSERT_EQ(rows.size(), aimed.size());
        for (std::size_t p = 0; p < aimed.size(); ++p) {
            const auto numbers = testing_support::tableNumbers(rows[p]);
            ASSERT_TRUE(numbers && numbers->size() == 3) << rows[p];
            EXPECT_NEAR((*numbers)[1], aimed[p].station, 0.5e-4) << rows[p];
            EXPECT_NEAR((*numbers)[2], aimed[p].value, 0.5e-4 + 1e-6 * std::fabs(aimed[p].value)) << rows[p];
        }
        EXPECT_STREQ(referenceStatusTexts(model, WingSurface)[1], "scaled");
    }

    ASSERT_TRUE(readSpanClFile(model, examples / "wing_CL.dat"));
    EXPECT_STREQ(referenceStatusTexts(model, WingSurface)[1], "OK");
    EXPECT_EQ(exportedReference().first, "$ ************************ WING - TUNNEL ************************ $");
}

// The README's steady road, then a Global Adjust "CL" of the wing a little
// below what it has: some strips' aft factors creep along the WKK floor and
// do not settle. The message says where the farthest of them ends against the
// curve the fit aims at and how many of their factors the range holds.
TEST_F(ExampleWingFit, StripsThatDoNotSettleSayWhereTheyEnd)
{
    for (StripFitKind kind : {StripFitKind::Dcp, StripFitKind::Cl, StripFitKind::ClThenXcp})
        ASSERT_TRUE(fitEveryStrip(model, kind));
    ASSERT_NEAR(calculatedWing(), 4.05, 0.01);
    const AeroModelData road = model;
    const struct {
        double target;
        const char* unsettled;
        std::vector<std::uint32_t> strips;
    } cases[] = {{3.8, "strip 2", {1}}, {2.8, "strips 2, 3", {1, 2}}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.target);
        ASSERT_TRUE(refitAfterWingTarget(road, c.target));
        ASSERT_FALSE(ui.messages.empty());

        const std::optional<StationSpline> spline = StationSpline::through(aimedCurve());
        std::uint32_t farthest = c.strips.front();
        double reached = 0.0, target = 0.0, miss = -1.0;
        std::size_t factors = 0, held = 0;
        for (std::uint32_t s : c.strips) {
            const double station = stripStation(model, s);
            const double onCurve = common::toSingle(spline->at(station));
            if (std::fabs(stripCl(model, s) - onCurve) > miss) {
                farthest = s;
                reached = stripCl(model, s);
                target = onCurve;
                miss = std::fabs(reached - target);
            }
            for (std::size_t b = 0; b < model.boxes.size(); ++b) {
                if (model.boxes[b].componentCode != component::Wing ||
                    !(std::fabs(model.boxes[b].centre[1] - station) < 0.001))
                    continue;
                const double f = model.correctionFactors[alglib::ae_int_t(b)][casecol::Alfa];
                ++factors;
                held += f == 0.40 || f == 3.00 ? 1 : 0;
            }
        }
        EXPECT_GE(held, 3u);  // what keeps them from settling
        const bool one = c.strips.size() == 1;
        const std::string where =
            one ? common::cformat("Strip %u ends", farthest + 1)
                : common::cformat("The farthest from the reference CL they aim at, strip %u, ends", farthest + 1);
        const std::string told = common::cformat(
            "CL / Xcp fit of the WING, 12 strips: %s did not settle within 20 passes; their last factors are kept. "
            "%s %.1f %% %s %s (%.4f reached for %.4f), with %zu of %s %zu factors at the WKK range limits (0.40 to "
            "3.00).",
            c.unsettled, where.c_str(), 100 * miss / target, reached > target ? "above" : "below",
            one ? "the reference CL it aims at" : "it", reached, target, held, one ? "its" : "their", factors);
        EXPECT_EQ(ui.messages.back().text.substr(0, told.size()), told);
        EXPECT_EQ(ui.messages.back().icon, common::MessageIcon::Warning);
    }
}

// "CL" refits the wing's strips in ALFA and "CM" scales the fuselage's factors,
// each walking the component and case it fits; the component, case and strip
// count the user had chosen are chosen again afterwards, so that a later read
// or fit goes where the user means.
TEST_F(ExampleWingFit, GlobalAdjustLeavesTheSelectionAsTheUserHadIt)
{
    int fuselageMomentRow = -1;
    for (int r = 0; r < globalRowCount; ++r)
        if (std::string_view(globalRows[r].box) == "CM - TRIM ALFA" && std::string_view(globalRows[r].label) == "FUS")
            fuselageMomentRow = r;
    ASSERT_GE(fuselageMomentRow, 0);
    const double wing = calculatedWing();
    const double fuselageMoment = *globalRowValue(model, fuselageMomentRow);
    model.selectedComponent = component::HorizontalTail;
    model.selectedCase = casecol::ElevatorSym;
    countStrips(model);
    const std::uint32_t tailStrips = model.stripCount;
    ASSERT_NE(tailStrips, 12u);

    const struct {
        const char* what;
        std::size_t checkbox;
        int row;
        double target;
        bool moment;
        ComponentCode moved;
    } commands[] = {{"CL of the wing", 0, int(wingRow), 0.95 * wing, false, component::Wing},
                    {"CM of the horizontal fuselage", 3, fuselageMomentRow, 1.05 * fuselageMoment, true,
                     component::HorizontalFuselage}};
    for (const auto& c : commands) {
        SCOPED_TRACE(c.what);
        const alglib::real_2d_array before = model.correctionFactors;
        AdjustedComponents checked{};
        checked[c.checkbox] = true;
        std::array<double, globalRowCount> targets{};
        targets[std::size_t(c.row)] = c.target;
        ASSERT_TRUE(c.moment ? adjustGlobalMoments(model, checked, targets)
                             : adjustGlobalForces(model, checked, CompatibleChecks{}, targets));
        bool moved = false;
        for (alglib::ae_int_t b = 0; b < alglib::ae_int_t(model.boxes.size()); ++b)
            moved |= model.boxes[std::size_t(b)].componentCode == c.moved &&
                     model.correctionFactors[b][casecol::Alfa] != before[b][casecol::Alfa];
        EXPECT_TRUE(moved);
        EXPECT_EQ(model.selectedComponent, component::HorizontalTail);
        EXPECT_EQ(model.selectedCase, std::uint32_t(casecol::ElevatorSym));
        EXPECT_EQ(model.stripCount, tailStrips);
    }
}
