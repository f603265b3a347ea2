#include "vibrascan/controls/y_axis.h"

#include <algorithm>

#include <QFontMetricsF>
#include <QPainter>

#include "vibrascan/controls/axis_common.h"
#include "vibrascan/controls/gdi_drawing.h"

namespace vibrascan {

namespace {

double widestLabel(const QFont& font, const QStringList& labels)
{
    const QFontMetricsF metrics(font);
    double width = 0.0;
    for (const QString& label : labels)
        width = std::max(width, metrics.horizontalAdvance(label));
    return width;
}

// The axis's font, made smaller where its widest label would not fit in
// `room` (a sign and three decimals, e.g. "-0.025"): a label cut at the
// axis's edge could lose its sign and read as another value.
QFont fittedLabelFont(QFont font, const QStringList& labels, double room)
{
    const double width = widestLabel(font, labels);
    if (width <= room || room <= 0.0)
        return font;
    int size = std::max(1, int(font.pixelSize() * room / width));
    font.setPixelSize(size);
    while (size > 1 && widestLabel(font, labels) > room)
        font.setPixelSize(--size);
    return font;
}

}  // namespace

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

double yAxis::labelReach() const
{
    return widestLabel(axisFont(dpi()), tickLabels()) + tickLength(dpi()) / 2.0;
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
    const int W = width();
    const int H = height();
    const double t = tickLength(dpi());
    const QStringList labels = tickLabels();
    const int labelRight = nearest(W * 0.5 - t / 2.0);
    const QFont font = fittedLabelFont(axisFont(dpi()), labels, labelRight);
    painter.setFont(font);
    painter.setPen(QPen(Qt::black, 0));

    const int axisX = nearest(W * 0.5);
    painter.drawLine(axisX, 0, axisX, H - 1);
    const int endY = direction_ == 0 ? 0 : H - 1;
    painter.drawLine(axisX, endY, nearest(W * 0.5 + 1.8 * t), endY);

    if (nThick_ <= 1)
        return;
    const float dy = static_cast<float>(H) / static_cast<float>(nThick_);
    const double h = font.pixelSize();
    for (int k = 1; k < nThick_; ++k) {
        const float y = static_cast<float>(k) * dy;
        painter.drawLine(axisX, nearest(y), nearest(W * 0.5 + t), nearest(y));
        drawAlignedText(painter, QPointF(labelRight, nearest(y - h / 2.0)),
                        labels[k - 1], TextH::Right, TextV::Top);
    }
}

void yAxis::resizeEvent(QResizeEvent* event)
{
    SurfaceControl::resizeEvent(event);
    Draw();
}

}  // namespace vibrascan
