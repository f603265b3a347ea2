#include "vibrascan/controls/transparent_label.h"

#include <QPainter>

#include "vibrascan/controls/gdi_drawing.h"

namespace vibrascan {

trspLabel::trspLabel(QWidget* parent) : SurfaceControl(parent), font_(QStringLiteral("Arial"))
{
    font_.setBold(true);
    font_.setPixelSize(fontPixelSize(12.0, dpi()));
}

void trspLabel::setCaption(const QString& value)
{
    caption_ = value;
    Draw();
}

void trspLabel::Draw(QPainter* target)
{
    if (!target)
        Cls();
    Target drawing(*this, target, Target::Clip::None);
    QPainter& painter = drawing.painter();
    painter.setFont(font_);
    painter.setPen(Qt::black);
    drawAlignedText(painter, QPointF(0, 0), caption_, TextH::Left, TextV::Top);
}

}  // namespace vibrascan
