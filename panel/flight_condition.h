#pragma once
// The flight condition of the panel-method run from the standard atmosphere's
// layers up to 32 km (temperature falling 6.5 K/km to 11 km, constant to
// 20 km, rising 1 K/km to 32 km), and the texts the "ISA" group shows of it.

#include <array>
#include <string>

namespace aero {

struct AeroModelData;

// The altitudes (m) the layers cover.
inline constexpr float lowestIsaAltitude = -2000.0f;
inline constexpr float highestIsaAltitude = 32000.0f;

// Stores the sea-level constants, altitude (m), mach and gravity (m/s2), and
// from them temperature, pressure, density, speed of sound, true and
// equivalent airspeed, in single precision. The pressure uses the gravity
// given, not a fixed standard value. An altitude outside the layers, or a Mach
// number the panel method cannot take (negative, or 1 and above, where its
// compressibility factor has no value) is refused naming its field; the model
// then stays as it was.
bool computeIsaCondition(AeroModelData& model, float altitude, float mach, float gravity);

// Temperature, pressure, density, speed of sound, true and equivalent airspeed
// as the group shows them, each right-aligned in 10 characters.
std::array<std::string, 6> isaConditionTexts(const AeroModelData& model);

}  // namespace aero
