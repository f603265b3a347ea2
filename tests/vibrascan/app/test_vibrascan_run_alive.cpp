// Opening a set of large evolutions, by "Add Modal Evolution ..." or through
// a workspace that lists them: the windows repaint while the files are read,
// and the progress window's bar starts at zero and moves file by file.

#include <chrono>

#include <QApplication>
#include <QLabel>
#include <QProgressBar>
#include <QTemporaryDir>
#include <QTimer>
#include <QTreeWidget>

#include "tests/support/flutter_evolution_generator.h"
#include "tests/vibrascan/app/vibrascan_program.h"
#include "vibrascan/app/data/program_state.h"
#include "vibrascan/app/explorer_window.h"
#include "tests/gui/command_watch.h"
#include "views/command_run.h"

using gui::CommandRun;
using namespace vibrascan_test;
using namespace std::chrono_literals;

namespace {

constexpr int fileCount = 8;

// Evolutions large enough that reading them takes several repaint intervals,
// .ev2 and .evm in turn; their paths joined as one multiple choice of the
// open dialog.
QString writeEvolutions(const QTemporaryDir& folder)
{
    QStringList paths;
    for (int k = 0; k < fileCount; ++k) {
        const QString path = folder.filePath(QStringLiteral("run%1.%2").arg(k).arg(k % 2 ? "evm" : "ev2"));
        const testing_support::EvolutionShape shape{150, 300};
        if (k % 2)
            testing_support::writeEvmEvolution(path.toStdString(), shape);
        else
            testing_support::writeEv2Evolution(path.toStdString(), shape);
        paths << path;
    }
    return paths.join(QLatin1Char('\n'));
}

QWidget* shownProgressWindow()
{
    for (QWidget* w : QApplication::topLevelWidgets())
        if (w->objectName() == QLatin1String("commandProgress") && w->isVisible())
            return w;
    return nullptr;
}

// What a command showed while it ran: how often a timer fired and `watched`
// was painted, the title of its progress window and every value its bar had
// when the timer looked.
struct RunSeen {
    int timerFired = 0;
    int paints = 0;
    QString title;
    QList<int> barValues;
};

using testing_support::PaintsDuringRun;

template <class Command>
RunSeen watchRun(QWidget& watched, Command command)
{
    CommandRun::setProgressWindowDelay(0ms);
    RunSeen seen;
    PaintsDuringRun paints;
    watched.installEventFilter(&paints);
    const testing_support::SlowUntilPainted slow([&paints] { return paints.count > 0; });
    QTimer timer;
    QObject::connect(&timer, &QTimer::timeout, &watched, [&] {
        if (!CommandRun::current())
            return;
        ++seen.timerFired;
        watched.update();
        if (QWidget* window = shownProgressWindow()) {
            seen.title = window->findChild<QLabel*>(QStringLiteral("commandTitle"))->text();
            const int value = window->findChild<QProgressBar*>(QStringLiteral("commandBar"))->value();
            if (seen.barValues.isEmpty() || seen.barValues.back() != value)
                seen.barValues << value;
        }
    });
    timer.start(1);
    command();
    timer.stop();
    watched.removeEventFilter(&paints);
    seen.paints = paints.count;
    CommandRun::setProgressWindowDelay(500ms);
    return seen;
}

void verifyAliveFromZero(const RunSeen& seen, const QString& title)
{
    QVERIFY2(seen.timerFired > 0, "a timer fires while the files are read");
    QVERIFY2(seen.paints > 0, "the explorer repaints while the files are read");
    QCOMPARE(seen.title, title);
    QVERIFY(seen.barValues.size() >= 2);
    QCOMPARE(seen.barValues.first(), 0);
    QVERIFY(seen.barValues.back() > 0);
    QVERIFY(!shownProgressWindow());
}

}  // namespace

class RunAliveTest : public QObject {
    Q_OBJECT

private:
    ConfigHome home;
    QTemporaryDir folder;

private slots:
    void addingEvolutionsKeepsTheWindowsAliveFromZero()
    {
        const QString chosen = writeEvolutions(folder);
        Program program;
        program.ui.files.push_back(chosen);
        const RunSeen seen = watchRun(program.window.explorerWindow().tvwEvolExplorer(),
                                      [&] { program.trigger("AddMenu"); });
        verifyAliveFromZero(seen, QStringLiteral("Open Modal Evolutions"));
        QCOMPARE(program.window.state().EvolCollection.size(), std::size_t(fileCount));
        QCOMPARE(program.grid().Rows(), fileCount + 1);
        QCOMPARE(program.status(), QStringLiteral("Ready"));
        QVERIFY(program.ui.messages.empty());
    }

    void openingAWorkspaceKeepsTheWindowsAliveFromZero()
    {
        const QString chosen = writeEvolutions(folder);
        const QString workspace = folder.filePath(QStringLiteral("fleet.vsw"));
        {
            Program saving;
            saving.ui.files.push_back(chosen);
            saving.trigger("AddMenu");
            saving.addSeries({saving.window.state().EvolCollection.items().back()->Modes[5]});
            saving.ui.files.push_back(workspace);
            QVERIFY(saving.window.saveWorkspace());
        }
        Program program;
        program.ui.files.push_back(workspace);
        const RunSeen seen = watchRun(program.window.explorerWindow().tvwEvolExplorer(),
                                      [&] { program.trigger("OpenMenu"); });
        verifyAliveFromZero(seen, QStringLiteral("Open Workspace"));
        QCOMPARE(program.window.state().EvolCollection.size(), std::size_t(fileCount));
        QCOMPARE(program.active().SeriesCollection().size(), std::size_t(1));
        QCOMPARE(program.active().SeriesCollection().front()->AeMode->Id, 6);
        QVERIFY(program.ui.messages.empty());
    }
};

QTEST_MAIN(RunAliveTest)
#include "test_vibrascan_run_alive.moc"
