#include "gui/private_messages.h"

#include "views/command_run.h"

namespace gui {

QEvent::Type eventType(PrivateMessage message)
{
    return QEvent::Type(QEvent::User + int(message));
}

void postPrivateMessage(QObject* receiver, PrivateMessage message)
{
    CommandRun::postAfterRun(receiver, eventType(message));
}

}  // namespace gui
