#pragma once
// What the computations need of the user interface, without any widget: a
// progress indicator, blocking messages and questions, and a run log. The GUI
// implements it with its own controls; SilentUi serves when nobody is watching.

#include <chrono>
#include <functional>
#include <string>
#include <vector>

namespace common {

enum class MessageIcon { None, Information, Warning, Error, Question };
enum class Buttons { Ok, OkCancel, YesNo, YesNoCancel, RetryCancel, SaveDiscardCancel };
enum class Answer { Ok, Cancel, Yes, No, Retry, Save, Discard };
// How a wait for another program that writes a file ended: the file is free,
// the wait was given up on its time limit, or the user stopped it.
enum class WriterWait { Free, GivenUp, Stopped };

class CoreUi {
public:
    virtual ~CoreUi() = default;

    // Starts a progress indication of `total` steps at position 0.
    virtual void progressBegin(unsigned total) = 0;
    virtual void progressStep() = 0;
    // Shows a message and returns when the user has seen it.
    virtual void message(const std::string& text, const std::string& caption, MessageIcon icon) = 0;
    virtual Answer ask(const std::string& text, const std::string& caption, Buttons buttons) = 0;

    // Whether the user asked the running command to stop. A command that can
    // take long looks between its steps and, when it stops, leaves the model
    // and every file as they were before it started.
    virtual bool cancelRequested() { return false; }
    // Runs `work` to its end while the windows keep painting: for one call
    // that takes seconds and reports nothing (a library factorisation). `work`
    // must touch nothing a window shows; it may run on another thread.
    virtual void runAside(const std::function<void()>& work) { work(); }
    // Waits while another program writes a file the command is to write:
    // calls `free` every few tens of milliseconds until it returns true.
    // `awaited` says what for, naming the file. Where no window watches, the
    // wait says nothing and is given up after 30 s; it stops at once when the
    // user asks the command to stop. Called where the command talks to the
    // user, never from work run aside: a window tells the wait with "Cancel".
    virtual WriterWait waitForWriter(const std::string& awaited, const std::function<bool()>& free);
};

// How often a wait for another writer looks whether the file is free.
inline constexpr std::chrono::milliseconds writerPollInterval{20};

// The wait for another writer that no window watches: until `free` returns
// true, at most for `limit`, stopped as soon as `ui` is asked to stop.
WriterWait waitUnwatched(CoreUi& ui, std::chrono::milliseconds limit, const std::function<bool()>& free);

// Shows nothing and answers every question with its first button (Ok, Yes or
// Retry).
class SilentUi : public CoreUi {
public:
    void progressBegin(unsigned) override {}
    void progressStep() override {}
    void message(const std::string&, const std::string&, MessageIcon) override {}
    Answer ask(const std::string&, const std::string&, Buttons buttons) override;

    // One shared instance for models that were given no interface.
    static SilentUi& instance();
};

// The first button of a button set: what pressing Enter would choose.
Answer firstButton(Buttons buttons);

// A list of text lines that a long run appends to while it works (and that is
// shown at once); every line of the run stays.
class RunLog {
public:
    virtual ~RunLog() = default;
    virtual void append(const std::string& line) = 0;
};

// The rows of a report-style list: one vector of cell texts per row.
using ListRows = std::vector<std::vector<std::string>>;

}  // namespace common
