#include "panel/flight_condition.h"

#include <cmath>

#include "common/text_format.h"
#include "model/aero_model_data.h"

namespace aero {

namespace {

constexpr float lapseRate = 0.0065f;      // K/m
constexpr float heatRatio = 1.4f;
constexpr float celsiusOffset = 273.15f;

}  // namespace

void computeIsaCondition(AeroModelData& model, float altitude, float mach, float gravity)
{
    model.seaLevelTemperature = 15.0f;
    model.seaLevelDensity = 1.225f;
    model.seaLevelPressure = 101325.0f;
    model.gasConstant = 287.04f;
    model.altitude = altitude;
    model.mach = mach;
    model.gravity = gravity;

    model.temperature = model.seaLevelTemperature - 6.5f * altitude / 1000.0f;
    const float ratio = (model.temperature + celsiusOffset) / (model.seaLevelTemperature + celsiusOffset);
    const float exponent = gravity / (lapseRate * model.gasConstant);
    model.pressure = model.seaLevelPressure * std::pow(ratio, exponent);
    model.density = model.seaLevelDensity * std::pow(ratio, exponent - 1.0f);
    model.soundSpeed = std::sqrt(heatRatio * model.gasConstant * (model.temperature + celsiusOffset));
    model.trueAirspeed = mach * model.soundSpeed;
    model.equivalentAirspeed = model.trueAirspeed * std::sqrt(model.density / model.seaLevelDensity);
}

std::array<std::string, 6> isaConditionTexts(const AeroModelData& model)
{
    return {common::cformat("%10.4f", double(model.temperature)), common::cformat("%10.1f", double(model.pressure)),
            common::cformat("%10.4f", double(model.density)), common::cformat("%10.4f", double(model.soundSpeed)),
            common::cformat("%10.4f", double(model.trueAirspeed)),
            common::cformat("%10.4f", double(model.equivalentAirspeed))};
}

}  // namespace aero
