// The speed axis, the vertical axes and the axis titles: tick values and
// labels, where ticks, labels and reference marks are drawn, when the axes
// redraw, and drawing into a painter of their parent's.

#include <QtTest>

#include "tests/vibrascan/controls/plot_fixture.h"
#include "vibrascan/controls/axis_common.h"
#include "vibrascan/controls/gdi_drawing.h"
#include "vibrascan/controls/transparent_label.h"
#include "vibrascan/controls/x_axis.h"
#include "vibrascan/controls/y_axis.h"

using namespace vibrascan;

namespace {

template <typename Control>
emf_walk::Picture drawnInParent(Control& control, QWidget& parent)
{
    return plot_fixture::drawn(parent.size(), screenDpi(parent),
                               [&](QPainter& painter) { control.Draw(&painter); });
}

// The vertical ticks of a picture: short horizontal lines right of x.
std::vector<int> tickRows(const emf_walk::Picture& picture, int axisX)
{
    std::vector<int> rows;
    for (const emf_walk::Line& line : picture.lines)
        if (line.points[0].y() == line.points[1].y() && line.points[0].x() == axisX)
            rows.push_back(line.points[0].y());
    return rows;
}

}  // namespace

class AxesTest : public QObject {
    Q_OBJECT
private slots:
    void verticalAxisLabelsFromTheTopDown_data()
    {
        QTest::addColumn<double>("min");
        QTest::addColumn<double>("max");
        QTest::addColumn<int>("divisions");
        QTest::addColumn<int>("direction");
        QTest::addColumn<QString>("format");
        QTest::addColumn<QStringList>("labels");
        QTest::newRow("0-50 upwards") << 0.0 << 50.0 << 5 << 0 << "0.00"
                                      << QStringList{"40.00", "30.00", "20.00", "10.00"};
        QTest::newRow("0-50 downwards") << 0.0 << 50.0 << 5 << 1 << "0.00"
                                        << QStringList{"10.00", "20.00", "30.00", "40.00"};
        // 0.1 / 5 in single precision is 0.0199999996: labels must not show it.
        QTest::newRow("damping") << 0.0 << 0.1 << 5 << 1 << "0.00#"
                                 << QStringList{"0.02", "0.04", "0.06", "0.08"};
        // Below the speed axis: the labels carry their sign, and three
        // decimals with it still fit in the axis.
        QTest::newRow("damping below the origin") << 0.0 << -0.1 << 4 << 1 << "0.00#"
                                                  << QStringList{"-0.025", "-0.05", "-0.075"};
        QTest::newRow("frequency") << 2.0 << 14.0 << 4 << 0 << "0.0#"
                                   << QStringList{"11.0", "8.0", "5.0"};
        QTest::newRow("one division") << 0.0 << 50.0 << 1 << 0 << "0.00" << QStringList{};
        QTest::newRow("no division") << 0.0 << 50.0 << 0 << 0 << "0.00" << QStringList{};
        QTest::newRow("negative count") << 0.0 << 50.0 << -3 << 0 << "0.00" << QStringList{};
        QTest::newRow("empty range") << 5.0 << 5.0 << 2 << 0 << "0.0" << QStringList{"5.0"};
    }
    void verticalAxisLabelsFromTheTopDown()
    {
        QFETCH(double, min);
        QFETCH(double, max);
        QFETCH(int, divisions);
        QFETCH(int, direction);
        QFETCH(QString, format);
        QFETCH(QStringList, labels);
        QWidget parent;
        parent.resize(300, 400);
        yAxis axis(&parent);
        axis.setGeometry(20, 30, 120, 200);
        axis.setMin(min);
        axis.setMax(max);
        axis.setNThick(divisions);
        axis.setDirection(direction);
        axis.setThickFormat(format);
        QCOMPARE(axis.tickLabels(), labels);

        // Drawn right-aligned half a tick left of the line, top to bottom,
        // whole inside the axis (a label cut at its edge could lose its sign),
        // and a tick at each inner division; the line and end mark always.
        const emf_walk::Picture picture = drawnInParent(axis, parent);
        QCOMPARE(picture.strings(), labels);
        const int dpi = screenDpi(parent);
        const int axisX = 20 + 60;
        const int labelRight = 20 + nearest(60 - tickLength(dpi) / 2);
        for (int k = 0; k < int(picture.texts.size()); ++k) {
            const emf_walk::Text& text = picture.texts[std::size_t(k)];
            QVERIFY(std::abs(text.reference.x() + text.width - labelRight) <= 1);
            QVERIFY2(text.reference.x() >= 20, qPrintable(text.text));
            if (k > 0)
                QVERIFY(text.reference.y() > picture.texts[std::size_t(k) - 1].reference.y());
        }
        const std::vector<int> rows = tickRows(picture, axisX);
        const int endRow = direction == 0 ? 30 : 30 + 199;
        QCOMPARE(int(rows.size()), int(labels.size()) + 1);
        QVERIFY(std::find(rows.begin(), rows.end(), endRow) != rows.end());
        QCOMPARE(picture.lines.front().points, (std::vector<QPoint>{{axisX, 30}, {axisX, 229}}));
    }

    void speedAxisLabelsAndMarks()
    {
        QWidget parent;
        parent.resize(800, 200);
        xAxis axis(&parent);
        axis.setGeometry(50, 60, 700, 80);
        QCOMPARE(axis.tickLabels(), (QStringList{"100", "200", "300", "400", "500", "600"}));

        axis.setMin(100);
        axis.setMax(300);
        axis.AddRef(100, QStringLiteral("VC"));
        axis.AddRef(200, QStringLiteral("VD"));
        axis.AddRef(200, QStringLiteral("VD"));
        QCOMPARE(int(axis.refs().size()), 3);  // the same place twice gives two marks

        const emf_walk::Picture picture = drawnInParent(axis, parent);
        const QStringList labels{"129", "157", "186", "214", "243", "271"};
        QCOMPARE(picture.strings(), (labels + QStringList{"VC", "VD", "VD"}));
        // Labels centred under their ticks at 100 px steps; marks at the left
        // end and in the middle, whatever the minimum.
        for (int k = 0; k < 6; ++k) {
            const emf_walk::Text& text = picture.texts[std::size_t(k)];
            QVERIFY(std::abs(text.reference.x() + text.width / 2 - (50 + 100 * (k + 1))) <= 1);
            QVERIFY(text.reference.y() > 100);
        }
        for (int k = 6; k < 9; ++k) {
            const emf_walk::Text& text = picture.texts[std::size_t(k)];
            const int markX = k == 6 ? 50 : 400;
            QVERIFY(std::abs(text.reference.x() + text.width / 2 - markX) <= 1);
            QVERIFY(text.reference.y() < 100);
        }

        axis.RemoveRef();
        QVERIFY(axis.refs().empty());
    }

    // A mark at the axis's maximum lies on its end mark, inside the axis, on
    // its own surface as in a picture.
    void aMarkAtTheMaximumLiesOnTheEndMark()
    {
        QWidget parent;
        parent.resize(800, 200);
        xAxis axis(&parent);
        axis.setGeometry(50, 60, 700, 80);
        axis.setMin(100);
        axis.setMax(300);
        axis.setNThick(1);
        axis.AddRef(300, QStringLiteral("VL"));
        const emf_walk::Picture picture = drawnInParent(axis, parent);
        QCOMPARE(picture.strings(), QStringList{"VL"});
        QVERIFY(std::abs(picture.texts[0].reference.x() + picture.texts[0].width / 2 - (50 + 699)) <= 1);
        // Just below the mark's top, above the end mark: only the mark is there.
        const double t = tickLength(screenDpi(parent));
        const int markTop = nearest(40 - 1.1 * t);
        QVERIFY(markTop + 1 < nearest(40 - 0.9 * t));
        QCOMPARE(axis.surface().pixelColor(699, markTop + 1), QColor(Qt::black));
    }

    void speedAxisWithoutRangeDrawsNoMarks()
    {
        QWidget parent;
        parent.resize(800, 200);
        xAxis axis(&parent);
        axis.setGeometry(0, 0, 700, 80);
        axis.setMin(300);
        axis.setMax(300);
        axis.setNThick(0);
        axis.AddRef(300, QStringLiteral("VD"));
        const emf_walk::Picture picture = drawnInParent(axis, parent);
        QVERIFY(picture.texts.empty());
        QCOMPARE(int(picture.lines.size()), 2);  // the line and its end mark
    }

    void whenTheAxesRedraw()
    {
        QWidget parent;
        parent.resize(800, 400);
        xAxis speed(&parent);
        speed.setGeometry(0, 0, 700, 80);
        yAxis vertical(&parent);
        vertical.setGeometry(0, 100, 120, 200);

        const QImage speedBefore = speed.surface();
        speed.setMin(100);
        speed.setMax(900);
        QCOMPARE(speed.surface(), speedBefore);  // until the next drawing
        speed.setNThick(4);
        QVERIFY(speed.surface() != speedBefore);

        QImage verticalBefore = vertical.surface();
        vertical.setMax(80);
        QVERIFY(vertical.surface() != verticalBefore);
        verticalBefore = vertical.surface();
        vertical.setDirection(1);
        QVERIFY(vertical.surface() != verticalBefore);
    }

    void moveToOriginPutsTheLinesThroughTheOrigin()
    {
        QWidget parent;
        parent.resize(800, 800);
        yAxis up(&parent);
        up.resize(120, 200);
        up.MoveToOrigin(300, 400);
        QCOMPARE(up.geometry(), QRect(240, 201, 120, 200));  // bottom row on y = 400
        yAxis down(&parent);
        down.resize(120, 200);
        down.setDirection(1);
        down.MoveToOrigin(300, 400);
        QCOMPARE(down.geometry().topLeft(), QPoint(240, 399));
        xAxis speed(&parent);
        speed.resize(500, 80);
        speed.MoveToOrigin(300, 400);
        QCOMPARE(speed.geometry().topLeft(), QPoint(300, 360));
    }

    void foreignDrawingLeavesThePainterAsItWas()
    {
        QWidget parent;
        parent.resize(800, 400);
        xAxis speed(&parent);
        speed.setGeometry(40, 50, 300, 80);
        yAxis vertical(&parent);
        vertical.setGeometry(60, 70, 120, 200);
        trspLabel title(&parent);
        title.setGeometry(90, 80, 40, 20);
        title.setCaption(QStringLiteral("A long caption, wider than the label"));

        vibrascan::EnhancedMetafile metafile(parent.size(), screenDpi(parent), "t", "t");
        QPainter painter(&metafile);
        speed.Draw(&painter);
        QVERIFY(painter.transform().isIdentity());
        vertical.Draw(&painter);
        QVERIFY(painter.transform().isIdentity());
        title.Draw(&painter);
        QVERIFY(painter.transform().isIdentity());
        painter.end();
        const emf_walk::Picture picture = emf_walk::read(metafile.bytes());
        QVERIFY(picture.clips.empty());
        // The title is written whole at its place, in bold Arial 12 points.
        const emf_walk::Text& caption = picture.texts.back();
        QCOMPARE(caption.text, title.Caption());
        QCOMPARE(caption.reference.x(), 90);
        QVERIFY(caption.reference.y() > 80);
        QCOMPARE(caption.font.weight, 700);
        QCOMPARE(-caption.font.height, fontPixelSize(12, screenDpi(parent)));
    }

    void emptyTitleDrawsNothing()
    {
        QWidget parent;
        trspLabel title(&parent);
        title.setCaption(QString());
        QVERIFY(drawnInParent(title, parent).texts.empty());
    }

    void speedAxisReportsClicks()
    {
        xAxis axis(nullptr);
        axis.resize(300, 80);
        QSignalSpy clicks(&axis, &xAxis::Click);
        QTest::mouseClick(&axis, Qt::LeftButton, {}, QPoint(100, 40));
        QCOMPARE(clicks.count(), 1);
    }
};

QTEST_MAIN(AxesTest)
#include "test_vs_axes.moc"
