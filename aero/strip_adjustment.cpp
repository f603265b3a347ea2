#include "aero/strip_adjustment.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <optional>
#include <string>
#include <vector>

#include "aero/case_cells.h"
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

const char* const noteCaption = "Pressure Adjust";
const char* const wkkRangeCaption = "WKK range";
constexpr double xcpTolerance = 0.01;  // percent of chord
constexpr int xcpStepLimit = 1000;
// The first tilt step, 0.1 as the single-precision value it has always been.
const double firstXcpStep = static_cast<double>(0.1f);

// The selected main surface and the selected case column, when the factor,
// unit-case and corrected matrices all have them for every box.
std::optional<MainSurface> adjustableSurface(const AeroModelData& model)
{
    const std::optional<MainSurface> surface = mainSurfaceOf(model.selectedComponent);
    const std::size_t boxes = model.boxes.size();
    const std::int64_t c = model.selectedCase;
    if (!surface || !coversBoxColumn(model.correctionFactors, boxes, c) || !coversBoxColumn(model.unitCp, boxes, c) ||
        !coversBoxColumn(model.correctedCp, boxes, c))
        return std::nullopt;
    return surface;
}

// Tunnel DCP over unit-case Cp at the box centre; 1.0 where either is zero.
double referenceRatio(const AeroModelData& model, alglib::ae_int_t b)
{
    const auto c = static_cast<alglib::ae_int_t>(model.selectedCase);
    const double tunnel = model.tunnelDcpCentre[b][c];
    const double computed = model.unitCp[b][c];
    return tunnel != 0.0 && computed != 0.0 ? tunnel / computed : 1.0;
}

bool referenceReady(const AeroModelData& model)
{
    return coversBoxColumn(model.tunnelDcpCentre, model.boxes.size(), model.selectedCase);
}

// One box of the XCP tilt: its load in the unit case at its factor at the start.
struct XcpEntry {
    double load;
    double xq;
    double factor;
    std::uint32_t id;
    double multiplier = 1.0;
    bool main;
};

// Centre of pressure of the entries in percent of the chord; `previous` when
// the strip has no load.
double centreOfPressure(const std::vector<XcpEntry>& entries, double leadingEdge, double chord, double previous)
{
    double force = 0.0, moment = 0.0;
    for (const XcpEntry& e : entries) {
        const double load = e.load * e.factor * (e.main ? e.multiplier : 1.0);
        force += load;
        moment += load * (e.xq - leadingEdge);
    }
    return force != 0.0 ? 100.0 * (moment / force) / chord : previous;
}

// Boxes with positive factors lean their load aft (`aft`) or forward in
// proportion to their chordwise position; the others are scaled evenly.
void tilt(std::vector<XcpEntry>& entries, double leadingEdge, double chord, double step, bool aft)
{
    const double sign = aft ? 1.0 : -1.0;
    for (XcpEntry& e : entries) {
        if (e.factor > 0.0)
            e.multiplier *= 1.0 + sign * step * (e.xq - leadingEdge) / chord;
        else
            e.multiplier *= 1.0 - sign * step;
    }
}

std::string fitText(StripFit fit)
{
    switch (fit) {
    case StripFit::NoLoad: return "no main-surface load, skipped";
    case StripFit::ZeroChord: return "zero chord, skipped";
    case StripFit::NoTunnelDcp: return "no tunnel DCP, skipped";
    case StripFit::NotConverged:
        return common::cformat("XCP not within %.2f of the reference after %d steps", xcpTolerance, xcpStepLimit);
    default: return "";
    }
}

}  // namespace

StripFit adjustStripDcp(AeroModelData& model, std::uint32_t strip)
{
    if (!adjustableSurface(model) || !referenceReady(model))
        return StripFit::NotApplicable;
    const auto c = static_cast<alglib::ae_int_t>(model.selectedCase);
    const std::vector<std::size_t> boxes = stripBoxes(model, StripBoxSet::Dcp, stripStation(model, strip));
    // Without a tap near it the strip would only have its factors put back to 1.
    if (std::none_of(boxes.begin(), boxes.end(), [&](std::size_t b) { return hasTunnelDcpAt(model, b, c); }))
        return StripFit::NoTunnelDcp;
    for (std::size_t b : boxes) {
        const auto row = static_cast<alglib::ae_int_t>(b);
        model.correctionFactors[row][c] = referenceRatio(model, row);
    }
    return StripFit::Fitted;
}

void factorFromReference(AeroModelData& model)
{
    const std::size_t boxes = model.boxes.size();
    if (!coversBoxColumn(model.correctionFactors, boxes, model.selectedCase) ||
        !coversBoxColumn(model.unitCp, boxes, model.selectedCase) || !referenceReady(model))
        return;
    const auto c = static_cast<alglib::ae_int_t>(model.selectedCase);
    for (std::int32_t id : model.selectedBoxIds) {
        const std::size_t b = findBoxIndex(model, static_cast<std::uint32_t>(id));
        if (b < boxes)
            model.correctionFactors[static_cast<alglib::ae_int_t>(b)][c] =
                referenceRatio(model, static_cast<alglib::ae_int_t>(b));
    }
}

StripFit adjustStripCl(AeroModelData& model, std::uint32_t strip)
{
    const std::optional<MainSurface> surface = adjustableSurface(model);
    if (!surface)
        return StripFit::NotApplicable;
    const std::optional<StationSpline> reference = StationSpline::through(aimedClCurve(model, *surface));
    if (!reference)
        return StripFit::NoReference;
    const double station = stripStation(model, strip);
    const double target = common::toSingle(reference->at(station));

    const auto c = static_cast<alglib::ae_int_t>(model.selectedCase);
    const ComponentCode mainCode = model.selectedComponent;
    const std::vector<std::size_t> boxes = stripBoxes(model, StripBoxSet::Coefficient, station);
    double mainLoad = 0.0, controlLoad = 0.0, width = 0.0;
    for (std::size_t b : boxes) {
        const AeroBox& box = model.boxes[b];
        const double load = box.area * model.correctedCp[static_cast<alglib::ae_int_t>(b)][c];
        (box.componentCode == mainCode ? mainLoad : controlLoad) += load;
        width = stripWidth(box, *surface == VerticalTailSurface);
    }
    if (mainLoad == 0.0)
        return target == 0.0 ? StripFit::Fitted : StripFit::NoLoad;
    const double scale = (target * width - controlLoad) / mainLoad;
    for (std::size_t b : boxes) {
        if (model.boxes[b].componentCode == mainCode)
            model.correctionFactors[static_cast<alglib::ae_int_t>(b)][c] *= scale;
    }
    return StripFit::Fitted;
}

StripFit adjustStripXcp(AeroModelData& model, std::uint32_t strip)
{
    if (!adjustableSurface(model))
        return StripFit::NotApplicable;
    const std::optional<StationSpline> reference =
        StationSpline::through(model.refXcpCurves[*mainSurfaceOf(model.selectedComponent)]);
    if (!reference)
        return StripFit::NoReference;
    const double station = stripStation(model, strip);
    const double target = reference->at(station);

    const auto c = static_cast<alglib::ae_int_t>(model.selectedCase);
    const ComponentCode mainCode = model.selectedComponent;
    double leadingEdge = std::numeric_limits<double>::infinity();
    double trailingEdge = -std::numeric_limits<double>::infinity();
    double mainLoad = 0.0;
    std::vector<XcpEntry> entries;
    for (std::size_t b : stripBoxes(model, StripBoxSet::Coefficient, station)) {
        const AeroBox& box = model.boxes[b];
        const auto row = static_cast<alglib::ae_int_t>(b);
        leadingEdge = std::min(leadingEdge, box.leadingEdgeMid[0]);
        trailingEdge = std::max(trailingEdge, box.trailingEdgeMid[0]);
        XcpEntry entry{box.area * model.unitCp[row][c], box.quarterChordPoint[0], model.correctionFactors[row][c],
                       box.id, 1.0, box.componentCode == mainCode};
        if (entry.main)
            mainLoad += entry.load * entry.factor;
        entries.push_back(entry);
    }
    if (mainLoad == 0.0)
        return StripFit::NoLoad;
    const double chord = trailingEdge - leadingEdge;
    if (chord == 0.0)
        return StripFit::ZeroChord;

    double step = firstXcpStep;
    bool lastForward = true;
    double xcp = 0.0;
    bool converged = false;
    for (int iteration = 0; iteration < xcpStepLimit && !converged; ++iteration) {
        xcp = centreOfPressure(entries, leadingEdge, chord, xcp);
        converged = std::fabs(xcp - target) < xcpTolerance;
        if (converged)
            break;
        // The step halves whenever the direction turns, and on a first move aft.
        const bool aft = target > xcp;
        if (aft == lastForward)
            step /= 2;
        lastForward = !aft;
        tilt(entries, leadingEdge, chord, step, aft);
    }

    for (const XcpEntry& e : entries) {
        if (!e.main)
            continue;
        // The first box with the entry's id on the selected component.
        for (std::size_t b = 0; b < model.boxes.size(); ++b) {
            if (model.boxes[b].id == e.id && model.boxes[b].componentCode == mainCode) {
                model.correctionFactors[static_cast<alglib::ae_int_t>(b)][c] *= e.multiplier;
                break;
            }
        }
    }
    return converged ? StripFit::Fitted : StripFit::NotConverged;
}

void clampFactors(AeroModelData& model)
{
    alglib::real_2d_array& factors = model.correctionFactors;
    const auto c = static_cast<alglib::ae_int_t>(model.selectedCase);
    if (c >= factors.cols())
        return;
    const auto rows = std::min(factors.rows(), static_cast<alglib::ae_int_t>(model.boxes.size()));
    for (alglib::ae_int_t b = 0; b < rows; ++b) {
        if (model.wkkRangeMin > factors[b][c])
            factors[b][c] = model.wkkRangeMin;
        if (factors[b][c] > model.wkkRangeMax)
            factors[b][c] = model.wkkRangeMax;
    }
}

std::size_t factorsAtWkkLimits(const AeroModelData& model, ComponentCode code, int column)
{
    std::vector<std::size_t> boxes;
    for (std::size_t b = 0; b < model.boxes.size(); ++b)
        if (model.boxes[b].componentCode == code)
            boxes.push_back(b);
    return factorsAtWkkLimits(model, boxes, column);
}

std::size_t factorsAtWkkLimits(const AeroModelData& model, std::span<const std::size_t> boxes, int column)
{
    const alglib::real_2d_array& f = model.correctionFactors;
    if (column < 0 || column >= f.cols())
        return 0;
    std::size_t count = 0;
    for (std::size_t b : boxes) {
        if (static_cast<alglib::ae_int_t>(b) >= f.rows())
            continue;
        const double factor = f[static_cast<alglib::ae_int_t>(b)][column];
        if (factor == model.wkkRangeMin || factor == model.wkkRangeMax)
            ++count;
    }
    return count;
}

std::string factorsAtWkkLimitsText(const AeroModelData& model, std::size_t held, std::string_view owner)
{
    return common::cformat("%zu factor%s of the %.*s at the WKK range limits (%.2f to %.2f)", held,
                           held == 1 ? "" : "s", int(owner.size()), owner.data(), model.wkkRangeMin,
                           model.wkkRangeMax);
}

bool setWkkRange(AeroModelData& model, std::string_view minimumText, std::string_view maximumText)
{
    const std::optional<double> minimum = common::strictReal(minimumText);
    const std::optional<double> maximum = common::strictReal(maximumText);
    if (!minimum || !maximum) {
        const std::string_view bad = minimum ? maximumText : minimumText;
        model.ui->message("\"" + std::string(bad) + "\" is not a number: the WKK range stays " +
                              common::cformat("%.2f to %.2f.", model.wkkRangeMin, model.wkkRangeMax),
                          wkkRangeCaption, common::MessageIcon::Warning);
        return false;
    }
    return setWkkRange(model, *minimum, *maximum);
}

bool setWkkRange(AeroModelData& model, double minimum, double maximum)
{
    std::string problem;
    if (!(minimum > 0.0) || !(maximum > 0.0))
        problem = common::cformat("The WKK range must be positive (\"Minimum\" %g, \"Maximum\" %g)", minimum,
                                  maximum);
    else if (!(minimum < maximum))  // equal limits would pin every factor to one value
        problem = common::cformat("The WKK range's \"Minimum\" %g is not below its \"Maximum\" %g", minimum,
                                  maximum);
    if (!problem.empty()) {
        model.ui->message(problem + common::cformat(": it stays %.2f to %.2f and the factors are unchanged.",
                                                    model.wkkRangeMin, model.wkkRangeMax),
                          wkkRangeCaption, common::MessageIcon::Warning);
        return false;
    }
    model.wkkRangeMin = minimum;
    model.wkkRangeMax = maximum;
    return true;
}

void StripFitNotes::add(std::uint32_t strip, StripFit fit)
{
    if (fit != StripFit::Fitted && fit != StripFit::NotApplicable)
        notes_[strip] = fit;
}

void StripFitNotes::report(AeroModelData& model) const
{
    if (notes_.empty())
        return;
    std::string text;
    bool noReference = false;
    for (const auto& [strip, fit] : notes_) {
        if (fit == StripFit::NoReference) {
            noReference = true;
            continue;
        }
        common::appendFormat(text, "\nStrip %u: %s.", strip + 1, fitText(fit).c_str());
    }
    if (noReference)
        text = "\nreference curve missing or invalid: the factors are unchanged." + text;
    model.ui->message(text.substr(1), noteCaption, common::MessageIcon::Warning);
}

}  // namespace aero
