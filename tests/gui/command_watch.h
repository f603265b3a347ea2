#pragma once
// What a test sees of a long command started by a click: whether a timer
// fired and the window repainted while it ran (the command slowed down until
// it has, as on a slow machine), the first value its tab's bar took, and, when
// asked for, "Cancel" pressed as soon as the command's progress window shows
// (at its first report).

#include <chrono>
#include <functional>
#include <thread>

#include <QApplication>
#include <QElapsedTimer>
#include <QEvent>
#include <QPointer>
#include <QProgressBar>
#include <QPushButton>
#include <QTimer>
#include <QWidget>

#include "views/command_run.h"

namespace testing_support {

// Runs the command under way as on a slow machine until `painted()` holds:
// each step that moves a watched bar (a panel's, and the progress window's once
// it shows) takes 100 ms more, 5 s at most in all. A fast machine may end a
// command before the windows' first repaint is due; what the programs promise
// is a repaint at least every 50 ms of work, and that is what a test then sees
// on any machine.
class SlowUntilPainted : public QObject {
public:
    explicit SlowUntilPainted(std::function<bool()> painted, QProgressBar* panelBar = nullptr)
        : painted_(std::move(painted))
    {
        if (panelBar)
            watch(panelBar);
        qApp->installEventFilter(this);
    }
    ~SlowUntilPainted() override { qApp->removeEventFilter(this); }

    bool eventFilter(QObject* target, QEvent* event) override
    {
        if (event->type() == QEvent::Show && target->objectName() == QLatin1String("commandProgress"))
            if (auto* bar = target->findChild<QProgressBar*>(QStringLiteral("commandBar")))
                watch(bar);
        return false;
    }

private:
    void watch(QProgressBar* bar)
    {
        connect(bar, &QProgressBar::valueChanged, this, [this] {
            using namespace std::chrono_literals;
            if (!gui::CommandRun::current() || painted_() || slept_ >= 5s)
                return;
            std::this_thread::sleep_for(100ms);
            slept_ += 100ms;
        });
    }

    std::function<bool()> painted_;
    std::chrono::milliseconds slept_{0};
};

// Counts the paints of the widgets it filters while a command runs.
class PaintsDuringRun : public QObject {
public:
    bool eventFilter(QObject*, QEvent* event) override
    {
        if (event->type() == QEvent::Paint && gui::CommandRun::current())
            ++count;
        return false;
    }
    int count = 0;
};

// A bar as it stands before a command: whether it stands so again once the
// command was cancelled and the events of a while after it were handled, and
// never moved once the command had ended.
class BarBeforeCommand : public QObject {
public:
    explicit BarBeforeCommand(QProgressBar* bar)
        : bar_(bar), minimum_(bar->minimum()), maximum_(bar->maximum()), value_(bar->value())
    {
        const auto moved = [this] {
            if (!gui::CommandRun::current())
                ++movesAfterRun;
        };
        connect(bar, &QProgressBar::valueChanged, this, moved);
    }

    // Call once the command has ended: the moves its restoring made count not.
    bool standsAsBefore(std::chrono::milliseconds settle = std::chrono::milliseconds(300))
    {
        movesAfterRun = 0;
        QElapsedTimer time;
        time.start();
        while (time.elapsed() < settle.count()) {
            QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
            std::this_thread::sleep_for(std::chrono::milliseconds(5));
        }
        return bar_ && movesAfterRun == 0 && bar_->minimum() == minimum_ && bar_->maximum() == maximum_ &&
               bar_->value() == value_;
    }

    // How the bar stands, for a failure's message.
    QString shown() const
    {
        return bar_ ? QStringLiteral("%1 in %2..%3 (before %4 in %5..%6), %7 moves after the run")
                          .arg(bar_->value())
                          .arg(bar_->minimum())
                          .arg(bar_->maximum())
                          .arg(value_)
                          .arg(minimum_)
                          .arg(maximum_)
                          .arg(movesAfterRun)
                    : QStringLiteral("bar gone");
    }

    int movesAfterRun = 0;

private:
    QPointer<QProgressBar> bar_;
    int minimum_, maximum_, value_;
};

class CommandWatch : public QObject {
public:
    enum class Cancel { No, AtOnce };

    // Watches the window of `bar`, the tab's bar, which is set full first, as
    // a command before would have left it.
    explicit CommandWatch(QProgressBar* bar, Cancel cancel = Cancel::No)
        : window_(bar->window()), bar_(bar), cancel_(cancel), slow_([this] { return paints > 0; }, bar)
    {
        bar_->setRange(0, 100);
        bar_->setValue(100);
        connect(bar_, &QProgressBar::valueChanged, this, [this](int value) {
            if (running_ && firstBarValue < 0)
                firstBarValue = value;
        });
        connect(&tick_, &QTimer::timeout, this, [this] {
            if (running_)
                ++timerFired;
        });
        gui::CommandRun::setProgressWindowDelay(std::chrono::milliseconds(cancel == Cancel::AtOnce ? 0 : 500));
        qApp->installEventFilter(this);
        tick_.start(5);
    }

    ~CommandWatch() override
    {
        qApp->removeEventFilter(this);
        gui::CommandRun::setProgressWindowDelay(std::chrono::milliseconds(500));
    }

    // Runs `command` (a click) and watches it.
    void run(const std::function<void()>& command)
    {
        running_ = true;
        command();
        running_ = false;
    }

    bool eventFilter(QObject* target, QEvent* event) override
    {
        auto* widget = qobject_cast<QWidget*>(target);
        if (!running_ || !widget)
            return false;
        if (event->type() == QEvent::Paint && widget->window() == window_)
            ++paints;
        if (event->type() == QEvent::Show && cancel_ == Cancel::AtOnce &&
            widget->objectName() == QLatin1String("commandProgress")) {
            // Pressed once the window is up, as the user would.
            QPointer<QPushButton> button = widget->findChild<QPushButton*>(QStringLiteral("commandCancel"));
            QTimer::singleShot(0, this, [this, button] {
                if (button) {
                    button->click();
                    cancelPressed = true;
                }
            });
        }
        return false;
    }

    int timerFired = 0;      // timer ticks while the command ran
    int paints = 0;          // paints in the watched window while the command ran
    int firstBarValue = -1;  // the first value the bar took once the command started
    bool cancelPressed = false;

private:
    QPointer<QWidget> window_;
    QProgressBar* bar_;
    Cancel cancel_;
    SlowUntilPainted slow_;
    QTimer tick_;
    bool running_ = false;
};

}  // namespace testing_support
