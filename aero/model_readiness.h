#pragma once
// What the commands need of the model before they can run: boxes (an
// aerodynamic model read), unit-case pressures (an AIC read or generated) and,
// for the unsteady ones, the pressures of the reduced frequencies (Compute) and
// the downwash of the mode shapes.
// Each require... check tells the user under `caption` what is missing and
// returns false; true when nothing is.

#include <string>

namespace aero {

struct AeroModelData;

bool requireBoxes(AeroModelData& model, const std::string& caption);

// Whether buildUnitCaseCp formed the unit-case pressures of the present boxes;
// a model read without an AIC has them all 0.
bool hasUnitPressures(const AeroModelData& model);

// Boxes first, then pressures.
bool requireUnitPressures(AeroModelData& model, const std::string& caption);

// Whether "Compute" has formed the unsteady pressures, computed, corrected and
// reference, of every reduced frequency of unsteadyFrequencies, one block of
// modeCount + 15 columns each. A model read sizes the matrices without
// computing anything, and a mode-shape file read since changes the blocks.
bool hasUnsteadyPressures(const AeroModelData& model);

// Whether the mode columns of unsteadyDownwash hold the downwash of a
// mode-shape file read for the present boxes, in blocks of modeCount + 15
// columns: a model read since drops it, and a layout of other blocks (the Plot
// tab's) has no mode columns.
bool hasModeShapeDownwash(const AeroModelData& model);

}  // namespace aero
