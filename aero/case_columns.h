#pragma once
// The load-case columns of the per-box matrices and the unit cases that define
// the steady ones.
//
// Steady matrices (unitDownwash, unitCp, correctedCp, correctionFactors and the
// tunnel pressures) have 20 columns; 0-16 are cases, 17-19 stay zero. Unsteady
// matrices hold one block of modeCount + 15 columns per reduced frequency.

#include <array>
#include <cstdint>

#include "model/aero_box.h"

namespace aero {

struct AeroModelData;

constexpr int caseColumnCount = 20;
constexpr int steadyCaseCount = 17;
// Not a column: the BETA column evaluated as a rolling moment.
constexpr int betaRollingMomentSelector = 20;

namespace casecol {
enum : int {
    Alfa, Beta, AileronSym, AileronAsy, ElevatorSym, ElevatorAsy, Rudder, HtailLocal, VtailLocal,
    AileronTabSym, AileronTabAsy, ElevatorTabSym, ElevatorTabAsy, RudderTab, Pitch, Yaw, Roll
};
}  // namespace casecol

// Names the tabs show for columns 0-16.
extern const std::array<const char*, steadyCaseCount> caseColumnNames;
// Names of the 15 named columns of an unsteady block; modes follow them.
extern const std::array<const char*, 15> unsteadyCaseNames;

// Fills unitDownwash with the unit cases of every box and forms unitCp =
// aic * unitDownwash. False, told to the user, when aic does not match the
// boxes; the matrices are then unchanged. A reference chord or span of 0 gives
// the PITCH, YAW and ROLL columns no downwash (they would divide by it).
bool buildUnitCaseCp(AeroModelData& model);

// The case column a tab preselects for a component.
unsigned caseColumnOfComponent(ComponentCode code);

// Column of entry `column` of the block of reduced frequency `frequency`.
inline std::uint32_t unsteadyColumnIndex(std::uint32_t modeCount, std::uint32_t frequency,
                                         std::uint32_t column)
{
    return frequency * (modeCount + 15) + column;
}

}  // namespace aero
