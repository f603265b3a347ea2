#include "views/scroll_wheel.h"

#include <QAbstractSpinBox>
#include <QComboBox>
#include <QEvent>
#include <QScrollArea>

namespace gui {

namespace {

// An ignored wheel event goes on to the parents, up to the scroll area.
class UnfocusedWheelFilter : public QObject {
public:
    using QObject::QObject;

    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (event->type() != QEvent::Wheel || static_cast<QWidget*>(watched)->hasFocus())
            return false;
        event->ignore();
        return true;
    }
};

template <class Control>
void guard(QWidget& holder, QObject& filter)
{
    for (Control* control : holder.findChildren<Control*>()) {
        control->setFocusPolicy(Qt::StrongFocus);
        control->installEventFilter(&filter);
    }
}

}  // namespace

void scrollWheelPassesOverValues(QScrollArea& area)
{
    QWidget* holder = area.widget();
    if (!holder)
        return;
    auto* filter = new UnfocusedWheelFilter(&area);
    guard<QComboBox>(*holder, *filter);
    guard<QAbstractSpinBox>(*holder, *filter);
}

}  // namespace gui
