#pragma once
// The "Control" group of a control panel: buttons that set the shared camera to
// fixed views, move the pivot to the reference x, step the zoom or reset the
// camera; "Front" and "Reset" frame the model the view draws. Which buttons a
// panel has, and the side view they give, depend on the panel.

#include "gui/control_panel.h"

class QGroupBox;

namespace gui {

enum class ViewControlSet { AeroModel, PressureAdjust, DataBank, NonStationary, Plot };

// Builds the group inside `panel`; each click changes the camera and announces
// it through the panel's viewsChanged.
QGroupBox* createViewControlGroup(ViewControlSet set, const PanelContext& context,
                                  ControlPanel* panel);

}  // namespace gui
