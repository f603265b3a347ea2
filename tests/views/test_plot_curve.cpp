// The curve plot drawn into an image: plot-area layout, grid and axis
// positions, tick labels, series, legends and the guards against ranges and
// counts that would divide by zero or read past the data.

#include <QImage>
#include <QtTest>

#include "tests/support/locale_guard.h"
#include "views/plot_curve.h"

using views::PlotCurve;

namespace {

const QColor seriesColour(200, 0, 0);

bool isDark(QRgb pixel)
{
    return qGray(pixel) < 100;
}

int darkPixelsInColumn(const QImage& image, int x, int fromY, int toY)
{
    int dark = 0;
    for (int y = fromY; y <= toY; ++y)
        dark += isDark(image.pixel(x, y)) ? 1 : 0;
    return dark;
}

// Ink of the thin label font, however light.
int inkedPixelsInBox(const QImage& image, const QRect& box)
{
    int inked = 0;
    for (int y = box.top(); y <= box.bottom(); ++y)
        for (int x = box.left(); x <= box.right(); ++x)
            inked += QColor(image.pixel(x, y)) != QColor(Qt::white) ? 1 : 0;
    return inked;
}

int darkPixelsInRow(const QImage& image, int y, int fromX, int toX)
{
    int dark = 0;
    for (int x = fromX; x <= toX; ++x)
        dark += isDark(image.pixel(x, y)) ? 1 : 0;
    return dark;
}

int pixelsOfColour(const QImage& image, const QRect& area, const QColor& colour)
{
    int found = 0;
    for (int y = area.top(); y <= area.bottom(); ++y)
        for (int x = area.left(); x <= area.right(); ++x)
            found += QColor(image.pixel(x, y)) == colour ? 1 : 0;
    return found;
}

// The upper frame of the curve panels on a red page, so that what the plot
// clears shows.
struct UpperFramePlot {
    UpperFramePlot() : image(760, 800, QImage::Format_RGB32)
    {
        image.fill(Qt::red);
        plot.target = &image;
        plot.frameX = 5;
        plot.frameY = 5;
        plot.frameW = 740;
        plot.frameH = 365;
        plot.divisionsX = 4;
        plot.divisionsY = 3;
        plot.xMin = 0.0;
        plot.xMax = 8.0;
        plot.yMin = -1.0;
        plot.yMax = 3.0;
    }
    void series(std::vector<double> x, std::vector<double> y)
    {
        plot.pointCount = int(x.size());
        plot.dataX = std::move(x);
        plot.dataY = std::move(y);
        plot.red = seriesColour.red();
        plot.green = seriesColour.green();
        plot.blue = seriesColour.blue();
        plot.penWidth = 2;
        plot.legendX = 50;
        plot.legendY = 765;
        plot.legendWidth = 105;
        plot.legendText = QStringLiteral("Tunnel");
    }
    QImage image;
    PlotCurve plot;
};

}  // namespace

class PlotCurveTest : public QObject {
    Q_OBJECT
private slots:
    void startsWithFourZerosInEachList();
    void tickLabelsAreFiveCharactersWide_data();
    void tickLabelsAreFiveCharactersWide();
    void tickLabelsIgnoreTheProcessLocale();
    void tickLabelsCarryTheDigitsThatTellThemApart_data();
    void tickLabelsCarryTheDigitsThatTellThemApart();
    void plotAreaAndGridFollowTheFrame();
    void axesPassThroughTheZeroOfEachRange_data();
    void axesPassThroughTheZeroOfEachRange();
    void yLabelsHangLeftOfTheVerticalAxis();
    void seriesJoinsItsPointsAndDrawsItsLegend();
    void singlePointDrawsOnlyTheLegend();
    void smoothSeriesPassesThroughItsPoints();
    void degenerateInputsDrawWithoutFault();
};

void PlotCurveTest::startsWithFourZerosInEachList()
{
    const PlotCurve plot;
    const std::vector<double> zeros(4, 0.0);
    QCOMPARE(plot.dataX, zeros);
    QCOMPARE(plot.dataY, zeros);
    QCOMPARE(plot.pixelX, zeros);
    QCOMPARE(plot.pixelY, zeros);
    QVERIFY(plot.legendText.isEmpty());
}

void PlotCurveTest::tickLabelsAreFiveCharactersWide_data()
{
    QTest::addColumn<double>("value");
    QTest::addColumn<QString>("label");
    QTest::newRow("small") << 2.5 << "  2.5";
    QTest::newRow("zero") << 0.0 << "  0.0";
    QTest::newRow("negative") << -0.25 << " -0.2";
    QTest::newRow("exactly five") << 123.4 << "123.4";
    QTest::newRow("cut after the point") << 1234.5 << "1234.";
    QTest::newRow("cut negative") << -100.0 << "-100.";
    QTest::newRow("whole part kept") << 123456.0 << "123456";
}

void PlotCurveTest::tickLabelsAreFiveCharactersWide()
{
    QFETCH(double, value);
    QFETCH(QString, label);
    QCOMPARE(views::plotTickLabel(value), label);
}

void PlotCurveTest::tickLabelsIgnoreTheProcessLocale()
{
    testing_support::CommaLocale comma;
    if (!comma.active())
        QSKIP("no locale with a decimal comma on this machine");
    QCOMPARE(views::plotTickLabel(2.5), QStringLiteral("  2.5"));
}

void PlotCurveTest::tickLabelsCarryTheDigitsThatTellThemApart_data()
{
    QTest::addColumn<double>("low");
    QTest::addColumn<double>("high");
    QTest::addColumn<int>("divisions");
    QTest::addColumn<QStringList>("labels");
    QTest::newRow("one decimal tells them apart")
        << 0.0 << 8.0 << 4 << QStringList{"  0.0", "  2.0", "  4.0", "  6.0", "  8.0"};
    QTest::newRow("thirds of 0.2") << 0.2 << 0.4 << 3 << QStringList{"  0.20", "  0.27", "  0.33", "  0.40"};
    QTest::newRow("small imaginary parts")
        << -0.012 << 0.003 << 3 << QStringList{" -0.012", " -0.007", " -0.002", "  0.003"};
    QTest::newRow("empty range") << 2.0 << 2.0 << 3 << QStringList{"  2.0", "  2.0", "  2.0", "  2.0"};
    QTest::newRow("large values keep their whole part")
        << 123000.0 << 123400.0 << 4 << QStringList{"123000", "123100", "123200", "123300", "123400"};
}

void PlotCurveTest::tickLabelsCarryTheDigitsThatTellThemApart()
{
    QFETCH(double, low);
    QFETCH(double, high);
    QFETCH(int, divisions);
    QFETCH(QStringList, labels);
    QCOMPARE(views::plotTickLabels(low, high, divisions), labels);
}

// Frame (5, 5, 740, 365): plot area left 35, top 25, 680 x 325; with 4 x 3
// divisions the grid lines lie at x = 205, 375, 545 and y = 133, 241.
void PlotCurveTest::plotAreaAndGridFollowTheFrame()
{
    UpperFramePlot fixture;
    fixture.plot.yMin = 0.0;
    fixture.plot.drawAxes();
    const PlotCurve& plot = fixture.plot;
    QCOMPARE(plot.plotLeft, 35);
    QCOMPARE(plot.plotTop, 25);
    QCOMPARE(plot.plotWidth, 680);
    QCOMPARE(plot.plotHeight, 325);

    const QImage& image = fixture.image;
    for (int x : {205, 375, 545}) {
        QVERIFY2(darkPixelsInColumn(image, x, 30, 340) > 100, qPrintable(QString::number(x)));
        QCOMPARE(darkPixelsInColumn(image, x + 20, 140, 230), 0);
    }
    for (int y : {133, 241}) {
        QVERIFY2(darkPixelsInRow(image, y, 60, 700) > 200, qPrintable(QString::number(y)));
        QCOMPARE(darkPixelsInRow(image, y + 20, 215, 365), 0);
    }
    // The frame is cleared to white; outside it the page is untouched.
    QCOMPARE(QColor(image.pixel(100, 100)), QColor(Qt::white));
    QCOMPARE(QColor(image.pixel(100, 380)), QColor(Qt::red));
    QCOMPARE(QColor(image.pixel(750, 100)), QColor(Qt::red));
}

void PlotCurveTest::axesPassThroughTheZeroOfEachRange_data()
{
    QTest::addColumn<double>("xMin");
    QTest::addColumn<double>("xMax");
    QTest::addColumn<double>("yMin");
    QTest::addColumn<double>("yMax");
    QTest::addColumn<int>("axisColumn");
    QTest::addColumn<int>("axisRow");
    QTest::newRow("positive ranges: lower left corner") << 0.0 << 8.0 << 0.0 << 3.0 << 35 << 350;
    QTest::newRow("y from -1 to 3") << 0.0 << 8.0 << -1.0 << 3.0 << 35 << 268;
    QTest::newRow("x from -1 to 1") << -1.0 << 1.0 << 0.0 << 3.0 << 375 << 350;
    QTest::newRow("x from -3 to 1") << -3.0 << 1.0 << -2.0 << 2.0 << 545 << 187;
}

void PlotCurveTest::axesPassThroughTheZeroOfEachRange()
{
    QFETCH(double, xMin);
    QFETCH(double, xMax);
    QFETCH(double, yMin);
    QFETCH(double, yMax);
    QFETCH(int, axisColumn);
    QFETCH(int, axisRow);
    UpperFramePlot fixture;
    PlotCurve& plot = fixture.plot;
    plot.xMin = xMin;
    plot.xMax = xMax;
    plot.yMin = yMin;
    plot.yMax = yMax;
    plot.drawAxes();
    QCOMPARE(plot.axisColumn, axisColumn);
    QCOMPARE(plot.axisRow, axisRow);
    // The 2-pixel axes are drawn there.
    QVERIFY(darkPixelsInRow(fixture.image, axisRow, 100, 190) > 80);
    QVERIFY(darkPixelsInColumn(fixture.image, axisColumn, 40, 120) > 70);
    // A data point on y = 0 lands within one pixel of the horizontal axis.
    QVERIFY(qAbs(plot.screenPoint(0.5, 0.0).y() - axisRow) <= 1);
}

void PlotCurveTest::yLabelsHangLeftOfTheVerticalAxis()
{
    UpperFramePlot fixture;
    fixture.plot.drawAxes();
    const QImage& image = fixture.image;
    // Label j = 2 has its top-left corner at (35 - 28, 350 - 2 * 108 - 10).
    QVERIFY(inkedPixelsInBox(image, QRect(7, 124, 26, 12)) > 0);
    // Nothing is written between two labels.
    QCOMPARE(inkedPixelsInBox(image, QRect(7, 150, 26, 40)), 0);
    // X labels sit 4 pixels below the horizontal axis (row 268).
    QVERIFY(inkedPixelsInBox(image, QRect(206, 272, 24, 12)) > 0);
}

void PlotCurveTest::seriesJoinsItsPointsAndDrawsItsLegend()
{
    UpperFramePlot fixture;
    fixture.plot.drawAxes();
    fixture.series({1.0, 4.0, 7.0}, {0.0, 2.0, 0.5});
    fixture.plot.drawCurve();
    const QImage& image = fixture.image;
    const PlotCurve& plot = fixture.plot;

    // Between points 0 and 1 and on the markers, the series colour.
    const QPoint p0 = fixture.plot.screenPoint(1.0, 0.0);
    const QPoint p1 = fixture.plot.screenPoint(4.0, 2.0);
    const QPoint middle = (p0 + p1) / 2;
    QVERIFY(pixelsOfColour(image, QRect(middle - QPoint(2, 2), QSize(5, 5)), seriesColour) > 0);
    for (const QPoint& p : {p0, p1, fixture.plot.screenPoint(7.0, 0.5)})
        QVERIFY(pixelsOfColour(image, QRect(p - QPoint(3, 3), QSize(7, 7)), seriesColour) > 0);
    // Legend: framed box, sample line in the series colour, text after it.
    QVERIFY(isDark(image.pixel(50, 780)));
    QCOMPARE(QColor(image.pixel(65, 780)), seriesColour);
    QVERIFY(inkedPixelsInBox(image, QRect(100, 772, 50, 16)) > 0);
    QVERIFY(plot.pixelX.empty());
    QVERIFY(plot.pixelY.empty());
}

void PlotCurveTest::singlePointDrawsOnlyTheLegend()
{
    UpperFramePlot fixture;
    fixture.plot.drawAxes();
    fixture.series({4.0}, {1.0});
    fixture.plot.drawCurve();
    QCOMPARE(pixelsOfColour(fixture.image, QRect(35, 25, 680, 325), seriesColour), 0);
    QCOMPARE(QColor(fixture.image.pixel(65, 780)), seriesColour);
}

void PlotCurveTest::smoothSeriesPassesThroughItsPoints()
{
    UpperFramePlot fixture;
    fixture.plot.drawAxes();
    fixture.series({0.0, 2.0, 4.0, 6.0, 8.0}, {0.0, 1.0, 2.0, 1.0, 0.0});
    fixture.plot.drawSmoothCurve();
    for (int k = 0; k < 5; ++k) {
        const QPoint p = fixture.plot.screenPoint(fixture.plot.dataX[std::size_t(k)],
                                                  fixture.plot.dataY[std::size_t(k)]);
        QVERIFY(pixelsOfColour(fixture.image, QRect(p - QPoint(3, 3), QSize(7, 7)),
                               seriesColour) > 0);
    }
    // Half-way along the rising segments the curve stays near the chord.
    const QPoint chordMiddle = fixture.plot.screenPoint(3.0, 1.5);
    QVERIFY(pixelsOfColour(fixture.image, QRect(chordMiddle - QPoint(4, 8), QSize(9, 17)),
                           seriesColour) > 0);
}

// A range without width, a point count beyond the data and zero divisions draw
// something sensible instead of dividing by zero or reading past the lists.
void PlotCurveTest::degenerateInputsDrawWithoutFault()
{
    UpperFramePlot fixture;
    PlotCurve& plot = fixture.plot;
    plot.xMin = plot.xMax = 2.0;
    plot.yMin = plot.yMax = -1.0;
    plot.divisionsX = 0;
    plot.divisionsY = 0;
    plot.drawAxes();
    QCOMPARE(plot.axisColumn, 35);
    QCOMPARE(plot.axisRow, 350);
    fixture.series({2.0, 2.0}, {-1.0, -1.0});
    plot.pointCount = 50;
    plot.drawCurve();
    plot.drawSmoothCurve();
    QCOMPARE(plot.screenPoint(2.0, -1.0), QPoint(35, 350));
    plot.target = nullptr;
    plot.drawAxes();
    plot.drawCurve();
}

QTEST_MAIN(PlotCurveTest)
#include "test_plot_curve.moc"
