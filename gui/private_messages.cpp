#include "gui/private_messages.h"

#include <QCoreApplication>

namespace gui {

QEvent::Type eventType(PrivateMessage message)
{
    return QEvent::Type(QEvent::User + int(message));
}

void postPrivateMessage(QObject* receiver, PrivateMessage message)
{
    QCoreApplication::postEvent(receiver, new QEvent(eventType(message)));
}

}  // namespace gui
