#pragma once
// The program's private messages between its panels. Posted messages are Qt
// events of type QEvent::User + the message number: Qt delivers them later, in
// posting order, after the command that posted them has returned (and after
// the long command that runs, see views/command_run.h).

#include <QEvent>

class QObject;

namespace gui {

enum class PrivateMessage : int {
    PlaneChanged = 103,   // a cut plane of the CFD tab changed
    TabActivated = 104,   // the panel's tab became the visible one
    TrimFlags = 105,      // rebuild the trim-compatibility flags
    RedrawCurves = 106,   // a curve panel redraws its curves
};

QEvent::Type eventType(PrivateMessage message);
void postPrivateMessage(QObject* receiver, PrivateMessage message);

}  // namespace gui
