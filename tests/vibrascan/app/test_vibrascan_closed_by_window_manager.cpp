// Closing the main window from the window manager (the X of its title bar)
// while a plot draws: the drawing stops, as its "Cancel" does, and the window
// closes as closing does at any time, asking first about the changed
// workspace. The close goes through the X server, as the user's does.

#include <chrono>

#include <QApplication>
#include <QTemporaryDir>

#include "tests/gui/command_watch.h"
#include "tests/support/flutter_evolution_generator.h"
#include "tests/support/window_manager_close.h"
#include "tests/vibrascan/app/plot_drawings.h"
#include "tests/vibrascan/app/vibrascan_program.h"
#include "vibrascan/app/data/program_state.h"
#include "views/command_run.h"

using gui::CommandRun;
using namespace vibrascan_test;

class ClosedByWindowManagerTest : public QObject {
    Q_OBJECT

private:
    ConfigHome home;
    QTemporaryDir folder;

private slots:
    void closingTheMainWindowWhileAPlotDrawsStopsItAndCloses()
    {
        const QString evolution = folder.filePath(QStringLiteral("flutter.evm"));
        testing_support::writeEvmEvolution(evolution.toStdString(), {100, 200});
        Program program({evolution.toStdString()});
        program.addSeries(program.window.state().EvolCollection.items().front()->Modes);
        program.plots().ActivatePlot(&program.active());
        program.ui.answers.push_back(common::Answer::Discard);
        const std::size_t questions = program.ui.questions.size();

        // The drawing goes on as on a slow machine until the close has
        // stopped it (5 s at most), so that the close comes in its middle.
        const testing_support::SlowUntilPainted slow([] {
            const CommandRun* run = CommandRun::current();
            return run && run->cancelRequested();
        });
        PlotDrawings drawings([&program](QWidget&) { QVERIFY(testing_support::closeAsWindowManager(program.window)); });
        program.click("cmdDrawPlot");

        QCOMPARE(drawings.titles, QStringList{QStringLiteral("Plot")});
        QVERIFY(!CommandRun::current());
        for (const vibrascan::ucPlot* pane : {program.active().vgPlot(), program.active().vfPlot()})
            QCOMPARE(colouredPixels(*pane), 0);
        QTRY_VERIFY(!program.window.isVisible());
        QCOMPARE(program.ui.questions.size(), questions + 1);
        QVERIFY(program.ui.questions.back().text.contains(QStringLiteral("Save it?")));
        for (QWidget* window : QApplication::topLevelWidgets())
            QVERIFY(!(window->isVisible() && window->objectName() == QLatin1String("commandProgress")));
    }
};

QTEST_MAIN(ClosedByWindowManagerTest)
#include "test_vibrascan_closed_by_window_manager.moc"
