#pragma once
// The unsteady curve panel: its radios (strip or span curves, magnitude and
// phase or real and imaginary parts), its "Export DCP" button and the routine
// that draws the curves of the shown strip with the program's plot. The tabs
// that show the panel (Non Stationary, Plot) set it up; it is set up once.

#include "gui/control_panel.h"

namespace gui {

class CurvePanel;

void setUpUnsteadyCurvePanel(CurvePanel& panel, const PanelContext& context);

}  // namespace gui
