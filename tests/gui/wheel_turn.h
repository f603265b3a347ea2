#pragma once
// A turn of the mouse wheel sent to a widget. A turn of the system's that the
// widget ignores goes on to its parents (the scroll area); one sent here stops
// at the widget, which says whether it took it.

#include <QApplication>
#include <QWheelEvent>
#include <QWidget>

namespace testing_support {

// One notch down (towards the user) over the middle of `widget`; true when
// the widget took it.
inline bool turnWheelDown(QWidget* widget)
{
    const QPointF centre = QRectF(widget->rect()).center();
    QWheelEvent turn(centre, widget->mapToGlobal(centre), QPoint(), QPoint(0, -120), Qt::NoButton, Qt::NoModifier,
                     Qt::NoScrollPhase, false);
    QApplication::sendEvent(widget, &turn);
    return turn.isAccepted();
}

}  // namespace testing_support
