#include "gui/compatible_group.h"

#include <QCheckBox>
#include <QEvent>
#include <QGridLayout>
#include <QPushButton>

#include "gui/control_panel.h"
#include "gui/private_messages.h"

namespace gui {

namespace {
constexpr int selectId = 1131;
constexpr int unselectId = 1136;
}  // namespace

CompatibleGroup::CompatibleGroup(const CompatibleIds& ids, aero::AeroModelData& model,
                                 QWidget* panel)
    : QGroupBox(QStringLiteral("Compatible"), panel), model_(model)
{
    auto* grid = new QGridLayout(this);
    grid->setVerticalSpacing(0);
    for (int k = 0; k < aero::compatibleBoxCount; ++k) {
        auto* box = new QCheckBox(QString::fromUtf8(aero::compatibleBoxNames[std::size_t(k)]));
        box->setObjectName(controlName(ids[std::size_t(k)]));
        box->setChecked(true);
        grid->addWidget(box, k, 0);
        boxes_[std::size_t(k)] = box;
    }
    auto* select = new QPushButton(QStringLiteral("Select"));
    select->setObjectName(controlName(selectId));
    auto* unselect = new QPushButton(QStringLiteral("Unselect"));
    unselect->setObjectName(controlName(unselectId));
    grid->addWidget(select, aero::compatibleBoxCount, 0);
    grid->addWidget(unselect, aero::compatibleBoxCount + 1, 0);
    connect(select, &QPushButton::clicked, this, [this] { setAllChecked(true); });
    connect(unselect, &QPushButton::clicked, this, [this] { setAllChecked(false); });
    panel->installEventFilter(this);
}

aero::CompatibleChecks CompatibleGroup::checks() const
{
    aero::CompatibleChecks checked{};
    for (std::size_t k = 0; k < boxes_.size(); ++k)
        checked[k] = boxes_[k]->isChecked();
    return checked;
}

void CompatibleGroup::setAllChecked(bool checked)
{
    for (QCheckBox* box : boxes_)
        box->setChecked(checked);
}

bool CompatibleGroup::eventFilter(QObject* watched, QEvent* event)
{
    if (event->type() == eventType(PrivateMessage::TrimFlags)) {
        aero::linkCompatibleCases(model_, checks());
        return true;
    }
    return QGroupBox::eventFilter(watched, event);
}

}  // namespace gui
