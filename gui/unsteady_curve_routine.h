#pragma once
// The unsteady curve panel: its radios (strip or span curves, magnitude and
// phase or real and imaginary parts), its "Export DCP" button and the routine
// that draws the curves of the shown strip with the program's plot. The tabs
// that show the panel (Non Stationary, Plot) set it up; it is set up once.

#include "gui/control_panel.h"

namespace gui {

class CurvePanel;

void setUpUnsteadyCurvePanel(CurvePanel& panel, const PanelContext& context);

// The unsteady curve panel of the tab area that holds `panel`, or nullptr.
CurvePanel* unsteadyCurvePanelBeside(const QWidget& panel);

// The unsteady curve panel, set up, in place of the view of `tab`, whose
// control panel is `panel`; or the view again.
void showUnsteadyCurves(const QWidget& panel, int tab, const PanelContext& context, bool curves);

// The curve panel beside `panel` draws again; a hidden one draws when shown.
void redrawUnsteadyCurves(const QWidget& panel);

}  // namespace gui
