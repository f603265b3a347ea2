#include "vibrascan/app/select_modes_window.h"

#include <QHBoxLayout>
#include <QListWidget>
#include <QPushButton>
#include <QVBoxLayout>

#include "vibrascan/app/data/evm.h"

namespace vibrascan {

namespace {

QPushButton* button(const QString& caption, const char* name)
{
    auto* made = new QPushButton(caption);
    made->setObjectName(QString::fromLatin1(name));
    made->setAutoDefault(false);
    return made;
}

}  // namespace

SelectModesWindow::SelectModesWindow(std::function<std::shared_ptr<EVM>()> selectedEvolution, QWidget* parent)
    : QDialog(parent, Qt::Dialog | Qt::WindowCloseButtonHint), selectedEvolution_(std::move(selectedEvolution)),
      allModes_(new QListWidget), chosenModes_(new QListWidget)
{
    setObjectName(QStringLiteral("wndSelModes"));
    setWindowTitle(QStringLiteral("Select Multiple Modes"));
    allModes_->setObjectName(QStringLiteral("lst_AllModes"));
    allModes_->setSelectionMode(QAbstractItemView::ExtendedSelection);
    chosenModes_->setObjectName(QStringLiteral("lst_SelModes"));
    QPushButton* add = button(QStringLiteral(">>"), "cmd_Add");
    QPushButton* remove = button(QStringLiteral("<<"), "cmd_Rmv");
    QPushButton* ok = button(QStringLiteral("Ok"), "cmd_Ok");
    connect(add, &QPushButton::clicked, this, &SelectModesWindow::addChosen);
    connect(remove, &QPushButton::clicked, this, [this] { delete chosenModes_->currentItem(); });
    connect(ok, &QPushButton::clicked, this, &SelectModesWindow::chooseModes);
    auto* buttons = new QVBoxLayout;
    buttons->addStretch(1);
    for (QPushButton* b : {add, remove, ok})
        buttons->addWidget(b);
    buttons->addStretch(1);
    auto* layout = new QHBoxLayout(this);
    layout->addWidget(allModes_);
    layout->addLayout(buttons);
    layout->addWidget(chosenModes_);
}

void SelectModesWindow::showWindow()
{
    if (!isVisible())
        load();
    show();
    raise();
}

void SelectModesWindow::load()
{
    allModes_->clear();
    chosenModes_->clear();
    if (const std::shared_ptr<EVM> evolution = selectedEvolution_())
        for (const auto& mode : evolution->Modes)
            allModes_->addItem(QString::number(mode->Id));
}

void SelectModesWindow::addChosen()
{
    for (int row = 0; row < allModes_->count(); ++row)
        if (allModes_->item(row)->isSelected())
            chosenModes_->addItem(allModes_->item(row)->text());
}

// Entries are positions in the evolution's modes; one it lacks is passed over.
void SelectModesWindow::chooseModes()
{
    if (const std::shared_ptr<EVM> evolution = selectedEvolution_()) {
        std::vector<std::shared_ptr<AeMode>> modes;
        for (int row = 0; row < chosenModes_->count(); ++row) {
            const int position = chosenModes_->item(row)->text().toInt();
            if (position >= 1 && std::size_t(position) <= evolution->Modes.size())
                modes.push_back(evolution->Modes[std::size_t(position) - 1]);
        }
        emit modesChosen(modes);
    }
    accept();
}

}  // namespace vibrascan
