#pragma once
// The curves of the steady curve panel: for the selected wing, horizontal tail
// or vertical tail, the reference ("Tunnel") and computed ("Nastran") spanwise
// CL in the upper frame and the spanwise XCP in the lower one, against the
// absolute station. The reference CL is the curve the strip fits aim at, its
// legend saying so while it is scaled. Ranges start at 0 and reach the largest
// absolute station and value of the two curves of each frame; another
// component gets empty frames.

#include <array>
#include <optional>
#include <vector>

#include "model/reference_records.h"

namespace aero {
struct AeroModelData;
}
namespace views {
class PlotCurve;
}

namespace gui {

struct SteadySeries {
    const char* legend;
    std::vector<aero::StationValue> points;
};

// Reference and computed series of each frame, upper (CL) first.
using SteadyFrames = std::array<std::array<SteadySeries, 2>, 2>;

// The series the panel draws; nothing for a component that is no main surface.
std::optional<SteadyFrames> steadyCurveSeries(const aero::AeroModelData& model);

void drawSteadyCurves(views::PlotCurve& plot, const aero::AeroModelData& model);

}  // namespace gui
