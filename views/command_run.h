#pragma once
// How every program stays alive through a long command. Commands run on the
// GUI thread and report their progress; while one runs, each report handles
// the pending events (at most every 50 ms), so that the windows repaint and
// the desktop sees the program answer. Meanwhile user input reaches nothing
// but the progress window and the boxes the command itself opens (input for
// the rest is dropped, not kept for later), closing a window is refused, and
// the private messages the programs post wait until the command is over
// (`postAfterRun`). A command
// that runs longer than a moment gets the progress window over the program's
// windows: its name, its progress and, where it can stop, "Cancel"; while the
// command waits for another program that writes a file, what it waits for,
// with "Cancel". A command that gives nothing up when it stops (a drawing) may let the closing of its
// owner's window stop it: that window then closes once the command is over.

#include <QEvent>
#include <QPointer>
#include <QProgressBar>
#include <QString>

#include <chrono>
#include <functional>
#include <memory>
#include <string>

#include "common/core_ui.h"

class QWidget;

namespace gui {

class CommandRun {
public:
    // OfferedAndOnClose: "Cancel" offered, and closing the owner's window
    // (from the window manager too: the progress window is not modal then,
    // unless a box was modal before the run)
    // cancels as well, the window closing as the run ends.
    enum class Cancel { NotOffered, Offered, OfferedAndOnClose };

    // Starts the run of the command captioned `title` from `owner` (null for
    // a program without a window yet); `panelBar`, when given, starts again
    // at zero, and only its progress moves the progress window's bar (other
    // panels the command presses keep the windows alive with theirs). A run
    // started while another runs joins that one. A command that became a run
    // only once it had lasted (CommandWhenLong) gives how long it has worked:
    // its progress window counts its delay from the command's start.
    CommandRun(QWidget* owner, const QString& title, Cancel cancel, QProgressBar* panelBar = nullptr,
               std::chrono::milliseconds workedBefore = std::chrono::milliseconds(0));
    ~CommandRun();
    CommandRun(const CommandRun&) = delete;
    CommandRun& operator=(const CommandRun&) = delete;

    // The run in progress, or null.
    static CommandRun* current();

    // The command has done `done` of `total` steps, as `bar` (may be null)
    // shows them: the progress window shows it unless it is the bar of another
    // panel than the command's, and the windows repaint if it is time. A
    // total of 0 counts no steps: the window's bar shows that the run is busy.
    void progress(unsigned done, unsigned total, const QProgressBar* bar = nullptr);
    // Handles the events if it is time, as a report of progress does, and
    // moves no bar: for work done within the command that counts no steps of
    // the command's own (a plot drawn as a workspace opens).
    void keepAliveWithoutProgress();
    // Whether the user pressed "Cancel" (or Esc, or closed the window).
    bool cancelRequested() const;
    // Keeps how `bar` stood before the command first moved it: a cancelled
    // run gives every bar it moved back as it was, and from "Cancel" on no
    // report moves a bar (a command goes on a while before it stops).
    void keepBarBefore(QProgressBar* bar);
    // The command's progress begins on `bar` (kept as keepBarBefore keeps
    // it). A bar on which no progress began, as for a command refused
    // before it started, is given back as it was when the run ends.
    void progressBegins(QProgressBar* bar);
    // Runs `work` on another thread and keeps the windows painting until it
    // has ended; what it throws is thrown here.
    void runAside(const std::function<void()>& work);
    // Waits until `free` returns true, calling it every few tens of
    // milliseconds, the windows alive: meanwhile the progress window says
    // `awaited`, its bar is busy and it offers "Cancel" (also for a command
    // that offers none), which stops the wait, and the command with it.
    common::WriterWait waitForWriter(const QString& awaited, const std::function<bool()>& free);

    // Posts a private message (an event of type `type`). One that comes
    // while a command runs waits for the run's end, so that no handler runs
    // in the middle of a command.
    static void postAfterRun(QObject* receiver, QEvent::Type type);

    // How long a run goes before its progress window shows, for the whole
    // program (half a second unless set).
    static void setProgressWindowDelay(std::chrono::milliseconds delay);
    static std::chrono::milliseconds progressWindowDelay();

    struct State;  // what a run keeps; opaque

private:
    void keepAlive(bool now);

    std::unique_ptr<State> state_;  // null for a run that joined another
};

// A wait for another program that writes a file, told in the progress window
// of the command that runs, or of a run of its own where none runs
// (CommandRun::waitForWriter). On the windows' thread only.
common::WriterWait waitForWriter(QWidget* owner, const std::string& awaited, const std::function<bool()>& free);

// The progress a CoreUi reports, kept on an optional panel bar and handed to
// the command that runs. Without a run, the bar alone is repainted. Once the
// user has cancelled the command, its reports move the bar no further.
class ProgressReport {
public:
    explicit ProgressReport(QProgressBar* bar = nullptr) : bar_(bar) {}

    void begin(unsigned total);
    void step();
    bool cancelRequested() const;
    void runAside(const std::function<void()>& work);

private:
    void show();

    QPointer<QProgressBar> bar_;
    unsigned done_ = 0;
    unsigned total_ = 0;
    int shownPercent_ = -1;
    bool stopped_ = false;  // the command was cancelled: its reports move no bar
};

}  // namespace gui
