// A curve panel redraws its image with the program's plot when it gets
// RedrawCurves, and shows that image on repaint.

#include <memory>

#include <QtTest>

#include "gui/curve_panel.h"
#include "gui/private_messages.h"
#include "tests/gui/program_fixture.h"

using testing_support::Program;

class CurvePanelTest : public QObject {
    Q_OBJECT
private slots:
    void redrawDrawsIntoThePanelsImage();
};

void CurvePanelTest::redrawDrawsIntoThePanelsImage()
{
    Program program;
    gui::CurvePanel* panel = program.window.steadyCurvePanel();
    panel->show();
    int calls = 0;
    panel->setCurveRoutine([&](views::PlotCurve& plot) {
        ++calls;
        QCOMPARE(plot.target, static_cast<QPaintDevice*>(const_cast<QImage*>(&panel->image())));
        plot.frameX = 5;
        plot.frameY = 5;
        plot.frameW = 740;
        plot.frameH = 365;
        plot.drawAxes();
    });
    gui::postPrivateMessage(panel, gui::PrivateMessage::RedrawCurves);
    gui::postPrivateMessage(panel, gui::PrivateMessage::RedrawCurves);
    QCOMPARE(calls, 0);  // posted: handled after the current command
    QCoreApplication::processEvents();
    QCOMPARE(calls, 2);
    QVERIFY(program.plot.target == nullptr);

    const QImage& image = panel->image();
    QCOMPARE(image.size(), panel->size());
    QCOMPARE(QColor(image.pixel(5, 100)), QColor(Qt::black));    // frame
    QCOMPARE(QColor(image.pixel(100, 100)), QColor(Qt::white));  // cleared plot area
    const QImage shown = panel->grab().toImage();
    QCOMPARE(QColor(shown.pixel(5, 100)), QColor(Qt::black));
}

QTEST_MAIN(CurvePanelTest)
#include "test_curve_panel.moc"
