// The V-g-f plot: the layout of its parts at any size, scales, fitting the
// frequency axis, reference speeds, damping lines, series order, cloning, and
// what the mouse does on it, with the modes of a fixture file on screen.

#include <QTextEdit>
#include <QtTest>

#include "tests/vibrascan/controls/plot_fixture.h"
#include "vibrascan/controls/emf_rich_text_box.h"
#include "vibrascan/controls/evm_plot.h"
#include "vibrascan/controls/gdi_drawing.h"
#include "vibrascan/controls/plot_pane.h"
#include "vibrascan/controls/transparent_label.h"
#include "vibrascan/controls/x_axis.h"
#include "vibrascan/controls/y_axis.h"

using namespace vibrascan;
using plot_fixture::evolutionOf;
using plot_fixture::speedPoint;

Q_DECLARE_METATYPE(std::vector<vibrascan::Point>)

namespace {

constexpr std::int32_t blue = 0xFF0000;
constexpr std::int32_t green = 0x008000;

std::shared_ptr<Series> seriesOf(const std::shared_ptr<AeMode>& mode, std::int32_t color = 0)
{
    auto series = std::make_shared<Series>();
    series->AeMode = mode;
    series->ColorIndex = color;
    return series;
}

void showPlot(EvmPlot& plot, QSize size)
{
    plot.resize(size);
    plot.show();
    QVERIFY(QTest::qWaitForWindowExposed(&plot));
}

bool near(double a, double b)
{
    return std::abs(a - b) <= 1.0;
}

// Pixels of a colour in one row of an image.
int countInRow(const QImage& image, int row, QColor color)
{
    int n = 0;
    for (int x = 0; x < image.width(); ++x)
        n += image.pixelColor(x, row) == color;
    return n;
}

int countOf(const QImage& image, QColor color)
{
    int n = 0;
    for (int y = 0; y < image.height(); ++y)
        n += countInRow(image, y, color);
    return n;
}

}  // namespace

class EvmPlotTest : public QObject {
    Q_OBJECT
private slots:
    void startsWithTheDesignSettings()
    {
        EvmPlot plot;
        QCOMPARE(plot.vthicks(), std::int16_t(7));
        QCOMPARE(plot.gthicks(), std::int16_t(5));
        QCOMPARE(plot.fthicks(), std::int16_t(5));
        QCOMPARE(plot.velAxisLabel()->Caption(), QStringLiteral("V(keas)"));
        QCOMPARE(plot.freqAxislabel()->Caption(), QStringLiteral("f(Hz)"));
        QCOMPARE(plot.gAxisLabel()->Caption(), QStringLiteral("g"));
        QCOMPARE(plot.vgPlot()->PlotType(), 1);
        QCOMPARE(plot.vfPlot()->PlotType(), 0);
        QCOMPARE(plot.gAxis()->Max(), -0.1);  // down from the speed axis to -0.1
        QCOMPARE(plot.gAxis()->Direction(), 1);
        QCOMPARE(plot.GetScale().gmax, 0.1f);
        QCOMPARE(plot.Header()->Text(), QStringLiteral("Insert Header"));
        QCOMPARE(plot.Legend()->Text(), QStringLiteral("Insert Legend"));
        QCOMPARE(plot.Mechanism()->Text(), QStringLiteral("Insert Subtitle"));
        QCOMPARE(plot.Header()->Font().pointSizeF(), 20.25);
        QVERIFY(plot.Mechanism()->Font().bold());
        QCOMPARE(plot.Legend()->Left(), pixelsToTwips(twipsToPixels(1920, screenDpi(plot)),
                                                      screenDpi(plot)));
        QVERIFY(plot.SeriesCollection().empty());
        QCOMPARE(plot.Caption(), QString());
    }

    void layoutKeepsItsProportions_data()
    {
        QTest::addColumn<QSize>("size");
        QTest::newRow("as created") << QSize(715, 1035);
        QTest::newRow("wide") << QSize(1100, 640);
    }
    void layoutKeepsItsProportions()
    {
        QFETCH(QSize, size);
        EvmPlot plot;
        showPlot(plot, size);
        const double W = size.width();
        const double H = size.height();
        const QRect damping = plot.vgPlot()->geometry();
        const QRect frequency = plot.vfPlot()->geometry();
        QCOMPARE(damping, QRect(nearest(0.1 * W), nearest(0.13 * H), nearest(0.75 * W),
                                nearest(0.84 * H)));
        QCOMPARE(frequency, QRect(damping.topLeft(), QSize(damping.width(),
                                                           nearest(damping.height() / 2.0))));

        // The axes meet at the lower left corner of the frequency pane.
        const double x0 = frequency.x();
        const double y0 = frequency.height() + 0.13 * H;
        const QRect speed = plot.velAxis()->geometry();
        QCOMPARE(speed.x(), frequency.x());
        QCOMPARE(speed.width(), damping.width());
        QVERIFY(near(speed.y() + speed.height() / 2.0, y0));
        const QRect up = plot.freqAxis()->geometry();
        QCOMPARE(up.height(), frequency.height());
        QVERIFY(near(up.x() + up.width() / 2.0, x0));
        QVERIFY(near(up.bottom(), y0));
        const QRect down = plot.gAxis()->geometry();
        QVERIFY(near(down.height(), damping.height() / 2.0));
        QVERIFY(near(down.top(), y0 - 1));

        // Titles: right of the speed axis' end, on the top of the frequency
        // axis, on the bottom of the damping axis.
        QVERIFY(near(plot.velAxisLabel()->x(), speed.width() + x0 + 0.01 * W));
        QVERIFY(near(plot.freqAxislabel()->geometry().center().y(), up.top()));
        QVERIFY(near(plot.gAxisLabel()->geometry().center().y(), down.top() + down.height()));

        // The header spans from the frequency title to 0.045 short of the edge;
        // a move by the user keeps its top and height at the next resize only.
        emfRichTextBox* header = plot.Header();
        const int headerLeft = plot.freqAxislabel()->geometry().right() + 1;
        QCOMPARE(header->x(), headerLeft);
        QVERIFY(near(header->x() + header->width(), W - 0.045 * W));
        header->setGeometry(5, 77, 40, 123);
        plot.resize(size + QSize(1, 1));
        plot.resize(size);
        QTRY_COMPARE(header->x(), headerLeft);
        QCOMPARE(header->y(), 77);
        QCOMPARE(header->height(), 123);
    }

    void scaleSetsThePanesAndTheAxes()
    {
        EvmPlot plot;
        showPlot(plot, QSize(715, 1035));
        const QImage speedLabels = plot.velAxis()->surface();
        plot.SetScale(100, 900, 2, 14, 0.5f, 0.2f);

        const PlotScale scale = plot.GetScale();
        QCOMPARE(scale.vmin, 100.0f);
        QCOMPARE(scale.vmax, 900.0f);
        QCOMPARE(scale.fmin, 2.0f);
        QCOMPARE(scale.fmax, 14.0f);
        QCOMPARE(scale.gmin, 0.0f);  // the damping pane is symmetric
        QCOMPARE(scale.gmax, 0.2f);
        const ucPlot& damping = *plot.vgPlot();
        QCOMPARE(damping.toDevice(100, 0.2f), QPoint(0, 0));
        QVERIFY(near(damping.toDevice(500, 0).y(), damping.height() / 2.0));
        QCOMPARE(damping.toDevice(900, -0.2f), QPoint(damping.width(), damping.height()));
        QCOMPARE(plot.vfPlot()->toDevice(900, 2), QPoint(damping.width(), plot.vfPlot()->height()));
        // The speed axis shows the new range at once.
        QCOMPARE(plot.velAxis()->tickLabels().front(), QStringLiteral("214"));
        QVERIFY(plot.velAxis()->surface() != speedLabels);

        // A range of zero height leaves the pane's scale but sets the axis.
        plot.SetScale(100, 900, 5, 5, 0, 0);
        QCOMPARE(plot.GetScale().fmin, 5.0f);
        QCOMPARE(plot.GetScale().gmax, 0.0f);
        QCOMPARE(damping.toDevice(100, 0.2f), QPoint(0, 0));
        QCOMPARE(plot.vfPlot()->toDevice(900, 2), QPoint(damping.width(), plot.vfPlot()->height()));
    }

    // Labels of a sign and three decimals, or of four digits and one, show
    // whole inside the plot at any width: the margin left of the panes makes
    // room for the widest at the axes' font, and the panes keep their right edge.
    void verticalAxisLabelsShowWholeInsideThePlot_data()
    {
        QTest::addColumn<QSize>("size");
        QTest::newRow("narrow") << QSize(592, 700);
        QTest::newRow("as created") << QSize(715, 1035);
        QTest::newRow("wide") << QSize(1100, 640);
    }
    void verticalAxisLabelsShowWholeInsideThePlot()
    {
        QFETCH(QSize, size);
        EvmPlot plot;
        showPlot(plot, size);
        const int rightEdge = plot.vgPlot()->geometry().right();
        plot.setGthicks(6);
        plot.setFthicks(6);
        plot.SetScale(0, 700, 0, 1200, 0, 0.15f);
        QCOMPARE(plot.gAxis()->tickLabels(), (QStringList{"-0.025", "-0.05", "-0.075", "-0.10", "-0.125"}));
        QCOMPARE(plot.freqAxis()->tickLabels().front(), QStringLiteral("1000.0"));
        QCOMPARE(plot.vgPlot()->geometry().right(), rightEdge);

        for (const yAxis* axis : {plot.freqAxis(), plot.gAxis()}) {
            // The labels are what the axis draws left of its line.
            const QImage& surface = axis->surface();
            int inkLeft = surface.width();
            for (int y = 0; y < surface.height(); ++y)
                for (int x = 0; x < surface.width() / 2 - 1; ++x)
                    if (qAlpha(surface.pixel(x, y)) > 0) {
                        inkLeft = std::min(inkLeft, x);
                        break;
                    }
            QVERIFY2(inkLeft < surface.width() / 2, qPrintable(axis->objectName()));
            QVERIFY2(inkLeft > 0, qPrintable(axis->objectName()));  // not cut at the axis' edge
            QVERIFY2(axis->x() + inkLeft >= 0, qPrintable(axis->objectName()));  // nor at the plot's
        }
    }

    // Below the speed axis the curves draw negative damping: each label of the
    // damping axis is the damping that the pane draws at its tick.
    void dampingLabelsAreTheDampingsDrawnAtTheirTicks()
    {
        EvmPlot plot;
        showPlot(plot, QSize(715, 1035));
        plot.SetScale(0, 700, 0, 20, 0, 0.1f);
        const QStringList labels = plot.gAxis()->tickLabels();
        QCOMPARE(labels, (QStringList{"-0.02", "-0.04", "-0.06", "-0.08"}));
        const yAxis& axis = *plot.gAxis();
        const ucPlot& pane = *plot.vgPlot();
        const double dy = axis.height() / double(plot.gthicks());
        for (int k = 1; k < plot.gthicks(); ++k) {
            const double tick = axis.y() + k * dy;
            const double drawn = pane.y() + pane.toDevice(0, labels[k - 1].toDouble()).y();
            QVERIFY2(std::abs(tick - drawn) <= 2.0, qPrintable(labels[k - 1]));
        }
        QCOMPARE(plot.GetScale().gmax, 0.1f);
    }

    void fitFrequency_data()
    {
        QTest::addColumn<std::vector<Point>>("points");
        QTest::addColumn<float>("fmin");
        QTest::addColumn<float>("fmax");
        // The speed axis runs from 0 to 700: points count between 0 and 560.
        QTest::newRow("spread") << std::vector<Point>{speedPoint(100, 4.9f, 0),
                                                      speedPoint(300, 12.4f, 0),
                                                      speedPoint(600, 40, 0)}
                                << 4.0f << 13.0f;
        QTest::newRow("one frequency of 12.5") << std::vector<Point>{speedPoint(200, 12.5f, 0)}
                                               << 11.0f << 13.0f;
        QTest::newRow("one frequency of 5 keeps the scale")
            << std::vector<Point>{speedPoint(100, 5, 0), speedPoint(200, 5, 0)} << 0.0f << 50.0f;
        QTest::newRow("no point inside keeps the scale")
            << std::vector<Point>{speedPoint(0, 5, 0), speedPoint(560, 9, 0)} << 0.0f << 50.0f;
    }
    void fitFrequency()
    {
        QFETCH(std::vector<Point>, points);
        QFETCH(float, fmin);
        QFETCH(float, fmax);
        const auto evolution = evolutionOf({points});
        EvmPlot plot;
        plot.fitFreq();  // without series nothing happens
        QCOMPARE(plot.GetScale().fmax, 50.0f);
        plot.SeriesCollection().push_back(seriesOf(evolution->Modes[0]));
        plot.fitFreq();
        QCOMPARE(plot.GetScale().fmin, fmin);
        QCOMPARE(plot.GetScale().fmax, fmax);
    }

    void serieMoveSwapsTwoSeries_data()
    {
        QTest::addColumn<int>("from");
        QTest::addColumn<int>("to");
        QTest::addColumn<QString>("order");
        QTest::newRow("neighbours") << 2 << 3 << "ACBD";
        QTest::newRow("ends") << 1 << 4 << "DBCA";
        QTest::newRow("same place") << 3 << 3 << "ABCD";
        QTest::newRow("before the first") << 2 << 0 << "ABCD";
        QTest::newRow("after the last") << 2 << 5 << "ABCD";
        QTest::newRow("from nowhere") << 0 << 2 << "ABCD";
        QTest::newRow("from beyond") << 5 << 2 << "ABCD";
    }
    void serieMoveSwapsTwoSeries()
    {
        QFETCH(int, from);
        QFETCH(int, to);
        QFETCH(QString, order);
        EvmPlot plot;
        for (QString tag : {"A", "B", "C", "D"}) {
            auto series = std::make_shared<Series>();
            series->MarkerTag = tag;
            plot.SeriesCollection().push_back(series);
        }
        plot.SerieMove(from, to);
        QString tags;
        for (const auto& series : plot.SeriesCollection())
            tags += series->MarkerTag;
        QCOMPARE(tags, order);
    }

    void dampingLinesAndReferenceSpeeds()
    {
        EvmPlot plot;
        plot.AddDampLine(0.01f, QStringLiteral("g = 1.00 %"));
        std::vector<RefLine>& lines = plot.vgPlot()->RefLines();
        QCOMPARE(int(lines.size()), 1);
        QCOMPARE(lines[0].X1, 0.0f);
        QCOMPARE(lines[0].X2, 700.0f);
        QCOMPARE(lines[0].Y1, 0.01f);
        QCOMPARE(lines[0].Y2, 0.01f);
        QCOMPARE(lines[0].LineStyle, 3);
        QCOMPARE(lines[0].ColorIndex, 0);
        QCOMPARE(lines[0].Caption, QStringLiteral("g = 1.00 %"));
        plot.SetScale(0, 900, 0, 50, 0, 0.1f);
        QCOMPARE(plot.vgPlot()->RefLines()[0].X2, 700.0f);  // keeps its range
        plot.RemoveDampLine();
        QVERIFY(plot.vgPlot()->RefLines().empty());
        plot.RemoveDampLine();

        plot.AddRef(350, QStringLiteral("VD"));
        plot.AddRef(350, QStringLiteral("VD"));
        QCOMPARE(int(plot.velAxis()->refs().size()), 2);
        plot.RemoveRef();
        QVERIFY(plot.velAxis()->refs().empty());
    }

    void settingsReachTheirParts()
    {
        EvmPlot plot;
        plot.setVthicks(10);
        plot.setGthicks(4);
        plot.setFthicks(6);
        QCOMPARE(plot.velAxis()->nThick(), 10);
        QCOMPARE(plot.gAxis()->nThick(), 4);
        QCOMPARE(plot.freqAxis()->nThick(), 6);
        plot.setVLabel(QStringLiteral("V(m/s)"));
        plot.setGLabel(QStringLiteral("G"));
        plot.setFLabel(QStringLiteral("F"));
        QCOMPARE(plot.velAxisLabel()->Caption(), QStringLiteral("V(m/s)"));
        QCOMPARE(plot.gAxisLabel()->Caption(), QStringLiteral("G"));
        QCOMPARE(plot.freqAxislabel()->Caption(), QStringLiteral("F"));
        plot.setModeColor(255);
        QCOMPARE(plot.vfPlot()->ModeColor(), 255);
        QCOMPARE(plot.vgPlot()->ModeColor(), 255);
    }

    void cloneCopiesThePlotButNotItsMarks()
    {
        const auto evolution = evolutionOf({{speedPoint(1, 1, 0)}, {speedPoint(2, 2, 0)},
                                            {speedPoint(3, 3, 0)}});
        EvmPlot source;
        showPlot(source, QSize(715, 1035));
        for (const auto& mode : evolution->Modes)
            source.SeriesCollection().push_back(seriesOf(mode, green));
        source.setCaption(QStringLiteral("Wing"));
        source.setVLabel(QStringLiteral("V(m/s)"));
        source.setGthicks(4);
        source.setModeColor(7);
        source.setEditMode(true);
        source.SetScale(50, 450, 3, 9, 0, 0.05f);
        source.Header()->setText(QStringLiteral("Header"));
        source.Legend()->setGeometry(11, 22, 333, 44);
        source.Mechanism()->setText(QStringLiteral("Flap rotation"));
        source.AddRef(300, QStringLiteral("VD"));
        source.AddDampLine(0.02f, QStringLiteral("g"));

        EvmPlot copy;
        showPlot(copy, QSize(715, 1035));
        auto own = std::make_shared<Series>();
        copy.SeriesCollection().push_back(own);
        copy.Clone(source);

        QCOMPARE(copy.Caption(), QStringLiteral("Wing"));
        QCOMPARE(copy.velAxisLabel()->Caption(), QStringLiteral("V(m/s)"));
        QCOMPARE(copy.gthicks(), std::int16_t(4));
        QCOMPARE(copy.gAxis()->nThick(), 4);
        QCOMPARE(copy.vfPlot()->ModeColor(), 7);
        QVERIFY(copy.EditMode());
        QCOMPARE(copy.GetScale().vmax, 450.0f);
        QCOMPARE(copy.GetScale().gmax, 0.05f);
        QCOMPARE(copy.Header()->Text(), QStringLiteral("Header"));
        QCOMPARE(copy.Mechanism()->Text(), QStringLiteral("Flap rotation"));
        QCOMPARE(copy.Legend()->geometry(), QRect(11, 22, 333, 44));
        QCOMPARE(int(copy.SeriesCollection().size()), 4);
        QCOMPARE(copy.SeriesCollection()[0], own);
        for (int i = 0; i < 3; ++i) {
            const auto& cloned = copy.SeriesCollection()[std::size_t(i) + 1];
            QCOMPARE(cloned->AeMode, evolution->Modes[std::size_t(i)]);
            QVERIFY(cloned != source.SeriesCollection()[std::size_t(i)]);
            QCOMPARE(cloned->ColorIndex, green);
        }
        QVERIFY(copy.velAxis()->refs().empty());
        QVERIFY(copy.vgPlot()->RefLines().empty());
    }

    void fixtureModesWithAReferenceSpeedAndADampingLine()
    {
        const auto evolution = plot_fixture::loadEvolution("three_modes.evm");
        EvmPlot plot;
        plot.SeriesCollection().push_back(seriesOf(evolution->Modes[0], blue));
        plot.SeriesCollection().push_back(seriesOf(evolution->Modes[1], green));
        showPlot(plot, QSize(715, 1035));
        plot.SetScale(0, 400, 0, 10, 0, 0.1f);

        const QImage frequencies = plot.vfPlot()->surface();
        const QImage dampings = plot.vgPlot()->surface();
        QVERIFY(countOf(frequencies, QColor(Qt::blue)) > 100);
        QVERIFY(countOf(frequencies, QColor(0, 128, 0)) > 100);
        QVERIFY(countOf(dampings, QColor(Qt::blue)) > 100);
        // Mode 1's frequency 5.1 Hz at 100 keas is on its curve.
        const QPoint start = plot.vfPlot()->toDevice(100, 5.1);
        QCOMPARE(frequencies.pixelColor(start), QColor(Qt::blue));

        plot.AddRef(250, QStringLiteral("VD"));
        QCOMPARE(int(plot.velAxis()->refs().size()), 1);
        plot.AddDampLine(0.08f, QStringLiteral("g = 8.00 %"));
        const int row = plot.vgPlot()->toDevice(0, 0.08).y();
        QVERIFY(countInRow(plot.vgPlot()->surface(), row, QColor(Qt::black)) > 100);
        plot.RemoveDampLine();
        QCOMPARE(countInRow(plot.vgPlot()->surface(), row, QColor(Qt::black)), 0);
        QVERIFY(countOf(plot.vgPlot()->surface(), QColor(Qt::blue)) > 100);  // curves again
        plot.RemoveRef();
        QVERIFY(plot.velAxis()->refs().empty());

        // A new size redraws the curves in step with the axes.
        plot.resize(900, 800);
        QTRY_COMPARE(plot.vfPlot()->width(), nearest(0.75 * 900));
        QCOMPARE(plot.vfPlot()->surface().pixelColor(plot.vfPlot()->toDevice(100, 5.1)),
                 QColor(Qt::blue));

        // A new size redraws the curves in step with the axes.
        plot.resize(900, 800);
        QTRY_COMPARE(plot.vfPlot()->width(), nearest(0.75 * 900));
        QCOMPARE(plot.vfPlot()->surface().pixelColor(plot.vfPlot()->toDevice(100, 5.1)),
                 QColor(Qt::blue));
    }

    void rightDragMovesATextBox()
    {
        EvmPlot plot;
        showPlot(plot, QSize(715, 1035));
        emfRichTextBox* legend = plot.Legend();
        emfRichTextBox* header = plot.Header();
        const QPoint legendAt = legend->pos();
        const QPoint headerAt = header->pos();
        QWidget* surface = legend->ucRichTextBox()->viewport();

        // A left drag edits text and moves nothing.
        QTest::mousePress(surface, Qt::LeftButton, {}, QPoint(10, 10));
        QTest::mouseMove(surface, QPoint(60, 70));
        QTest::mouseRelease(surface, Qt::LeftButton, {}, QPoint(60, 70));
        QCOMPARE(legend->pos(), legendAt);

        // The grabbed point lands where the button comes up, over a pane too.
        QTest::mousePress(surface, Qt::RightButton, {}, QPoint(10, 10));
        QTest::mouseMove(surface, QPoint(-20, -90));
        QTest::mouseRelease(surface, Qt::RightButton, {}, QPoint(-40, -110));
        QCOMPARE(legend->pos(), legendAt + QPoint(-50, -120));

        // Dropped on the header, the legend moves and the header stays.
        const QPoint onHeader = surface->mapFrom(&plot, header->geometry().center());
        QTest::mousePress(surface, Qt::RightButton, {}, QPoint(5, 5));
        QTest::mouseRelease(surface, Qt::RightButton, {}, onHeader);
        QCOMPARE(legend->pos(), header->geometry().center() - QPoint(5, 5));
        QCOMPARE(header->pos(), headerAt);

        // A drop outside the plot changes nothing.
        const QPoint before = legend->pos();
        QTest::mousePress(surface, Qt::RightButton, {}, QPoint(5, 5));
        QTest::mouseRelease(surface, Qt::RightButton, {}, surface->mapFrom(&plot, QPoint(-300, 5)));
        QCOMPARE(legend->pos(), before);
    }

    void mouseOnThePlotsOwnSurface()
    {
        EvmPlot plot;
        showPlot(plot, QSize(715, 1035));
        QSignalSpy downs(&plot, &EvmPlot::MouseDown);
        QSignalSpy doubles(&plot, &EvmPlot::DblClick);
        QTest::mousePress(&plot, Qt::RightButton, {}, QPoint(700, 1020));
        QCOMPARE(downs.count(), 1);
        QCOMPARE(downs[0][0].toInt(), 2);
        QTest::mouseDClick(&plot, Qt::LeftButton, {}, QPoint(700, 1020));
        QCOMPARE(doubles.count(), 1);
        // The panes are part of the plot's surface: their presses and double
        // clicks are the plot's, at the plot's coordinates.
        QTest::mousePress(plot.vgPlot(), Qt::RightButton, {}, QPoint(300, 600));
        QCOMPARE(downs.count(), 2);
        QCOMPARE(QPointF(downs[1][2].toFloat(), downs[1][3].toFloat()),
                 QPointF(plot.vgPlot()->pos() + QPoint(300, 600)));
        QTest::mouseDClick(plot.vfPlot(), Qt::LeftButton, {}, QPoint(100, 100));
        QCOMPARE(doubles.count(), 2);
    }

    void showingRedrawsAtTheScale()
    {
        const auto evolution = plot_fixture::loadEvolution("three_modes.evm");
        EvmPlot plot;
        plot.resize(715, 1035);
        plot.SeriesCollection().push_back(seriesOf(evolution->Modes[0], blue));
        QSignalSpy shown(&plot, &EvmPlot::Show);
        plot.show();
        QVERIFY(QTest::qWaitForWindowExposed(&plot));
        QCOMPARE(shown.count(), 1);
        QVERIFY(countOf(plot.vfPlot()->surface(), QColor(Qt::blue)) > 0);
    }
};

QTEST_MAIN(EvmPlotTest)
#include "test_vs_evm_plot.moc"
