#pragma once
// The one rule for the axes of a V-g-f plot, whichever road sets them (Tools >
// Options and the stored options, "Set Scale", a workspace): a range of finite
// numbers running upwards, and at least one tick interval. The damping pane
// shows minus its maximum to its maximum, so that maximum lies above 0 too.

#include <cstdint>
#include <optional>
#include <string>

namespace vibrascan {

enum class PlotAxis { Speed, Frequency, Damping };

// The largest tick count an axis takes.
inline constexpr std::int16_t largestTickCount = 32767;

// Why an axis end typed as `value` cannot be taken, or nothing: beyond single
// precision it is "out of range; the largest value taken is 3.402823e+38" (for
// a negative value, the smallest).
std::optional<std::string> axisValueFault(double value);

// Why min..max cannot be the range of `axis`, or nothing; e.g. "the minimum 800
// is not below the maximum 100".
std::optional<std::string> axisRangeFault(PlotAxis axis, float min, float max);

// Why `count` cannot be an axis's tick count, or nothing. A 16-bit count is
// never above largestTickCount.
std::optional<std::string> tickCountFault(std::int16_t count);

}  // namespace vibrascan
