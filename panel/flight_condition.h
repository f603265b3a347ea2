#pragma once
// The flight condition of the panel-method run from a standard atmosphere with
// one constant temperature lapse rate at every altitude (no isothermal layer),
// and the texts the "ISA" group shows of it.

#include <array>
#include <string>

namespace aero {

struct AeroModelData;

// Stores the sea-level constants, altitude (m), mach and gravity (m/s2), and
// from them temperature, pressure, density, speed of sound, true and
// equivalent airspeed, all in single precision. The pressure exponent uses the
// gravity given, not a fixed standard value.
void computeIsaCondition(AeroModelData& model, float altitude, float mach, float gravity);

// Temperature, pressure, density, speed of sound, true and equivalent airspeed
// as the group shows them, each right-aligned in 10 characters.
std::array<std::string, 6> isaConditionTexts(const AeroModelData& model);

}  // namespace aero
