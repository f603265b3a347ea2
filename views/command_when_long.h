#pragma once
// The progress of work that is over in a moment as a rule, such as a plot's
// drawing: while it is short it handles no events and shows nothing; once it
// has lasted the progress window's delay it becomes a command run
// (CommandRun), whose progress window then shows at once, with "Cancel"
// where offered. Within another command's run it keeps that run's windows
// alive from the same moment on, stops at its "Cancel" and leaves its bar as
// that command moves it.

#include <memory>

#include <QElapsedTimer>
#include <QString>

#include "common/core_ui.h"
#include "views/command_run.h"
#include "views/panel_core_ui.h"

class QWidget;

namespace gui {

class UiServices;

class CommandWhenLong : public common::CoreUi {
public:
    CommandWhenLong(UiServices& ui, QWidget* owner, const QString& title, CommandRun::Cancel cancel);
    ~CommandWhenLong() override;
    CommandWhenLong(const CommandWhenLong&) = delete;
    CommandWhenLong& operator=(const CommandWhenLong&) = delete;

    void progressBegin(unsigned total) override;
    void progressStep() override;
    void message(const std::string& text, const std::string& caption, common::MessageIcon icon) override;
    common::Answer ask(const std::string& text, const std::string& caption, common::Buttons buttons) override;
    bool cancelRequested() override;
    void runAside(const std::function<void()>& work) override;
    common::WriterWait waitForWriter(const std::string& awaited, const std::function<bool()>& free) override;

private:
    void report();

    PanelCoreUi panel_;  // messages and questions
    QWidget* owner_;
    QString title_;
    CommandRun::Cancel cancel_;
    QElapsedTimer sinceStart_;
    std::unique_ptr<CommandRun> run_;  // once the work has lasted; joins a run in progress
    bool withinAnother_ = false;
    unsigned done_ = 0;
    unsigned total_ = 0;
};

}  // namespace gui
