// The window at start: the start-up objects, the layout, the panel's controls
// before anything is read, the view presets, and private messages that the
// system's own events can never trigger.

#include <filesystem>
#include <memory>
#include <vector>

#include <QMenuBar>
#include <QProgressBar>
#include <QScrollArea>
#include <QTemporaryDir>
#include <QTimer>
#include <QtTest>

#include "ponderel/app/view_panel.h"
#include "ponderel/core/mass_model.h"
#include "tests/gui/wheel_turn.h"
#include "tests/ponderel/app/ponderel_program.h"
#include "tests/support/nastran_deck_generator.h"
#include "views/command_run.h"
#include "views/gl_view_widget.h"

using ponderel_test::Program;
namespace control = ponderel_app::control;

// Qt Test runs each private slot as one test, calling init before it and cleanup after it, so
// every test (and every data row) starts from a new Program with nothing read.
class MainWindowTest : public QObject {
    Q_OBJECT
private slots:
    void init() { program = std::make_unique<Program>(); }
    void cleanup() { program.reset(); }

    void startsWithThePonderelCameraAndAnEmptyFileMenu();
    void viewKeepsItsSizeAndThePanelScrollsWhenTheWindowShrinks();
    void wheelOverTheBayComboLeavesTheBay();
    void panelStartsWithTheStartUpSliderPositionsAndTheBayRowDisabled();
    void componentRadioEnablesTheBayTableRow();
    void presetButtonsTurnTheCamera_data();
    void presetButtonsTurnTheCamera();
    void displayChangesNeverAddThePreviousBaysGrids();
    void aRefusedFileLeavesThePathOfTheDataLoaded_data();
    void aRefusedFileLeavesThePathOfTheDataLoaded();
    void aLargeMeshIsReadWithTheWindowAliveAndItsBarFromZero();

private:
    // Owns the window and model under test; cleanup resets it so that no state carries from one
    // test into the next.
    std::unique_ptr<Program> program;
};

void MainWindowTest::startsWithThePonderelCameraAndAnEmptyFileMenu()
{
    // Expected start-up camera: zoom 20, pivot at x 20 on the axis, no rotation, and every clip
    // plane off.
    const views::GlView& camera = program->objects.glView;
    QCOMPARE(camera.zoom, 20.0f);
    QCOMPARE(camera.pivotX, 20.0f);
    QCOMPARE(camera.pivotY, 0.0f);
    QCOMPARE(camera.pivotZ, 0.0f);
    QCOMPARE(camera.rotX, 0.0f);
    QCOMPARE(camera.rotY, 0.0f);
    for (const views::ClipPlane& plane : camera.clipPlanes)
        QVERIFY(!plane.enabled);

    ponderel_app::MainWindow& window = program->window;
    QCOMPARE(window.windowTitle(), QStringLiteral("Ponderel"));
    QCOMPARE(window.size(), QSize(1200, 970));
    const QList<QAction*> menus = window.menuBar()->actions();
    QCOMPARE(menus.size(), 1);
    QCOMPARE(menus[0]->text(), QStringLiteral("File"));
    QVERIFY(menus[0]->menu()->actions().isEmpty());
    QCOMPARE(window.viewPanel()->title(), QStringLiteral("FEM"));
    QCOMPARE(window.controlPanel()->objectName(), QStringLiteral("dialog103"));
    // The view panel lies wholly left of the control panel: its right edge comes before the
    // panel's left edge.
    QVERIFY(window.viewPanel()->geometry().right() < window.controlPanel()->geometry().left());
}

void MainWindowTest::viewKeepsItsSizeAndThePanelScrollsWhenTheWindowShrinks()
{
    const views::GlViewWidget* gl = program->window.viewPanel()->glWidget();
    const QSize before = gl->size();
    // The GL view's client rect follows the widget's size; it must still match after the window
    // shrinks to 700x500, so the shrink is taken by scrolling, not by the view.
    QCOMPARE(program->objects.glView.clientRect.right, before.width());
    QCOMPARE(program->objects.glView.clientRect.bottom, before.height());
    program->window.resize(700, 500);
    // Delivers the resize and layout events before the sizes are checked.
    QCoreApplication::processEvents();
    QCOMPARE(gl->size(), before);
    QCOMPARE(program->objects.glView.clientRect.right, before.width());

    // The window scrolls, so that the panel's lowest control can be reached.
    auto* area = qobject_cast<QScrollArea*>(program->window.centralWidget());
    QVERIFY(area);
    QWidget* run = program->panel().control(control::Run);
    // ensureWidgetVisible scrolls the area; RUN's rectangle, mapped into viewport coordinates,
    // must then lie wholly inside the viewport.
    area->ensureWidgetVisible(run);
    const QRect shown(run->mapTo(area->viewport(), QPoint()), run->size());
    QVERIFY2(area->viewport()->rect().contains(shown), qPrintable(QStringLiteral("%1,%2").arg(shown.x()).arg(shown.y())));
}

// The wheel turned over the bay combo while scrolling the panel leaves the bay
// chosen; clicked into, the combo takes it.
void MainWindowTest::wheelOverTheBayComboLeavesTheBay()
{
    program->readPlate();
    program->chooseBay(0);
    auto* bays = program->control<QComboBox>(control::BayCombo);
    QVERIFY(bays->count() > 1);
    // turnWheelDown reports whether the combo took the wheel; without focus it must not, and the
    // bay stays at index 0.
    QVERIFY(!testing_support::turnWheelDown(bays));
    QCOMPARE(bays->currentIndex(), 0);

    QApplication::setActiveWindow(&program->window);  // not by the X server, which other tests share
    bays->setFocus();
    QVERIFY(bays->hasFocus());
    // With focus the same turn moves the combo from bay 0 to bay 1; the count check above makes
    // index 1 exist.
    QVERIFY(testing_support::turnWheelDown(bays));
    QCOMPARE(bays->currentIndex(), 1);
}

void MainWindowTest::panelStartsWithTheStartUpSliderPositionsAndTheBayRowDisabled()
{
    // All six clip sliders start at the core's start-up positions, each with a range up to 10000.
    for (std::size_t s = 0; s < 6; ++s) {
        QCOMPARE(program->slider(s)->value(), ponderel::kStartClipSliderPositions[s]);
        QCOMPARE(program->slider(s)->maximum(), 10000);
    }
    // With no component radio checked, the bay table row and "read previous result" are disabled.
    for (int id : {int(control::BayTablePath), int(control::ChooseBayTable),
                   int(control::ReadBayTable), int(control::ReadPreviousResult)})
        QVERIFY2(!program->panel().control(id)->isEnabled(), qPrintable(QString::number(id)));
    for (int id : control::hingePointA)
        QCOMPARE(program->edit(id)->text(), QStringLiteral("0.0000"));
    for (int id : {int(control::Wing), int(control::Genetic), int(control::Gradient)})
        QVERIFY(!program->control<QAbstractButton>(id)->isChecked());
}

void MainWindowTest::componentRadioEnablesTheBayTableRow()
{
    // Checking VFin enables the bay table row, while ReadPreviousResult waits for a bay table to
    // be read.
    program->click(control::VFin);
    for (int id : {int(control::BayTablePath), int(control::ChooseBayTable),
                   int(control::ReadBayTable)})
        QVERIFY(program->panel().control(id)->isEnabled());
    QVERIFY(!program->panel().control(control::ReadPreviousResult)->isEnabled());
    // After readPlate the model's component is Wing, not the VFin checked above.
    program->readPlate();
    QVERIFY(program->panel().control(control::ReadPreviousResult)->isEnabled());
    // The radio checked last decides.
    QCOMPARE(program->model().componentType, ponderel::BayComponent::Wing);
}

void MainWindowTest::presetButtonsTurnTheCamera_data()
{
    QTest::addColumn<int>("button");
    QTest::addColumn<float>("rotY");
    QTest::addColumn<float>("rotX");
    // Each row names a preset button and the angles it must set; e.g. "front" gives rotY 90 and
    // rotX -90.
    QTest::newRow("top") << int(control::ViewTop) << 0.0f << 0.0f;
    QTest::newRow("side") << int(control::ViewSide) << 90.0f << 0.0f;
    QTest::newRow("front") << int(control::ViewFront) << 90.0f << -90.0f;
}

void MainWindowTest::presetButtonsTurnTheCamera()
{
    QFETCH(int, button);
    QFETCH(float, rotY);
    QFETCH(float, rotX);
    views::GlView& camera = program->objects.glView;
    // Non-zero angles beforehand prove the button sets both of them; zoom 7 must survive, since
    // presets turn the camera only.
    camera.rotY = 12;
    camera.rotX = 34;
    camera.zoom = 7;
    program->click(button);
    QCOMPARE(camera.rotY, rotY);
    QCOMPARE(camera.rotX, rotX);
    QCOMPARE(camera.zoom, 7.0f);
}

void MainWindowTest::displayChangesNeverAddThePreviousBaysGrids()
{
    Program& p = *program;
    p.readPlate();
    // Fills bay 0's records with GRIDs 101 and 102 directly in the model; bay 1, chosen next, must
    // then list nothing.
    ponderel::rebuildBayGridTable(p.model(), 0, std::vector<int>{101, 102}, 1000000);
    p.chooseBay(1);
    QVERIFY(p.listed(control::GridList).isEmpty());

    // The system's own notifications, among them the one numbered 126.
    for (QEvent::Type type : {QEvent::ZOrderChange, QEvent::ScreenChangeInternal}) {
        for (QObject* receiver : {static_cast<QObject*>(&p.window),
                                  static_cast<QObject*>(&p.panel())}) {
            // Each event is sent synchronously to both the window and the panel; none of them may
            // copy bay 0's GRIDs into bay 1's list.
            QEvent event(type);
            QCoreApplication::sendEvent(receiver, &event);
        }
    }
    QCoreApplication::processEvents();
    QVERIFY(p.listed(control::GridList).isEmpty());

    // Only PREVIOUS brings the bay before's GRIDs in: 101 and 102.
    p.click(control::Previous);
    QCOMPARE(p.listed(control::GridList), (QStringList{"     101", "     102"}));
}

void MainWindowTest::aRefusedFileLeavesThePathOfTheDataLoaded_data()
{
    // Each row pairs a choose button, its read button, the path edit they fill and a fixture that
    // the read accepts.
    QTest::addColumn<int>("choose");
    QTest::addColumn<int>("read");
    QTest::addColumn<int>("path");
    QTest::addColumn<QString>("good");
    QTest::newRow("mesh") << int(control::ChooseFem) << int(control::ReadFem)
                          << int(control::FemPath) << ponderel_test::fixture("plate_mesh.dat");
    QTest::newRow("bay table") << int(control::ChooseBayTable) << int(control::ReadBayTable)
                               << int(control::BayTablePath)
                               << ponderel_test::fixture("plate_bays.dat");
}

void MainWindowTest::aRefusedFileLeavesThePathOfTheDataLoaded()
{
    QFETCH(int, choose);
    QFETCH(int, read);
    QFETCH(int, path);
    QFETCH(QString, good);
    Program& p = *program;
    QTemporaryDir folder;
    QFile refused(folder.filePath("refused.dat"));
    QVERIFY(refused.open(QIODevice::WriteOnly));
    refused.write("GRID         1x1\n");  // neither a mesh nor a bay table
    refused.close();
    // Checking Wing enables the bay table row, so that both rows can be read.
    p.click(control::Wing);

    // Nothing loaded yet: the field names no file.
    p.chooseFile(choose, refused.fileName());
    p.click(read);
    // A read refused with nothing loaded leaves the path edit empty.
    QCOMPARE(p.edit(path)->text(), QString());

    p.chooseFile(choose, good);
    p.click(read);
    QCOMPARE(p.edit(path)->text(), good);
    p.chooseFile(choose, refused.fileName());
    p.click(read);
    // Messages are not cleared here, so the count holds one message per refused read and none from
    // the accepted one.
    QCOMPARE(p.messageTexts().size(), 2);
    QCOMPARE(p.edit(path)->text(), good);
}

namespace {

// Counts the paints a widget gets while a command runs.
class PaintsDuringRun : public QObject {
public:
    // Paint events seen while a command runs; paints outside a run are not counted.
    int paints = 0;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        // A non-null CommandRun::current() means a command is running at this moment.
        if (event->type() == QEvent::Paint && gui::CommandRun::current())
            ++paints;
        // Always passes the event on, so counting never stops the panel from painting.
        return QObject::eventFilter(watched, event);
    }
};

}  // namespace

void MainWindowTest::aLargeMeshIsReadWithTheWindowAliveAndItsBarFromZero()
{
    Program& p = *program;
    QTemporaryDir folder;
    // 100000 GRIDs, enough that the read goes through several batches (the maximum must exceed 2).
    constexpr std::size_t grids = 100000;
    const std::filesystem::path mesh = testing_support::writeMeshDeck(
        QFile::encodeName(folder.path()).toStdString(), "barrel.dat", {grids, true, 0, false});
    QProgressBar* bar = p.panel().progressBar();
    // A bar left full from an earlier command, so the test can tell that the read starts it again
    // from 0.
    bar->setRange(0, 10);
    bar->setValue(10);  // full from the command before
    std::vector<int> barValues;
    // Records every value the bar takes, in order, for the first and last checks below.
    connect(bar, &QProgressBar::valueChanged, [&](int value) { barValues.push_back(value); });
    PaintsDuringRun panelPaints;
    p.panel().installEventFilter(&panelPaints);
    int firedDuringRead = 0;
    QTimer timer;
    // Fires every millisecond; ticks outside a run are ignored, and ticks inside one ask the panel
    // to repaint, so counted paints prove the event loop ran during the read.
    connect(&timer, &QTimer::timeout, [&] {
        if (!gui::CommandRun::current())
            return;
        ++firedDuringRead;
        p.panel().update();
    });
    timer.start(1);

    p.chooseFile(control::ChooseFem, QString::fromStdString(mesh.string()));
    p.click(control::ReadFem);
    QCOMPARE(p.model().grids().size(), grids);
    QVERIFY2(firedDuringRead > 0, "a timer fires while the mesh is read");
    QVERIFY2(panelPaints.paints > 0, "the panel repaints while the mesh is read");
    QVERIFY2(!barValues.empty(), "the bar shows the read's progress");
    // The first value is 0, not the 10 left from before; the last is the bar's maximum.
    QCOMPARE(barValues.front(), 0);
    QCOMPARE(barValues.back(), bar->maximum());
    QVERIFY2(bar->maximum() > 2, "the read steps through its batches");
}

// QTEST_MAIN provides main(); the .moc include is needed because the Q_OBJECT class is declared in
// this .cpp.
QTEST_MAIN(MainWindowTest)
#include "test_ponderel_main_window.moc"
