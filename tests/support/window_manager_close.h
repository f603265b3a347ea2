#pragma once
// Closes a window as a window manager does when the user clicks the X of its
// title bar: a WM_DELETE_WINDOW message sent through an X connection of the
// test's own, so that it reaches the program the way a real close does (Qt
// handles it as it would the user's) rather than as an event sent straight to
// the window. Needs the xcb platform; link the test with
// window_manager_close.

class QWidget;

namespace testing_support {

// Sends the close to the shown `window`'s X window and returns once the X
// server has passed it on; Qt sees it when it next handles its events. False
// when there is no X display to connect to.
[[nodiscard]] bool closeAsWindowManager(const QWidget& window);

}  // namespace testing_support
