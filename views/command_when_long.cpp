#include "views/command_when_long.h"

#include <chrono>

namespace gui {

CommandWhenLong::CommandWhenLong(UiServices& ui, QWidget* owner, const QString& title, CommandRun::Cancel cancel)
    : panel_(ui, owner), owner_(owner), title_(title), cancel_(cancel)
{
    sinceStart_.start();
}

CommandWhenLong::~CommandWhenLong() = default;

void CommandWhenLong::progressBegin(unsigned total)
{
    total_ = total;
    done_ = 0;
    report();
}

void CommandWhenLong::progressStep()
{
    if (done_ < total_)
        ++done_;
    report();
}

void CommandWhenLong::message(const std::string& text, const std::string& caption, common::MessageIcon icon)
{
    panel_.message(text, caption, icon);
}

common::Answer CommandWhenLong::ask(const std::string& text, const std::string& caption, common::Buttons buttons)
{
    return panel_.ask(text, caption, buttons);
}

bool CommandWhenLong::cancelRequested()
{
    const CommandRun* run = CommandRun::current();
    return run && run->cancelRequested();
}

void CommandWhenLong::runAside(const std::function<void()>& work)
{
    panel_.runAside(work);
}

common::WriterWait CommandWhenLong::waitForWriter(const std::string& awaited, const std::function<bool()>& free)
{
    return panel_.waitForWriter(awaited, free);
}

// Short work touches no event: it reports (and the events are handled) only
// once it has lasted as long as a progress window waits. Within another
// command it keeps that command's windows alive and leaves its bar alone.
void CommandWhenLong::report()
{
    if (!run_) {
        const std::chrono::milliseconds worked(sinceStart_.elapsed());
        if (worked < CommandRun::progressWindowDelay())
            return;
        withinAnother_ = CommandRun::current() != nullptr;
        run_ = std::make_unique<CommandRun>(owner_, title_, cancel_, nullptr, worked);
    }
    if (withinAnother_)
        CommandRun::current()->keepAliveWithoutProgress();
    else
        CommandRun::current()->progress(done_, total_);
}

}  // namespace gui
