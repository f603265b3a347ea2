#pragma once
// The "Compatible" check boxes of the tabs that change correction factors
// (Pressure Adjust, Global Adjust, Hinge Moment): the case columns that share
// their factors. Each box names one or two case columns; the flags of all used
// columns go to linkCheckedCases, which copies each component's factors from
// its own column into every other checked one.

#include <array>
#include <vector>

namespace aero {

struct AeroModelData;

inline constexpr int compatibleBoxCount = 13;

// The boxes in their order on the tabs, top to bottom.
namespace compatible {
enum : int {
    Alfa, Beta, Aileron, Elevator, Rudder, AileronTab, ElevatorTab, RudderTab, VtailLocal,
    HtailLocal, Pitch, Yaw, Roll
};
}  // namespace compatible

// Captions of the boxes, in that order.
extern const std::array<const char*, compatibleBoxCount> compatibleBoxNames;

using CompatibleChecks = std::array<bool, compatibleBoxCount>;

// One flag per used case column (17): 1 where a checked box names the column,
// else 0.
std::vector<int> readTrimFlags(const CompatibleChecks& checked);

// readTrimFlags, then linkCheckedCases. Only the factors change: the corrected
// pressures follow at the next applyCorrectionFactors.
void linkCompatibleCases(AeroModelData& model, const CompatibleChecks& checked);

}  // namespace aero
