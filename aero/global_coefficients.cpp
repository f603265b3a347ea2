#include "aero/global_coefficients.h"

#include <cmath>
#include <string>
#include <string_view>

#include "aero/case_coefficients.h"
#include "aero/case_columns.h"
#include "aero/global_adjustment.h"
#include "aero/model_readiness.h"
#include "common/text_format.h"
#include "model/aero_model_data.h"
#include "model/components.h"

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

std::vector<ComponentCode> componentsOf(RowGroup group, int caseSelector)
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

std::optional<double> leverFactor(const AeroModelData& model, ComponentCode surface)
{
    for (const Cord2rCard& card : model.cord2rCards)
        if (card.hingeComponent == static_cast<std::int32_t>(surface))
            return std::sqrt(card.axis1[1] * card.axis1[1] + card.axis1[2] * card.axis1[2]);
    return std::nullopt;
}

struct ForceRule {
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
// Relative distance from its target at which an adjusted row counts as reached.
constexpr double targetTolerance = 0.02;

// The row as "CALCULATE" will show it, which mirrors the boxes first (the strip
// refit changes the left side only); the model is left as it was.
std::optional<double> calculatedRowValue(AeroModelData& model, int row)
{
    const alglib::real_2d_array factors = model.correctionFactors;
    const alglib::real_2d_array corrected = model.correctedCp;
    std::vector<ComponentCode> codes;
    codes.reserve(model.boxes.size());
    for (const AeroBox& box : model.boxes)
        codes.push_back(box.componentCode);
    mirrorBoxes(model);
    applyCorrectionFactors(model);
    const std::optional<double> value = globalRowValue(model, row);
    model.correctionFactors = factors;
    model.correctedCp = corrected;
    for (std::size_t b = 0; b < codes.size(); ++b)
        model.boxes[b].componentCode = codes[b];
    return value;
}

std::size_t factorsAtRangeLimits(const AeroModelData& model, ComponentCode code, int column)
{
    const alglib::real_2d_array& f = model.correctionFactors;
    std::size_t count = 0;
    for (std::size_t b = 0; b < model.boxes.size() && static_cast<alglib::ae_int_t>(b) < f.rows(); ++b) {
        const double factor = f[static_cast<alglib::ae_int_t>(b)][column];
        if (model.boxes[b].componentCode == code && (factor == model.wkkRangeMin || factor == model.wkkRangeMax))
            ++count;
    }
    return count;
}

// Adjusted rows that missed their targets, told in one message: the value
// reached and why.
class TargetNotes {
public:
    void check(AeroModelData& model, int row, ComponentCode code, int caseSelector, double target)
    {
        const std::optional<double> reached = calculatedRowValue(model, row);
        if (!reached || std::fabs(*reached - target) <= targetTolerance * std::fabs(target))
            return;
        const int column = caseSelector == betaRollingMomentSelector ? casecol::Beta : caseSelector;
        const std::size_t held = column < model.correctionFactors.cols() ? factorsAtRangeLimits(model, code, column) : 0;
        const bool refit = (code == Wing || code == HorizontalTail || code == VerticalTail) &&
                           (caseSelector == casecol::Alfa || caseSelector == casecol::Beta);
        const std::string clamped =
            common::cformat("%zu factor%s of the %s at the WKK range limits (%.2f to %.2f)", held, held == 1 ? "" : "s",
                            component::names[code], model.wkkRangeMin, model.wkkRangeMax);
        const GlobalRow& r = globalRows[static_cast<std::size_t>(row)];
        std::string why;
        if (refit)
            why = "the strip refit to its reference spanwise curves ends there" + (held > 0 ? "; " + clamped : "");
        else if (held > 0)
            why = clamped;
        else if (componentsOf(r.group, r.caseSelector).size() > 1)
            why = "the other components of the row keep their share";
        else
            why = "CALCULATE copies the factors of the left boxes to their right partners";
        common::appendFormat(text_, "\n%s, %s: %.4f reached for the target %.4f; %s.", r.box, r.label, *reached,
                             target, why.c_str());
    }

    void report(AeroModelData& model) const
    {
        if (!text_.empty())
            model.ui->message(common::cformat("Targets not reached within %.0f %%:", 100 * targetTolerance) + text_,
                              caption, common::MessageIcon::Warning);
    }

private:
    std::string text_;
};

}  // namespace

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
    for (ComponentCode code : componentsOf(r.group, r.caseSelector)) {
        double force = 0.0, moment = 0.0;
        integrateCaseCoefficients(model, code, r.caseSelector, force, moment);
        sum += r.moment ? moment : force;
    }
    const ComponentCode surface = hingeSurfaceOf(r.caseSelector);
    if (surface == AllAircraft)
        return sum;
    const std::optional<double> lever = leverFactor(model, surface);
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
    std::vector<std::optional<double>> values;
    values.reserve(globalRowCount);
    for (int r = 0; r < globalRowCount; ++r)
        values.push_back(globalRowValue(model, r));
    return values;
}

bool adjustGlobalForces(AeroModelData& model, const AdjustedComponents& checked,
                        std::span<const double, globalRowCount> targets)
{
    static const std::array<ForceRule, 23> rules = {{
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
    if (!requireUnitPressures(model, caption))
        return false;
    bool changed = false;
    TargetNotes notes;
    for (const ForceRule& rule : rules) {
        const double target = targets[static_cast<std::size_t>(rule.row)];
        if (!checked[static_cast<std::size_t>(rule.component)] || target == 0.0)
            continue;
        if (adjustFactorsToCoefficient(model, rule.code, rule.caseSelector, target)) {
            changed = true;
            notes.check(model, rule.row, rule.code, rule.caseSelector, target);
        }
    }
    notes.report(model);
    return changed;
}

bool adjustGlobalMoments(AeroModelData& model, const AdjustedComponents& checked,
                         std::span<const double, globalRowCount> targets)
{
    if (!requireUnitPressures(model, caption))
        return false;
    const struct {
        int component;
        int row;
        ComponentCode code;
        int caseColumn;
    } rules[] = {{CFusHor, rowOf("CM - TRIM ALFA", "FUS"), HorizontalFuselage, casecol::Alfa},
                 {CFusVert, rowOf("CN - TRIM BETA", "FUS"), VerticalFuselage, casecol::Beta}};
    bool changed = false;
    TargetNotes notes;
    for (const auto& rule : rules) {
        const double target = targets[static_cast<std::size_t>(rule.row)];
        if (checked[static_cast<std::size_t>(rule.component)] &&
            adjustFactorsToMoment(model, rule.code, rule.caseColumn, target)) {
            changed = true;
            notes.check(model, rule.row, rule.code, rule.caseColumn, target);
        }
    }
    notes.report(model);
    return changed;
}

}  // namespace aero
