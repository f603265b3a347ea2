/*
 * Builds and runs the non-stationary tab's control panel, whose selections, edits and commands all
 * act on the shared AeroModelData. Each selection writes its index into the model, and showStrip
 * then rebuilds the strip list, highlights, DCP bars, pivot and curves from the model before
 * asking the views to redraw. Commands bind the tab's ModelPanelUi first, so the model's
 * computations report on this panel's progress bar. The reduced-frequency list, the Kr combo and
 * the trim tree's top-level items are kept in step row for row. The counts of AJJ files and
 * frequencies decide whether the mode-file and Compute buttons are enabled.
 */
#include "gui/non_stationary_panel.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QFileInfo>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QProgressBar>
#include <QPushButton>
#include <QRadioButton>
#include <QTreeWidget>
#include <QVBoxLayout>

#include "aero/adjust_views.h"
#include "aero/case_columns.h"
#include "aero/reduced_frequencies.h"
#include "aero/selection_centroid.h"
#include "aero/strip_lists.h"
#include "aero/unsteady_compute.h"
#include "aero/unsteady_mode_shapes.h"
#include "common/numbers.h"
#include "common/text_format.h"
#include "gui/curve_panel.h"
#include "gui/list_choices.h"
#include "gui/list_texts.h"
#include "gui/private_messages.h"
#include "gui/strip_list_view.h"
#include "gui/tabs.h"
#include "gui/unsteady_curve_routine.h"
#include "gui/view_control_group.h"
#include "model/aero_model_data.h"
#include "model/components.h"
#include "model/strips.h"
#include "views/builders/box_arrays.h"
#include "views/builders/dcp_overlays.h"
#include "views/builders/mode_shape_lines.h"
#include "views/builders/view_draw_table.h"
#include "views/command_run.h"
#include "views/gl_view.h"
#include "views/message_hold.h"
#include "views/typed_number.h"
#include "views/ui_services.h"

namespace gui {

namespace {

const QString attention = QStringLiteral("Attention!!!");

// selectComponent casts the combo index straight to aero::ComponentCode, so this order must match
// that enumeration.
const char* const componentTexts[] = {
    "1.ALL AIRCRAFT",  "2.WING",          "3.HORIZONTAL TAIL",    "4.VERTICAL TAIL",      "5.ENGINE HORIZONTAL",
    "6.ENGINE VERTICAL", "7.PYLON HORIZONTAL", "8.PYLON VERTICAL", "9.FUSELAGE HORIZONTAL", "10.FUSELAGE VERTICAL",
    "11.AILERON1",     "12.ELEVATOR1",    "13.RUDDER1",           "14.AILERON2",          "15.ELEVATOR2",
    "16.RUDDER2",      "17.T-TAIL",
};

// The index of the "16.MODE SHAPE" item appended after aero::unsteadyCaseNames, so it equals that
// list's length; selectCase fills the Mode combo only for this case.
constexpr int modeShapeCase = 15;
// Shown in the mode-file field while no mode file is held; forgetDataOfOldBoxes puts it back when
// the modes are dropped.
const QString modeFileCaption = QStringLiteral("Input Model Shapes - File");

// The "HM" group's columns, the first four in the order of
// aero::UnsteadyHingeMoments.
const struct {
    const char* label;
    // Object-name ids of the read-only edits for the real and imaginary parts; setHingeMoment and
    // forgetDataOfOldBoxes find the edits by them.
    int real, imag;
} hingeMomentColumns[] = {{"Ail L", 1280, 1281}, {"Ail R", 1215, 1217}, {"Elev L", 1218, 1219},
                          {"Elev R", 1220, 1221}, {"Rudder", 1222, 1223}};

// The scale and copy buttons: id, the edit of the factor (0: the button takes
// the reference value) and what it changes.
struct EditButton {
    int id;
    int factorEdit;
    aero::UnsteadyEdit edit;
};

using aero::ComplexPart;
using aero::EditBlocks;
using aero::EditBoxes;
using aero::EditColumns;

// `field` names the edit of the factor: its group and its button.
aero::UnsteadyEdit scaled(ComplexPart part, EditBoxes boxes, EditBlocks blocks, const char* field)
{
    // Acts on the shown columns only; editPressures replaces the default factor of 1.0 with the
    // typed one and passes field to typedRealOf as the label of that edit.
    return {part, boxes, blocks, EditColumns::Shown, 1.0, field};
}

aero::UnsteadyEdit copied(ComplexPart part, EditBoxes boxes, EditBlocks blocks, EditColumns columns)
{
    // No factor and no field: the copy buttons sit in groups without factor edits, so
    // editPressures never reads a factor for them.
    return {part, boxes, blocks, columns, std::nullopt, {}};
}

// Looked up by button id in createEditGroups, and every id used there appears here. Scale rows
// pair a button with the id of its factor edit, copy rows carry 0. Strip and panel edits act on
// the current block only, component edits on all blocks; the last two rows copy whole blocks
// instead of the shown columns.
const EditButton editButtons[] = {
    {1354, 1360, scaled(ComplexPart::Real, EditBoxes::Component, EditBlocks::All, "Comp Scale Real")},
    {1355, 1361, scaled(ComplexPart::Imaginary, EditBoxes::Component, EditBlocks::All, "Comp Scale Imag")},
    {1356, 1362, scaled(ComplexPart::Real, EditBoxes::Strip, EditBlocks::Current, "Strip Scale Real")},
    {1357, 1363, scaled(ComplexPart::Imaginary, EditBoxes::Strip, EditBlocks::Current, "Strip Scale Imag")},
    {1358, 1364, scaled(ComplexPart::Real, EditBoxes::Rows, EditBlocks::Current, "Panel Real")},
    {1359, 1365, scaled(ComplexPart::Imaginary, EditBoxes::Rows, EditBlocks::Current, "Panel Imag")},
    {1368, 0, copied(ComplexPart::Real, EditBoxes::Strip, EditBlocks::Current, EditColumns::Shown)},
    {1366, 0, copied(ComplexPart::Imaginary, EditBoxes::Strip, EditBlocks::Current, EditColumns::Shown)},
    {1371, 0, copied(ComplexPart::Real, EditBoxes::Component, EditBlocks::All, EditColumns::Shown)},
    {1370, 0, copied(ComplexPart::Imaginary, EditBoxes::Component, EditBlocks::All, EditColumns::Shown)},
    {1378, 0, copied(ComplexPart::Real, EditBoxes::Component, EditBlocks::All, EditColumns::WholeBlock)},
    {1377, 0, copied(ComplexPart::Imaginary, EditBoxes::Component, EditBlocks::All, EditColumns::WholeBlock)},
};

// Gives the widget the object name for its id and returns it, so a control can be built and named
// in one expression.
template <class Widget>
Widget* named(Widget* widget, int id)
{
    widget->setObjectName(controlName(id));
    return widget;
}

// A maxWidth of 0 or less leaves the width free.
QPushButton* button(int id, const QString& text, int maxWidth = 0)
{
    auto* widget = named(new QPushButton(text), id);
    if (maxWidth > 0)
        widget->setMaximumWidth(maxWidth);
    return widget;
}

QLineEdit* readOnlyEdit(int id)
{
    auto* edit = named(new QLineEdit, id);
    edit->setReadOnly(true);
    return edit;
}

QString formatted(const char* format, double value)
{
    return QString::fromStdString(common::cformat(format, value));
}

// Pads to width three, e.g. 7 gives "  7"; the strip, mode and modes lists all use these padded
// texts.
QString countText(int value)
{
    return QString::fromStdString(common::cformat("%3i", value));
}

// Copies the tree recursively, keeping only each item's column 0 text, so the computation receives
// the trim tree without Qt types.
aero::TrimTreeItem plainItem(const QTreeWidgetItem* item)
{
    aero::TrimTreeItem plain{item->text(0).toStdString(), {}};
    for (int c = 0; c < item->childCount(); ++c)
        plain.children.push_back(plainItem(item->child(c)));
    return plain;
}

QTreeWidgetItem* addChild(QTreeWidgetItem* parent, const QString& text)
{
    auto* item = new QTreeWidgetItem(parent, {text});
    // Expanding the parent makes the new child visible at once.
    parent->setExpanded(true);
    return item;
}

// A file (or folder) chosen again takes the place of the one chosen before:
// only the first child is read.
QTreeWidgetItem* replaceChildren(QTreeWidgetItem* parent, const QString& text)
{
    // takeChildren only detaches the children; qDeleteAll is what frees them.
    qDeleteAll(parent->takeChildren());
    return addChild(parent, text);
}

}  // namespace

// coreUi_ reports on progressBar_, which is built and named in this list ahead of it.
NonStationaryPanel::NonStationaryPanel(const PanelContext& context, QWidget* parent)
    : ControlPanel(tabTable[tab::NonStationary].panelTemplate, tabTable[tab::NonStationary].panelBorder, parent),
      context_(context),
      progressBar_(named(new QProgressBar(this), 1118)),
      coreUi_(context.model, context.ui, this, progressBar_)
{
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(4, 4, 4, 4);
    layout->setSpacing(3);
    // Stretch 2 gives the strip list most of the spare height.
    layout->addWidget(createStripList(), 2);
    layout->addWidget(createSelectionRow());
    layout->addWidget(createHingeMomentGroup());
    layout->addWidget(createEditGroups());
    auto* inputs = new QHBoxLayout;
    inputs->addWidget(createAicGroup(), 1);
    inputs->addWidget(createUnsteadyDcpGroup(), 1);
    progressBar_->setOrientation(Qt::Vertical);
    progressBar_->setTextVisible(false);
    progressBar_->setMaximumWidth(14);
    inputs->addWidget(progressBar_);
    layout->addLayout(inputs);
    layout->addWidget(createViewControlGroup(ViewControlSet::NonStationary, context_, this));
    // Sets the mode-file and Compute buttons' state and tooltip from the AJJ and frequency lists
    // as they start, both empty.
    applyEnableRule();
}

// --- Building the panel -------------------------------------------------------------------

QWidget* NonStationaryPanel::createStripList()
{
    // Extended selection lets the Panel scale buttons act on several rows at once, since
    // editPressures reads the selected items.
    stripList_ = createStripListView(1266, unsteadyStripHeaders());
    stripList_->setSelectionMode(QAbstractItemView::ExtendedSelection);
    connect(stripList_, &QTreeWidget::itemClicked, this, &NonStationaryPanel::listClicked);
    return stripList_;
}

QWidget* NonStationaryPanel::createSelectionRow()
{
    auto* widget = new QWidget;
    auto* grid = new QGridLayout(widget);
    grid->setContentsMargins(0, 0, 0, 0);
    grid->setVerticalSpacing(2);
    edge_ = named(new QCheckBox(QStringLiteral("Edge")), 1125);
    modelRadio_ = named(new QRadioButton(QStringLiteral("Model")), 1328);
    curveRadio_ = named(new QRadioButton(QStringLiteral("Curve")), 1329);
    // Both radios share this widget as parent, so Qt keeps them exclusive; Model starts checked.
    modelRadio_->setChecked(true);
    modifyMode_ = named(new QCheckBox(QStringLiteral("Modify Mode")), 1353);
    originalMode_ = named(new QCheckBox(QStringLiteral("Original Mode")), 1372);
    modeScale_ = named(new QLineEdit(QStringLiteral("1.0")), 1284);
    modeScale_->setMaximumWidth(48);
    strip_ = named(new QComboBox, 1113);
    stripCount_ = readOnlyEdit(1041);
    stripCount_->setMaximumWidth(60);
    component_ = named(new QComboBox, 1006);
    case_ = named(new QComboBox, 1242);
    mode_ = named(new QComboBox, 1127);
    frequency_ = named(new QComboBox, 1128);
    for (const char* text : componentTexts)
        component_->addItem(QString::fromUtf8(text));
    for (const char* text : aero::unsteadyCaseNames)
        case_->addItem(QString::fromUtf8(text));
    // The mode-shape item goes last, at index modeShapeCase.
    case_->addItem(QStringLiteral("16.MODE SHAPE"));
    // Of these four combos, frequency_ is enabled again in addFrequency and mode_ in selectCase
    // for the mode-shape case.
    for (QComboBox* combo : {component_, case_, mode_, frequency_})
        combo->setEnabled(false);
    auto* sym = button(1103, QStringLiteral("Sym"), 44);
    auto* asy = button(1105, QStringLiteral("Asy"), 44);

    auto* switches = new QHBoxLayout;
    for (QWidget* w : std::initializer_list<QWidget*>{edge_, modelRadio_, curveRadio_, modifyMode_, originalMode_})
        switches->addWidget(w);
    grid->addLayout(switches, 0, 0, 1, 6);
    grid->addWidget(new QLabel(QStringLiteral("Strip")), 1, 0);
    grid->addWidget(strip_, 1, 1);
    grid->addWidget(stripCount_, 1, 2);
    grid->addWidget(new QLabel(QStringLiteral("Scale")), 1, 3, Qt::AlignRight);
    grid->addWidget(modeScale_, 1, 4);
    grid->addWidget(component_, 2, 0, 1, 3);
    grid->addWidget(case_, 2, 3, 1, 3);
    grid->addWidget(new QLabel(QStringLiteral("Mode")), 3, 0);
    grid->addWidget(mode_, 3, 1);
    grid->addWidget(new QLabel(QStringLiteral("Kr")), 3, 2, Qt::AlignRight);
    grid->addWidget(frequency_, 3, 3);
    grid->addWidget(sym, 3, 4);
    grid->addWidget(asy, 3, 5);

    // activated fires only on choices made by the user, not on setCurrentIndex, so the index
    // changes made in tabActivated and selectComponent do not call these slots again.
    connect(component_, &QComboBox::activated, this, &NonStationaryPanel::selectComponent);
    connect(case_, &QComboBox::activated, this, &NonStationaryPanel::selectCase);
    connect(mode_, &QComboBox::activated, this, &NonStationaryPanel::selectMode);
    connect(frequency_, &QComboBox::activated, this, &NonStationaryPanel::selectFrequency);
    connect(strip_, &QComboBox::activated, this, &NonStationaryPanel::selectStrip);
    // Edge only changes the shared toggles, so a redraw is enough and nothing is rebuilt.
    connect(edge_, &QCheckBox::clicked, this, [this](bool checked) {
        toggles().showBoxEdges = checked;
        emit viewsChanged();
    });
    // These slots ignore the checked argument and read their check box themselves in
    // rebuildModeLines.
    connect(modifyMode_, &QCheckBox::clicked, this, &NonStationaryPanel::rebuildModifiedModeLines);
    connect(originalMode_, &QCheckBox::clicked, this, &NonStationaryPanel::rebuildOriginalModeLines);
    // Sym mirrors the shown downwash with sign +1, Asy with -1.
    connect(sym, &QPushButton::clicked, this, [this] { mirrorShownDownwash(1.0); });
    connect(asy, &QPushButton::clicked, this, [this] { mirrorShownDownwash(-1.0); });
    connect(modelRadio_, &QRadioButton::clicked, this, [this] { showCurves(false); });
    connect(curveRadio_, &QRadioButton::clicked, this, [this] { showCurves(true); });
    return widget;
}

QWidget* NonStationaryPanel::createHingeMomentGroup()
{
    auto* group = new QGroupBox(QStringLiteral("HM"));
    auto* grid = new QGridLayout(group);
    grid->setContentsMargins(4, 2, 4, 2);
    grid->setSpacing(2);
    int column = 0;
    // One column per surface: the label in row 0, the real part in row 1, the imaginary part in
    // row 2.
    for (const auto& r : hingeMomentColumns) {
        grid->addWidget(new QLabel(QString::fromUtf8(r.label)), 0, column, Qt::AlignCenter);
        for (int id : {r.real, r.imag})
            grid->addWidget(readOnlyEdit(id), id == r.real ? 1 : 2, column);
        ++column;
    }
    return group;
}

QWidget* NonStationaryPanel::createEditGroups()
{
    auto* widget = new QWidget;
    auto* grid = new QGridLayout(widget);
    grid->setContentsMargins(0, 0, 0, 0);
    grid->setSpacing(2);
    // Finds the table entry for a button id; each id passed below is in editButtons, so the
    // fallback to the first entry is not reached.
    const auto editButton = [](int id) {
        for (const EditButton& b : editButtons)
            if (b.id == id)
                return b;
        return editButtons[0];
    };
    // Builds a group with a Real and an Imag button; with edits, each button gets a factor edit
    // below it, also kept in scaleEdits_ so that tabActivated can reset it to 1.000.
    const auto group = [&](const char* caption, int realId, int imagId, bool withEdits) {
        auto* box = new QGroupBox(QString::fromUtf8(caption));
        auto* layout = new QGridLayout(box);
        layout->setContentsMargins(4, 2, 4, 2);
        layout->setSpacing(2);
        int column = 0;
        for (int id : {realId, imagId}) {
            const EditButton b = editButton(id);
            auto* push = button(id, id == realId ? QStringLiteral("Real") : QStringLiteral("Imag"));
            QLineEdit* factor = nullptr;
            if (withEdits) {
                factor = named(new QLineEdit(QStringLiteral("1.000")), b.factorEdit);
                factor->setMaximumWidth(52);
                scaleEdits_.push_back(factor);
                layout->addWidget(factor, 1, column);
            }
            layout->addWidget(push, 0, column++);
            // Only the Panel buttons, whose edit targets EditBoxes::Rows, pass the strip list's
            // selected rows to editPressures.
            const bool rows = b.edit.boxes == EditBoxes::Rows;
            connect(push, &QPushButton::clicked, this,
                    [this, b, factor, rows] { editPressures(b.edit, factor, rows); });
        }
        return box;
    };
    grid->addWidget(group("Comp", 1378, 1377, false), 0, 0);
    grid->addWidget(group("Comp/Trim", 1371, 1370, false), 0, 1);
    grid->addWidget(group("Strip/Trim", 1368, 1366, false), 0, 2);
    grid->addWidget(group("Strip Scale", 1356, 1357, true), 1, 0);
    grid->addWidget(group("Comp Scale", 1354, 1355, true), 1, 1);
    QGroupBox* panelGroup = group("Panel", 1358, 1359, true);
    panelId_ = readOnlyEdit(1030);
    panelId_->setMaximumWidth(80);
    // The Panel group's layout is the QGridLayout made in group, so the cast holds; the field that
    // listClicked fills goes in row 2, under both buttons.
    static_cast<QGridLayout*>(panelGroup->layout())->addWidget(panelId_, 2, 0, 1, 2);
    grid->addWidget(panelGroup, 1, 2);
    return widget;
}

QWidget* NonStationaryPanel::createAicGroup()
{
    auto* group = new QGroupBox(QStringLiteral("AIC"));
    auto* grid = new QGridLayout(group);
    grid->setSpacing(2);
    // The field starts with a caption as text, and compute passes whatever text it holds as the
    // AJJ folder.
    ajjFolder_ = named(new QLineEdit(QStringLiteral("Input Unsteady AIC - File Path")), 1023);
    ajjFolder_->setReadOnly(true);
    auto* chooseFolder = button(1042, QStringLiteral("..."), 28);
    folderFiles_ = named(new QListWidget, 1337);
    folderFiles_->setSelectionMode(QAbstractItemView::ExtendedSelection);
    ajjFiles_ = named(new QListWidget, 1350);
    addFiles_ = button(1367, QStringLiteral(">>"), 28);
    removeFile_ = button(1369, QStringLiteral("<<"), 28);
    newFrequency_ = named(new QLineEdit, 1278);
    newFrequency_->setMaximumWidth(56);
    frequencies_ = named(new QListWidget, 1331);
    addFrequency_ = button(1343, QStringLiteral("+"), 24);
    removeFrequency_ = button(1345, QStringLiteral("-"), 24);
    ascii_ = named(new QRadioButton(QStringLiteral("ASC II")), 1380);
    binary_ = named(new QRadioButton(QStringLiteral("Binary")), 1381);
    // The button group makes ASC II and Binary exclusive; neither starts checked, so compute may
    // pass AjjFormat::Unchosen.
    auto* format = new QButtonGroup(group);
    format->addButton(ascii_);
    format->addButton(binary_);
    for (QListWidget* list : {folderFiles_, ajjFiles_, frequencies_})
        list->setFixedHeight(64);

    auto* moves = new QVBoxLayout;
    moves->addWidget(addFiles_);
    moves->addWidget(removeFile_);
    auto* kr = new QHBoxLayout;
    kr->addWidget(newFrequency_);
    kr->addWidget(addFrequency_);
    kr->addWidget(removeFrequency_);
    grid->addWidget(ajjFolder_, 0, 0, 1, 3);
    grid->addWidget(chooseFolder, 0, 3);
    grid->addWidget(folderFiles_, 1, 0);
    grid->addLayout(moves, 1, 1);
    grid->addWidget(ajjFiles_, 1, 2, 1, 2);
    grid->addLayout(kr, 2, 0);
    grid->addWidget(ascii_, 2, 2, 1, 2);
    grid->addWidget(frequencies_, 3, 0);
    grid->addWidget(binary_, 3, 2, 1, 2, Qt::AlignTop);

    connect(chooseFolder, &QPushButton::clicked, this, &NonStationaryPanel::chooseAjjFolder);
    connect(addFiles_, &QPushButton::clicked, this, &NonStationaryPanel::addAjjFiles);
    connect(removeFile_, &QPushButton::clicked, this, &NonStationaryPanel::removeAjjFile);
    connect(addFrequency_, &QPushButton::clicked, this, &NonStationaryPanel::addFrequency);
    connect(removeFrequency_, &QPushButton::clicked, this, &NonStationaryPanel::removeFrequency);
    return group;
}

QWidget* NonStationaryPanel::createUnsteadyDcpGroup()
{
    auto* group = new QGroupBox(QStringLiteral("Unsteady DCP"));
    auto* grid = new QGridLayout(group);
    grid->setSpacing(2);
    modeFile_ = named(new QLineEdit(modeFileCaption), 1024);
    modeFile_->setReadOnly(true);
    chooseModeFile_ = button(1043, QStringLiteral("..."), 28);
    modes_ = named(new QListWidget, 1330);
    // Multi-selection: the selected modes are what the trim tree's Add Mode copies in.
    modes_->setSelectionMode(QAbstractItemView::MultiSelection);
    modes_->setMaximumWidth(40);
    trimTree_ = named(new QTreeWidget, 1373);
    trimTree_->setIndentation(10);
    trimTree_->setHeaderHidden(true);
    // A custom menu lets treeMenu choose the entries by the clicked item's text and its parent's.
    trimTree_->setContextMenuPolicy(Qt::CustomContextMenu);
    compute_ = button(1104, QStringLiteral("Compute"));
    grid->addWidget(modeFile_, 0, 0, 1, 2);
    grid->addWidget(chooseModeFile_, 0, 2);
    grid->addWidget(modes_, 1, 0);
    grid->addWidget(trimTree_, 1, 1, 1, 2);
    grid->addWidget(compute_, 2, 0, 1, 3);

    connect(chooseModeFile_, &QPushButton::clicked, this, &NonStationaryPanel::readModeShapes);
    connect(compute_, &QPushButton::clicked, this, &NonStationaryPanel::compute);
    connect(trimTree_, &QTreeWidget::customContextMenuRequested, this, &NonStationaryPanel::treeMenu);
    return group;
}

// --- Activation, selections and display ------------------------------------------------------

void NonStationaryPanel::tabActivated()
{
    // Resets the model's selections and this tab's display to a fixed start: the wing, the first
    // case, the first frequency, the first strip and no mode offset.
    aero::AeroModelData& model = context_.model;
    // Bound first, so the model's calls below report through this tab's CoreUi.
    coreUi_.bind();
    edge_->setChecked(true);
    aero::DisplayToggles& shown = toggles();
    shown.showBoxEdges = true;
    // Only the box edges stay on; the DCP spline, span Xcp, span Cl and DCP displays are switched
    // off.
    shown.showDcpSpline = shown.showSpanXcp = shown.showSpanCl = shown.showDcp = false;
    model.selectedModeOffset = 0;
    model.selectedCase = 0;
    model.currentFrequency = 0;
    model.selectedComponent = aero::component::Wing;
    model.selectedStrip = 0;
    case_->setCurrentIndex(0);
    component_->setCurrentIndex(int(aero::component::Wing));
    // Index -1 leaves the Kr combo with no current item while no frequency has been added.
    frequency_->setCurrentIndex(frequency_->count() > 0 ? 0 : -1);
    // Strips are counted before the count field and the strip combo read stripCount.
    aero::countStrips(model);
    showStripCount();
    // The view picks out the strip listed, not one another tab chose.
    showStrip();
    mode_->clear();
    // One entry per mode shape held, e.g. three modes give "  1", "  2" and "  3".
    for (std::size_t m = 1; m <= model.modeShapes.size(); ++m)
        mode_->addItem(countText(int(m)));
    refillStripCombo();
    // Drops hinge moments and modes that no longer match the model held now.
    forgetDataOfOldBoxes();
    for (QLineEdit* edit : scaleEdits_)
        edit->setText(QStringLiteral("1.000"));
    modeScale_->setText(QStringLiteral("1.0"));
    // The curve panel may be absent; it is set up only when one is found.
    CurvePanel* curves = unsteadyCurvePanelBeside(*this);
    if (curves)
        setUpUnsteadyCurvePanel(*curves, context_);
    // A visit shows the view (the curve panels are hidden on every tab change),
    // whatever the radios said when the tab was left.
    modelRadio_->setChecked(true);
    emit viewsChanged();
}

void NonStationaryPanel::selectComponent(int index)
{
    // A negative index (no item) changes nothing; the other select slots below keep the same rule.
    if (index < 0)
        return;
    aero::AeroModelData& model = context_.model;
    model.selectedComponent = aero::ComponentCode(index);
    // The case follows the component through aero::caseColumnOfComponent, and the case combo is
    // moved to match it.
    model.selectedCase = aero::caseColumnOfComponent(model.selectedComponent);
    case_->setCurrentIndex(int(model.selectedCase));
    // The preselected case is never a mode.
    model.selectedModeOffset = 0;
    mode_->setEnabled(false);
    // Boxes are rebuilt for the new component before the strips are counted and the strip combo
    // refilled, and only then is the first strip selected.
    aero::buildBoxQuads(model);
    aero::countStrips(model);
    showStripCount();
    refillStripCombo();
    model.selectedStrip = 0;
    aero::refreshAdjustViews(model);
    showStrip();
}

void NonStationaryPanel::selectCase(int index)
{
    if (index < 0)
        return;
    aero::AeroModelData& model = context_.model;
    // Each case change goes back to the first strip, in the model and in the combo.
    model.selectedCase = std::uint32_t(index);
    model.selectedStrip = 0;
    strip_->setCurrentIndex(strip_->count() > 0 ? 0 : -1);
    aero::refreshAdjustViews(model);
    mode_->setEnabled(false);
    model.selectedModeOffset = 0;
    // Only the mode-shape case enables the Mode combo, filled with the texts of the modes read
    // from the mode file; any other case keeps the mode offset at 0.
    if (index == modeShapeCase) {
        mode_->setEnabled(true);
        mode_->clear();
        mode_->addItems(itemTexts(modes_));
    }
    showStrip();
    // The mode lines depend on the case and mode, so both sets are rebuilt, each only if its box
    // is checked.
    rebuildModifiedModeLines();
    rebuildOriginalModeLines();
}

void NonStationaryPanel::selectMode(int index)
{
    if (index < 0)
        return;
    context_.model.selectedModeOffset = std::uint32_t(index);
    showStrip();
    rebuildModifiedModeLines();
    rebuildOriginalModeLines();
}

void NonStationaryPanel::selectFrequency(int index)
{
    if (index < 0)
        return;
    context_.model.currentFrequency = std::uint32_t(index);
    showStrip();
}

void NonStationaryPanel::selectStrip(int index)
{
    if (index < 0)
        return;
    // The model's frequency is set from the Kr combo before the strip is shown; with no frequency
    // (-1) the model keeps its value.
    if (frequency_->currentIndex() >= 0)
        context_.model.currentFrequency = std::uint32_t(frequency_->currentIndex());
    context_.model.selectedStrip = std::uint32_t(index);
    showStrip();
}

// The shown strip's boxes in the list, the view (picked out, with their bars
// and centred on) and the curves.
void NonStationaryPanel::showStrip()
{
    aero::AeroModelData& model = context_.model;
    // The model fills the strip's list rows, and refreshStripList then copies them into the tree.
    aero::fillUnsteadyStripList(model);
    refreshStripList();
    aero::highlightSelectedBoxes(model);
    aero::buildUnsteadyDcpBars(model);
    // A strip without boxes has no centroid: the view keeps its pivot.
    if (aero::computeSelectionCentroid(model, aero::CentroidOf::Selection)) {
        context_.glView.pivotX = float(model.selectionCentroid[0]);
        context_.glView.pivotY = float(model.selectionCentroid[1]);
        context_.glView.pivotZ = float(model.selectionCentroid[2]);
    }
    redrawUnsteadyCurves(*this);
    emit viewsChanged();
}

void NonStationaryPanel::rebuildModifiedModeLines()
{
    rebuildModeLines(modifyMode_, toggles().showModifiedMode);
}

void NonStationaryPanel::rebuildOriginalModeLines()
{
    rebuildModeLines(originalMode_, toggles().showOriginalMode);
}

// The builder makes both line sets; each check box switches its own.
void NonStationaryPanel::rebuildModeLines(const QCheckBox* box, bool& shown)
{
    // shown goes false first, so an unchecked box hides its set; an unreadable Scale returns with
    // the set switched off and before viewsChanged.
    shown = false;
    if (box->isChecked()) {
        const auto scale = typedRealOf(*modeScale_, QStringLiteral("Scale"), context_.ui, this);
        if (!scale)
            return;
        // Built with the typed scale as a float, e.g. a Scale of 2.0 passes 2.0f.
        aero::buildModeShapeLines(context_.model, float(*scale));
        shown = true;
    }
    emit viewsChanged();
}

// The mode lines follow after this command has returned.
void NonStationaryPanel::mirrorShownDownwash(double sign)
{
    coreUi_.bind();
    // A refused mirror returns before any mode lines are queued.
    if (!aero::mirrorUnsteadySigned(context_.model, sign))
        return;
    // Qt::QueuedConnection defers both rebuilds to the event loop, where they run in this order
    // once the button's click has been handled.
    QMetaObject::invokeMethod(this, &NonStationaryPanel::rebuildModifiedModeLines, Qt::QueuedConnection);
    QMetaObject::invokeMethod(this, &NonStationaryPanel::rebuildOriginalModeLines, Qt::QueuedConnection);
}

void NonStationaryPanel::showCurves(bool curves)
{
    showUnsteadyCurves(*this, tab::NonStationary, context_, curves);
}

void NonStationaryPanel::listClicked()
{
    // itemClicked's arguments are ignored: the current item is read instead, and its first column
    // goes into the Panel group's field.
    const QTreeWidgetItem* row = stripList_->currentItem();
    if (!row) {
        context_.ui.message(this, QStringLiteral("You must select a CAERO!"), QStringLiteral("Attention!"),
                            common::MessageIcon::Warning);
        return;
    }
    panelId_->setText(row->text(0));
}

// --- Frequencies, AJJ files and mode shapes ---------------------------------------------------

void NonStationaryPanel::addFrequency()
{
    // The text must first read as a real number, shown with the label Kr when it does not.
    const auto k = typedRealOf(*newFrequency_, QStringLiteral("Kr"), context_.ui, this);
    if (!k)
        return;
    // The trimmed text, not the parsed number, is listed, so "0.1 " appears as "0.1".
    const QString text = newFrequency_->text().trimmed();
    // reducedFrequencyRefusal weighs the new text and value against the frequencies already
    // listed; a refusal is shown as a warning and nothing is added.
    if (const auto refusal = aero::reducedFrequencyRefusal(text.toStdString(), *k, reducedFrequencies())) {
        context_.ui.message(this, QString::fromStdString(*refusal), QStringLiteral("Attention!"),
                            common::MessageIcon::Warning);
        return;
    }
    // Added at the same row in three places: the list, the Kr combo and a new trim-tree root with
    // one child per aero::trimTreeSurfaces entry; removeFrequency relies on these rows matching.
    frequencies_->addItem(text);
    frequency_->addItem(text);
    frequency_->setEnabled(true);
    auto* root = new QTreeWidgetItem(trimTree_, {text});
    for (const char* surface : aero::trimTreeSurfaces)
        addChild(root, QString::fromUtf8(surface));
    applyEnableRule();
}

void NonStationaryPanel::removeFrequency()
{
    if (!requireSelection(listUi(), {*frequencies_, QStringLiteral("the list of reduced frequencies"),
                                     QStringLiteral("reduced frequency")},
                          QStringLiteral("remove")))
        return;
    // front() relies on requireSelection having passed; only the first selected frequency's row is
    // removed, from all three places.
    const int row = frequencies_->row(frequencies_->selectedItems().front());
    delete frequencies_->takeItem(row);
    frequency_->removeItem(row);
    delete trimTree_->takeTopLevelItem(row);
    applyEnableRule();
}

void NonStationaryPanel::chooseAjjFolder()
{
    // A file is opened only to learn its folder; every file in that folder is then listed by name
    // to choose from.
    const QString picked =
        context_.ui.openFile(this, QStringLiteral("Text Files (*.op4);;All Files (*.*)"), QStringLiteral("op4"));
    if (picked.isEmpty())
        return;
    const QString folder = QFileInfo(picked).absolutePath();
    ajjFolder_->setText(folder);
    folderFiles_->clear();
    folderFiles_->addItems(QDir(folder).entryList(QDir::Files, QDir::Name));
}

void NonStationaryPanel::addAjjFiles()
{
    // The selected folder files are checked together with those already listed; a refusal adds
    // none of them.
    std::vector<std::string> adding, listed;
    for (int row = 0; row < folderFiles_->count(); ++row)
        if (folderFiles_->item(row)->isSelected())
            adding.push_back(folderFiles_->item(row)->text().toStdString());
    for (const QString& file : itemTexts(ajjFiles_))
        listed.push_back(file.toStdString());
    if (const auto refusal = aero::ajjFileRefusal(adding, listed)) {
        context_.ui.message(this, QString::fromStdString(*refusal), QStringLiteral("Attention!"),
                            common::MessageIcon::Warning);
        return;
    }
    for (const std::string& file : adding)
        ajjFiles_->addItem(QString::fromStdString(file));
    applyEnableRule();
}

void NonStationaryPanel::removeAjjFile()
{
    if (!requireSelection(listUi(), {*ajjFiles_, QStringLiteral("the AJJ list"), QStringLiteral("AJJ file")},
                          QStringLiteral("remove")))
        return;
    // Deleting the item also takes it out of the list; only the first selected file is removed.
    delete ajjFiles_->selectedItems().front();
    applyEnableRule();
}

ListCommandUi NonStationaryPanel::listUi()
{
    return {context_.ui, this, QStringLiteral("Attention!")};
}

// A greyed button tells why in its tooltip.
void NonStationaryPanel::applyEnableRule()
{
    // An empty shortfall text enables both buttons with no tooltip; any other text greys them with
    // that text as tooltip.
    const QString shortfall = QString::fromStdString(
        aero::ajjFileShortfall(std::size_t(ajjFiles_->count()), std::size_t(frequencies_->count())));
    for (QPushButton* waiting : {chooseModeFile_, compute_}) {
        waiting->setEnabled(shortfall.isEmpty());
        waiting->setToolTip(shortfall);
    }
}

void NonStationaryPanel::readModeShapes()
{
    // Asked first, because a read mode file locks the frequency list further down.
    if (context_.ui.question(this, QStringLiteral("Did you supply all Reduced Frequency?"),
                             QStringLiteral("Input DATA"), common::Buttons::YesNo,
                             common::MessageIcon::Question) != common::Answer::Yes)
        return;
    const QString path =
        context_.ui.openFile(this, QStringLiteral("Text Files (*.pch);;All Files (*.*)"), QStringLiteral("pch"));
    if (path.isEmpty())
        return;
    coreUi_.bind();
    // Filled with the mode numbers read, e.g. {1, 2, 5}, listed as "  1", "  2" and "  5".
    std::vector<int> numbers;
    // A refused file leaves the field naming the file whose modes are held.
    if (!aero::readUnsteadyModeShapes(context_.model, path.toStdString(), reducedFrequencies(), numbers))
        return;
    modeFile_->setText(path);
    modes_->clear();
    for (int number : numbers)
        modes_->addItem(countText(number));
    // The blocks of the downwash are laid out for these frequencies; the AJJ
    // file of each may still be corrected.
    for (QPushButton* listButton : {addFrequency_, removeFrequency_})
        listButton->setEnabled(false);
    emit viewsChanged();
}

// A box model read since holds no unsteady pressures, and none of the modes'
// downwash: the hinge moments computed, the modes, their file and the lock on
// the frequencies go with them.
void NonStationaryPanel::forgetDataOfOldBoxes()
{
    const aero::AeroModelData& model = context_.model;
    // With no unsteady frequencies in the model, the hinge-moment fields are emptied.
    if (model.unsteadyFrequencies.empty())
        for (const auto& column : hingeMomentColumns)
            for (int id : {column.real, column.imag})
                qobject_cast<QLineEdit*>(control(id))->clear();
    // Modes stay while none are listed or the downwash still has rows; only listed modes with an
    // empty downwash are dropped.
    if (modes_->count() == 0 || model.initialUnsteadyDownwash.rows() != 0)
        return;
    modes_->clear();
    modeFile_->setText(modeFileCaption);
    for (QPushButton* listButton : {addFrequency_, removeFrequency_})
        listButton->setEnabled(true);
}

void NonStationaryPanel::compute()
{
    // Collects the computation's whole input from the widgets: the frequencies, the AJJ folder and
    // files, the mode texts, the format and the trim tree.
    aero::UnsteadyComputeInput input;
    input.reducedFrequencies = reducedFrequencies();
    input.ajjFolder = ajjFolder_->text().toStdString();
    for (const QString& file : itemTexts(ajjFiles_))
        input.ajjFiles.push_back(file.toStdString());
    for (const QString& mode : itemTexts(modes_))
        input.modeTexts.push_back(mode.toStdString());
    input.format = ascii_->isChecked()    ? aero::AjjFormat::Ascii
                   : binary_->isChecked() ? aero::AjjFormat::Binary
                                          : aero::AjjFormat::Unchosen;
    input.trimTree = trimTree();
    // Bound before the run, so the computation reports on this tab's progress bar.
    coreUi_.bind();
    // What the command tells comes up once the tab shows its end.
    const MessageHold held = holdMessages();
    aero::UnsteadyHingeMoments hinge;
    // Constructed just before the computation and kept until compute returns, showStrip included;
    // it offers Cancel and uses this tab's progress bar.
    const CommandRun run(this, compute_->text(), CommandRun::Cancel::Offered, progressBar_);
    const bool computed = aero::runUnsteadyCompute(context_.model, input, hinge);
    if (computed) {
        offerCasesOnWkkTab();
        // Row i of the result goes to column i of the HM group, x to the real edit and y to the
        // imaginary one, as %7.4f, e.g. 0.5 shows as " 0.5000".
        for (std::size_t row = 0; row < hinge.size(); ++row)
            setHingeMoment(hingeMomentColumns[row].real, hingeMomentColumns[row].imag, hinge[row].x, hinge[row].y);
    }
    // The shown strip's list, bars and curves take what the model now holds.
    showStrip();
}

// The cases and modes just computed are what the WKK tab can correct.
void NonStationaryPanel::offerCasesOnWkkTab()
{
    // Both lists are found on the WKK tab through the panel directory; when either is missing or
    // not a list, nothing changes.
    auto* offered = qobject_cast<QListWidget*>(context_.panels.control(tab::Wkk, 1263));
    auto* used = qobject_cast<QListWidget*>(context_.panels.control(tab::Wkk, 1264));
    if (!offered || !used)
        return;
    // The offered list is refilled from the model's unsteady case list, and the used list is
    // emptied.
    offered->clear();
    for (const std::string& item : context_.model.unsteadyCaseList)
        offered->addItem(QString::fromStdString(item));
    used->clear();
}

void NonStationaryPanel::editPressures(const aero::UnsteadyEdit& edit, QLineEdit* factorEdit, bool selectedRows)
{
    // Works on a copy, so the table entry keeps its default factor of 1.0 for later presses.
    aero::UnsteadyEdit applied = edit;
    if (factorEdit) {
        // A factor that does not read as a number stops the edit before the model changes.
        const auto factor =
            typedRealOf(*factorEdit, QString::fromStdString(edit.factorField), context_.ui, this);
        if (!factor)
            return;
        applied.factor = *factor;
    }
    std::vector<std::uint32_t> rowIds;
    if (selectedRows)
        for (const QTreeWidgetItem* row : stripList_->selectedItems())
            rowIds.push_back(std::uint32_t(common::leadingInt(row->text(0).toStdString())));
    coreUi_.bind();
    // A refused edit leaves the strip list and curves as they were.
    if (!aero::editCorrectedUnsteadyCp(context_.model, applied, rowIds))
        return;
    refreshStripList();
    redrawUnsteadyCurves(*this);
}

// --- The trim tree ------------------------------------------------------------------------------

void NonStationaryPanel::treeMenu()
{
    QTreeWidgetItem* selected = trimTree_->currentItem();
    if (!selected)
        return;
    const std::string parentText = selected->parent() ? selected->parent()->text(0).toStdString() : std::string();
    // The menu depends on the current item's text and its parent's text, empty for a root, as
    // aero::trimTreeMenuFor decides.
    const aero::TrimTreeMenu menu = aero::trimTreeMenuFor(selected->text(0).toStdString(), parentText);
    const QStringList fileMenu = {QStringLiteral("Remove TRIM"), QStringLiteral("File"), QStringLiteral("Cancel")};
    // Deleting a tree item also takes it out of the tree.
    const auto removeSelected = [&] { delete selected; };
    const auto chooseDat = [this] {
        return context_.ui.openFile(this, QStringLiteral("Text Files (*.dat);;All Files (*.*)"),
                                    QStringLiteral("dat"));
    };
    switch (menu) {
    case aero::TrimTreeMenu::AddTrim: {
        QStringList names;
        for (const char* name : aero::trimNames)
            names << QString::fromUtf8(name);
        // Only a chosen name is added, as a child of the selected item.
        if (const auto choice = context_.ui.popupMenuChoice(this, QPoint(900, 600), names))
            addChild(selected, names[*choice]);
        break;
    }
    case aero::TrimTreeMenu::TrimFile: {
        const auto choice = context_.ui.popupMenuChoice(this, QPoint(900, 700), fileMenu);
        // Entry 0 removes the item and entry 1 replaces its child with the chosen .dat file;
        // Cancel, or no choice, leaves it as it was.
        if (choice == 0) {
            removeSelected();
        } else if (choice == 1) {
            const QString path = chooseDat();
            if (!path.isEmpty())
                replaceChildren(selected, path);
        }
        break;
    }
    case aero::TrimTreeMenu::ModeShape: {
        const auto choice = context_.ui.popupMenuChoice(
            this, QPoint(900, 700),
            {QStringLiteral("Remove TRIM"), QStringLiteral("Add Mode"), QStringLiteral("Add Foder"),
             QStringLiteral("Cancel")});
        if (choice == 0) {
            removeSelected();
        } else if (choice == 1) {
            // Add Mode copies in each mode selected in the modes list, even one already a child.
            for (int row = 0; row < modes_->count(); ++row)
                if (modes_->item(row)->isSelected())
                    addChild(selected, modes_->item(row)->text());
        } else if (choice == 2) {
            // Adds the aero::cfdFolderMarker child, which the ModeShapeFile case below treats as a
            // folder.
            addChild(selected, QString::fromUtf8(aero::cfdFolderMarker));
        }
        break;
    }
    case aero::TrimTreeMenu::ModeShapeFile: {
        const auto choice = context_.ui.popupMenuChoice(this, QPoint(900, 700), fileMenu);
        if (choice == 0) {
            removeSelected();
        } else if (choice == 1) {
            const QString path = chooseDat();
            if (path.isEmpty())
                break;
            // An ordinary child takes the chosen file itself; the marker instead takes the file's
            // folder, with each .dat file in that folder, sorted by name, beneath it.
            if (selected->text(0) != QString::fromUtf8(aero::cfdFolderMarker)) {
                replaceChildren(selected, path);
                break;
            }
            const QString folder = QFileInfo(path).absolutePath();
            QTreeWidgetItem* folderItem = replaceChildren(selected, folder);
            for (const QString& name : QDir(folder).entryList({QStringLiteral("*.dat")}, QDir::Files, QDir::Name))
                addChild(folderItem, name);
        }
        break;
    }
    case aero::TrimTreeMenu::None:
        break;
    }
}

// --- Helpers ------------------------------------------------------------------------------------------

aero::DisplayToggles& NonStationaryPanel::toggles()
{
    return context_.toggles;
}

void NonStationaryPanel::showStripCount()
{
    // Right-aligned in eight places, e.g. 12 strips show as "      12".
    stripCount_->setText(QString::fromStdString(common::cformat("%8i", int(context_.model.stripCount))));
}

void NonStationaryPanel::refillStripCombo()
{
    strip_->clear();
    // Strips are numbered from 1 while the combo index, which becomes selectedStrip, counts from
    // 0.
    for (std::uint32_t s = 1; s <= context_.model.stripCount; ++s)
        strip_->addItem(countText(int(s)));
    // Index -1 leaves no current item when there are no strips.
    strip_->setCurrentIndex(strip_->count() > 0 ? 0 : -1);
}

void NonStationaryPanel::refreshStripList()
{
    showStripRows(stripList_, context_.model.unsteadyStripListRows);
}

std::vector<double> NonStationaryPanel::reducedFrequencies()
{
    std::vector<double> values;
    // Read in list order, which matches the Kr combo's indices; a text that does not read as a
    // number counts as 0.0.
    for (const QString& text : itemTexts(frequencies_))
        values.push_back(common::typedReal(text.toStdString()).value_or(0.0));
    return values;
}

std::vector<aero::TrimTreeItem> NonStationaryPanel::trimTree() const
{
    std::vector<aero::TrimTreeItem> roots;
    // One root per listed frequency, in the order of the frequency list.
    for (int r = 0; r < trimTree_->topLevelItemCount(); ++r)
        roots.push_back(plainItem(trimTree_->topLevelItem(r)));
    return roots;
}

void NonStationaryPanel::setHingeMoment(int realId, int imagId, double real, double imag)
{
    // An edit whose id finds no QLineEdit is skipped.
    if (auto* edit = qobject_cast<QLineEdit*>(control(realId)))
        edit->setText(formatted("%7.4f", real));
    if (auto* edit = qobject_cast<QLineEdit*>(control(imagId)))
        edit->setText(formatted("%7.4f", imag));
}

}  // namespace gui
