#include "gui/plot_panel.h"

#include <algorithm>

#include <QComboBox>
#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QRadioButton>
#include <QTreeWidget>
#include <QVBoxLayout>

#include "aero/adjust_views.h"
#include "aero/ajj_correction_product.h"
#include "aero/model_readiness.h"
#include "aero/strip_coefficients.h"
#include "aero/strip_selection.h"
#include "gui/compact_fields.h"
#include "gui/strip_list_view.h"
#include "gui/tab_lists.h"
#include "gui/tabs.h"
#include "gui/unsteady_curve_routine.h"
#include "gui/view_control_group.h"
#include "model/aero_model_data.h"
#include "model/strips.h"
#include "views/command_run.h"
#include "views/gl_view.h"
#include "views/message_hold.h"
#include "views/typed_number.h"
#include "views/ui_services.h"

namespace gui {

namespace {

QString countText(std::size_t count)
{
    return stripTabCountText("%8i", count);
}

// Two radio buttons that exclude each other inside their captioned group.
QGroupBox* radioPair(const QString& caption, QRadioButton* first, QRadioButton* second)
{
    auto* row = new QHBoxLayout;
    row->addWidget(first);
    row->addWidget(second);
    return compactGroup(caption, row);
}

// A path edit with its "..." and "Ok" buttons under their caption.
QWidget* pathRow(const QString& caption, QLineEdit* path, QPushButton* choose, QPushButton* ok)
{
    auto* widget = new QWidget;
    auto* grid = new QGridLayout(widget);
    grid->setContentsMargins(0, 0, 0, 0);
    grid->setSpacing(2);
    grid->addWidget(new QLabel(caption), 0, 0, 1, 3);
    grid->addWidget(path, 1, 0);
    choose->setFixedWidth(28);
    ok->setFixedWidth(40);
    grid->addWidget(choose, 1, 1);
    grid->addWidget(ok, 1, 2);
    return widget;
}

}  // namespace

PlotPanel::PlotPanel(const PanelContext& context, QWidget* parent)
    : ControlPanel(tabTable[tab::Plot].panelTemplate, tabTable[tab::Plot].panelBorder, parent),
      context_(context),
      progressBar_(named(new QProgressBar(this), 1118)),
      coreUi_(context.model, context.ui, this, progressBar_)
{
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(4, 4, 4, 4);
    layout->setSpacing(4);
    stripList_ = createStripListView(1102, unsteadyStripHeaders());
    component_ = named(new QComboBox, 1006);
    component_->addItems(stripTabComponentNames());
    auto* componentColumn = new QVBoxLayout;
    componentColumn->addWidget(stripList_);
    componentColumn->addWidget(component_);
    layout->addWidget(compactGroup(QStringLiteral("Component Panel"), componentColumn), 1);
    layout->addWidget(createCounts());
    layout->addWidget(createChoices());
    layout->addWidget(createInputs());
    progressBar_->setTextVisible(false);
    progressBar_->setMaximumHeight(10);
    layout->addWidget(progressBar_);
    layout->addWidget(createViewControlGroup(ViewControlSet::Plot, context_, this));
}

// --- Building the panel -------------------------------------------------------------------

QWidget* PlotPanel::createCounts()
{
    modelBoxCount_ = countField(1036);
    componentBoxCount_ = countField(1040);
    stripCount_ = countField(1041);
    auto* panels = new QFormLayout;
    panels->addRow(QStringLiteral("Model"), modelBoxCount_);
    panels->addRow(QStringLiteral("Component"), componentBoxCount_);
    auto* strips = new QFormLayout;
    strips->addRow(QStringLiteral("Component"), stripCount_);
    auto* widget = new QWidget;
    auto* row = new QHBoxLayout(widget);
    row->setContentsMargins(0, 0, 0, 0);
    row->addWidget(compactGroup(QStringLiteral("Total Panel"), panels));
    row->addWidget(compactGroup(QStringLiteral("Total Strip"), strips), 0, Qt::AlignTop);
    return widget;
}

QWidget* PlotPanel::createChoices()
{
    strip_ = named(new QComboBox, 1113);
    case_ = named(new QComboBox, 1242);
    case_->addItems(stripTabCaseNames());
    // The product enables the choices of what it computed.
    case_->setEnabled(false);
    component_->setEnabled(false);
    auto* widget = new QWidget;
    auto* row = new QHBoxLayout(widget);
    row->setContentsMargins(0, 0, 0, 0);
    row->addWidget(new QLabel(QStringLiteral("Strip No")));
    row->addWidget(strip_);
    row->addSpacing(8);
    row->addWidget(new QLabel(QStringLiteral("TRIM")));
    row->addWidget(case_, 1);

    connect(strip_, &QComboBox::activated, this, &PlotPanel::selectStrip);
    connect(component_, &QComboBox::activated, this, &PlotPanel::selectComponent);
    connect(case_, &QComboBox::activated, this, &PlotPanel::selectCase);
    return widget;
}

QWidget* PlotPanel::createInputs()
{
    ajjPath_ = named(new QLineEdit, 1105);
    auto* chooseAjj = button(1106, QStringLiteral("..."));
    auto* readAjjButton = button(1107, QStringLiteral("Ok"));
    ascii_ = named(new QRadioButton(QStringLiteral("ASC II")), 1380);
    binary_ = named(new QRadioButton(QStringLiteral("Binary")), 1381);
    reducedFrequency_ = named(new QLineEdit(QStringLiteral("0.00")), 1128);
    auto* krRow = new QHBoxLayout;
    krRow->addWidget(reducedFrequency_);
    adjustPath_ = named(new QLineEdit, 1104);
    auto* chooseAdjust = button(1108, QStringLiteral("..."));
    multiply_ = button(1103, QStringLiteral("Ok"), false);
    premultiply_ = named(new QRadioButton(QStringLiteral("Premultiply")), 1382);
    posmultiply_ = named(new QRadioButton(QStringLiteral("Posmultiply")), 1383);
    modelRadio_ = named(new QRadioButton(QStringLiteral("Model")), 1289);
    curveRadio_ = named(new QRadioButton(QStringLiteral("Curve")), 1290);

    auto* widget = new QWidget;
    auto* grid = new QGridLayout(widget);
    grid->setContentsMargins(0, 0, 0, 0);
    grid->setSpacing(4);
    grid->addWidget(pathRow(QStringLiteral("Input AIC"), ajjPath_, chooseAjj, readAjjButton), 0, 0, 1, 2);
    grid->addWidget(radioPair(QStringLiteral("AIC"), ascii_, binary_), 1, 0);
    grid->addWidget(compactGroup(QStringLiteral("Kr"), krRow), 1, 1);
    grid->addWidget(pathRow(QStringLiteral("Input Adjust"), adjustPath_, chooseAdjust, multiply_), 2, 0, 1, 2);
    grid->addWidget(radioPair(QStringLiteral("Adjust"), premultiply_, posmultiply_), 3, 0);
    grid->addWidget(radioPair(QStringLiteral("Plot"), modelRadio_, curveRadio_), 3, 1);

    connect(chooseAjj, &QPushButton::clicked, this, &PlotPanel::chooseAjjFile);
    connect(readAjjButton, &QPushButton::clicked, this, &PlotPanel::readAjj);
    connect(chooseAdjust, &QPushButton::clicked, this, &PlotPanel::chooseAdjustFile);
    connect(multiply_, &QPushButton::clicked, this, &PlotPanel::multiplyByCorrection);
    connect(modelRadio_, &QRadioButton::clicked, this, [this] { showCurves(false); });
    connect(curveRadio_, &QRadioButton::clicked, this, [this] { showCurves(true); });
    return widget;
}

// --- Activation --------------------------------------------------------------------------------

// Every visit starts on the wing's first strip, listed and picked out in the
// view, at the reduced frequency of the last product while it is one computed
// (else at the first). The mode count stays: it describes the unsteady
// matrices, which the Non Stationary tab shares.
void PlotPanel::tabActivated()
{
    aero::AeroModelData& model = context_.model;
    coreUi_.bind();
    modelRadio_->setChecked(true);
    model.selectedModeOffset = 0;
    model.selectedCase = 0;
    model.currentFrequency = productFrequency_ ? aero::computedBlock(model, *productFrequency_).value_or(0) : 0;
    model.selectedComponent = aero::component::Wing;
    model.selectedStrip = 0;
    case_->setCurrentIndex(0);
    component_->setCurrentIndex(int(aero::component::Wing));
    modelBoxCount_->setText(countText(model.boxes.size()));
    aero::countStrips(model);
    showStripCount();
    refillStripCombo(strip_, model.stripCount);
    showStrip();
    showHeldFile(ajjPath_, model.ajjFile, shownAjjFile_, false);
    showHeldFile(adjustPath_, model.complexFactorsFile, shownAdjustFile_, false);
}

// --- Files and the product ----------------------------------------------------------------

void PlotPanel::chooseAjjFile()
{
    const QString path =
        context_.ui.openFile(this, QStringLiteral("Text Files (*.op4);;All Files (*.*)"), QStringLiteral("dat"));
    if (!path.isEmpty())
        ajjPath_->setText(path);
}

void PlotPanel::readAjj()
{
    coreUi_.bind();
    // What the command tells comes up once the tab shows its end.
    const MessageHold held = holdMessages();
    const aero::AjjFormat format = ascii_->isChecked()    ? aero::AjjFormat::Ascii
                                   : binary_->isChecked() ? aero::AjjFormat::Binary
                                                          : aero::AjjFormat::Unchosen;
    const CommandRun run(this, QStringLiteral("Input AIC"), CommandRun::Cancel::Offered, progressBar_);
    if (aero::readAjjFile(context_.model, toPath(ajjPath_->text().trimmed()), format) == aero::AjjRead::Refused)
        return;
    showHeldFile(ajjPath_, context_.model.ajjFile, shownAjjFile_, true);
    resetRotation();
}

// "Ok" is enabled whether or not a file was picked: the path may be typed.
void PlotPanel::chooseAdjustFile()
{
    const QString path =
        context_.ui.openFile(this, QStringLiteral("Text Files (*.dat);;All Files (*.*)"), QStringLiteral("dat"));
    if (!path.isEmpty())
        adjustPath_->setText(path);
    multiply_->setEnabled(true);
}

// Reads the correction matrix, replaces the AJJ by the product and forms the
// pressures of the typed reduced frequency with it; then shows the wing's strip.
void PlotPanel::multiplyByCorrection()
{
    aero::AeroModelData& model = context_.model;
    std::optional<aero::CorrectionSide> side;
    if (premultiply_->isChecked())
        side = aero::CorrectionSide::Premultiply;
    else if (posmultiply_->isChecked())
        side = aero::CorrectionSide::Posmultiply;
    double reducedFrequency = 0.0;
    if (side) {
        const auto typed = typedRealOf(*reducedFrequency_, QStringLiteral("Kr"), context_.ui, this);
        if (!typed)
            return;
        reducedFrequency = *typed;
    }
    coreUi_.bind();
    // What the command tells comes up once the tab shows its end.
    const MessageHold held = holdMessages();
    const QString path = adjustPath_->text();
    const CommandRun run(this, QStringLiteral("Input Adjust"), CommandRun::Cancel::NotOffered, progressBar_);
    const aero::DmiCorrection outcome = aero::correctAjjByDmiFile(model, side, reducedFrequency, toPath(path));
    if (outcome == aero::DmiCorrection::Refused)
        return;
    showHeldFile(adjustPath_, model.complexFactorsFile, shownAdjustFile_, true);
    if (outcome == aero::DmiCorrection::FileRefused)
        return;
    case_->setEnabled(true);
    component_->setEnabled(true);
    if (outcome != aero::DmiCorrection::Multiplied)
        return;
    productFrequency_ = reducedFrequency;
    model.selectedComponent = aero::component::Wing;
    component_->setCurrentIndex(int(aero::component::Wing));
    aero::countStrips(model);
    showStripCount();
    if (strip_->count() != int(model.stripCount))
        refillStripCombo(strip_, model.stripCount);
    model.selectedStrip = std::uint32_t(std::max(strip_->currentIndex(), 0));
    aero::computeUnsteadySpanCurves(model);
    resetRotation();
    showStrip();
}

// --- Selections and display -------------------------------------------------------------------

void PlotPanel::selectStrip(int index)
{
    if (index < 0)
        return;
    context_.model.selectedStrip = std::uint32_t(index);
    showStrip();
}

void PlotPanel::selectComponent(int index)
{
    if (index < 0)
        return;
    aero::AeroModelData& model = context_.model;
    aero::chooseStripComponent(model, aero::ComponentCode(index));
    case_->setCurrentIndex(int(model.selectedCase));
    componentBoxCount_->setText(countText(aero::countComponentBoxes(model, model.selectedComponent)));
    showStripCount();
    refillStripCombo(strip_, model.stripCount);
    showStrip();
}

void PlotPanel::selectCase(int index)
{
    if (index < 0)
        return;
    aero::AeroModelData& model = context_.model;
    model.selectedCase = std::uint32_t(index);
    model.selectedStrip = 0;
    strip_->setCurrentIndex(strip_->count() > 0 ? 0 : -1);
    aero::refreshAdjustViews(model);
    showStrip();
}

void PlotPanel::showCurves(bool curves)
{
    if (curves)
        aero::computeUnsteadySpanCurves(context_.model);
    showUnsteadyCurves(*this, tab::Plot, context_, curves);
}

// --- Helpers ------------------------------------------------------------------------------------------

// "Input AIC" and "Input Adjust" name the files whose matrices the model holds
// (a product keeps the name of the AJJ it started from), or nothing: the AJJ
// whichever tab read it, and neither once the model is read again. A file
// picked and not read yet stays until "Ok" reads it or refuses it.
void PlotPanel::showHeldFile(QLineEdit* field, const std::filesystem::path& held, QString& shown, bool overAPick)
{
    const QString name = QString::fromStdString(held.string());
    if (overAPick || field->text() == shown)
        field->setText(name);
    shown = name;
}

// The listed strip's pressures, when "Compute" formed them for these boxes.
void PlotPanel::showListedRows()
{
    if (aero::hasUnsteadyPressures(context_.model))
        showStripRows(stripList_, context_.model.unsteadyStripListRows);
    else
        stripList_->clear();
}

void PlotPanel::showStrip()
{
    aero::AeroModelData& model = context_.model;
    const auto pivot = aero::showSelectedStrip(model, aero::StripRows::Unsteady);
    showListedRows();
    movePivot(context_.glView, pivot);
    redrawUnsteadyCurves(*this);
    emit viewsChanged();
}

void PlotPanel::showStripCount()
{
    stripCount_->setText(countText(context_.model.stripCount));
}

void PlotPanel::resetRotation()
{
    context_.glView.rotY = 0.0f;
    context_.glView.rotX = 0.0f;
    emit viewsChanged();
}

}  // namespace gui
