#pragma once
// Showing a program's main window on the screen it opens on.

class QWidget;

namespace gui {

// Shows `window` as it is sized, or, on a screen with less room than that (a
// 1366 x 768 laptop), maximized and never larger than the screen, so that its
// edges and every control stay in reach.
void showWithinScreen(QWidget& window);

}  // namespace gui
