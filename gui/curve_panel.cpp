#include "gui/curve_panel.h"

#include <QEvent>
#include <QPainter>

#include "gui/private_messages.h"
#include "views/plot_curve.h"

namespace gui {

CurvePanel::CurvePanel(int templateId, views::PlotCurve& plot, QWidget* parent)
    : QFrame(parent), plot_(plot)
{
    setObjectName(QStringLiteral("dialog%1").arg(templateId));
    setFrameStyle(QFrame::Box | QFrame::Plain);
}

bool CurvePanel::event(QEvent* event)
{
    if (event->type() == eventType(PrivateMessage::RedrawCurves)) {
        redrawCurves();
        return true;
    }
    return QFrame::event(event);
}

void CurvePanel::paintEvent(QPaintEvent* event)
{
    QFrame::paintEvent(event);
    QPainter painter(this);
    painter.drawImage(0, 0, image_);
}

void CurvePanel::resizeEvent(QResizeEvent* event)
{
    QFrame::resizeEvent(event);
    QImage resized(size(), QImage::Format_RGB32);
    resized.fill(palette().window().color());
    QPainter(&resized).drawImage(0, 0, image_);
    image_ = resized;
}

void CurvePanel::showEvent(QShowEvent* event)
{
    QFrame::showEvent(event);
    redrawCurves();
}

// A hidden panel draws when it is shown.
void CurvePanel::redrawCurves()
{
    if (!isVisible())
        return;
    image_.fill(palette().window().color());
    if (routine_) {
        plot_.target = &image_;
        routine_(plot_);
        plot_.target = nullptr;
    }
    update();
}

}  // namespace gui
