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
};

}  // namespace gui
