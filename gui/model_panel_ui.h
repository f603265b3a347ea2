#pragma once
// A tab's CoreUi as the model's: the tab binds it while it is the active tab or
// runs a command, so that the computations report on its progress bar and own
// their messages by it. A tab destroyed while bound leaves the model a silent
// CoreUi, never a dangling one.

#include "views/panel_core_ui.h"

namespace aero {
struct AeroModelData;
}

namespace gui {

class ModelPanelUi : public PanelCoreUi {
public:
    ModelPanelUi(aero::AeroModelData& model, UiServices& ui, QWidget* owner, QProgressBar* progressBar);
    ~ModelPanelUi() override;
    ModelPanelUi(const ModelPanelUi&) = delete;
    ModelPanelUi& operator=(const ModelPanelUi&) = delete;

    // The model's computations report here from now on.
    void bind();

private:
    aero::AeroModelData& model_;
};

}  // namespace gui
