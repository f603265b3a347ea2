#include "aero/global_coefficients.h"

#include <algorithm>
#include <cmath>
#include <string>
#include <string_view>

#include "aero/case_coefficients.h"
#include "aero/case_columns.h"
#include "aero/global_adjustment.h"
#include "aero/model_readiness.h"
#include "aero/pressure_adjust.h"
#include "aero/strip_adjustment.h"
#include "common/text_format.h"
#include "model/aero_model_data.h"
#include "model/components.h"
#include "model/main_surfaces.h"
#include "model/selection_guard.h"

namespace aero {

using namespace component;

namespace {

constexpr RowGroup A = RowGroup::Aircraft, W = RowGroup::Wing, F = RowGroup::Fuselage, WB = RowGroup::WingBody,
                   E = RowGroup::Engine, P = RowGroup::Pylon, H = RowGroup::Htail, V = RowGroup::Vtail;
constexpr int beta = betaRollingMomentSelector;

bool verticalCase(int caseSelector)
{
    return caseSelector == casecol::Beta || caseSelector == casecol::Yaw;
}

// The control surface whose hinge axis scales a case's rows, 0 for none.
ComponentCode hingeSurfaceOf(int caseSelector)
{
    switch (caseSelector) {
    case casecol::AileronAsy: return Aileron;
    case casecol::ElevatorSym: return Elevator;
    case casecol::Rudder: return Rudder;
    default: return AllAircraft;
    }
}

// A target of a command: the check box that enables it, its row, and the
// component and case it adjusts.
struct TargetRule {
    int component;  // index of the check box
    int row;
    ComponentCode code;
    int caseSelector;
};

enum Box { CWing, CHtail, CVtail, CFusHor, CFusVert, CEngineHor, CEngineVert, CPylonHor, CPylonVert };

int rowOf(const char* box, const char* label)
{
    for (int r = 0; r < globalRowCount; ++r)
        if (std::string_view(globalRows[r].box) == box && std::string_view(globalRows[r].label) == label)
            return r;
    return -1;
}

const char* const caption = "Global Adjust";
// Relative distance from its target at which an adjusted row counts as
// reached: the precision of the strip fits the reference-curve rules rerun.
constexpr double targetTolerance = settlingTolerance;

// The row as "CALCULATE" will show it once the compatible cases are linked,
// as the command's end has them, and how many factors of `code` in `column`
// it leaves at the WKK range limits: counted after its copy to the right side,
// not on right-side factors a rule left from before. The factors are left as
// they were.
struct CalculatedRow {
    std::optional<double> value;
    std::size_t heldFactors = 0;
};

CalculatedRow calculatedRow(AeroModelData& model, int row, const CompatibleChecks& links, ComponentCode code,
                            int column)
{
    const alglib::real_2d_array factors = model.correctionFactors;
    linkCompatibleCases(model, links);
    CalculatedRow calculated;
    readAsCalculated(model, [&](const AeroModelData& shown) {
        calculated.value = globalRowValue(shown, row);
        calculated.heldFactors = factorsAtWkkLimits(shown, code, column);
    });
    model.correctionFactors = factors;
    return calculated;
}

std::string fieldName(int row)
{
    const GlobalRow& r = globalRows[static_cast<std::size_t>(row)];
    return std::string(r.box) + ", " + r.label;
}

// The scales of a reference curve relative to the curve read.
std::string scalesText(const std::vector<double>& scales)
{
    const auto [low, high] = std::minmax_element(scales.begin(), scales.end());
    if (low == scales.end())
        return "";
    if (*low == *high)
        return common::cformat("%.4f x the curve read", *low);
    return common::cformat("%.4f to %.4f x the curve read, point by point", *low, *high);
}

// What "CL" and "CM" did beyond meeting their targets, told in one message:
// reference curves scaled, targets refused, and rows that end farther than
// targetTolerance from their target with the value reached and why. `links`
// are the compatible cases the command's end links.
class AdjustNotes {
public:
    explicit AdjustNotes(const CompatibleChecks& links) : links_(links) {}

    void scaledCurve(AeroModelData& model, int row, ComponentCode code, double scale)
    {
        const std::vector<double>& scales = model.refClWeights[*mainSurfaceOf(code)];
        common::appendFormat(scaled_,
                             "\n%s: the reference spanwise CL curve of the %s scaled by %.4f, now %s; its strips "
                             "were fitted to it.",
                             fieldName(row).c_str(), component::names[code], scale, scalesText(scales).c_str());
    }

    void refused(int row, ComponentCode code, double target, double scale)
    {
        common::appendFormat(refused_,
                             "\n%s: the target %.4f asks to scale the %s by %.4f; a scale of 0 or less would wipe "
                             "out or turn over its pressures, so it was not adjusted.",
                             fieldName(row).c_str(), target, component::names[code], scale);
    }

    void check(AeroModelData& model, int row, ComponentCode code, int caseSelector, double target)
    {
        const int column = caseSelector == betaRollingMomentSelector ? casecol::Beta : caseSelector;
        const CalculatedRow calculated = calculatedRow(model, row, links_, code, column);
        const std::optional<double> reached = calculated.value;
        if (!reached || std::fabs(*reached - target) <= targetTolerance * std::fabs(target))
            return;
        const std::size_t held = calculated.heldFactors;
        const bool refit = (code == Wing || code == HorizontalTail || code == VerticalTail) &&
                           (caseSelector == casecol::Alfa || caseSelector == casecol::Beta);
        std::string why;
        const auto add = [&why](const std::string& cause) { why += "; " + cause; };
        if (refit)
            add("the strip refit to its reference spanwise curves ends there");
        if (held > 0)
            add(factorsAtWkkLimitsText(model, held, component::names[code]));
        if (reached != calculatedRow(model, row, CompatibleChecks{}, code, column).value)
            add(std::string("\"Compatible\" copies the factors of the linked cases into ") +
                caseColumnNames[static_cast<std::size_t>(column)]);
        common::appendFormat(missed_, "\n%s: %.4f reached for the target %.4f%s.", fieldName(row).c_str(), *reached,
                             target, why.c_str());
    }

    void report(AeroModelData& model) const
    {
        std::string text = scaled_;
        if (!scaled_.empty())
            text += "\nRead the spanwise CL file again on the AeroModel tab to go back to the curve read.";
        text += refused_;
        if (!missed_.empty())
            text += common::cformat("\nTargets not reached within %g %%:", 100 * targetTolerance) + missed_;
        if (text.empty())
            return;
        const bool warn = !refused_.empty() || !missed_.empty();
        model.ui->message(text.substr(1), caption,
                          warn ? common::MessageIcon::Warning : common::MessageIcon::Information);
    }

private:
    CompatibleChecks links_;
    std::string scaled_, refused_, missed_;
};

std::vector<std::optional<double>> allRowValues(const AeroModelData& model)
{
    std::vector<std::optional<double>> values;
    values.reserve(globalRowCount);
    for (int r = 0; r < globalRowCount; ++r)
        values.push_back(globalRowValue(model, r));
    return values;
}

// Before a command changes anything: a component checked for it, and each
// checked component with a target other than 0. False, with the user told
// which, otherwise.
bool targetsToActOn(AeroModelData& model, const char* command, std::span<const TargetRule> rules,
                    const AdjustedComponents& checked, std::span<const double, globalRowCount> targets)
{
    std::vector<int> adjusted;  // check boxes the command adjusts, in rule order
    for (const TargetRule& rule : rules)
        if (std::find(adjusted.begin(), adjusted.end(), rule.component) == adjusted.end())
            adjusted.push_back(rule.component);
    bool anyChecked = false;
    for (int component : adjusted) {
        if (!checked[static_cast<std::size_t>(component)])
            continue;
        anyChecked = true;
        std::string fields;
        bool typed = false;
        for (const TargetRule& rule : rules) {
            if (rule.component != component)
                continue;
            typed = typed || targets[static_cast<std::size_t>(rule.row)] != 0.0;
            fields += (fields.empty() ? "" : "; ") + fieldName(rule.row);
        }
        if (typed)
            continue;
        model.ui->message(common::cformat("%s is checked, but no target of it for %s holds a number other than 0 "
                                          "(%s): type one or clear %s. Nothing was adjusted.",
                                          adjustedComponentNames[static_cast<std::size_t>(component)], command,
                                          fields.c_str(), adjustedComponentNames[static_cast<std::size_t>(component)]),
                          caption, common::MessageIcon::Warning);
        return false;
    }
    if (anyChecked)
        return true;
    std::string names;
    for (int component : adjusted)
        names += (names.empty() ? "" : ", ") + std::string(adjustedComponentNames[static_cast<std::size_t>(component)]);
    model.ui->message(common::cformat("No component that %s adjusts (%s) is checked under COMPONENT. Nothing was "
                                      "adjusted.",
                                      command, names.c_str()),
                      caption, common::MessageIcon::Warning);
    return false;
}

}  // namespace

std::vector<ComponentCode> rowComponents(RowGroup group, int caseSelector)
{
    const bool vertical = verticalCase(caseSelector);
    switch (group) {
    case RowGroup::Aircraft: return {AllAircraft};
    case RowGroup::Wing: return {Wing, Aileron, AileronTab, Winglet};
    case RowGroup::Fuselage: return {vertical ? VerticalFuselage : HorizontalFuselage};
    case RowGroup::WingBody:
        if (caseSelector == casecol::AileronAsy)
            return {Wing, HorizontalFuselage, VerticalFuselage, Aileron, AileronTab};
        return {Wing, Aileron, AileronTab, Winglet, vertical ? VerticalFuselage : HorizontalFuselage};
    case RowGroup::Engine: return {vertical ? VerticalEngine : HorizontalEngine};
    case RowGroup::Pylon: return {vertical ? VerticalPylon : HorizontalPylon};
    case RowGroup::Htail: return {HorizontalTail, Elevator, ElevatorTab};
    case RowGroup::Vtail: return {VerticalTail, Rudder, RudderTab};
    }
    return {};
}

const std::array<GlobalRow, globalRowCount> globalRows = {{
    {"CL - TRIM ALFA", "A/C", 0, false, A, false},
    {"CL - TRIM ALFA", "WING", 0, false, W, true},
    {"CL - TRIM ALFA", "FUS", 0, false, F, true},
    {"CL - TRIM ALFA", "W/B", 0, false, WB, false},
    {"CL - TRIM ALFA", "ENG", 0, false, E, true},
    {"CL - TRIM ALFA", "PYLON", 0, false, P, true},
    {"CL - TRIM ALFA", "HTAIL", 0, false, H, true},
    {"CM - TRIM ALFA", "A/C", 0, true, A, false},
    {"CM - TRIM ALFA", "WING", 0, true, W, false},
    {"CM - TRIM ALFA", "FUS", 0, true, F, true},
    {"CM - TRIM ALFA", "W/B", 0, true, WB, false},
    {"CM - TRIM ALFA", "ENG", 0, true, E, false},
    {"CM - TRIM ALFA", "PYLON", 0, true, P, false},
    {"CM - TRIM ALFA", "HTAIL", 0, true, H, false},
    {"CY - TRIM BETA", "A/C", 1, false, A, false},
    {"CY - TRIM BETA", "WING", 1, false, W, false},
    {"CY - TRIM BETA", "FUS", 1, false, F, true},
    {"CY - TRIM BETA", "W/B", 1, false, WB, false},
    {"CY - TRIM BETA", "ENG", 1, false, E, true},
    {"CY - TRIM BETA", "PYLON", 1, false, P, true},
    {"CY - TRIM BETA", "VTAIL", 1, false, V, true},
    {"CY - TRIM BETA", "HTAIL", 1, false, H, false},
    {"CN - TRIM BETA", "A/C", 1, true, A, false},
    {"CN - TRIM BETA", "WING", 1, true, W, false},
    {"CN - TRIM BETA", "FUS", 1, true, F, true},
    {"CN - TRIM BETA", "W/B", 1, true, WB, false},
    {"CN - TRIM BETA", "ENG", 1, true, E, false},
    {"CN - TRIM BETA", "PYLON", 1, true, P, false},
    {"CN - TRIM BETA", "VTAIL", 1, true, V, false},
    {"CN - TRIM BETA", "HTAIL", 1, true, H, false},
    {"CMX - TRIM BETA", "HTAIL", beta, true, H, true},
    {"CR - TRIM AILERON", "A/C", 3, true, A, false},
    {"CR - TRIM AILERON", "W/B", 3, true, WB, true},
    {"CL - TRIM ELEVATOR", "A/C", 4, false, A, false},
    {"CL - TRIM ELEVATOR", "HTAIL", 4, false, H, true},
    {"CY - TRIM RUDDER", "A/C", 6, false, A, false},
    {"CY - TRIM RUDDER", "VTAIL", 6, false, V, true},
    {"CL - TRIM HTAIL", "A/C", 7, false, A, false},
    {"CL - TRIM HTAIL", "HTAIL", 7, false, H, true},
    {"CL - TRIM PITCH", "A/C", 14, false, A, false},
    {"CL - TRIM PITCH", "WING", 14, false, W, true},
    {"CL - TRIM PITCH", "FUS", 14, false, F, true},
    {"CL - TRIM PITCH", "PYLON", 14, false, P, true},
    {"CL - TRIM PITCH", "ENG", 14, false, E, true},
    {"CL - TRIM PITCH", "HTAIL", 14, false, H, true},
    {"CM - TRIM PITCH", "A/C", 14, true, A, false},
    {"CM - TRIM PITCH", "HTAIL", 14, true, H, false},
    {"CY - TRIM YAW", "A/C", 15, false, A, false},
    {"CY - TRIM YAW", "WING", 15, false, W, false},
    {"CY - TRIM YAW", "FUS", 15, false, F, true},
    {"CY - TRIM YAW", "PYLON", 15, false, P, true},
    {"CY - TRIM YAW", "ENG", 15, false, E, true},
    {"CY - TRIM YAW", "VTAIL", 15, false, V, true},
    {"CN - TRIM YAW", "A/C", 15, true, A, false},
    {"CN - TRIM YAW", "VTAIL", 15, true, V, false},
    {"TRIM ROLL", "CY", 16, false, A, false},
    {"TRIM ROLL", "CMX", 16, true, A, false},
}};

const std::array<const char*, adjustedComponentCount> adjustedComponentNames = {
    "WING", "HTAIL", "VTAIL", "FUS HOR", "FUS VERT", "ENGINE HOR", "ENGINE VERT", "PYLON HOR", "PYLON VERT"};

std::optional<double> globalRowValue(const AeroModelData& model, int row)
{
    const GlobalRow& r = globalRows[static_cast<std::size_t>(row)];
    double sum = 0.0;
    for (ComponentCode code : rowComponents(r.group, r.caseSelector)) {
        double force = 0.0, moment = 0.0;
        integrateCaseCoefficients(model, code, r.caseSelector, force, moment);
        sum += r.moment ? moment : force;
    }
    const ComponentCode surface = hingeSurfaceOf(r.caseSelector);
    if (surface == AllAircraft)
        return sum;
    const std::optional<double> lever = hingeLeverFactor(model, surface);
    if (!lever)
        return std::nullopt;
    return sum * *lever;
}

std::optional<std::vector<std::optional<double>>> calculateGlobalCoefficients(AeroModelData& model,
                                                                              const CompatibleChecks& compatible,
                                                                              const ReferenceData& references)
{
    if (!requireUnitPressures(model, caption))
        return std::nullopt;
    mirrorBoxes(model);
    applyCorrectionFactors(model);
    linkCompatibleCases(model, compatible);
    model.referenceValues[refvalue::XRef] = references.xRef;
    model.referenceValues[refvalue::AreaRef] = references.area;
    model.referenceValues[refvalue::ChordRef] = references.chord;
    model.referenceValues[refvalue::SpanRef] = references.span;
    return allRowValues(model);
}

std::optional<std::vector<std::optional<double>>> globalCoefficientsAsCalculated(AeroModelData& model)
{
    if (!hasUnitPressures(model))
        return std::nullopt;
    std::vector<std::optional<double>> values;
    readAsCalculated(model, [&values](const AeroModelData& shown) { values = allRowValues(shown); });
    return values;
}

bool adjustGlobalForces(AeroModelData& model, const AdjustedComponents& checked, const CompatibleChecks& links,
                        std::span<const double, globalRowCount> targets)
{
    static const std::array<TargetRule, 23> rules = {{
        {CWing, rowOf("CL - TRIM ALFA", "WING"), Wing, 0},
        {CHtail, rowOf("CL - TRIM ALFA", "HTAIL"), HorizontalTail, 0},
        {CVtail, rowOf("CY - TRIM BETA", "VTAIL"), VerticalTail, 1},
        {CEngineHor, rowOf("CL - TRIM ALFA", "ENG"), HorizontalEngine, 0},
        {CEngineVert, rowOf("CY - TRIM BETA", "ENG"), VerticalEngine, 1},
        {CFusHor, rowOf("CL - TRIM ALFA", "FUS"), HorizontalFuselage, 0},
        {CFusVert, rowOf("CY - TRIM BETA", "FUS"), VerticalFuselage, 1},
        {CPylonHor, rowOf("CL - TRIM ALFA", "PYLON"), HorizontalPylon, 0},
        {CPylonVert, rowOf("CY - TRIM BETA", "PYLON"), VerticalPylon, 1},
        {CHtail, rowOf("CL - TRIM ELEVATOR", "HTAIL"), HorizontalTail, 4},
        {CHtail, rowOf("CL - TRIM HTAIL", "HTAIL"), HorizontalTail, 7},
        {CWing, rowOf("CR - TRIM AILERON", "W/B"), Wing, 3},
        {CVtail, rowOf("CY - TRIM RUDDER", "VTAIL"), VerticalTail, 6},
        {CHtail, rowOf("CMX - TRIM BETA", "HTAIL"), HorizontalTail, beta},
        {CWing, rowOf("CL - TRIM PITCH", "WING"), Wing, 14},
        {CFusHor, rowOf("CL - TRIM PITCH", "FUS"), HorizontalFuselage, 14},
        {CPylonHor, rowOf("CL - TRIM PITCH", "PYLON"), HorizontalPylon, 14},
        {CEngineHor, rowOf("CL - TRIM PITCH", "ENG"), HorizontalEngine, 14},
        {CHtail, rowOf("CL - TRIM PITCH", "HTAIL"), HorizontalTail, 14},
        {CFusVert, rowOf("CY - TRIM YAW", "FUS"), VerticalFuselage, 15},
        {CPylonVert, rowOf("CY - TRIM YAW", "PYLON"), VerticalPylon, 15},
        {CEngineVert, rowOf("CY - TRIM YAW", "ENG"), VerticalEngine, 15},
        {CVtail, rowOf("CY - TRIM YAW", "VTAIL"), VerticalTail, 15},
    }};
    if (!requireUnitPressures(model, caption) || !targetsToActOn(model, "CL", rules, checked, targets))
        return false;
    // The strip refits walk the components and cases they fit.
    const SelectionGuard keep(model);
    bool changed = false;
    AdjustNotes notes(links);
    for (const TargetRule& rule : rules) {
        const double target = targets[static_cast<std::size_t>(rule.row)];
        if (!checked[static_cast<std::size_t>(rule.component)] || target == 0.0)
            continue;
        const std::optional<double> scale = coefficientScale(model, rule.code, rule.caseSelector, target);
        if (scale && !(*scale > 0.0)) {
            notes.refused(rule.row, rule.code, target, *scale);
            continue;
        }
        if (!adjustFactorsToCoefficient(model, rule.code, rule.caseSelector, target))
            continue;
        changed = true;
        if (scale && scalesReferenceCurve(rule.code, rule.caseSelector))
            notes.scaledCurve(model, rule.row, rule.code, *scale);
        notes.check(model, rule.row, rule.code, rule.caseSelector, target);
    }
    notes.report(model);
    return changed;
}

bool adjustGlobalMoments(AeroModelData& model, const AdjustedComponents& checked,
                         std::span<const double, globalRowCount> targets)
{
    static const std::array<TargetRule, 2> rules = {{
        {CFusHor, rowOf("CM - TRIM ALFA", "FUS"), HorizontalFuselage, casecol::Alfa},
        {CFusVert, rowOf("CN - TRIM BETA", "FUS"), VerticalFuselage, casecol::Beta},
    }};
    if (!requireUnitPressures(model, caption) || !targetsToActOn(model, "CM", rules, checked, targets))
        return false;
    const SelectionGuard keep(model);
    bool changed = false;
    // The link writes no base column, which is where the moments are scaled.
    AdjustNotes notes(CompatibleChecks{});
    for (const TargetRule& rule : rules) {
        const double target = targets[static_cast<std::size_t>(rule.row)];
        if (checked[static_cast<std::size_t>(rule.component)] &&
            adjustFactorsToMoment(model, rule.code, rule.caseSelector, target)) {
            changed = true;
            notes.check(model, rule.row, rule.code, rule.caseSelector, target);
        }
    }
    notes.report(model);
    return changed;
}

}  // namespace aero
