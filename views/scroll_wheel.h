#pragma once
// The mouse wheel over a scrolled panel.

class QScrollArea;

namespace gui {

// Combo boxes and spin boxes inside `area` take the wheel only while they have
// the focus, and the wheel no longer gives it to them: a user scrolling the
// panel changes no value the pointer passes over. Call it once the area's
// widget holds its controls.
void scrollWheelPassesOverValues(QScrollArea& area);

}  // namespace gui
