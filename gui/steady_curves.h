#pragma once
// The curves of the steady curve panel: for the selected wing, horizontal tail
// or vertical tail, the reference ("Tunnel") and computed ("Nastran") spanwise
// CL in the upper frame and the spanwise XCP in the lower one, against the
// absolute station. Ranges start at 0 and reach the largest absolute station
// and value of the two curves of each frame; another component gets empty
// frames.

namespace aero {
struct AeroModelData;
}
namespace views {
class PlotCurve;
}

namespace gui {

void drawSteadyCurves(views::PlotCurve& plot, const aero::AeroModelData& model);

}  // namespace gui
