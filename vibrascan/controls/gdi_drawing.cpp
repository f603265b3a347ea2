#include "vibrascan/controls/gdi_drawing.h"

#include <algorithm>
#include <cmath>

#include <QFontMetricsF>
#include <QPainter>
#include <QTextLayout>
#include <QWidget>

#include "vibrascan/app/data/number_text.h"

namespace vibrascan {

QColor colorFromRef(std::int32_t colorRef)
{
    const auto value = static_cast<std::uint32_t>(colorRef);
    return QColor(int(value & 0xFF), int((value >> 8) & 0xFF), int((value >> 16) & 0xFF));
}

std::int32_t colorRef(const QColor& color)
{
    return color.red() | (color.green() << 8) | (color.blue() << 16);
}

QPen windowsPen(std::int32_t style, int width, std::int32_t colorRef)
{
    Qt::PenStyle qtStyle = Qt::SolidLine;
    switch (style) {
    case 1:
        qtStyle = Qt::DashLine;
        break;
    case 2:
        qtStyle = Qt::DotLine;
        break;
    case 3:
        qtStyle = Qt::DashDotLine;
        break;
    case 4:
        qtStyle = Qt::DashDotDotLine;
        break;
    case 5:
        qtStyle = Qt::NoPen;
        break;
    default:
        break;
    }
    // A cosmetic pen (width 0) stays one pixel whatever the painter's transform.
    QPen pen(colorFromRef(colorRef), std::max(width, 0), qtStyle);
    pen.setCapStyle(Qt::FlatCap);
    return pen;
}

int nearest(double value)
{
    // A point far outside the view (or no number at all) still has to become
    // a pixel; GDI's coordinates stop well inside this range.
    constexpr double limit = 1 << 27;
    if (std::isnan(value))
        return 0;
    return static_cast<int>(roundHalfEven(std::clamp(value, -limit, limit)));
}

int screenDpi(const QWidget& widget)
{
    return widget.logicalDpiY();
}

double pointsToPixels(double points, int dpi)
{
    return points * dpi / 72.0;
}

int fontPixelSize(double points, int dpi)
{
    return std::max(1, static_cast<int>(std::lround(pointsToPixels(points, dpi))));
}

int twipsToPixels(double twips, int dpi)
{
    return nearest(twips * dpi / 1440.0);
}

double pixelsToTwips(int pixels, int dpi)
{
    return pixels * 1440.0 / dpi;
}

namespace {

// From the reference point to the left end of the text's baseline.
QPointF toBaselineStart(const QFontMetricsF& metrics, const QString& text, TextH h, TextV v)
{
    double x = 0.0;
    if (h == TextH::Center)
        x = -metrics.horizontalAdvance(text) / 2.0;
    else if (h == TextH::Right)
        x = -metrics.horizontalAdvance(text);
    return QPointF(x, v == TextV::Top ? metrics.ascent() : -metrics.descent());
}

}  // namespace

void drawAlignedText(QPainter& painter, QPointF reference, const QString& text, TextH h, TextV v)
{
    if (text.isEmpty())
        return;
    painter.drawText(reference + toBaselineStart(QFontMetricsF(painter.font()), text, h, v), text);
}

AlignedText::AlignedText(const QPainter& painter, const QString& text, TextH h, TextV v)
    : text_(text), toBaselineStart_(toBaselineStart(QFontMetricsF(painter.font()), text, h, v))
{
    if (text.isEmpty() || text.contains(QChar::LineSeparator))
        return;
    // A layout draws its line through the painter's text path, placing and
    // rounding its glyphs as drawText does from the line's top.
    layout_ = std::make_unique<QTextLayout>(text, painter.font());
    QTextOption option;
    option.setWrapMode(QTextOption::NoWrap);
    option.setTextDirection(painter.layoutDirection());
    layout_->setTextOption(option);
    layout_->setCacheEnabled(true);
    layout_->beginLayout();
    const QTextLine line = layout_->createLine();
    layout_->endLayout();
    lineAscent_ = line.ascent();
}

AlignedText::~AlignedText() = default;

void AlignedText::draw(QPainter& painter, QPointF reference) const
{
    if (text_.isEmpty() || painter.pen().style() == Qt::NoPen)
        return;
    const QPointF start = reference + toBaselineStart_;
    if (layout_)
        layout_->draw(&painter, QPointF(start.x(), start.y() - lineAscent_));
    else
        painter.drawText(start, text_);
}

}  // namespace vibrascan
