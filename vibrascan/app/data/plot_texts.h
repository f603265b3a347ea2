#pragma once
// The texts that the data window writes into the active plot from the
// reference evolution and the aircraft information: the three-line header,
// the envelope's reference speeds, the legend column of the series grid and
// the lines of the legend box.

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "vibrascan/app/data/airplane_info.h"
#include "vibrascan/app/data/app_error.h"
#include "vibrascan/app/data/evm.h"

namespace vibrascan {

// Aircraft and mass configuration, method and Mach number, then `title`, in
// lines ended by CR LF. A mass configuration that the aircraft information
// lacks is error 5.
Result<std::string> autoHeader(const EVM& reference, const AirplaneInfo& aircraft, const std::string& title);

struct ReferenceSpeed {
    float position = 0.0f;
    std::string caption;
};

// Ceiling, Vd and VL of the envelope at the reference Mach number, with their
// captions. No envelope for that Mach number is error 5.
Result<std::array<ReferenceSpeed, 3>> autoReferenceSpeeds(const EVM& reference, const AirplaneInfo& aircraft);

// The speeds among `speeds` that lie outside the speed axis vmin..vmax, and so
// are drawn nowhere, told in one text naming each with its caption and the
// axis's range; nothing when all lie on it.
std::optional<std::string> referenceSpeedsOffAxis(const std::vector<ReferenceSpeed>& speeds, float vmin,
                                                  float vmax);

// The legend cell of an evolution: its file name for -1, all its legend
// entries each followed by "; " for 0, else the entry at that position (from
// 1); nothing when it has no such entry.
std::optional<std::string> legendCell(const EVM& evolution, int entry);

struct LegendLine {
    std::string text;  // "[tag] legend"
    std::int32_t colour = 0;
};

struct LegendSeries {
    std::string markerTag;
    std::string legendText;
    std::int32_t colour = 0;
};

// One line per series with a legend text, in order.
std::vector<LegendLine> legendLines(const std::vector<LegendSeries>& series);

}  // namespace vibrascan
