#include "aero/pressure_adjust.h"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <optional>
#include <string>
#include <vector>

#include "aero/adjust_views.h"
#include "aero/case_cells.h"
#include "aero/case_coefficients.h"
#include "aero/model_readiness.h"
#include "aero/strip_coefficients.h"
#include "aero/strip_adjustment.h"
#include "aero/strip_box_sets.h"
#include "common/numbers.h"
#include "common/text_format.h"
#include "model/aero_model_data.h"
#include "model/aimed_cl_curve.h"
#include "model/components.h"
#include "model/main_surfaces.h"
#include "model/station_spline.h"
#include "model/strips.h"

namespace aero {

namespace {

const char* const caption = "Pressure Adjust";

// Clamp, corrected pressures, strip list, span curves and overlays.
bool finishFactorChange(AeroModelData& model)
{
    clampFactors(model);
    applyCorrectionFactors(model);
    refreshAdjustViews(model);
    return true;
}

// The boxes a hand command acts on, by position: those the rows name, or
// those of the selected component.
std::vector<std::size_t> listedBoxes(const AeroModelData& model, std::span<const std::int32_t> ids)
{
    std::vector<std::size_t> boxes;
    for (std::int32_t id : ids) {
        const std::size_t b = findBoxIndex(model, std::uint32_t(id));
        if (b < model.boxes.size())
            boxes.push_back(b);
    }
    return boxes;
}

std::vector<std::size_t> componentBoxes(const AeroModelData& model)
{
    std::vector<std::size_t> boxes;
    for (std::size_t b = 0; b < model.boxes.size(); ++b)
        if (model.boxes[b].componentCode == model.selectedComponent)
            boxes.push_back(b);
    return boxes;
}

std::string surfaceName(const AeroModelData& model)
{
    return component::names[model.selectedComponent];
}

std::string caseName(std::uint32_t column)
{
    return column < caseColumnNames.size() ? caseColumnNames[column] : std::to_string(column);
}

// Whether some box of the selected component has wind-tunnel DCP in the
// selected case: the DCP read puts it there, a new box model drops it.
bool hasTunnelDcp(const AeroModelData& model)
{
    for (std::size_t b = 0; b < model.boxes.size(); ++b)
        if (model.boxes[b].componentCode == model.selectedComponent && hasTunnelDcpAt(model, b, model.selectedCase))
            return true;
    return false;
}

// The fits need unit-case pressures. The DCP fit needs the wind-tunnel DCP on
// the boxes; the CL and XCP fits spline the main surface's reference curve.
// Another component has nothing to fit and nothing to check.
bool referenceReady(AeroModelData& model, StripFitKind kind)
{
    if (!requireUnitPressures(model, caption))
        return false;
    const std::optional<MainSurface> surface = mainSurfaceOf(model.selectedComponent);
    if (!surface)
        return true;
    if (kind == StripFitKind::Dcp) {
        if (hasTunnelDcp(model))
            return true;
        model.ui->message("The " + surfaceName(model) + " has no wind-tunnel DCP on its boxes in \"" +
                              caseName(model.selectedCase) +
                              "\": read one on the AeroModel tab. The factors are unchanged.",
                          caption, common::MessageIcon::Warning);
        return false;
    }
    const bool needsCl = kind != StripFitKind::Xcp;
    const bool needsXcp = kind != StripFitKind::Cl;
    const char* missing = nullptr;
    if (needsXcp && !StationSpline::through(model.refXcpCurves[*surface]))
        missing = "XCP";
    if (needsCl && !StationSpline::through(model.refClCurves[*surface]))
        missing = "CL";
    if (!missing)
        return true;
    model.ui->message("The " + surfaceName(model) + " has no reference spanwise " + missing +
                          " curve of two or more points with distinct stations: read one on the "
                          "AeroModel tab. The factors are unchanged.",
                      caption, common::MessageIcon::Warning);
    return false;
}

bool isMainSurface(AeroModelData& model)
{
    if (mainSurfaceOf(model.selectedComponent))
        return true;
    model.ui->message("Selecionar ASA, HTAIL, VTAIL", "", common::MessageIcon::None);
    return false;
}

void fitStrip(AeroModelData& model, std::uint32_t strip, StripFitKind kind, StripFitNotes& notes)
{
    switch (kind) {
    case StripFitKind::Dcp: notes.add(strip, adjustStripDcp(model, strip)); break;
    case StripFitKind::Cl: notes.add(strip, adjustStripCl(model, strip)); break;
    case StripFitKind::Xcp: notes.add(strip, adjustStripXcp(model, strip)); break;
    case StripFitKind::ClThenXcp:
        notes.add(strip, adjustStripXcp(model, strip));
        notes.add(strip, adjustStripCl(model, strip));
        break;
    }
}

// The boxes whose factor tells whether a strip has settled, and the column
// watched: ALFA on the wing and horizontal tail, BETA on the vertical tail,
// whatever case is selected.
struct WatchedFactors {
    std::vector<std::size_t> boxes;
    std::vector<double> values;
    alglib::ae_int_t column = 0;

    WatchedFactors(const AeroModelData& model, double station)
    {
        const bool verticalTail = model.selectedComponent == component::VerticalTail;
        column = verticalTail ? 1 : 0;
        for (std::size_t b = 0; b < model.boxes.size(); ++b) {
            const AeroBox& box = model.boxes[b];
            const bool watched =
                verticalTail ? box.componentCode == component::VerticalTail &&
                                   std::fabs(box.centre[2] - station) < settlingTolerance &&
                                   box.centre[1] < settlingTolerance
                             : box.componentCode == model.selectedComponent &&
                                   std::fabs(box.centre[1] - station) < settlingTolerance;
            if (watched)
                boxes.push_back(b);
        }
        if (coversBoxColumn(model.correctionFactors, model.boxes.size(), column))
            for (std::size_t b : boxes)
                values.push_back(model.correctionFactors[alglib::ae_int_t(b)][column]);
    }

    // How many watched factors moved by more than the tolerance since the
    // last call; the new values are kept.
    int changesSinceLast(const AeroModelData& model)
    {
        int changes = 0;
        for (std::size_t k = 0; k < values.size(); ++k) {
            const double now = model.correctionFactors[alglib::ae_int_t(boxes[k])][column];
            if (std::fabs(now - values[k]) > settlingTolerance)
                ++changes;
            values[k] = now;
        }
        return changes;
    }
};

// XCP and CL of one strip again and again until its watched factors settle;
// false when the pass limit came first.
bool settleStrip(AeroModelData& model, std::uint32_t strip, StripFitNotes& notes)
{
    WatchedFactors watched(model, stripStation(model, strip));
    int changes = 1;
    for (int pass = 0; pass < settlingPassLimit && changes > 0; ++pass) {
        notes.add(strip, adjustStripXcp(model, strip));
        applyCorrectionFactors(model);
        notes.add(strip, adjustStripCl(model, strip));
        applyCorrectionFactors(model);
        clampFactors(model);
        changes = watched.changesSinceLast(model);
    }
    return changes == 0;
}

// "strip 3" or "strips 1, 4, 5", numbered from 1.
std::string stripNumbers(const std::vector<std::uint32_t>& strips)
{
    std::string text = strips.size() > 1 ? "strips" : "strip";
    for (std::size_t k = 0; k < strips.size(); ++k)
        text += (k == 0 ? " " : ", ") + std::to_string(strips[k] + 1);
    return text;
}

// A strip's CL and the reference CL curve the fits aim at (aimedClCurve)
// at its station, in single precision as the fit meets it.
struct ClMiss {
    std::uint32_t strip = 0;
    double reached = 0.0, aimed = 0.0;

    double size() const { return std::fabs(reached - aimed); }
};

std::optional<StationSpline> aimedClSpline(const AeroModelData& model)
{
    return StationSpline::through(aimedClCurve(model, *mainSurfaceOf(model.selectedComponent)));
}

ClMiss clMissOf(const AeroModelData& model, const StationSpline& aimed, std::uint32_t strip)
{
    return {strip, stripCl(model, strip), common::toSingle(aimed.at(stripStation(model, strip)))};
}

// "1.0 % above", relative to the value aimed at; the difference itself where
// that is 0.
std::string departureText(const ClMiss& miss)
{
    const char* side = miss.reached < miss.aimed ? "below" : "above";
    if (miss.aimed == 0.0)
        return common::cformat("%.4f %s", miss.size(), side);
    return common::cformat("%.1f %% %s", 100.0 * miss.size() / std::fabs(miss.aimed), side);
}

// The fitted strips whose CL ends more than clShortfallTolerance of the
// curve's largest value from the reference curve the fit aims at, the
// farthest with what it reached; nothing when every one ends on it. Strips
// with a note or `toldOf` otherwise are left out.
std::string clShortfall(const AeroModelData& model, const StripFitNotes& notes,
                        const std::vector<std::uint32_t>& toldOf)
{
    const MainSurface surface = *mainSurfaceOf(model.selectedComponent);
    const std::optional<StationSpline> spline = aimedClSpline(model);
    double largest = 0.0;
    for (const StationValue& point : aimedClCurve(model, surface))
        largest = std::max(largest, std::fabs(point.value));
    std::vector<std::uint32_t> off;
    ClMiss worst;
    for (std::uint32_t s = 0; spline && s < model.stripCount; ++s) {
        if (notes.noted(s) || std::find(toldOf.begin(), toldOf.end(), s) != toldOf.end())
            continue;
        const ClMiss miss = clMissOf(model, *spline, s);
        if (!(miss.size() > clShortfallTolerance * largest))
            continue;
        off.push_back(s);
        if (miss.size() > worst.size())
            worst = miss;
    }
    if (off.empty())
        return "";
    // Counted on the strips the fit moved: the right side holds factors from before.
    std::size_t held = 0;
    for (std::uint32_t s = 0; s < model.stripCount; ++s)
        held += factorsAtWkkLimits(model, stripBoxes(model, StripBoxSet::Count, stripStation(model, s)),
                                   int(model.selectedCase));
    return stripNumbers(off) +
           common::cformat(" end%s more than %.0f %% from the reference CL %s at (%.4f reached for %.4f at the "
                           "farthest), with ",
                           off.size() > 1 ? "" : "s", 100 * clShortfallTolerance,
                           off.size() > 1 ? "they aim" : "it aims", worst.reached, worst.aimed) +
           factorsAtWkkLimitsText(model, held, surfaceName(model)) + ".";
}

// Where the strips that did not settle end: the farthest from the reference
// CL it aims at, and how many of their factors the WKK range holds, which is
// what keeps a strip from settling.
std::string unsettledEnd(const AeroModelData& model, const std::vector<std::uint32_t>& unsettled)
{
    const std::optional<StationSpline> spline = aimedClSpline(model);
    if (!spline)
        return "";
    ClMiss worst = clMissOf(model, *spline, unsettled.front());
    std::size_t factors = 0, held = 0;
    for (std::uint32_t s : unsettled) {
        const ClMiss miss = clMissOf(model, *spline, s);
        if (miss.size() > worst.size())
            worst = miss;
        const std::vector<std::size_t> boxes = stripBoxes(model, StripBoxSet::Count, stripStation(model, s));
        factors += boxes.size();
        held += factorsAtWkkLimits(model, boxes, int(model.selectedCase));
    }
    const bool one = unsettled.size() == 1;
    const std::string strip = std::to_string(worst.strip + 1);
    std::string text = one ? " Strip " + strip + " ends " + departureText(worst) + " the reference CL it aims at"
                           : " The farthest from the reference CL they aim at, strip " + strip + ", ends " +
                                 departureText(worst) + " it";
    return text + common::cformat(" (%.4f reached for %.4f), with %zu of %s %zu factors at the WKK range limits "
                                  "(%.2f to %.2f).",
                                  worst.reached, worst.aimed, held, one ? "its" : "their", factors, model.wkkRangeMin,
                                  model.wkkRangeMax);
}

std::string fitTitle(const AeroModelData& model, const char* fit)
{
    return std::string(fit) + " fit of the " + surfaceName(model) + ", " + std::to_string(model.stripCount) +
           " strips: ";
}

void reportSettling(AeroModelData& model, const std::vector<std::uint32_t>& unsettled, const std::string& shortfall)
{
    std::string text = fitTitle(model, "CL / Xcp");
    if (unsettled.empty() && shortfall.empty())
        text += "every strip settled.";
    if (!unsettled.empty())
        text += stripNumbers(unsettled) +
                common::cformat(" did not settle within %d passes; their last factors are kept.", settlingPassLimit) +
                unsettledEnd(model, unsettled);
    if (!unsettled.empty() && !shortfall.empty())
        text += " " + std::string(1, char(std::toupper(shortfall[0]))) + shortfall.substr(1);
    else
        text += shortfall;
    model.ui->message(text, caption,
                      unsettled.empty() && shortfall.empty() ? common::MessageIcon::Information
                                                             : common::MessageIcon::Warning);
}

bool settleEveryStrip(AeroModelData& model)
{
    StripFitNotes notes;
    std::vector<std::uint32_t> unsettled;
    model.ui->progressBegin(model.stripCount);
    for (std::uint32_t s = 0; s < model.stripCount; ++s) {
        if (!settleStrip(model, s, notes))
            unsettled.push_back(s);
        model.ui->progressStep();
    }
    // The last clamp of each strip is applied too, so that the corrected
    // pressures always follow the factors.
    applyCorrectionFactors(model);
    refreshAdjustViews(model);
    notes.report(model);
    reportSettling(model, unsettled, clShortfall(model, notes, unsettled));
    return true;
}

// A typed number that no factor can be made of is refused, naming its field.
bool acceptTyped(AeroModelData& model, TypedValue typed)
{
    std::string problem;
    if (const char* fault = common::realFault(typed.value, true))
        problem = common::cformat(" %g ", typed.value) + fault + ".";
    else if (!(common::toSingle(typed.value) > 0.0))
        problem = common::cformat(" must be above 0 (it holds %g%s): 0 or less would wipe out or flip the pressures.",
                                  typed.value, typed.value > 0.0 ? ", 0 in single precision" : "");
    if (problem.empty())
        return true;
    model.ui->message("\"" + std::string(typed.field) + "\"" + problem + " The factors are unchanged.", caption,
                      common::MessageIcon::Warning);
    return false;
}

// The factors a hand command took outside the WKK range, and the limits the
// clamp of the ending holds them at.
struct HeldFactors {
    std::size_t count = 0;
    double lowest = INFINITY, highest = -INFINITY;

    void add(const AeroModelData& model, double factor)
    {
        const double held = std::min(std::max(factor, model.wkkRangeMin), model.wkkRangeMax);
        if (held == factor)
            return;
        ++count;
        lowest = std::min(lowest, held);
        highest = std::max(highest, held);
    }
};

void tellHeldFactors(AeroModelData& model, TypedValue typed, const HeldFactors& held)
{
    if (held.count == 0)
        return;
    std::string text = common::cformat("\"%.*s\" %g puts %zu factor%s outside the WKK range %.2f to %.2f: %s held at %.2f",
                                       int(typed.field.size()), typed.field.data(), typed.value, held.count,
                                       held.count > 1 ? "s" : "", model.wkkRangeMin, model.wkkRangeMax,
                                       held.count > 1 ? "they are" : "it is", held.lowest);
    if (held.highest != held.lowest)
        common::appendFormat(text, " and %.2f", held.highest);
    model.ui->message(text + ".", caption, common::MessageIcon::Information);
}

enum class ByHand { Set, Scale };

// factor := value, or factor := factor x value, for `boxes` in the selected
// case, then the ending; a number that makes no factor, or no box to act on,
// is refused.
bool changeByHand(AeroModelData& model, const std::vector<std::size_t>& boxes, TypedValue typed, ByHand change,
                  const std::string& noBox)
{
    if (!requireBoxes(model, caption) || !acceptTyped(model, typed))
        return false;
    const auto c = alglib::ae_int_t(model.selectedCase);
    if (boxes.empty() || !coversBoxColumn(model.correctionFactors, model.boxes.size(), c)) {
        model.ui->message("\"" + std::string(typed.field) + "\" acts on no box: " + noBox +
                              " The factors are unchanged.",
                          caption, common::MessageIcon::Warning);
        return false;
    }
    const double value = common::toSingle(typed.value);
    HeldFactors held;
    for (std::size_t b : boxes) {
        double& factor = model.correctionFactors[alglib::ae_int_t(b)][c];
        factor = change == ByHand::Set ? value : factor * value;
        held.add(model, factor);
    }
    finishFactorChange(model);
    tellHeldFactors(model, typed, held);
    return true;
}

const char* const noListedBox = "select rows of the strip list, or type a box id in \"CAERO\".";

std::string noComponentBox(const AeroModelData& model)
{
    return "the " + surfaceName(model) + " has none.";
}

}  // namespace

bool setListedFactors(AeroModelData& model, std::span<const std::int32_t> ids, TypedValue typed)
{
    return changeByHand(model, listedBoxes(model, ids), typed, ByHand::Set, noListedBox);
}

bool scaleListedFactors(AeroModelData& model, std::span<const std::int32_t> ids, TypedValue typed)
{
    return changeByHand(model, listedBoxes(model, ids), typed, ByHand::Scale, noListedBox);
}

bool setComponentFactors(AeroModelData& model, TypedValue typed)
{
    return changeByHand(model, componentBoxes(model), typed, ByHand::Set, noComponentBox(model));
}

bool scaleComponentFactors(AeroModelData& model, TypedValue typed)
{
    return changeByHand(model, componentBoxes(model), typed, ByHand::Scale, noComponentBox(model));
}

bool fitSelectedStrip(AeroModelData& model, StripFitKind kind)
{
    if (!referenceReady(model, kind))
        return false;
    StripFitNotes notes;
    fitStrip(model, model.selectedStrip, kind, notes);
    finishFactorChange(model);
    notes.report(model);
    return true;
}

bool fitEveryStrip(AeroModelData& model, StripFitKind kind)
{
    const bool mainOnly = kind == StripFitKind::Xcp || kind == StripFitKind::ClThenXcp;
    if (!requireUnitPressures(model, caption) || (mainOnly && !isMainSurface(model)) ||
        !referenceReady(model, kind))
        return false;
    if (kind == StripFitKind::ClThenXcp)
        return settleEveryStrip(model);
    StripFitNotes notes;
    model.ui->progressBegin(model.stripCount);
    for (std::uint32_t s = 0; s < model.stripCount; ++s) {
        fitStrip(model, s, kind, notes);
        model.ui->progressStep();
    }
    finishFactorChange(model);
    notes.report(model);
    if (kind == StripFitKind::Cl && mainSurfaceOf(model.selectedComponent))
        if (const std::string shortfall = clShortfall(model, notes, {}); !shortfall.empty())
            model.ui->message(fitTitle(model, "CL") + shortfall, caption, common::MessageIcon::Warning);
    return true;
}

bool scaleStripReference(AeroModelData& model, TypedValue typed)
{
    if (!referenceReady(model, StripFitKind::Cl) || !acceptTyped(model, typed))
        return false;
    if (const std::optional<MainSurface> surface = mainSurfaceOf(model.selectedComponent)) {
        std::vector<double>& weights = model.refClWeights[*surface];
        if (model.selectedStrip >= weights.size()) {
            model.ui->message(common::cformat("The reference spanwise CL curve of the %s has %zu "
                                              "points: strip %u has none to scale. The factors "
                                              "are unchanged.",
                                              surfaceName(model).c_str(), weights.size(),
                                              model.selectedStrip + 1),
                              caption, common::MessageIcon::Warning);
            return false;
        }
        weights[model.selectedStrip] = common::toSingle(typed.value);
    }
    return fitEveryStrip(model, StripFitKind::Cl);
}

bool applyWkkRange(AeroModelData& model, std::uint32_t shownStrip)
{
    if (!requireBoxes(model, caption))
        return false;
    model.selectedStrip = shownStrip;
    return finishFactorChange(model);
}

bool setDisplayScales(AeroModelData& model, double dcpScale, double spanCurveScale)
{
    if (!requireBoxes(model, caption))
        return false;
    model.dcpDisplayScale = dcpScale;
    model.spanCurveDisplayScale = spanCurveScale;
    refreshAdjustViews(model);
    return true;
}

}  // namespace aero
