#include "views/panel_core_ui.h"

#include <QPointer>
#include <QString>
#include <QWidget>

#include "views/message_hold.h"
#include "views/ui_services.h"

namespace gui {

PanelCoreUi::PanelCoreUi(UiServices& ui, QWidget* owner, QProgressBar* progressBar)
    : ui_(ui), owner_(owner), progress_(progressBar)
{
}

// A command's message waits for the refresh of what it reports (message_hold.h).
void PanelCoreUi::message(const std::string& text, const std::string& caption,
                          common::MessageIcon icon)
{
    const auto show = [ui = &ui_, owner = QPointer<QWidget>(owner_), text = QString::fromStdString(text),
                       caption = QString::fromStdString(caption), icon] { ui->message(owner, text, caption, icon); };
    if (messagesHeld())
        keepMessage(show);
    else
        show();
}

common::Answer PanelCoreUi::ask(const std::string& text, const std::string& caption,
                                common::Buttons buttons)
{
    showKeptMessages();
    return ui_.question(owner_, QString::fromStdString(text), QString::fromStdString(caption),
                        buttons, common::MessageIcon::Warning);
}

}  // namespace gui
