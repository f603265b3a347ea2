#pragma once
// A two-dimensional line plot: a framed plot area with a dashed grid, axes
// through the zero of each range with numeric tick labels, and any number of
// series, each a polyline with small circle markers and a legend box. It paints
// into any QPaintDevice (the image a curve panel shows, or a file), so the screen
// and a saved picture share one drawing path. Nothing is kept between calls: the
// caller sets the fields, draws the axes, then draws each series.

#include <utility>
#include <vector>

#include <QPoint>
#include <QPointF>
#include <QString>
#include <QStringList>

class QPaintDevice;
class QPainter;
class QPen;

namespace views {

class PlotCurve {
public:
    PlotCurve();
    virtual ~PlotCurve();

    // Frame, plot-area border, grid, axes and tick labels.
    void drawAxes();
    // The series dataX/dataY (pointCount points) with its legend; frame and
    // ranges must be those of the last drawAxes.
    void drawCurve();
    // As drawCurve, each segment a cubic Bezier curve.
    void drawSmoothCurve();

    // Screen position of a data point in the plot area of the current frame.
    QPoint screenPoint(double x, double y);

    // Set by the caller.
    QPaintDevice* target = nullptr;
    int frameX = 0, frameY = 0, frameW = 0, frameH = 0;
    double xMin = 0.0, xMax = 0.0, yMin = 0.0, yMax = 0.0;
    int divisionsX = 1, divisionsY = 1;
    std::vector<double> dataX, dataY;
    int pointCount = 0;
    int red = 0, green = 0, blue = 0;
    int penWidth = 1;
    int legendX = 0, legendY = 0, legendWidth = 0;
    QString legendText;

    // Derived from the frame by each drawing operation.
    int plotHeight = 0, plotWidth = 0, plotTop = 0, plotLeft = 0;
    int axisRow = 0, axisColumn = 0;
    // Pixel offsets of the points of the series being drawn: from plotLeft to
    // the right and from the bottom of the plot area upward.
    std::vector<double> pixelX, pixelY;

private:
    enum class SeriesShape { Straight, Smooth };
    void drawSeries(SeriesShape shape);
    void computePlotArea();
    void computeAxes();
    int plotBottom() const { return plotTop + plotHeight; }
    int drawnPointCount() const;
    void computePixelOffsets(int count);
    QPoint pointOnScreen(int k) const;
    QPoint screenOf(QPointF offset) const;
    void drawLegend(QPainter& painter, const QPen& seriesPen);
    // Slope at inner point k of the chord between its neighbours, in pixels.
    double tangentSlope(int k) const;
    // The two inner control points of the segment from point k to k + 1.
    std::pair<QPointF, QPointF> bezierControls(int k, int count) const;
};

// A tick label: the value with `decimals` decimals in 4 + decimals characters
// ("%5.1f" for one), decimals beyond that width cut; the whole part is never cut.
QString plotTickLabel(double value, int decimals = 1);

// The labels of the divisions + 1 ticks from `low` to `high`: one decimal, or
// as many more as it takes for ticks of different values to read differently.
QStringList plotTickLabels(double low, double high, int divisions);

}  // namespace views
