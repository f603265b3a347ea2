#pragma once
// What the steady commands need of the model before they can run: boxes (an
// aerodynamic model read) and unit-case pressures (an AIC read or generated).
// Each check tells the user under `caption` what is missing and returns false;
// true when nothing is.

#include <string>

namespace aero {

struct AeroModelData;

bool requireBoxes(AeroModelData& model, const std::string& caption);

// Boxes first, then pressures.
bool requireUnitPressures(AeroModelData& model, const std::string& caption);

}  // namespace aero
