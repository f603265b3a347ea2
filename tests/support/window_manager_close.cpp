#include "tests/support/window_manager_close.h"

#include <QWidget>

#include <memory>

// After every Qt header: Xlib's macros (KeyPress, None, Status, ...) would
// spoil them.
#include <X11/Xlib.h>

namespace testing_support {

bool closeAsWindowManager(const QWidget& window)
{
    const std::unique_ptr<Display, int (*)(Display*)> display(XOpenDisplay(nullptr), XCloseDisplay);
    if (!display)
        return false;
    XEvent event{};
    event.xclient.type = ClientMessage;
    event.xclient.window = static_cast<Window>(window.winId());
    event.xclient.message_type = XInternAtom(display.get(), "WM_PROTOCOLS", False);
    event.xclient.format = 32;
    event.xclient.data.l[0] = static_cast<long>(XInternAtom(display.get(), "WM_DELETE_WINDOW", False));
    event.xclient.data.l[1] = CurrentTime;
    // No event mask: the event goes to the client that made the window.
    XSendEvent(display.get(), event.xclient.window, False, NoEventMask, &event);
    XSync(display.get(), False);
    return true;
}

}  // namespace testing_support
