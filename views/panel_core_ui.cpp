#include "views/panel_core_ui.h"

#include <QString>

#include "views/ui_services.h"

namespace gui {

PanelCoreUi::PanelCoreUi(UiServices& ui, QWidget* owner, QProgressBar* progressBar)
    : ui_(ui), owner_(owner), progress_(progressBar)
{
}

void PanelCoreUi::message(const std::string& text, const std::string& caption,
                          common::MessageIcon icon)
{
    ui_.message(owner_, QString::fromStdString(text), QString::fromStdString(caption), icon);
}

common::Answer PanelCoreUi::ask(const std::string& text, const std::string& caption,
                                common::Buttons buttons)
{
    return ui_.question(owner_, QString::fromStdString(text), QString::fromStdString(caption),
                        buttons, common::MessageIcon::Warning);
}

}  // namespace gui
