#include "vibrascan/controls/x_axis.h"

#include <algorithm>

#include <QMouseEvent>
#include <QPainter>

#include "vibrascan/controls/axis_common.h"
#include "vibrascan/controls/gdi_drawing.h"

namespace vibrascan {

xAxis::xAxis(QWidget* parent) : SurfaceControl(parent)
{
    Draw();
}

void xAxis::setNThick(int value)
{
    nThick_ = value;
    Draw();
}

void xAxis::AddRef(float Position, const QString& Caption)
{
    refs_.push_back(RefThick{Position, Caption});
    Draw();
}

void xAxis::RemoveRef()
{
    refs_.clear();
    Draw();
}

QStringList xAxis::tickLabels() const
{
    QStringList labels;
    for (double value : innerTickValues(min_, max_, nThick_, false))
        labels << tickLabel(value, QStringLiteral("0"));
    return labels;
}

void xAxis::MoveToOrigin(double x, double y)
{
    move(nearest(x), nearest(y - height() / 2.0));
}

void xAxis::Draw(QPainter* target)
{
    if (!target)
        Cls();
    Target drawing(*this, target, Target::Clip::None);
    QPainter& painter = drawing.painter();
    painter.setFont(axisFont(dpi()));
    painter.setPen(QPen(Qt::black, 0));

    const int W = width();
    const int H = height();
    const double t = tickLength(dpi());
    const int axisY = nearest(H * 0.5);
    painter.drawLine(0, axisY, W - 1, axisY);
    painter.drawLine(W - 1, nearest(H * 0.5 + 0.9 * t), W - 1, nearest(H * 0.5 - 0.9 * t));

    if (nThick_ > 1) {
        const float dx = static_cast<float>(W) / static_cast<float>(nThick_);
        const QStringList labels = tickLabels();
        for (int k = 1; k < nThick_; ++k) {
            const int x = nearest(static_cast<float>(k) * dx);
            painter.drawLine(x, nearest(H * 0.5 - t / 2.0), x, nearest(H * 0.5 + t / 2.0));
            drawAlignedText(painter, QPointF(x, nearest(H * 0.5 + t / 2.0)), labels[k - 1],
                            TextH::Center, TextV::Top);
        }
    }

    // Marks need a range to be placed in.
    if (max_ == min_)
        return;
    for (const RefThick& mark : refs_) {
        int x = nearest((mark.Position - min_) * W / (max_ - min_));
        // A mark at the maximum lies on the end mark, inside the axis.
        if (mark.Position <= max_)
            x = std::min(x, W - 1);
        const int top = nearest(H * 0.5 - 1.1 * t);
        painter.drawLine(x, nearest(H * 0.5 + 0.4 * t), x, top);
        drawAlignedText(painter, QPointF(x, top), mark.Caption, TextH::Center, TextV::Bottom);
    }
}

void xAxis::resizeEvent(QResizeEvent* event)
{
    SurfaceControl::resizeEvent(event);
    Draw();
}

void xAxis::mouseReleaseEvent(QMouseEvent* event)
{
    SurfaceControl::mouseReleaseEvent(event);
    if (event->button() == Qt::LeftButton && rect().contains(event->position().toPoint()))
        emit Click();
}

}  // namespace vibrascan
