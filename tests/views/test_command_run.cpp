// A long command on the GUI thread: the windows repaint while it reports its
// progress, user input and private messages wait for it, its progress window
// shows and can stop it, and work run aside keeps the windows alive too.

#include <chrono>
#include <stdexcept>
#include <thread>
#include <vector>

#include <QApplication>
#include <QCloseEvent>
#include <QWindow>
#include <QElapsedTimer>
#include <QKeyEvent>
#include <QLabel>
#include <QProgressBar>
#include <QPushButton>
#include <QTimer>
#include <QVBoxLayout>
#include <QtTest>

#include "tests/support/processor_time.h"
#include "tests/support/window_manager_close.h"
#include "views/command_run.h"

using gui::CommandRun;
using namespace std::chrono_literals;

namespace {

// Counts its paints and the private message it gets.
class Window : public QWidget {
public:
    Window()
    {
        auto* column = new QVBoxLayout(this);
        button = new QPushButton(QStringLiteral("Go"));
        bar = new QProgressBar;
        column->addWidget(button);
        column->addWidget(bar);
        resize(300, 120);
        setWindowTitle(QStringLiteral("Program"));
    }

    QPushButton* button;
    QProgressBar* bar;
    int paints = 0;
    int messages = 0;

protected:
    void paintEvent(QPaintEvent*) override { ++paints; }
    bool event(QEvent* e) override
    {
        if (e->type() == QEvent::Type(QEvent::User + 105)) {
            ++messages;
            return true;
        }
        return QWidget::event(e);
    }
};

// A command of `steps` steps of `step` each that reports each through `report`.
template <typename Report>
void work(int steps, std::chrono::milliseconds step, Report report)
{
    for (int i = 1; i <= steps; ++i) {
        std::this_thread::sleep_for(step);
        report(i, steps);
    }
}

// Work of `seconds` of processor time, however loaded the machine.
void spendProcessorTime(double seconds)
{
    const double end = testing_support::processSeconds() + seconds;
    while (testing_support::processSeconds() < end) {
    }
}

QWidget* progressWindow()
{
    for (QWidget* w : QApplication::topLevelWidgets())
        if (w->objectName() == QLatin1String("commandProgress") && w->isVisible())
            return w;
    return nullptr;
}

}  // namespace

class CommandRunTest : public QObject {
    Q_OBJECT
private slots:
    void init() { CommandRun::setProgressWindowDelay(500ms); }
    void theWindowRepaintsWhileTheCommandRuns();
    void inputAndPrivateMessagesWaitForTheCommand();
    void thePanelBarStartsAtZero();
    void theProgressWindowShowsAndCancelStopsTheCommand();
    void withoutCancelTheWindowOffersNone();
    void theWindowManagersCloseStopsOnlyARunThatLetsIt();
    void cancelStaysWithinReachOfABoxModalBeforeTheRun();
    void aRunStartedInsideAnotherJoinsIt();
    void aWaitForAnotherWriterIsToldWithCancel();
    void workRunAsideKeepsTheWindowsAliveAndGivesBackWhatItThrows();
    void theProgressReportFeedsBarAndRun();
    void slowRepaintsTakeAFewOfTheCommandsMilliseconds();
    void aRepaintHeldUpOnceLeavesCancelWithinReach();
    void stepsPaintTheBarOnlyWhenEventsAreHandled();
    void anotherPanelsProgressLeavesTheCommandsBar();
    void tabBarAndProgressWindowShowTheSameAndEndFull();
    void aMillionStepsSetTheBarAboutAThousandTimes();
};

void CommandRunTest::theWindowRepaintsWhileTheCommandRuns()
{
    Window window;
    window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&window));
    int fired = 0;
    QTimer timer;
    connect(&timer, &QTimer::timeout, &window, [&] {
        ++fired;
        window.update();
    });
    timer.start(20);
    int firedBefore = 0;
    int paintsBefore = 0;
    {
        CommandRun run(&window, QStringLiteral("Compute"), CommandRun::Cancel::NotOffered);
        firedBefore = fired;
        paintsBefore = window.paints;
        work(30, 10ms, [](int done, int total) { CommandRun::current()->progress(unsigned(done), unsigned(total)); });
        QVERIFY2(fired > firedBefore, "a timer fires while the command runs");
        QVERIFY2(window.paints > paintsBefore, "the window repaints while the command runs");
    }
}

void CommandRunTest::inputAndPrivateMessagesWaitForTheCommand()
{
    Window window;
    window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&window));
    QSignalSpy clicks(window.button, &QPushButton::clicked);
    const auto message = QEvent::Type(QEvent::User + 105);
    CommandRun::postAfterRun(&window, message);  // queued before the command starts
    {
        CommandRun run(&window, QStringLiteral("Compute"), CommandRun::Cancel::NotOffered);
        CommandRun::postAfterRun(&window, message);
        QEvent sent(message);
        QCoreApplication::sendEvent(&window, &sent);
        QCOMPARE(window.messages, 1);  // a message sent, not posted, is a direct call
        QTest::mouseClick(window.button, Qt::LeftButton);
        QCloseEvent close;  // as the window manager sends it
        QCoreApplication::sendEvent(window.windowHandle(), &close);
        const bool closed = close.isAccepted();
        work(5, 10ms, [](int done, int total) { CommandRun::current()->progress(unsigned(done), unsigned(total)); });
        QCOMPARE(window.messages, 1);
        QVERIFY2(!closed, "closing the window waits for the command");
        QVERIFY(window.isVisible());
    }
    QCOMPARE(clicks.count(), 0);
    QCoreApplication::processEvents();
    QCOMPARE(window.messages, 3);
    QTest::mouseClick(window.button, Qt::LeftButton);
    QCOMPARE(clicks.count(), 1);
}

void CommandRunTest::thePanelBarStartsAtZero()
{
    Window window;
    window.bar->setRange(0, 40);
    window.bar->setValue(40);  // full from the command before
    CommandRun run(&window, QStringLiteral("Compute"), CommandRun::Cancel::NotOffered, window.bar);
    QCOMPARE(window.bar->value(), 0);
}

void CommandRunTest::theProgressWindowShowsAndCancelStopsTheCommand()
{
    CommandRun::setProgressWindowDelay(0ms);
    Window window;
    window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&window));
    int stoppedAt = 0;
    int shownValue = -1;
    {
        CommandRun run(&window, QStringLiteral("Jadic - WJJ"), CommandRun::Cancel::Offered);
        for (int i = 1; i <= 200 && !run.cancelRequested(); ++i) {
            std::this_thread::sleep_for(5ms);
            CommandRun::current()->progress(unsigned(i), 200);
            if (i == 100) {
                QWidget* shown = progressWindow();
                QVERIFY(shown);
                QVERIFY2(window.frameGeometry().contains(shown->frameGeometry().center()),
                         "the progress window stands over the program's window");
                QCOMPARE(shown->findChild<QLabel*>(QStringLiteral("commandTitle"))->text(),
                         QStringLiteral("Jadic - WJJ"));
                shownValue = shown->findChild<QProgressBar*>(QStringLiteral("commandBar"))->value();
                shown->findChild<QPushButton*>(QStringLiteral("commandCancel"))->click();
            }
            stoppedAt = i;
        }
    }
    QCOMPARE(stoppedAt, 100);
    QCOMPARE(shownValue, 500);
    QVERIFY2(!progressWindow(), "the window goes with the run");
    CommandRun next(&window, QStringLiteral("Compute"), CommandRun::Cancel::Offered);
    QVERIFY2(!next.cancelRequested(), "a new run starts uncancelled");
}

void CommandRunTest::withoutCancelTheWindowOffersNone()
{
    CommandRun::setProgressWindowDelay(0ms);
    Window window;
    CommandRun run(&window, QStringLiteral("Rea Model"), CommandRun::Cancel::NotOffered);
    run.progress(1, 2);
    QWidget* shown = progressWindow();
    QVERIFY(shown);
    QVERIFY(!shown->findChild<QPushButton*>(QStringLiteral("commandCancel")));
    QTest::keyClick(shown, Qt::Key_Escape);
    QVERIFY(!run.cancelRequested());
}

// Windows closed as a window manager closes them while a command runs: the
// owner's window stops a run that lets it, and closes once the run is over;
// any other close is refused. Qt handles the closes in the order sent, so the
// last, which stops the run, comes after the others were handled.
void CommandRunTest::theWindowManagersCloseStopsOnlyARunThatLetsIt()
{
    enum class Closed { Owner, Other, Progress };
    struct Case {
        const char* name;
        CommandRun::Cancel cancel;
        std::vector<Closed> closed;
        bool ownerStays;
    };
    const Case cases[] = {
        {"a run that the owner's closing stops", CommandRun::Cancel::OfferedAndOnClose, {Closed::Other, Closed::Owner},
         false},
        {"a run with Cancel alone", CommandRun::Cancel::Offered, {Closed::Owner, Closed::Progress}, true},
    };
    CommandRun::setProgressWindowDelay(0ms);
    for (const Case& c : cases) {
        Window owner;
        QWidget other;
        other.resize(200, 100);
        for (QWidget* shown : {static_cast<QWidget*>(&owner), &other}) {
            shown->show();
            QVERIFY(QTest::qWaitForWindowExposed(shown));
        }
        bool stopped = false;
        {
            constexpr unsigned steps = 1000;
            CommandRun run(&owner, QStringLiteral("Plot"), c.cancel);
            run.progress(0, steps);
            QWidget* progress = progressWindow();
            QVERIFY(progress);
            for (Closed closed : c.closed)
                QVERIFY(testing_support::closeAsWindowManager(closed == Closed::Owner   ? owner
                                                              : closed == Closed::Other ? other
                                                                                        : *progress));
            for (unsigned i = 1; i <= steps && !run.cancelRequested(); ++i) {
                std::this_thread::sleep_for(5ms);
                run.progress(i, steps);
            }
            stopped = run.cancelRequested();
        }
        QVERIFY2(stopped, c.name);
        QCoreApplication::processEvents();  // a close that waited for the run's end
        QCOMPARE(owner.isVisible(), c.ownerStays);
        QVERIFY2(other.isVisible(), c.name);
    }
}

// A box that was modal before the run blocks every window but its own, a
// progress window that is not modal too: that one is modal then, so that the
// user can stop the run (here by closing the progress window).
void CommandRunTest::cancelStaysWithinReachOfABoxModalBeforeTheRun()
{
    CommandRun::setProgressWindowDelay(0ms);
    Window owner;
    owner.show();
    QVERIFY(QTest::qWaitForWindowExposed(&owner));
    QWidget box(&owner, Qt::Dialog);
    box.setWindowModality(Qt::ApplicationModal);
    box.show();
    QVERIFY(QTest::qWaitForWindowExposed(&box));
    constexpr unsigned steps = 1000;
    CommandRun run(&owner, QStringLiteral("Plot"), CommandRun::Cancel::OfferedAndOnClose);
    run.progress(0, steps);
    QWidget* progress = progressWindow();
    QVERIFY(progress);
    QVERIFY(testing_support::closeAsWindowManager(*progress));
    for (unsigned i = 1; i <= steps && !run.cancelRequested(); ++i) {
        std::this_thread::sleep_for(5ms);
        run.progress(i, steps);
    }
    QVERIFY(run.cancelRequested());
}

void CommandRunTest::aRunStartedInsideAnotherJoinsIt()
{
    CommandRun::setProgressWindowDelay(0ms);
    Window window;
    CommandRun outer(&window, QStringLiteral("Compute"), CommandRun::Cancel::Offered);
    {
        CommandRun inner(&window, QStringLiteral("Read"), CommandRun::Cancel::NotOffered);
        QCOMPARE(CommandRun::current(), &outer);
        inner.progress(1, 4);
        QWidget* shown = progressWindow();
        QVERIFY(shown);
        QTest::keyClick(shown, Qt::Key_Escape);
        QVERIFY2(inner.cancelRequested(), "the inner run answers for the outer one");
    }
    QCOMPARE(CommandRun::current(), &outer);
    QVERIFY(progressWindow());
}

// A wait for another program that writes a file, within a command that
// offers no "Cancel": the progress window says what it waits for, its bar is
// busy, it offers "Cancel", and the timers fire; freed, the command's own
// title, bar and lack of "Cancel" come back. "Cancel" stops a wait at once
// (the command with it), and so does Esc in the run of its own that a wait
// outside any command gets.
void CommandRunTest::aWaitForAnotherWriterIsToldWithCancel()
{
    CommandRun::setProgressWindowDelay(0ms);
    Window window;
    window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&window));
    int fired = 0;
    QTimer timer;
    connect(&timer, &QTimer::timeout, &window, [&] { ++fired; });
    timer.start(5);
    const QString awaited = QStringLiteral("Waiting for another program to finish writing \"run.dat\".");
    const auto title = [](QWidget* shown) { return shown->findChild<QLabel*>(QStringLiteral("commandTitle"))->text(); };
    const auto bar = [](QWidget* shown) { return shown->findChild<QProgressBar*>(QStringLiteral("commandBar")); };
    const auto cancel = [](QWidget* shown) { return shown->findChild<QPushButton*>(QStringLiteral("commandCancel")); };
    {
        CommandRun run(&window, QStringLiteral("Force"), CommandRun::Cancel::NotOffered);
        run.progress(1, 4);
        QString told;
        bool busy = false;
        bool cancelOffered = false;
        int looks = 0;
        const int firedBefore = fired;
        const auto freedLater = [&] {
            if (QWidget* shown = progressWindow()) {
                told = title(shown);
                busy = bar(shown)->maximum() == 0;
                cancelOffered = cancel(shown) && cancel(shown)->isVisible();
            }
            return ++looks == 20;
        };
        QCOMPARE(run.waitForWriter(awaited, freedLater), common::WriterWait::Free);
        QCOMPARE(told, awaited);
        QVERIFY2(busy, "the bar counts no steps while it waits");
        QVERIFY(cancelOffered);
        QVERIFY2(fired > firedBefore, "timers fire while it waits");
        QWidget* shown = progressWindow();
        QVERIFY(shown);
        QCOMPARE(title(shown), QStringLiteral("Force"));
        QCOMPARE(bar(shown)->maximum(), 1000);
        QCOMPARE(bar(shown)->value(), 250);
        QVERIFY2(cancel(shown)->isHidden(), "the command offers no Cancel of its own");
        QVERIFY(!run.cancelRequested());

        bool pressed = false;
        bool pressing = false;
        int looksAfterPress = 0;
        // Pressed as the user does, while the wait handles the events.
        const auto neverFree = [&] {
            if (pressed) {
                ++looksAfterPress;
            } else if (QWidget* waiting = progressWindow(); waiting && !pressing) {
                pressing = true;
                QTimer::singleShot(0, cancel(waiting), [&pressed, button = cancel(waiting)] {
                    button->click();
                    pressed = true;
                });
            }
            return false;
        };
        QCOMPARE(run.waitForWriter(awaited, neverFree), common::WriterWait::Stopped);
        QVERIFY(pressed);
        QVERIFY2(looksAfterPress <= 1, "Cancel stops the wait at once");
        QVERIFY(run.cancelRequested());
    }
    QString told;
    const auto escapedAtOnce = [&] {
        if (QWidget* shown = progressWindow(); shown && told.isEmpty()) {
            told = title(shown);
            QTest::keyClick(shown, Qt::Key_Escape);
        }
        return false;
    };
    QCOMPARE(gui::waitForWriter(&window, awaited.toStdString(), escapedAtOnce), common::WriterWait::Stopped);
    QCOMPARE(told, awaited);
    QVERIFY(!CommandRun::current());
    QVERIFY2(!progressWindow(), "the wait's own window goes with it");
}

void CommandRunTest::workRunAsideKeepsTheWindowsAliveAndGivesBackWhatItThrows()
{
    Window window;
    window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&window));
    int fired = 0;
    QTimer timer;
    connect(&timer, &QTimer::timeout, &window, [&] { ++fired; });
    timer.start(10);
    CommandRun run(&window, QStringLiteral("Compute"), CommandRun::Cancel::NotOffered);
    std::thread::id workedOn;
    run.runAside([&] {
        workedOn = std::this_thread::get_id();
        std::this_thread::sleep_for(300ms);
    });
    QVERIFY(workedOn != std::this_thread::get_id());
    QVERIFY2(fired >= 3, "timers fire while the work runs aside");
    QVERIFY_THROWS_EXCEPTION(std::runtime_error, run.runAside([] { throw std::runtime_error("singular"); }));
}

void CommandRunTest::theProgressReportFeedsBarAndRun()
{
    CommandRun::setProgressWindowDelay(0ms);
    Window window;
    gui::ProgressReport report(window.bar);
    report.begin(4);
    report.step();
    QCOMPARE(window.bar->value(), 1);
    QCOMPARE(window.bar->maximum(), 4);
    QVERIFY2(!report.cancelRequested(), "no run, nothing to stop");
    bool ran = false;
    report.runAside([&] { ran = true; });
    QVERIFY(ran);

    CommandRun run(&window, QStringLiteral("Compute"), CommandRun::Cancel::Offered, window.bar);
    QCOMPARE(window.bar->value(), 0);
    report.begin(10);
    for (int i = 0; i < 5; ++i)
        report.step();
    QCOMPARE(window.bar->value(), 5);
    QWidget* shown = progressWindow();
    QVERIFY(shown);
    QCOMPARE(shown->findChild<QProgressBar*>(QStringLiteral("commandBar"))->value(), 500);
    shown->findChild<QPushButton*>(QStringLiteral("commandCancel"))->click();
    QVERIFY(report.cancelRequested());
}

// A window whose every repaint costs 40 ms (a GL window drawn without GL
// hardware): a command that reports its progress every 2 ms still spends
// most of its time on its work, not on repaints.
void CommandRunTest::slowRepaintsTakeAFewOfTheCommandsMilliseconds()
{
    class SlowWindow : public QWidget {
    public:
        qint64 paintMs = 0;

    protected:
        void paintEvent(QPaintEvent*) override
        {
            QElapsedTimer paint;
            paint.start();
            std::this_thread::sleep_for(40ms);
            paintMs += paint.elapsed();
        }
    };
    SlowWindow window;
    window.resize(200, 100);
    window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&window));
    QCoreApplication::processEvents();
    window.paintMs = 0;
    QElapsedTimer wall;
    wall.start();
    {
        CommandRun run(&window, QStringLiteral("Compute"), CommandRun::Cancel::NotOffered);
        for (int i = 0; i < 300; ++i) {
            std::this_thread::sleep_for(2ms);
            window.update();
            run.progress(unsigned(i + 1), 300);
        }
    }
    const qint64 total = wall.elapsed();
    QVERIFY2(window.paintMs > 0, "the window repaints");
    QVERIFY2(window.paintMs < total / 3, qPrintable(QStringLiteral("%1 ms of %2 painting").arg(window.paintMs).arg(total)));
}

// A repaint held up once from outside (the X server busy with another program
// or grabbed for a screenshot, the machine loaded) is no cost of painting: the
// events are handled again after the usual stretch of work, so that "Cancel"
// or a close pressed meanwhile stops the command at once, not after four
// times the hold.
void CommandRunTest::aRepaintHeldUpOnceLeavesCancelWithinReach()
{
    class HeldUpOnce : public QWidget {
    public:
        int paints = 0;
        double heldUpEnd = -1;  // processor seconds when the held-up paint ended

    protected:
        void paintEvent(QPaintEvent*) override
        {
            if (++paints != 10)
                return;
            std::this_thread::sleep_for(500ms);
            heldUpEnd = testing_support::processSeconds();
            // Esc, pressed while the display was held up.
            QCoreApplication::postEvent(progressWindow(),
                                        new QKeyEvent(QEvent::KeyPress, Qt::Key_Escape, Qt::NoModifier));
        }
    };
    CommandRun::setProgressWindowDelay(0ms);
    HeldUpOnce window;
    window.resize(200, 100);
    window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&window));
    QCoreApplication::processEvents();
    window.paints = 0;
    double workAfterHold = 0.0;
    {
        constexpr unsigned steps = 5000;
        CommandRun run(&window, QStringLiteral("Plot"), CommandRun::Cancel::Offered);
        for (unsigned i = 1; i <= steps && !run.cancelRequested(); ++i) {
            spendProcessorTime(0.002);
            window.update();
            run.progress(i, steps);
        }
        QVERIFY2(run.cancelRequested(), "Esc stops the command");
        workAfterHold = testing_support::processSeconds() - window.heldUpEnd;
    }
    QVERIFY(window.heldUpEnd >= 0.0);
    QVERIFY2(workAfterHold < 0.25, qPrintable(QStringLiteral("%1 s of work after the hold").arg(workAfterHold)));
}

// A bar moved by many quick steps is not painted at each: a window with a GL
// view, drawn without GL hardware, repaints whole for every paint of the bar.
void CommandRunTest::stepsPaintTheBarOnlyWhenEventsAreHandled()
{
    Window window;
    window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&window));
    class PaintCount : public QObject {
    public:
        int paints = 0;
        bool eventFilter(QObject*, QEvent* event) override
        {
            paints += event->type() == QEvent::Paint ? 1 : 0;
            return false;
        }
    } barPaints;
    CommandRun run(&window, QStringLiteral("Compute"), CommandRun::Cancel::NotOffered, window.bar);
    gui::ProgressReport report(window.bar);
    report.begin(1000);
    window.bar->installEventFilter(&barPaints);
    for (int i = 0; i < 999; ++i)
        report.step();
    QCOMPARE(window.bar->value(), 999);
    QCOMPARE(barPaints.paints, 0);
    QCoreApplication::processEvents();
    QVERIFY2(barPaints.paints > 0, "the bar is painted when the events are handled");
}

// A command that presses another panel's buttons: that panel's progress
// fills its own bar, while the progress window keeps the command's.
void CommandRunTest::anotherPanelsProgressLeavesTheCommandsBar()
{
    CommandRun::setProgressWindowDelay(0ms);
    Window window;
    QProgressBar otherBar;
    gui::ProgressReport command(window.bar);
    gui::ProgressReport other(&otherBar);
    CommandRun run(&window, QStringLiteral("DownWash - Force"), CommandRun::Cancel::Offered, window.bar);
    command.begin(4);
    command.step();
    command.step();
    QWidget* shown = progressWindow();
    QVERIFY(shown);
    auto* windowBar = shown->findChild<QProgressBar*>(QStringLiteral("commandBar"));
    QCOMPARE(windowBar->value(), 500);
    other.begin(10);
    other.step();
    QCOMPARE(otherBar.value(), 1);
    QCOMPARE(windowBar->value(), 500);
    command.step();
    QCOMPARE(windowBar->value(), 750);
}

// The value each bar showed when it was last painted, in thousandths of its
// range.
class PaintedShares : public QObject {
public:
    explicit PaintedShares(QProgressBar* tabBar) : tabBar_(tabBar) { qApp->installEventFilter(this); }
    ~PaintedShares() override { qApp->removeEventFilter(this); }

    int tabBar = -1;
    int windowBar = -1;

protected:
    bool eventFilter(QObject* target, QEvent* event) override
    {
        const auto* bar = qobject_cast<const QProgressBar*>(target);
        if (bar && event->type() == QEvent::Paint) {
            const int share = int(1000LL * (bar->value() - bar->minimum()) / std::max(1, bar->maximum() - bar->minimum()));
            if (bar == tabBar_)
                tabBar = share;
            else if (bar->objectName() == QLatin1String("commandBar"))
                windowBar = share;
        }
        return false;
    }

private:
    QProgressBar* tabBar_;
};

// Quick steps between two moments the events are handled: the progress window
// and the tab's bar are painted together, so that neither runs ahead of the
// other, and the end of the work is shown on both before what the command
// does after its last step.
void CommandRunTest::tabBarAndProgressWindowShowTheSameAndEndFull()
{
    CommandRun::setProgressWindowDelay(0ms);
    Window window;
    window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&window));
    const PaintedShares painted(window.bar);
    CommandRun run(&window, QStringLiteral("AIC - Generate"), CommandRun::Cancel::Offered, window.bar);
    gui::ProgressReport report(window.bar);
    report.begin(300);
    QVERIFY(progressWindow());
    // On a busy X server the window may come up after the first pump.
    QTRY_COMPARE(painted.windowBar, 0);
    QCOMPARE(painted.tabBar, 0);
    for (int i = 0; i < 150; ++i)
        report.step();
    QCOMPARE(painted.windowBar, painted.tabBar);
    for (int i = 150; i < 300; ++i)
        report.step();
    QCOMPARE(painted.tabBar, 1000);
    QCOMPARE(painted.windowBar, 1000);
}

// Each step that moves the bar by less than a thousandth leaves it alone: a
// line reader steps once per line of a file of millions.
void CommandRunTest::aMillionStepsSetTheBarAboutAThousandTimes()
{
    Window window;
    window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&window));
    CommandRun run(&window, QStringLiteral("Rea Model"), CommandRun::Cancel::NotOffered, window.bar);
    gui::ProgressReport report(window.bar);
    report.begin(1'000'000);
    QSignalSpy moves(window.bar, &QProgressBar::valueChanged);
    for (int i = 0; i < 1'000'000; ++i)
        report.step();
    QCOMPARE(window.bar->value(), 1'000'000);
    QVERIFY2(moves.count() <= 1000, qPrintable(QString::number(moves.count())));
}

QTEST_MAIN(CommandRunTest)
#include "test_command_run.moc"
