#pragma once
// The computations' view of a window or control panel: progress on its
// progress bar (if it has one) and on the progress window of the command that
// runs, which also tells a wait for another writer, messages and questions
// through the program's dialogs, owned by the panel. A vavivozavev tab binds it into the model when it becomes active.

#include "common/core_ui.h"
#include "views/command_run.h"

class QProgressBar;
class QWidget;

namespace gui {

class UiServices;

class PanelCoreUi : public common::CoreUi {
public:
    PanelCoreUi(UiServices& ui, QWidget* owner, QProgressBar* progressBar = nullptr);

    void progressBegin(unsigned total) override { progress_.begin(total); }
    void progressStep() override { progress_.step(); }
    void message(const std::string& text, const std::string& caption,
                 common::MessageIcon icon) override;
    common::Answer ask(const std::string& text, const std::string& caption,
                       common::Buttons buttons) override;
    bool cancelRequested() override { return progress_.cancelRequested(); }
    void runAside(const std::function<void()>& work) override { progress_.runAside(work); }
    common::WriterWait waitForWriter(const std::string& awaited, const std::function<bool()>& free) override
    {
        return gui::waitForWriter(owner_, awaited, free);
    }

private:
    UiServices& ui_;
    QWidget* owner_;
    ProgressReport progress_;
};

}  // namespace gui
