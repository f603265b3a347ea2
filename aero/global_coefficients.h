#pragma once
// The commands of the Global Adjust tab: the trim coefficients of the whole
// aircraft and of its component groups, one result row per group and case,
// and the adjustment of chosen components' factors to target CL and CM.

#include <array>
#include <optional>
#include <span>
#include <vector>

#include "aero/trim_flags.h"
#include "model/aero_box.h"

namespace aero {

struct AeroModelData;

// Component groups of the rows. Fuselage, engine and pylon take their
// horizontal component in the ALFA and PITCH cases and their vertical one in
// BETA and YAW.
enum class RowGroup { Aircraft, Wing, Fuselage, WingBody, Engine, Pylon, Htail, Vtail };

struct GlobalRow {
    const char* box;    // caption of the group box that holds the row
    const char* label;
    int caseSelector;   // case column, or betaRollingMomentSelector
    bool moment;        // the moment coefficient, else the force
    RowGroup group;
    bool hasTarget;
};

// The components a group sums in a case.
std::vector<ComponentCode> rowComponents(RowGroup group, int caseSelector);

inline constexpr int globalRowCount = 57;
// The rows in their order on the tab, box by box.
extern const std::array<GlobalRow, globalRowCount> globalRows;

// The components "CL" and "CM" adjust, in the order of their check boxes.
inline constexpr int adjustedComponentCount = 9;
extern const std::array<const char*, adjustedComponentCount> adjustedComponentNames;
using AdjustedComponents = std::array<bool, adjustedComponentCount>;

// Value of one row: the sum over its group's components, a control-surface
// case multiplied by the lever factor sqrt(ny^2 + nz^2) of its surface's hinge
// axis. nullopt for a control-surface row whose surface has no hinge axis yet.
std::optional<double> globalRowValue(const AeroModelData& model, int row);

struct ReferenceData {
    double area = 0, chord = 0, span = 0, xRef = 0;
};

// "CALCULATE": mirrors the boxes, applies the factors, links the compatible
// cases (the coefficients still show the factors of before the link), stores
// the reference data and returns every row's value. Nothing, with the user
// told and the model unchanged, without boxes or unit-case pressures.
std::optional<std::vector<std::optional<double>>> calculateGlobalCoefficients(AeroModelData& model,
                                                                              const CompatibleChecks& compatible,
                                                                              const ReferenceData& references);

// Every row's value as "CALCULATE" shows it for the factors the model holds
// (the boxes mirrored and the factors applied on a copy, so the model is left
// as it was). Nothing, silently, without boxes or unit-case pressures.
std::optional<std::vector<std::optional<double>>> globalCoefficientsAsCalculated(AeroModelData& model);

// "CL": for every checked component, each nonzero target of its force rows is
// met by adjustFactorsToCoefficient; targets holds one value per row (rows
// without a target are not read). Nothing runs, with the user told, when no
// component it adjusts is checked or a checked one has no target other than
// 0. A target whose scale would not be above 0 (its sign against the
// component's share of the row) is refused; a refusal is told and the other
// targets still run. One message tells which reference CL curves were scaled
// and by how much (and how to go back to the curve read), the refused targets,
// and the rows that end farther from their target than the strip fits settle
// (0.1 %), as "CALCULATE" will show them once `links` (the compatible cases
// the tab links after the command) are linked, with the value reached and why
// (factors held at the WKK range, the strip refit, the link). The selected
// component, case and strip count, which the strip refits move, are the
// user's again at the end. True when some factor or curve changed; false,
// with the user told, without boxes or unit-case pressures.
bool adjustGlobalForces(AeroModelData& model, const AdjustedComponents& checked, const CompatibleChecks& links,
                        std::span<const double, globalRowCount> targets);

// "CM": the fuselage moment targets (ALFA for the horizontal fuselage, BETA for
// the vertical one) by adjustFactorsToMoment, checked, told and leaving the
// selection as "CL" does.
bool adjustGlobalMoments(AeroModelData& model, const AdjustedComponents& checked,
                         std::span<const double, globalRowCount> targets);

}  // namespace aero
