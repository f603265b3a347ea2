/*
 * Hands the model this tab's CoreUi on bind and takes it back again when this object is destroyed.
 */
#include "gui/model_panel_ui.h"

#include "model/aero_model_data.h"

namespace gui {

ModelPanelUi::ModelPanelUi(aero::AeroModelData& model, UiServices& ui, QWidget* owner, QProgressBar* progressBar)
    : PanelCoreUi(ui, owner, progressBar), model_(model)
{
}

ModelPanelUi::~ModelPanelUi()
{
    // Only while still bound: a CoreUi bound since by another tab keeps its binding.
    if (model_.ui == this)
        model_.ui = &common::SilentUi::instance();
}

void ModelPanelUi::bind()
{
    model_.ui = this;
}

}  // namespace gui
