#pragma once
// Pressure altitude in the standard atmosphere.

#include <string_view>

#include "vibrascan/app/data/app_error.h"

namespace vibrascan {

// The pressure altitude in feet at which the equivalent airspeed V ("mps" for
// metres per second, "knot" for knots; exact names) occurs at Mach number M.
// M = 0 is error 11; a speed that gives no positive pressure ratio (0, or a unit
// of another name) is error 5.
Result<double> PressureAltitude(double V, double M, std::string_view unit);

}  // namespace vibrascan
