#include "views/panel_core_ui.h"

#include <algorithm>
#include <climits>

#include <QCoreApplication>
#include <QProgressBar>
#include <QString>

#include "views/ui_services.h"

namespace gui {

PanelCoreUi::PanelCoreUi(UiServices& ui, QWidget* owner, QProgressBar* progressBar)
    : ui_(ui), owner_(owner), progressBar_(progressBar)
{
}

void PanelCoreUi::progressBegin(unsigned total)
{
    progressBar_->setRange(0, int(std::min<unsigned>(total, INT_MAX)));
    progressBar_->setValue(0);
    shownPercent_ = -1;
}

void PanelCoreUi::progressStep()
{
    if (progressBar_->value() < progressBar_->maximum())
        progressBar_->setValue(progressBar_->value() + 1);
    // Commands run on the GUI thread: paint the bar at once, but only when the
    // shown percentage moves, so that long loops are not slowed by painting.
    const int range = std::max(progressBar_->maximum() - progressBar_->minimum(), 1);
    const int percent = int(100LL * (progressBar_->value() - progressBar_->minimum()) / range);
    if (percent != shownPercent_) {
        shownPercent_ = percent;
        if (keepResponsive_)
            QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
        else
            progressBar_->repaint();
    }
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
