#include "vibrascan/controls/plot_pane.h"

#include <QMouseEvent>
#include <QPainter>

#include "vibrascan/app/data/evm.h"
#include "vibrascan/controls/gdi_drawing.h"

namespace vibrascan {

namespace {

// The point members a plot type draws, horizontal then vertical.
std::optional<QPointF> plottedValues(const Point& point, std::int32_t plotType)
{
    switch (plotType) {
    case 0:
        return QPointF(point.speed, point.f);
    case 1:
        return QPointF(point.speed, point.G);
    case 2:
        return QPointF(point.re, point.im);
    default:
        return std::nullopt;
    }
}

// The marker label IthMpf of a point, or "?" where the point has none.
QString markerLabel(const Series& series, const Point& point)
{
    const std::shared_ptr<EVM> evolution = series.AeMode->Parent.lock();
    const bool hasLabels = evolution && evolution->hasMPF;
    const std::int32_t i = series.IthMpf;
    if (hasLabels && i >= 1 && static_cast<std::size_t>(i) <= point.mpf.size())
        return QString::fromStdString(point.mpf[static_cast<std::size_t>(i) - 1]);
    return QStringLiteral("?");
}

QString markerText(const Series& series, const Point& point)
{
    switch (series.MarkerStyle) {
    case 1:
        return QString::number(series.AeMode->Id);
    case 2:
        return series.MarkerTag;
    case 3:
        return markerLabel(series, point);
    default:
        return {};
    }
}

}  // namespace

ucPlot::ucPlot(const SeriesList& series, QWidget* parent)
    : SurfaceControl(parent), series_(series), font_(QStringLiteral("Arial"))
{
    font_.setPixelSize(fontPixelSize(9.75, dpi()));
}

void ucPlot::SetScale(double X1, double Y1, double X2, double Y2)
{
    if (X2 - X1 == 0.0 || Y2 - Y1 == 0.0)
        return;
    world_ = QRectF(X1, Y1, X2 - X1, Y2 - Y1);
}

void ucPlot::AddLine(float X1, float Y1, float X2, float Y2, const QString& inCaption,
                     std::int32_t inColorIndex, std::int32_t inLineStyle)
{
    RefLine line;
    line.X1 = X1;
    line.Y1 = Y1;
    line.X2 = X2;
    line.Y2 = Y2;
    line.Caption = inCaption;
    line.ColorIndex = inColorIndex;
    line.LineStyle = inLineStyle;
    refLines_.push_back(line);
}

void ucPlot::RemoveLines()
{
    Cls();
    refLines_.clear();
}

QPoint ucPlot::toDevice(double x, double y) const
{
    if (!world_)
        return QPoint(nearest(x), nearest(y));
    // The offset from the left and top edges is rounded as a whole.
    const double sx = width() / world_->width();
    const double sy = height() / world_->height();
    return QPoint(nearest(x * sx - world_->left() * sx), nearest(y * sy - world_->top() * sy));
}

void ucPlot::Draw(QPainter* target)
{
    Target drawing(*this, target, Target::Clip::ToControl);
    QPainter& painter = drawing.painter();
    painter.setBrush(Qt::NoBrush);
    for (const std::shared_ptr<Series>& series : series_)
        if (series && series->AeMode)
            drawSeries(painter, *series);
    for (const RefLine& line : refLines_)
        drawRefLine(painter, line);
}

void ucPlot::drawSeries(QPainter& painter, const Series& series)
{
    const std::vector<Point>& points = series.AeMode->Points;
    for (std::size_t i = 2; i <= points.size(); ++i) {
        const Point& previous = points[i - 2];
        const Point& current = points[i - 1];
        const std::optional<QPointF> from = plottedValues(previous, plotType_);
        const std::optional<QPointF> to = plottedValues(current, plotType_);
        if (!from || !to)
            return;
        const QPoint end = toDevice(to->x(), to->y());
        painter.setPen(windowsPen(series.LineStyle, series.LineWidth, series.ColorIndex));
        painter.drawLine(toDevice(from->x(), from->y()), end);

        // A marker belongs to the second end of a segment, so point 1 never has one.
        const auto index = static_cast<std::int32_t>(i);
        if (series.MarkerSpacing == 0 || index % series.MarkerSpacing != 0 ||
            series.MarkerStyle == 0)
            continue;
        const double h = pointsToPixels(series.MarkerSize, dpi());
        setFontPoints(painter, series.MarkerSize);
        painter.setPen(colorFromRef(series.MarkerForegroundColor));
        drawAlignedText(painter, QPointF(end.x(), nearest(end.y() - h / 2.0)),
                        markerText(series, current), TextH::Center, TextV::Top);
    }
}

void ucPlot::drawRefLine(QPainter& painter, const RefLine& line)
{
    const QPoint from = toDevice(line.X1, line.Y1);
    const QPoint to = toDevice(line.X2, line.Y2);
    painter.setPen(windowsPen(line.LineStyle, line.LineWidth, line.ColorIndex));
    painter.drawLine(from, to);

    // The caption sits centred 30 pixels left of the second end, its top 12
    // points above it.
    const double h = pointsToPixels(12.0, dpi());
    setFontPoints(painter, 8.0);
    painter.setPen(Qt::black);
    drawAlignedText(painter, QPointF(to.x() - 30, nearest(to.y() - h)), line.Caption,
                    TextH::Center, TextV::Top);
}

void ucPlot::mousePressEvent(QMouseEvent* event)
{
    event->ignore();
}

void ucPlot::mouseReleaseEvent(QMouseEvent* event)
{
    event->ignore();
}

void ucPlot::mouseDoubleClickEvent(QMouseEvent* event)
{
    event->ignore();
}

void ucPlot::setFontPoints(QPainter& painter, double points)
{
    font_.setPixelSize(fontPixelSize(points, dpi()));
    painter.setFont(font_);
}

}  // namespace vibrascan
