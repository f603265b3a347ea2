#pragma once
// Corrected pressures (unit-case pressure times the box's correction factor)
// and their integration into force and moment coefficients.

#include "model/aero_box.h"

namespace aero {

struct AeroModelData;

// correctedCp = unitCp * correctionFactors, entry by entry.
void applyCorrectionFactors(AeroModelData& model);

// Copies factor column `from` into column `to` for the boxes of the components
// that case `from` belongs to (ALFA: horizontal surfaces, BETA: vertical ones,
// each control-surface case: its surface); other cases copy nothing.
void copyFactorColumn(AeroModelData& model, int from, int to);

// Force and moment coefficients of the boxes of `component` (all boxes for 0)
// in one case column, or betaRollingMomentSelector; both 0 when the reference
// area, chord or span is 0.
void integrateCaseCoefficients(const AeroModelData& model, ComponentCode component, int caseSelector,
                               double& force, double& moment);

}  // namespace aero
