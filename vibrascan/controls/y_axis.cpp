#include "vibrascan/controls/y_axis.h"

#include <QPainter>

#include "vibrascan/controls/axis_common.h"
#include "vibrascan/controls/gdi_drawing.h"

namespace vibrascan {

yAxis::yAxis(QWidget* parent) : SurfaceControl(parent)
{
    Draw();
}

void yAxis::setNThick(int value)
{
    nThick_ = value;
    Draw();
}

void yAxis::setMin(double value)
{
    min_ = value;
    Draw();
}

void yAxis::setMax(double value)
{
    max_ = value;
    Draw();
}

void yAxis::setDirection(std::int32_t value)
{
    direction_ = value;
    Draw();
}

void yAxis::setThickFormat(const QString& value)
{
    thickFormat_ = value;
    Draw();
}

QStringList yAxis::tickLabels() const
{
    QStringList labels;
    for (double value : innerTickValues(min_, max_, nThick_, direction_ == 0))
        labels << tickLabel(value, thickFormat_);
    return labels;
}

void yAxis::MoveToOrigin(double x, double y)
{
    const double top = direction_ == 0 ? y - height() + 1 : y - 1;
    move(nearest(x - width() / 2.0), nearest(top));
}

void yAxis::Draw(QPainter* target)
{
    if (!target)
        Cls();
    Target drawing(*this, target, Target::Clip::None);
    QPainter& painter = drawing.painter();
    const QFont font = axisFont(dpi());
    painter.setFont(font);
    painter.setPen(QPen(Qt::black, 0));

    const int W = width();
    const int H = height();
    const double t = tickLength(dpi());
    const int axisX = nearest(W * 0.5);
    painter.drawLine(axisX, 0, axisX, H - 1);
    const int endY = direction_ == 0 ? 0 : H - 1;
    painter.drawLine(axisX, endY, nearest(W * 0.5 + 1.8 * t), endY);

    if (nThick_ <= 1)
        return;
    const float dy = static_cast<float>(H) / static_cast<float>(nThick_);
    const double h = font.pixelSize();
    const QStringList labels = tickLabels();
    for (int k = 1; k < nThick_; ++k) {
        const float y = static_cast<float>(k) * dy;
        painter.drawLine(axisX, nearest(y), nearest(W * 0.5 + t), nearest(y));
        drawAlignedText(painter, QPointF(nearest(W * 0.5 - t / 2.0), nearest(y - h / 2.0)),
                        labels[k - 1], TextH::Right, TextV::Top);
    }
}

void yAxis::resizeEvent(QResizeEvent* event)
{
    SurfaceControl::resizeEvent(event);
    Draw();
}

}  // namespace vibrascan
