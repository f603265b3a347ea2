#include "vibrascan/app/data/isa.h"

#include <cmath>
#include <string>

#include "common/text_format.h"

namespace vibrascan {

namespace {

constexpr double knotsPerMetrePerSecond = 1.94384449244;
constexpr double seaLevelSoundSpeedSquared = 115794.8064;  // m^2/s^2
constexpr double tropopausePressureRatio = 0.223358;
constexpr double troposphereExponent = 5.2561;
constexpr double seaLevelTemperature = 288.15;  // K
constexpr double lapseRatePerFoot = 0.0019812;  // K/ft
constexpr double stratosphereExponentPerFoot = -4.8063;  // times 1e-5
constexpr double tropopauseAltitude = 36089.0;  // ft

double equivalentAirspeedMps(double V, std::string_view unit)
{
    if (unit == "mps")
        return V;
    if (unit == "knot")
        return V / knotsPerMetrePerSecond;
    return 0.0;
}

}  // namespace

Result<double> PressureAltitude(double V, double M, std::string_view unit)
{
    if (M == 0.0)
        return makeError(errnum::DivisionByZero, "the Mach number is 0");
    const double ratio = equivalentAirspeedMps(V, unit) / M;
    const double delta = ratio * ratio * (1.0 / seaLevelSoundSpeedSquared);
    if (!(delta > 0.0))
        return makeError(errnum::InvalidArgument,
                         "no pressure altitude for the speed " + common::cformat("%g", V) + " " +
                             std::string(unit) + " (units: \"mps\", \"knot\")");
    if (delta > tropopausePressureRatio)
        return (1.0 - std::pow(delta, 1.0 / troposphereExponent)) *
               (seaLevelTemperature / lapseRatePerFoot);
    return std::log(delta / tropopausePressureRatio) /
               (std::pow(10.0, -5.0) * stratosphereExponentPerFoot) +
           tropopauseAltitude;
}

}  // namespace vibrascan
