#include "gui/control_panel.h"

#include <QEvent>

#include "gui/private_messages.h"

namespace gui {

QString controlName(int id)
{
    return QStringLiteral("c%1").arg(id);
}

ControlPanel::ControlPanel(int templateId, bool bordered, QWidget* parent) : QFrame(parent)
{
    setObjectName(QStringLiteral("dialog%1").arg(templateId));
    if (bordered)
        setFrameStyle(QFrame::Box | QFrame::Plain);
}

QWidget* ControlPanel::control(int id) const
{
    return findChild<QWidget*>(controlName(id));
}

bool ControlPanel::event(QEvent* event)
{
    if (event->type() == eventType(PrivateMessage::TabActivated)) {
        tabActivated();
        return true;
    }
    return QFrame::event(event);
}

}  // namespace gui
