#include "gui/aero_static_panel.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QRadioButton>
#include <QTreeWidget>
#include <QVBoxLayout>

#include "aero/strip_lists.h"
#include "aero/strip_selection.h"
#include "gui/panel_controls.h"
#include "gui/strip_list_view.h"
#include "gui/tab_lists.h"
#include "gui/tabs.h"
#include "model/aero_model_data.h"
#include "model/strips.h"
#include "views/builders/view_draw_table.h"

namespace gui {

AeroStaticPanel::AeroStaticPanel(const PanelContext& context, QWidget* parent)
    : ControlPanel(tabTable[tab::AeroStatic].panelTemplate, tabTable[tab::AeroStatic].panelBorder, parent),
      context_(context)
{
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(4, 4, 4, 4);
    layout->setSpacing(4);
    // The steady values of the case "Trim" names, under the headers of the
    // steady list.
    stripList_ = createStripListView(1102, steadyStripHeaders());
    layout->addWidget(stripList_, 1);
    layout->addWidget(createChoices());
}

QWidget* AeroStaticPanel::createChoices()
{
    modelRadio_ = named(new QRadioButton(QStringLiteral("Model")), 1289);
    auto* curveRadio = named(new QRadioButton(QStringLiteral("Curve")), 1290);
    modelRadio_->setChecked(true);
    edge_ = named(new QCheckBox(QStringLiteral("Edge")), 1125);
    modelBoxCount_ = countField(1036);
    stripCount_ = countField(1041);
    strip_ = named(new QComboBox, 1113);
    case_ = named(new QComboBox, 1242);
    case_->addItems(trimNames());
    component_ = named(new QComboBox, 1006);
    component_->addItems(stripTabComponentNames());
    auto* superElement = named(new QLineEdit, 1105);

    auto* widget = new QWidget;
    auto* grid = new QGridLayout(widget);
    grid->setContentsMargins(0, 0, 0, 0);
    grid->setSpacing(4);
    auto* switches = new QHBoxLayout;
    switches->addWidget(modelRadio_);
    switches->addWidget(curveRadio);
    switches->addStretch();
    switches->addWidget(edge_);
    grid->addLayout(switches, 0, 0, 1, 4);
    grid->addWidget(new QLabel(QStringLiteral("Total Panel")), 1, 0);
    grid->addWidget(modelBoxCount_, 1, 1);
    grid->addWidget(new QLabel(QStringLiteral("Total Strip")), 1, 2);
    grid->addWidget(stripCount_, 1, 3);
    grid->addWidget(new QLabel(QStringLiteral("Strip")), 2, 0);
    grid->addWidget(strip_, 2, 1);
    grid->addWidget(new QLabel(QStringLiteral("Trim")), 2, 2);
    grid->addWidget(case_, 2, 3);
    grid->addWidget(new QLabel(QStringLiteral("Component")), 3, 0);
    grid->addWidget(component_, 3, 1, 1, 3);
    grid->addWidget(new QLabel(QStringLiteral("Super Element")), 4, 0);
    grid->addWidget(superElement, 4, 1, 1, 3);
    grid->setColumnStretch(1, 1);
    grid->setColumnStretch(3, 1);

    connect(component_, &QComboBox::activated, this, &AeroStaticPanel::selectComponent);
    connect(strip_, &QComboBox::activated, this, &AeroStaticPanel::selectStrip);
    connect(case_, &QComboBox::activated, this, &AeroStaticPanel::selectCase);
    connect(edge_, &QCheckBox::clicked, this, [this](bool checked) {
        context_.toggles.showBoxEdges = checked;
        emit viewsChanged();
    });
    return widget;
}

// Every visit lists the wing's first strip, and the view highlights that strip
// and turns about it: not the strip another tab chose before.
void AeroStaticPanel::tabActivated()
{
    aero::AeroModelData& model = context_.model;
    modelRadio_->setChecked(true);
    model.selectedCase = 0;
    model.selectedComponent = aero::component::Wing;
    model.selectedStrip = 0;
    case_->setCurrentIndex(0);
    component_->setCurrentIndex(int(aero::component::Wing));
    modelBoxCount_->setText(stripTabCountText("%5i", model.boxes.size()));
    aero::countStrips(model);
    stripCount_->setText(stripTabCountText("%5i", model.stripCount));
    refillStripCombo(strip_, model.stripCount);
    context_.toggles.showBoxEdges = true;
    edge_->setChecked(true);
    showStrip();
}

void AeroStaticPanel::selectComponent(int index)
{
    if (index < 0)
        return;
    aero::AeroModelData& model = context_.model;
    aero::chooseStripComponent(model, aero::ComponentCode(index));
    case_->setCurrentIndex(int(model.selectedCase));
    stripCount_->setText(stripTabCountText("%8i", model.stripCount));
    refillStripCombo(strip_, model.stripCount);
    showStrip();
}

// The strip stays; its boxes show the values of the chosen case.
void AeroStaticPanel::selectCase(int index)
{
    if (index < 0)
        return;
    context_.model.selectedCase = std::uint32_t(index);
    showStrip();
}

void AeroStaticPanel::selectStrip(int index)
{
    if (index < 0)
        return;
    context_.model.selectedStrip = std::uint32_t(index);
    showStrip();
}

void AeroStaticPanel::showStrip()
{
    aero::AeroModelData& model = context_.model;
    const auto pivot = aero::showSelectedStrip(model, aero::StripRows::AeroStatic);
    showStripRows(stripList_, model.aeroStaticStripListRows);
    movePivot(context_.glView, pivot);
    emit viewsChanged();
}

}  // namespace gui
