#pragma once
// The computations' view of a control panel: progress on its progress bar,
// messages and questions through the program's dialogs, owned by the panel. A
// vavivozavev tab binds it into the model when it becomes active.

#include "common/core_ui.h"

class QProgressBar;
class QWidget;

namespace gui {

class UiServices;

class PanelCoreUi : public common::CoreUi {
public:
    PanelCoreUi(UiServices& ui, QWidget* owner, QProgressBar* progressBar);

    // Whether the program handles its pending events other than user input
    // (repaints, timers) whenever the shown percentage moves, so that the
    // window stays alive through commands that take seconds. Off at start.
    void setKeepResponsive(bool keep) { keepResponsive_ = keep; }

    void progressBegin(unsigned total) override;
    void progressStep() override;
    void message(const std::string& text, const std::string& caption,
                 common::MessageIcon icon) override;
    common::Answer ask(const std::string& text, const std::string& caption,
                       common::Buttons buttons) override;

private:
    UiServices& ui_;
    QWidget* owner_;
    QProgressBar* progressBar_;
    int shownPercent_ = -1;
    bool keepResponsive_ = false;
};

}  // namespace gui
