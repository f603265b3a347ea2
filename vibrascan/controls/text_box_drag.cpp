#include "vibrascan/controls/text_box_drag.h"

#include <QMouseEvent>
#include <QRubberBand>
#include <QTextEdit>

#include "vibrascan/controls/emf_rich_text_box.h"

namespace vibrascan {

TextBoxDrag::TextBoxDrag(QWidget& plot, const std::array<emfRichTextBox*, 3>& boxes)
    : QObject(&plot), plot_(plot), boxes_(boxes),
      outline_(new QRubberBand(QRubberBand::Rectangle, &plot))
{
    for (emfRichTextBox* box : boxes_)
        box->ucRichTextBox()->viewport()->installEventFilter(this);
}

emfRichTextBox* TextBoxDrag::boxOf(QObject* viewport) const
{
    for (emfRichTextBox* box : boxes_)
        if (box->ucRichTextBox()->viewport() == viewport)
            return box;
    return nullptr;
}

bool TextBoxDrag::eventFilter(QObject* watched, QEvent* event)
{
    const QEvent::Type type = event->type();
    if (type != QEvent::MouseButtonPress && type != QEvent::MouseMove &&
        type != QEvent::MouseButtonRelease)
        return false;
    emfRichTextBox* box = boxOf(watched);
    if (!box)
        return false;
    const auto* mouse = static_cast<QMouseEvent*>(event);
    auto* viewport = static_cast<QWidget*>(watched);
    const QPoint inPlot = viewport->mapTo(&plot_, mouse->position().toPoint());

    if (type == QEvent::MouseButtonPress) {
        if (mouse->button() == Qt::RightButton) {
            dragged_ = box;
            grab_ = viewport->mapTo(box, mouse->position().toPoint());
            outline_->setGeometry(box->geometry());
            outline_->show();
            outline_->raise();
        }
    } else if (dragged_ && type == QEvent::MouseMove) {
        outline_->move(inPlot - grab_);
    } else if (dragged_ && type == QEvent::MouseButtonRelease) {
        outline_->hide();
        if (plot_.rect().contains(inPlot))
            dragged_->move(inPlot - grab_);
        dragged_ = nullptr;
    }
    return false;
}

}  // namespace vibrascan
