#include "views/plot_curve.h"

#include <algorithm>
#include <cmath>

#include <QFont>
#include <QFontMetrics>
#include <QPaintDevice>
#include <QPainter>
#include <QPainterPath>
#include <QPolygon>

#include "common/text_format.h"

namespace views {

namespace {

constexpr int legendHeight = 30;

// Pixel offsets far outside any device are clamped, so that a wild data value
// cannot overflow the integer conversion.
constexpr double pixelLimit = 1.0e6;

int truncatePixel(double value)
{
    if (std::isnan(value))
        return 0;
    return int(std::clamp(value, -pixelLimit, pixelLimit));
}

// Offset of `value` along an axis of `extent` pixels spanning [low, high]; a
// range without width puts every value at its start.
double axisOffset(double value, double low, double high, int extent)
{
    if (high == low)
        return 0.0;
    return double(extent) * (value - low) / (high - low);
}

// The font the tick labels and legends were designed with: `height` pixels
// high, `averageWidth` pixels per character on average, thin.
QFont plotFont(int height, int averageWidth)
{
    QFont font(QStringLiteral("Arial"));
    font.setPixelSize(height);
    font.setWeight(QFont::Thin);
    const int natural = QFontMetrics(font).averageCharWidth();
    if (natural > 0)
        font.setStretch(std::clamp(100 * averageWidth / natural, 1, 4000));
    return font;
}

// Text with its cell's top-left corner at (x, y), on a white box.
void drawTextAt(QPainter& painter, int x, int y, const QString& text)
{
    painter.setBackgroundMode(Qt::OpaqueMode);
    painter.setBackground(Qt::white);
    painter.drawText(QPoint(x, y + painter.fontMetrics().ascent()), text);
}

// A filled rectangle from (left, top) up to but excluding (right, bottom).
void drawBox(QPainter& painter, int left, int top, int right, int bottom)
{
    painter.setBrush(Qt::white);
    painter.drawRect(QRect(left, top, right - left - 1, bottom - top - 1));
}

void drawMarker(QPainter& painter, QPoint at)
{
    painter.setBrush(Qt::white);
    painter.drawEllipse(QRect(at.x() - 2, at.y() - 2, 4, 4));
}

}  // namespace

QString plotTickLabel(double value, int decimals)
{
    const int width = 4 + decimals;
    const std::string text = common::cformat("%*.*f", width, decimals, value);
    const std::size_t point = text.find('.');
    const std::size_t kept = std::max(std::size_t(width), point == std::string::npos ? text.size() : point);
    return QString::fromStdString(text.substr(0, kept));
}

QStringList plotTickLabels(double low, double high, int divisions)
{
    // Beyond this a float range has no digits left to tell ticks apart.
    constexpr int mostDecimals = 9;
    const int steps = std::max(divisions, 1);
    std::vector<double> ticks;
    for (int i = 0; i <= steps; ++i)
        ticks.push_back(low + i * (high - low) / steps);
    QStringList labels;
    for (int decimals = 1; decimals <= mostDecimals; ++decimals) {
        labels.clear();
        for (double tick : ticks)
            labels << plotTickLabel(tick, decimals);
        bool distinct = true;
        for (int i = 1; i <= steps; ++i)
            distinct = distinct && (ticks[std::size_t(i)] == ticks[std::size_t(i - 1)] || labels[i] != labels[i - 1]);
        if (distinct)
            break;
    }
    return labels;
}

PlotCurve::PlotCurve() : dataX(4, 0.0), dataY(4, 0.0), pixelX(4, 0.0), pixelY(4, 0.0) {}

PlotCurve::~PlotCurve() = default;

void PlotCurve::drawAxes()
{
    computePlotArea();
    computeAxes();
    if (!target)
        return;
    QPainter painter(target);
    if (!painter.isActive())
        return;
    const int divX = std::max(divisionsX, 1);
    const int divY = std::max(divisionsY, 1);
    const int bottom = plotBottom();
    const int right = plotLeft + plotWidth;

    painter.setPen(QPen(Qt::black, 1, Qt::SolidLine));
    drawBox(painter, frameX, frameY, frameX + frameW, frameY + frameH);

    painter.setPen(QPen(Qt::black, 1, Qt::DashLine));
    painter.setBrush(Qt::NoBrush);
    painter.drawPolyline(QPolygon({QPoint(plotLeft, plotTop), QPoint(right, plotTop),
                                   QPoint(right, bottom), QPoint(plotLeft, bottom),
                                   QPoint(plotLeft, plotTop)}));
    for (int i = 1; i < divX; ++i) {
        const int x = i * plotWidth / divX + plotLeft;
        painter.drawLine(x, plotTop, x, bottom);
    }
    for (int j = 1; j < divY; ++j) {
        const int y = j * plotHeight / divY + plotTop;
        painter.drawLine(plotLeft, y, right, y);
    }

    painter.setPen(QPen(Qt::black, 2, Qt::SolidLine));
    painter.drawLine(axisColumn, plotTop, axisColumn, bottom);
    painter.drawLine(plotLeft, axisRow, right, axisRow);

    painter.setFont(plotFont(12, 4));
    painter.setPen(Qt::black);
    const QStringList xLabels = plotTickLabels(xMin, xMax, divX);
    for (int i = 0; i <= divX; ++i)
        drawTextAt(painter, i * plotWidth / divX + plotLeft, axisRow + 4, xLabels[i]);
    const QStringList yLabels = plotTickLabels(yMin, yMax, divY);
    for (int j = 0; j <= divY; ++j)
        drawTextAt(painter, axisColumn - 28, bottom - j * plotHeight / divY - 10, yLabels[j]);
}

void PlotCurve::drawCurve()
{
    drawSeries(SeriesShape::Straight);
}

void PlotCurve::drawSmoothCurve()
{
    // The tangent rules need an inner point on each side of a segment.
    drawSeries(drawnPointCount() < 4 ? SeriesShape::Straight : SeriesShape::Smooth);
}

void PlotCurve::drawSeries(SeriesShape shape)
{
    computePlotArea();
    const int count = drawnPointCount();
    computePixelOffsets(count);
    if (target) {
        QPainter painter(target);
        if (painter.isActive()) {
            const QPen seriesPen(QColor(red & 0xff, green & 0xff, blue & 0xff), penWidth);
            painter.setPen(seriesPen);
            for (int k = 1; k < count; ++k) {
                if (shape == SeriesShape::Smooth) {
                    const auto [first, second] = bezierControls(k - 1, count);
                    QPainterPath path(pointOnScreen(k - 1));
                    path.cubicTo(screenOf(first), screenOf(second), pointOnScreen(k));
                    painter.setBrush(Qt::NoBrush);
                    painter.drawPath(path);
                } else {
                    painter.drawLine(pointOnScreen(k - 1), pointOnScreen(k));
                }
                drawMarker(painter, pointOnScreen(k - 1));
                drawMarker(painter, pointOnScreen(k));
            }
            drawLegend(painter, seriesPen);
        }
    }
    pixelX.clear();
    pixelY.clear();
}

QPoint PlotCurve::screenPoint(double x, double y)
{
    computePlotArea();
    return QPoint(plotLeft + truncatePixel(axisOffset(x, xMin, xMax, plotWidth)),
                  plotBottom() - truncatePixel(axisOffset(y, yMin, yMax, plotHeight)));
}

void PlotCurve::computePlotArea()
{
    plotHeight = frameH - 40;
    plotWidth = frameW - 60;
    plotTop = frameY + 20;
    plotLeft = frameX + 30;
}

void PlotCurve::computeAxes()
{
    if (yMin >= 0 || yMax == yMin)
        axisRow = plotBottom();
    else
        axisRow = plotTop + truncatePixel(double(plotHeight) * yMax / (yMax - yMin));
    if (xMin >= 0 || xMax == xMin)
        axisColumn = plotLeft;
    else
        axisColumn =
            plotLeft + plotWidth - truncatePixel(double(plotWidth) * xMax / (xMax - xMin));
}

int PlotCurve::drawnPointCount() const
{
    const std::size_t available = std::min(dataX.size(), dataY.size());
    return int(std::min<std::size_t>(std::size_t(std::max(pointCount, 0)), available));
}

void PlotCurve::computePixelOffsets(int count)
{
    pixelX.clear();
    pixelY.clear();
    axisColumn = plotLeft;
    for (int k = 0; k < count; ++k) {
        pixelX.push_back(axisOffset(dataX[k], xMin, xMax, plotWidth));
        pixelY.push_back(axisOffset(dataY[k], yMin, yMax, plotHeight));
    }
}

QPoint PlotCurve::pointOnScreen(int k) const
{
    return QPoint(plotLeft + truncatePixel(pixelX[k]), plotBottom() - truncatePixel(pixelY[k]));
}

QPoint PlotCurve::screenOf(QPointF offset) const
{
    return QPoint(plotLeft + truncatePixel(offset.x()), plotBottom() - truncatePixel(offset.y()));
}

void PlotCurve::drawLegend(QPainter& painter, const QPen& seriesPen)
{
    painter.setPen(QPen(Qt::black, 1, Qt::SolidLine));
    drawBox(painter, legendX, legendY, legendX + legendWidth, legendY + legendHeight);
    painter.setPen(seriesPen);
    painter.drawLine(legendX + 10, legendY + 15, legendX + 40, legendY + 15);
    painter.setFont(plotFont(15, 7));
    painter.setPen(Qt::black);
    drawTextAt(painter, legendX + 50, legendY + 7, legendText);
}

double PlotCurve::tangentSlope(int k) const
{
    const double run = pixelX[k + 1] - pixelX[k - 1];
    return run == 0.0 ? 0.0 : (pixelY[k + 1] - pixelY[k - 1]) / run;
}

std::pair<QPointF, QPointF> PlotCurve::bezierControls(int k, int count) const
{
    const QPointF start(pixelX[k], pixelY[k]);
    const QPointF end(pixelX[k + 1], pixelY[k + 1]);
    const double run = end.x() - start.x();
    if (k == 0) {
        // Both on the tangent at point 1, a half and a quarter of the run back.
        const double slope = tangentSlope(1);
        return {end - QPointF(run / 2, slope * run / 2), end - QPointF(run / 4, slope * run / 4)};
    }
    const double startSlope = tangentSlope(k);
    const double endSlope = k == count - 2 ? startSlope : tangentSlope(k + 1);
    if (k < count - 2) {
        // Where the tangent line at point k meets the line through point k + 2
        // with the slope at k + 1, if that lies between the two points, pulls
        // both control points halfway toward it.
        const double s1 = std::trunc(startSlope);
        const double s2 = std::trunc(endSlope);
        if (s1 != s2) {
            const QPointF beyond(pixelX[k + 2], pixelY[k + 2]);
            const double meetX =
                (beyond.y() - start.y() + s1 * start.x() - s2 * beyond.x()) / (s1 - s2);
            if (start.x() < meetX && meetX < beyond.x()) {
                const QPointF meet(meetX, start.y() + s1 * (meetX - start.x()));
                return {(start + meet) / 2, (end + meet) / 2};
            }
        }
    }
    return {start + QPointF(run / 4, startSlope * run / 4),
            end - QPointF(run / 4, endSlope * run / 4)};
}

}  // namespace views
