#include "panel/flight_condition.h"

#include <algorithm>
#include <cmath>
#include <iterator>

#include "common/text_format.h"
#include "model/aero_model_data.h"

namespace aero {

namespace {

constexpr double heatRatio = 1.4;
constexpr double celsiusOffset = 273.15;

// A layer from its base altitude (m) up to the next one's, with its
// temperature gradient (K/m).
struct Layer {
    double base;
    double gradient;
};

constexpr Layer layers[] = {{0.0, -0.0065}, {11000.0, 0.0}, {20000.0, 0.001}};

struct Atmosphere {
    double temperature;    // K
    double pressureRatio;  // to sea level
};

// Temperature and pressure at `altitude` from the sea-level temperature,
// integrating the hydrostatic balance p' = -g p / (R T) layer by layer. Below
// sea level the first layer's gradient goes on.
Atmosphere standardAtmosphere(double altitude, double seaLevelTemperature, double gravity, double gasConstant)
{
    double temperature = seaLevelTemperature;
    double pressureRatio = 1.0;
    for (std::size_t k = 0; k < std::size(layers); ++k) {
        const Layer& layer = layers[k];
        const bool last = k + 1 == std::size(layers);
        const double top = last ? altitude : std::min(altitude, layers[k + 1].base);
        const double height = k == 0 ? top : top - layer.base;
        if (k > 0 && height <= 0.0)
            break;
        const double next = temperature + layer.gradient * height;
        if (layer.gradient == 0.0)
            pressureRatio *= std::exp(-gravity * height / (gasConstant * temperature));
        else
            pressureRatio *= std::pow(next / temperature, -gravity / (layer.gradient * gasConstant));
        temperature = next;
    }
    return {temperature, pressureRatio};
}

bool refuse(const AeroModelData& model, const std::string& text)
{
    model.ui->message(text, "ISA", common::MessageIcon::Warning);
    return false;
}

}  // namespace

bool computeIsaCondition(AeroModelData& model, float altitude, float mach, float gravity)
{
    if (!(altitude >= lowestIsaAltitude && altitude <= highestIsaAltitude))
        return refuse(model, common::cformat("\"Altitude [m]\" must lie between %.0f and %.0f m, the layers of the "
                                             "standard atmosphere that the flight condition is taken from; it is %g.",
                                             double(lowestIsaAltitude), double(highestIsaAltitude),
                                             double(altitude)));
    if (!(mach >= 0.0f && mach < 1.0f))
        return refuse(model, common::cformat("\"Mach\" must be at least 0 and below 1: the panel method's "
                                             "compressibility correction needs a subsonic flow; it is %g.",
                                             double(mach)));
    model.seaLevelTemperature = 15.0f;
    model.seaLevelDensity = 1.225f;
    model.seaLevelPressure = 101325.0f;
    model.gasConstant = 287.04f;
    model.altitude = altitude;
    model.mach = mach;
    model.gravity = gravity;

    const double seaLevel = double(model.seaLevelTemperature) + celsiusOffset;
    const Atmosphere air = standardAtmosphere(altitude, seaLevel, gravity, model.gasConstant);
    const double density = model.seaLevelDensity * air.pressureRatio * seaLevel / air.temperature;
    const double soundSpeed = std::sqrt(heatRatio * model.gasConstant * air.temperature);
    model.temperature = static_cast<float>(air.temperature - celsiusOffset);
    model.pressure = static_cast<float>(model.seaLevelPressure * air.pressureRatio);
    model.density = static_cast<float>(density);
    model.soundSpeed = static_cast<float>(soundSpeed);
    model.trueAirspeed = mach * model.soundSpeed;
    model.equivalentAirspeed =
        static_cast<float>(double(model.trueAirspeed) * std::sqrt(density / model.seaLevelDensity));
    return true;
}

std::array<std::string, 6> isaConditionTexts(const AeroModelData& model)
{
    return {common::cformat("%10.4f", double(model.temperature)), common::cformat("%10.1f", double(model.pressure)),
            common::cformat("%10.4f", double(model.density)), common::cformat("%10.4f", double(model.soundSpeed)),
            common::cformat("%10.4f", double(model.trueAirspeed)),
            common::cformat("%10.4f", double(model.equivalentAirspeed))};
}

}  // namespace aero
