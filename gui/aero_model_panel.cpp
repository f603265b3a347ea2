#include "gui/aero_model_panel.h"

#include <filesystem>
#include <optional>
#include <set>

#include <QButtonGroup>
#include <QComboBox>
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

#include "aero/box_vlm_aic.h"
#include "aero/case_coefficients.h"
#include "aero/case_columns.h"
#include "aero/model_readiness.h"
#include "common/numbers.h"
#include "common/text_format.h"
#include "gui/compact_fields.h"
#include "gui/panel_controls.h"
#include "gui/tab_lists.h"
#include "gui/tabs.h"
#include "gui/ui_services.h"
#include "gui/view_control_group.h"
#include "model/aero_model_data.h"
#include "model/aero_model_file.h"
#include "model/box_checks.h"
#include "model/division_list.h"
#include "model/components.h"
#include "model/dmi_cards.h"
#include "model/mode_spline.h"
#include "model/output4_readers.h"
#include "model/punch_modes.h"
#include "model/main_surfaces.h"
#include "model/reference_files.h"
#include "model/reference_status.h"
#include "model/strips.h"
#include "views/builders/box_arrays.h"
#include "views/command_run.h"
#include "views/gl_view.h"
#include "views/message_hold.h"
#include "views/typed_number.h"

namespace gui {

namespace {

const QString attention = QStringLiteral("Attention!");
const QString modelFilter = QStringLiteral("Text Files (*.dat);;All Files (*)");
const QString aicFilter = QStringLiteral("Text Files (*.op4);;All Files (*)");
const QString punchFilter = QStringLiteral("Text Files (*.pch);;All Files (*)");

// Box ids as the lists show them.
QString boxIdText(std::uint32_t id)
{
    return QString::fromStdString(common::cformat("%8i", int(id)));
}

QString countText(std::size_t count)
{
    return QString::fromStdString(common::cformat("%8i", int(count)));
}

// The boxes of one CAERO1 panel, as "Number of box" shows them.
QString caeroBoxCountText(std::uint64_t count)
{
    return QString::fromStdString(common::cformat("%5i", int(count)));
}

QLineEdit* readOnlyEdit(int id, const QString& placeholder = QString())
{
    auto* edit = named(new QLineEdit, id);
    edit->setReadOnly(true);
    edit->setPlaceholderText(placeholder);
    return edit;
}

}  // namespace

AeroModelPanel::AeroModelPanel(const PanelContext& context, QWidget* parent)
    : ControlPanel(tabTable[tab::AeroModel].panelTemplate, tabTable[tab::AeroModel].panelBorder,
                   parent),
      context_(context),
      progressBar_(named(new QProgressBar(this), 1114)),
      coreUi_(context.model, context.ui, this, progressBar_)
{
    useCompactFont(*this);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(4, 4, 4, 4);
    layout->setSpacing(3);
    layout->addWidget(createFileGroup());
    layout->addWidget(createAicGroup());
    layout->addWidget(createComponentGroup(), 1);
    layout->addWidget(createBoxCheckGroup());
    layout->addWidget(createDivisionGroup(), 1);
    layout->addWidget(createReferenceStatusList());
    progressBar_->setTextVisible(false);
    layout->addWidget(progressBar_);
    layout->addWidget(createViewControlGroup(ViewControlSet::AeroModel, context_, this));

    component_->addItems(componentNames());
    trim_->addItems(trimNames());
    component_->setCurrentIndex(0);
    trim_->setCurrentIndex(0);
    context_.model.selectedComponent = 0;
    context_.model.selectedCase = 0;
    coreUi_.bind();
}

void AeroModelPanel::tabActivated()
{
    aero::AeroModelData& model = context_.model;
    if (!model.boxes.empty())
        component_->setEnabled(true);
    component_->setCurrentIndex(
        model.selectedComponent < std::uint32_t(component_->count()) ? int(model.selectedComponent)
                                                                      : -1);
    trim_->setCurrentIndex(model.selectedCase < std::uint32_t(trim_->count())
                               ? int(model.selectedCase)
                               : -1);
    // Another tab may have chosen the component since this one last listed it.
    totalBoxes_->setText(countText(model.boxes.size()));
    fillComponentBoxList();
    showReferenceStatus();
    showReferenceFiles();
    coreUi_.bind();
}

QWidget* AeroModelPanel::createFileGroup()
{
    auto* group = new QGroupBox(QStringLiteral("Data Files"));
    auto* grid = new QGridLayout(group);
    grid->setColumnStretch(1, 1);
    grid->setVerticalSpacing(1);
    int row = 0;
    const auto addRow = [&](const QString& label, QLineEdit* edit, QPushButton* choose,
                            QPushButton* ok) {
        choose->setMaximumWidth(36);
        ok->setMaximumWidth(48);
        grid->addWidget(new QLabel(label), row, 0);
        grid->addWidget(edit, row, 1);
        grid->addWidget(choose, row, 2);
        grid->addWidget(ok, row++, 3);
    };

    modelFile_.edit = readOnlyEdit(1002, QStringLiteral("Aerodynamic Model"));
    modelFile_.caption = QStringLiteral("Aerodynamic Model");
    auto* chooseModel = button(1003, QStringLiteral("..."));
    readModelButton_ = button(1014, QStringLiteral("OK"), false);
    addRow(modelFile_.caption, modelFile_.edit, chooseModel, readModelButton_);
    connect(chooseModel, &QPushButton::clicked, this, &AeroModelPanel::chooseModelFile);
    connect(readModelButton_, &QPushButton::clicked, this, &AeroModelPanel::readModel);

    // Reference data of the selected main surface; each read marks its cell of
    // the status list.
    const ReferenceRow rows[] = {
        {"DCP - Component", 1012, 1013, 1018, aero::readTunnelPressures, 1, {1126, 1116}},
        {"CL/Spanwise - Component", 1015, 1017, 1019, aero::readSpanClFile, 2, {1123}},
        {"XCP/Spanwise - Component", 1020, 1021, 1022, aero::readSpanXcpFile, 3, {1124}},
    };
    for (const ReferenceRow& r : rows) {
        auto* edit = readOnlyEdit(r.edit);
        referencePaths_[std::size_t(r.statusColumn - 1)] = edit;
        auto* choose = button(r.choose, QStringLiteral("..."));
        auto* ok = button(r.ok, QStringLiteral("OK"), false);
        addRow(QString::fromUtf8(r.label), edit, choose, ok);
        connect(choose, &QPushButton::clicked, this, [this, edit, ok] { chooseFileInto(edit, ok, modelFilter); });
        connect(ok, &QPushButton::clicked, this, [this, edit, r] { readReference(edit, r); });
    }

    dmiFile_.edit = readOnlyEdit(1058);
    dmiFile_.caption = QStringLiteral("WKK (Giesing - Force)");
    auto* chooseDmi = button(1056, QStringLiteral("..."));
    readDmiButton_ = button(1057, QStringLiteral("OK"), false);
    addRow(dmiFile_.caption, dmiFile_.edit, chooseDmi, readDmiButton_);
    connect(chooseDmi, &QPushButton::clicked, this, &AeroModelPanel::chooseDmiFile);
    connect(readDmiButton_, &QPushButton::clicked, this, &AeroModelPanel::readDmiFactors);

    punchFile_.edit = readOnlyEdit(1062);
    punchFile_.caption = QStringLiteral("Punch Mode - Dynamic Model");
    auto* choosePunch = button(1060, QStringLiteral("..."));
    readPunchButton_ = button(1061, QStringLiteral("OK"), false);
    addRow(punchFile_.caption, punchFile_.edit, choosePunch, readPunchButton_);
    connect(choosePunch, &QPushButton::clicked, this, &AeroModelPanel::choosePunchFile);
    connect(readPunchButton_, &QPushButton::clicked, this, &AeroModelPanel::readPunchModes);
    return group;
}

QWidget* AeroModelPanel::createAicGroup()
{
    auto* group = new QGroupBox(QStringLiteral("AIC"));
    auto* grid = new QGridLayout(group);
    grid->setVerticalSpacing(2);
    aicFile_.caption = QStringLiteral("Read AIC - Nastran (.op4)");
    aicFile_.edit = readOnlyEdit(1023, aicFile_.caption);
    auto* chooseAic = button(1041, QStringLiteral("..."));
    readAicButton_ = button(1055, QStringLiteral("OK"), false);
    chooseAic->setMaximumWidth(36);
    readAicButton_->setMaximumWidth(48);
    auto* fileRow = new QHBoxLayout;
    fileRow->addWidget(aicFile_.edit, 1);
    fileRow->addWidget(chooseAic);
    fileRow->addWidget(readAicButton_);
    grid->addLayout(fileRow, 0, 0, 1, 5);

    asciiAic_ = named(new QRadioButton(QStringLiteral("ASC II")), 1377);
    binaryAic_ = named(new QRadioButton(QStringLiteral("Binary")), 1378);
    auto* format = new QButtonGroup(group);
    format->addButton(asciiAic_);
    format->addButton(binaryAic_);
    grid->addWidget(asciiAic_, 1, 0);
    grid->addWidget(binaryAic_, 1, 1);

    // Read whole when used: a validator would refuse a decimal comma as it is typed.
    mach_ = named(new QLineEdit(QStringLiteral("0.50")), 1267);
    generateAicButton_ = button(1029, QStringLiteral("AIC - Generate"), false);
    grid->addWidget(new QLabel(QStringLiteral("Mach to generate AIC")), 1, 2);
    grid->addWidget(mach_, 1, 3);
    grid->addWidget(generateAicButton_, 1, 4);

    connect(chooseAic, &QPushButton::clicked, this, &AeroModelPanel::chooseAicFile);
    connect(readAicButton_, &QPushButton::clicked, this, &AeroModelPanel::readAic);
    connect(generateAicButton_, &QPushButton::clicked, this, &AeroModelPanel::generateAic);
    return group;
}

QWidget* AeroModelPanel::createComponentGroup()
{
    auto* group = new QGroupBox(QStringLiteral("Component Selection"));
    auto* grid = new QGridLayout(group);
    const auto boxList = [](int id) {
        auto* list = named(new QListWidget, id);
        list->setSortingEnabled(true);
        list->setSelectionMode(QAbstractItemView::ExtendedSelection);
        return list;
    };
    allBoxes_ = boxList(1004);
    componentBoxes_ = boxList(1005);
    auto* add = button(1007, QStringLiteral("Add >>"));
    auto* remove = button(1008, QStringLiteral("<< Remove"));
    auto* clean = button(1010, QStringLiteral("Clean"));
    auto* buttons = new QVBoxLayout;
    buttons->addStretch();
    buttons->addWidget(add);
    buttons->addWidget(remove);
    buttons->addWidget(clean);
    buttons->addStretch();
    grid->addWidget(allBoxes_, 0, 0);
    grid->addLayout(buttons, 0, 1);
    grid->addWidget(componentBoxes_, 0, 2);

    component_ = named(new QComboBox, 1006);
    component_->setEnabled(false);
    trim_ = named(new QComboBox, 1242);
    trim_->setEnabled(false);
    totalBoxes_ = readOnlyEdit(1036);
    componentBoxCount_ = readOnlyEdit(1040);
    auto* choices = new QHBoxLayout;
    choices->addWidget(new QLabel(QStringLiteral("Component")));
    choices->addWidget(component_, 3);
    choices->addWidget(new QLabel(QStringLiteral("TRIM")));
    choices->addWidget(trim_, 2);
    auto* counts = new QHBoxLayout;
    counts->addWidget(new QLabel(QStringLiteral("Total Panel - Model")));
    counts->addWidget(totalBoxes_);
    counts->addWidget(new QLabel(QStringLiteral("Panel - Component")));
    counts->addWidget(componentBoxCount_);
    auto* fields = new QVBoxLayout;
    fields->setSpacing(2);
    fields->addLayout(choices);
    fields->addLayout(counts);
    grid->addLayout(fields, 1, 0, 1, 3);

    connect(add, &QPushButton::clicked, this, &AeroModelPanel::addBoxes);
    connect(remove, &QPushButton::clicked, this, &AeroModelPanel::removeBoxes);
    connect(clean, &QPushButton::clicked, this, &AeroModelPanel::cleanBoxes);
    connect(component_, &QComboBox::activated, this, &AeroModelPanel::selectComponent);
    connect(trim_, &QComboBox::activated, this, &AeroModelPanel::selectCase);
    return group;
}

QWidget* AeroModelPanel::createBoxCheckGroup()
{
    auto* group = new QGroupBox;
    auto* grid = new QGridLayout(group);
    grid->setVerticalSpacing(2);
    minimumSpeed_ = named(new QLineEdit(QStringLiteral("400.0")), 1024);
    maximumFrequency_ = named(new QLineEdit(QStringLiteral("30.0")), 1025);
    recommendedChord_ = readOnlyEdit(1026);
    aspectRatio_ = named(new QLineEdit(QStringLiteral("5.0")), 1035);
    auto* verifyChord = button(1027, QStringLiteral("Verify [0.02 V/f]"));
    auto* reset = button(1028, QStringLiteral("Reset"));
    auto* verifyAspect = button(1031, QStringLiteral("Verify AR"));
    grid->addWidget(new QLabel(QStringLiteral("Minimum Velocity [knots]")), 0, 0);
    grid->addWidget(minimumSpeed_, 0, 1);
    grid->addWidget(new QLabel(QStringLiteral("Maximum Frequency [hz]")), 1, 0);
    grid->addWidget(maximumFrequency_, 1, 1);
    grid->addWidget(new QLabel(QStringLiteral("Chord recommended [m]")), 2, 0);
    grid->addWidget(recommendedChord_, 2, 1);
    grid->addWidget(verifyChord, 2, 2);
    grid->addWidget(reset, 2, 3);
    grid->addWidget(new QLabel(QStringLiteral("Aspect Ratio")), 0, 2);
    grid->addWidget(aspectRatio_, 0, 3);
    grid->addWidget(verifyAspect, 1, 2, 1, 2);

    connect(verifyChord, &QPushButton::clicked, this, &AeroModelPanel::checkChords);
    connect(reset, &QPushButton::clicked, this, &AeroModelPanel::resetBoxColours);
    connect(verifyAspect, &QPushButton::clicked, this, &AeroModelPanel::checkAspectRatios);
    return group;
}

QWidget* AeroModelPanel::createDivisionGroup()
{
    auto* group = new QGroupBox(QStringLiteral("CAERO"));
    auto* grid = new QGridLayout(group);
    grid->setVerticalSpacing(2);

    caero_ = named(new QComboBox, 1030);
    caero_->setEnabled(false);
    caeroBoxCount_ = readOnlyEdit(1063);
    caeroBoxCount_->setEnabled(false);
    spanDirection_ = named(new QRadioButton(QStringLiteral("Span")), 1043);
    chordDirection_ = named(new QRadioButton(QStringLiteral("Chord")), 1046);
    for (QRadioButton* direction : {spanDirection_, chordDirection_})
        direction->setEnabled(false);
    chordDirection_->setChecked(true);
    auto* directions = new QButtonGroup(group);
    directions->addButton(spanDirection_);
    directions->addButton(chordDirection_);
    auto* directionRow = new QHBoxLayout;
    directionRow->addWidget(new QLabel(QStringLiteral("Direction")));
    directionRow->addWidget(spanDirection_);
    directionRow->addWidget(chordDirection_);
    directionRow->addStretch();

    divisions_ = named(new QComboBox, 1034);
    for (int n = 1; n <= 50; ++n)
        divisions_->addItem(QString::fromStdString(common::cformat("%3i", n)));
    divisions_->setCurrentIndex(14);
    divisions_->setEnabled(false);
    divisionParameter_ = named(new QLineEdit(QStringLiteral("0")), 1044);

    grid->addWidget(caero_, 0, 0);
    grid->addWidget(new QLabel(QStringLiteral("Number of box")), 0, 1);
    grid->addWidget(caeroBoxCount_, 0, 2);
    grid->addLayout(directionRow, 0, 3);
    grid->addWidget(new QLabel(QStringLiteral("Number of division")), 1, 0);
    grid->addWidget(divisions_, 1, 1, 1, 2);
    auto* parameterRow = new QHBoxLayout;
    parameterRow->addWidget(new QLabel(QStringLiteral("Parameter division")));
    parameterRow->addWidget(divisionParameter_);
    grid->addLayout(parameterRow, 1, 3);

    // The list holds the texts it shows; sorted texts of "%8.5f" are sorted
    // numbers over the fractions a division may hold.
    fractions_ = named(new QListWidget, 1037);
    fractions_->setSortingEnabled(true);
    fraction_ = named(new QLineEdit(QStringLiteral("0.00000")), 1032);
    auto* add = button(1033, QStringLiteral("Add >>"));
    auto* remove = button(1038, QStringLiteral("<< Remove"));
    auto* clean = button(1039, QStringLiteral("Clean"));
    auto* leadingEdge = button(1047, QStringLiteral("LE"));
    auto* bothEdges = button(1045, QStringLiteral("LE / TE"));
    auto* apply = button(1042, QStringLiteral("Apply"));
    auto* exportList = button(1059, QStringLiteral("Export"));
    auto* editing = new QGridLayout;
    editing->setVerticalSpacing(2);
    editing->addWidget(fraction_, 0, 0);
    editing->addWidget(add, 1, 0);
    editing->addWidget(remove, 2, 0);
    editing->addWidget(clean, 3, 0);
    editing->addWidget(leadingEdge, 0, 1);
    editing->addWidget(bothEdges, 1, 1);
    editing->addWidget(apply, 2, 1);
    editing->addWidget(exportList, 3, 1);
    grid->addWidget(fractions_, 2, 0);
    grid->addLayout(editing, 2, 1, 1, 3);

    connect(caero_, &QComboBox::activated, this, &AeroModelPanel::selectCaero);
    // The list and the count always belong to the direction shown: "Apply"
    // writes them into that direction.
    for (QRadioButton* direction : {spanDirection_, chordDirection_})
        connect(direction, &QRadioButton::clicked, this, [this] {
            if (divisionDirection() != listedDirection_)
                selectCaero(caero_->currentIndex());
        });
    connect(add, &QPushButton::clicked, this, &AeroModelPanel::addFraction);
    connect(remove, &QPushButton::clicked, this, &AeroModelPanel::removeFraction);
    connect(clean, &QPushButton::clicked, this, &AeroModelPanel::cleanFractions);
    connect(leadingEdge, &QPushButton::clicked, this,
            [this] { generateFractions(aero::DivisionSpacing::LeadingEdge); });
    connect(bothEdges, &QPushButton::clicked, this,
            [this] { generateFractions(aero::DivisionSpacing::BothEdges); });
    connect(apply, &QPushButton::clicked, this, &AeroModelPanel::applyDivision);
    connect(exportList, &QPushButton::clicked, this, &AeroModelPanel::exportDivision);
    return group;
}

QWidget* AeroModelPanel::createReferenceStatusList()
{
    referenceStatus_ = named(new QTreeWidget, 1251);
    referenceStatus_->setRootIsDecorated(false);
    referenceStatus_->setHeaderLabels(
        {QStringLiteral("Component"), QStringLiteral("DCP"), QStringLiteral("CL"),
         QStringLiteral("XCA")});
    const int widths[] = {72, 40, 40, 40};
    for (int column = 0; column < 4; ++column) {
        referenceStatus_->setColumnWidth(column, widths[column]);
        referenceStatus_->headerItem()->setTextAlignment(column, Qt::AlignCenter);
    }
    for (const char* surface : {"Wing", "HTail", "VTail"}) {
        auto* row = new QTreeWidgetItem(referenceStatus_, {QString::fromUtf8(surface)});
        for (int column = 0; column < 4; ++column)
            row->setTextAlignment(column, Qt::AlignCenter);
    }
    referenceStatus_->setFixedHeight(64);
    return referenceStatus_;
}

// --- Model file -----------------------------------------------------------------

void AeroModelPanel::chooseModelFile()
{
    chooseFileInto(modelFile_.edit, readModelButton_, modelFilter);
    component_->setEnabled(true);
    trim_->setEnabled(true);
    divisions_->setEnabled(true);
}

void AeroModelPanel::readModel()
{
    // What the command tells comes up once the tab shows its end.
    const MessageHold messageHold = holdMessages();
    aero::AeroModelData& model = context_.model;
    const bool read = readNamedFile(modelFile_.edit, modelFile_.held, modelFile_.caption,
                                    CommandRun::Cancel::NotOffered, [&model](const std::filesystem::path& path) {
                                        return aero::readAeroModelFile(model, path);
                                    });
    if (!read)
        return;
    forgetDataOfOldBoxes();

    for (QWidget* control : std::initializer_list<QWidget*>{caero_, spanDirection_, chordDirection_,
                                                            divisions_, generateAicButton_})
        control->setEnabled(true);
    caero_->clear();
    std::set<int> caeroIds;
    for (const aero::Caero1Card& card : model.caero1Cards)
        caeroIds.insert(card.eid);
    for (int id : caeroIds)
        caero_->addItem(QString::fromStdString(common::cformat("%8i", id)));
    caero_->setCurrentIndex(-1);
    // No card is chosen: the count of the one chosen before went with its boxes.
    caeroBoxCount_->clear();

    fillAllBoxList();
    fillComponentBoxList();
    showReferenceStatus();
    resetRotation();
    emit modelRead();
    enableOnPanel(tab::Cfd, {1092});
    enableOnPanel(tab::PressureAdjust, {1006, 1242});
    enableOnPanel(tab::NonStationary, {1006, 1242});
    emit viewsChanged();
}

// --- AIC --------------------------------------------------------------------------

void AeroModelPanel::chooseAicFile()
{
    chooseFileInto(aicFile_.edit, readAicButton_, aicFilter);
}

void AeroModelPanel::readAic()
{
    // What the command tells comes up once the tab shows its end.
    const MessageHold messageHold = holdMessages();
    if (!modelHasBoxes())
        return;
    if (!asciiAic_->isChecked() && !binaryAic_->isChecked()) {
        warn(QStringLiteral("Choose the format of the AIC file, \"ASC II\" or \"Binary\"."));
        return;
    }
    aero::AeroModelData& model = context_.model;
    const bool ascii = asciiAic_->isChecked();
    const bool read = readNamedFile(aicFile_.edit, aicFile_.held, aicFile_.caption, CommandRun::Cancel::Offered,
                                    [&model, ascii](const std::filesystem::path& path) {
                                        return ascii ? aero::readAicOp4Ascii(model, path)
                                                     : aero::readAicOp4Binary(model, path);
                                    });
    if (!read)
        return;
    afterAicChange();
}

void AeroModelPanel::generateAic()
{
    if (!modelHasBoxes())
        return;
    const std::optional<double> mach =
        typedRealOf(*mach_, QStringLiteral("Mach to generate AIC"), context_.ui, this);
    if (!mach)
        return;
    aero::AeroModelData& model = context_.model;
    coreUi_.bind();
    // A refused or cancelled AIC leaves the model at the Mach number of the AIC
    // it holds; a refused one leaves the bar too.
    const float machBefore = model.mach;
    model.mach = float(*mach);
    if (!aero::boxVlmAicReady(model)) {
        model.mach = machBefore;
        return;
    }
    const CommandRun run(this, generateAicButton_->text(), CommandRun::Cancel::Offered, progressBar_);
    if (!aero::computeBoxVlmAic(model)) {
        model.mach = machBefore;
        return;
    }
    // The AIC held is no file's any more.
    aicFile_.held.clear();
    aicFile_.edit->clear();
    afterAicChange();
}

// Unit-case pressures of the new AIC, corrected by the factors, shown for the
// chosen trim case.
void AeroModelPanel::afterAicChange()
{
    aero::AeroModelData& model = context_.model;
    if (!aero::buildUnitCaseCp(model))
        return;
    aero::applyCorrectionFactors(model);
    model.selectedCase = std::uint32_t(std::max(trim_->currentIndex(), 0));
    enableOnPanel(tab::PressureAdjust, {1126, 1116, 1123, 1124});
    resetRotation();
    emit viewsChanged();
}

// --- Correction factors ---------------------------------------------------------------

void AeroModelPanel::chooseDmiFile()
{
    chooseFileInto(dmiFile_.edit, readDmiButton_, modelFilter);
}

void AeroModelPanel::readDmiFactors()
{
    // What the command tells comes up once the tab shows its end.
    const MessageHold messageHold = holdMessages();
    if (!modelHasBoxes())
        return;
    aero::AeroModelData& model = context_.model;
    const bool read = readNamedFile(dmiFile_.edit, dmiFile_.held, dmiFile_.caption, CommandRun::Cancel::NotOffered,
                                    [&model](const std::filesystem::path& path) {
                                        return aero::readDmiFactors(model, path);
                                    });
    if (!read)
        return;
    resetRotation();
    emit viewsChanged();
}

// --- Reference data -------------------------------------------------------------------

// The data go to the selected main surface; without one the reader refuses
// and the field keeps the file picked.
void AeroModelPanel::readReference(QLineEdit* pathEdit, const ReferenceRow& row)
{
    // What the command tells comes up once the tab shows its end.
    const MessageHold messageHold = holdMessages();
    if (!modelHasBoxes())
        return;
    aero::AeroModelData& model = context_.model;
    const std::optional<aero::MainSurface> surface = aero::mainSurfaceOf(model.selectedComponent);
    QString picked = pathEdit->text();
    QString& held = surface ? heldReferenceFiles_[std::size_t(row.statusColumn - 1)][*surface] : picked;
    const bool read = readNamedFile(pathEdit, held, QString::fromUtf8(row.label), CommandRun::Cancel::NotOffered,
                                    [&model, &row](const std::filesystem::path& path) {
                                        return row.read(model, path);
                                    });
    showReferenceFiles();
    if (!read)
        return;
    if (row.statusColumn == 1)
        model.selectedStrip = 0;
    for (int id : row.pressureAdjustControls)
        if (QWidget* widget = context_.panels.control(tab::PressureAdjust, id))
            widget->setEnabled(true);
    resetRotation();
    showReferenceStatus();
    emit viewsChanged();
}

// Each reference field names the file whose data the model holds for the
// component shown, or nothing; a field holding a file picked and not read yet
// keeps it, to be read for the component chosen when "OK" is pressed.
void AeroModelPanel::showReferenceFiles()
{
    const std::optional<aero::MainSurface> surface = aero::mainSurfaceOf(context_.model.selectedComponent);
    for (std::size_t row = 0; row < referencePaths_.size(); ++row) {
        const QString held = surface ? heldReferenceFiles_[row][*surface] : QString();
        QLineEdit* field = referencePaths_[row];
        if (field->text() == shownReferenceFiles_[row])
            field->setText(held);
        shownReferenceFiles_[row] = held;
    }
}

void AeroModelPanel::showReferenceStatus()
{
    for (int s = 0; s < referenceStatus_->topLevelItemCount(); ++s) {
        QTreeWidgetItem* row = referenceStatus_->topLevelItem(s);
        int column = 1;
        for (const char* text : aero::referenceStatusTexts(context_.model, aero::MainSurface(s)))
            row->setText(column++, QString::fromUtf8(text));
    }
}

// --- Mode shapes ----------------------------------------------------------------------

void AeroModelPanel::choosePunchFile()
{
    chooseFileInto(punchFile_.edit, readPunchButton_, punchFilter);
}

// The modes are splined onto the boxes right away; a spline that fails for
// some cards has said why, and the modes stay read.
void AeroModelPanel::readPunchModes()
{
    // What the command tells comes up once the tab shows its end.
    const MessageHold messageHold = holdMessages();
    if (!modelHasBoxes())
        return;
    aero::AeroModelData& model = context_.model;
    const bool read = readNamedFile(punchFile_.edit, punchFile_.held, punchFile_.caption, CommandRun::Cancel::Offered,
                                    [&model](const std::filesystem::path& path) {
                                        return aero::readPunchModes(model, path);
                                    });
    if (!read)
        return;
    aero::splineModesToBoxes(context_.model);
    resetRotation();
    emit viewsChanged();
}

// --- Components -----------------------------------------------------------------------

void AeroModelPanel::selectComponent(int component)
{
    if (component < 0)
        return;
    aero::AeroModelData& model = context_.model;
    model.selectedComponent = aero::ComponentCode(component);
    model.selectedCase = aero::caseColumnOfComponent(model.selectedComponent);
    trim_->setCurrentIndex(int(model.selectedCase));
    aero::buildBoxQuads(model);
    aero::countStrips(model);
    fillComponentBoxList();
    showReferenceFiles();
    if (auto* cutPlanes = qobject_cast<QListWidget*>(context_.panels.control(tab::Cfd, 1059)))
        cutPlanes->clear();
    emit viewsChanged();
}

void AeroModelPanel::selectCase(int column)
{
    if (column >= 0)
        context_.model.selectedCase = std::uint32_t(column);
}

void AeroModelPanel::addBoxes()
{
    if (!modelHasBoxes())
        return;
    if (allBoxes_->selectedItems().isEmpty()) {
        warn(QStringLiteral("Select the boxes to add in the list of all boxes first."));
        return;
    }
    aero::AeroModelData& model = context_.model;
    for (int row = 0; row < allBoxes_->count(); ++row) {
        const QListWidgetItem* item = allBoxes_->item(row);
        if (!item->isSelected())
            continue;
        componentBoxes_->addItem(item->text());
        setBoxComponent(item->text(), model.selectedComponent);
    }
    aero::mirrorBoxes(model);
    aero::buildBoxQuads(model);
    emit viewsChanged();
}

void AeroModelPanel::removeBoxes()
{
    if (componentBoxes_->selectedItems().isEmpty()) {
        warn(QStringLiteral("Select the boxes to remove in the component's list first."));
        return;
    }
    for (int row = 0; row < componentBoxes_->count();) {
        if (!componentBoxes_->item(row)->isSelected()) {
            ++row;
            continue;
        }
        setBoxComponent(componentBoxes_->item(row)->text(), aero::component::AllAircraft);
        delete componentBoxes_->takeItem(row);
    }
    aero::buildBoxQuads(context_.model);
    emit viewsChanged();
}

void AeroModelPanel::cleanBoxes()
{
    if (componentBoxes_->count() == 0) {
        warn(QStringLiteral("The component's list is empty: nothing to clean."));
        return;
    }
    for (int row = 0; row < componentBoxes_->count(); ++row)
        setBoxComponent(componentBoxes_->item(row)->text(), aero::component::AllAircraft);
    componentBoxes_->clear();
    aero::buildBoxQuads(context_.model);
    emit viewsChanged();
}

// --- Box checks -----------------------------------------------------------------------

void AeroModelPanel::checkChords()
{
    const std::optional<double> speed = typedRealOf(
        *minimumSpeed_, QStringLiteral("Minimum Velocity [knots]"), context_.ui, this);
    if (!speed)
        return;
    const std::optional<double> frequency = typedRealOf(
        *maximumFrequency_, QStringLiteral("Maximum Frequency [hz]"), context_.ui, this);
    if (!frequency)
        return;
    coreUi_.bind();
    const std::optional<float> chord =
        aero::checkBoxChords(context_.model, float(*speed), float(*frequency));
    if (!chord)
        return;
    recommendedChord_->setText(QString::fromStdString(common::cformat("%8.4f", double(*chord))));
    emit viewsChanged();
}

void AeroModelPanel::resetBoxColours()
{
    if (!modelHasBoxes())
        return;
    aero::buildBoxQuads(context_.model);
    emit viewsChanged();
}

void AeroModelPanel::checkAspectRatios()
{
    if (!modelHasBoxes())
        return;
    const std::optional<double> limit =
        typedRealOf(*aspectRatio_, QStringLiteral("Aspect Ratio"), context_.ui, this);
    if (!limit || !aero::checkBoxAspectRatios(context_.model, float(*limit)))
        return;
    emit viewsChanged();
}

// --- Division of a CAERO1 panel ---------------------------------------------------------

void AeroModelPanel::selectCaero(int index)
{
    if (index < 0)
        return;
    listedDirection_ = divisionDirection();
    const aero::CaeroDivision division = aero::selectCaeroDivision(
        context_.model, common::leadingInt(caero_->itemText(index).toStdString()), listedDirection_);
    caeroBoxCount_->setText(caeroBoxCountText(division.boxCount));
    showFractions(division.fractions);
    showDivisionCount(division.divisions);
    emit viewsChanged();
}

void AeroModelPanel::addFraction()
{
    const std::optional<double> value =
        typedRealOf(*fraction_, QStringLiteral("Fraction"), context_.ui, this);
    if (!value)
        return;
    if (const auto fractions = aero::withAddedFraction(coreUi_, listedFractions(), *value))
        showFractions(*fractions);
}

void AeroModelPanel::removeFraction()
{
    if (fractions_->selectedItems().isEmpty()) {
        warn(QStringLiteral("Select the fraction to remove in the division list first."));
        return;
    }
    for (QListWidgetItem* item : fractions_->selectedItems())
        delete item;
}

void AeroModelPanel::cleanFractions()
{
    if (aero::requireFractions(coreUi_, listedFractions(), "clean"))
        fractions_->clear();
}

void AeroModelPanel::generateFractions(aero::DivisionSpacing spacing)
{
    const std::optional<double> parameter =
        typedRealOf(*divisionParameter_, QStringLiteral("Parameter division"), context_.ui, this);
    if (!parameter)
        return;
    const auto fractions =
        aero::generateDivision(coreUi_, spacing, chosenDivisions(), float(*parameter));
    if (fractions)
        showFractions(*fractions);
}

void AeroModelPanel::applyDivision()
{
    aero::AeroModelData& model = context_.model;
    const int eid = caero_->currentIndex() < 0
                        ? 0
                        : common::leadingInt(caero_->currentText().toStdString());
    coreUi_.bind();
    const aero::AppliedDivision applied = aero::applyDivision(
        model, eid, divisionDirection(), chosenDivisions(), listedFractions());
    if (!applied.applied)
        return;
    if (applied.fractionsWritten)
        showDivisionCount(fractions_->count() - 1);
    caeroBoxCount_->setText(caeroBoxCountText(applied.boxCount));
    forgetDataOfOldBoxes();
    fillAllBoxList();
    fillComponentBoxList();
    showReferenceStatus();
    emit viewsChanged();
}

void AeroModelPanel::exportDivision()
{
    const std::vector<float> fractions = listedFractions();
    if (!aero::requireFractions(coreUi_, fractions, "export"))
        return;
    const QString path = context_.ui.saveFile(this, modelFilter, QStringLiteral("dat"));
    if (path.isEmpty())
        return;
    aero::exportDivisionList(coreUi_, toPath(path), fractions);
}

// --- Helpers ------------------------------------------------------------------------------

// Binds the tab's CoreUi first, so that the refusal is this tab's.
bool AeroModelPanel::modelHasBoxes()
{
    coreUi_.bind();
    return aero::requireBoxes(context_.model, attention.toStdString());
}

void AeroModelPanel::warn(const QString& text)
{
    context_.ui.message(this, text, attention, common::MessageIcon::Warning);
}

QString AeroModelPanel::existingFile(const QLineEdit* edit)
{
    const QString path = edit->text();
    if (path.isEmpty()) {
        warn(QStringLiteral("No file chosen: pick one with \"...\"."));
        return QString();
    }
    if (!QFileInfo(path).isFile()) {
        warn(QStringLiteral("File not found:\n%1").arg(path));
        return QString();
    }
    return path;
}

bool AeroModelPanel::readNamedFile(QLineEdit* edit, QString& held, const QString& caption, CommandRun::Cancel cancel,
                                   const std::function<bool(const std::filesystem::path&)>& read)
{
    const QString path = existingFile(edit);
    coreUi_.bind();
    if (!path.isEmpty()) {
        const CommandRun run(this, caption, cancel, progressBar_);
        if (read(toPath(path))) {
            held = path;
            return true;
        }
    }
    edit->setText(held);
    return false;
}

// A new box model holds no AIC, factors of a DMI file or wind-tunnel DCP on
// its boxes: fields that named those files are emptied (a file picked and not
// read yet stays). The modes and the spanwise curves, which do not depend on
// the boxes, stay.
void AeroModelPanel::forgetDataOfOldBoxes()
{
    for (FileField* field : {&aicFile_, &dmiFile_}) {
        if (field->edit->text() == field->held)
            field->edit->clear();
        field->held.clear();
    }
    for (std::size_t surface = 0; surface < heldReferenceFiles_.size(); ++surface) {
        const aero::ReferenceDataHeld data = aero::referenceDataHeld(context_.model, aero::MainSurface(surface));
        const bool kept[] = {data.dcp, data.cl, data.xcp};
        for (std::size_t row = 0; row < referencePaths_.size(); ++row)
            if (!kept[row])
                heldReferenceFiles_[row][surface].clear();
    }
    showReferenceFiles();
}

// A cancelled dialog leaves the field as it was.
void AeroModelPanel::chooseFileInto(QLineEdit* edit, QPushButton* okButton, const QString& filter)
{
    const QString picked = context_.ui.openFile(this, filter, QStringLiteral("dat"));
    if (!picked.isEmpty())
        edit->setText(picked);
    okButton->setEnabled(true);
}

void AeroModelPanel::enableOnPanel(int tab, std::initializer_list<int> ids)
{
    for (int id : ids)
        if (QWidget* widget = context_.panels.control(tab, id))
            widget->setEnabled(true);
}

void AeroModelPanel::resetRotation()
{
    context_.glView.rotY = 0.0f;
    context_.glView.rotX = 0.0f;
}

void AeroModelPanel::fillComponentBoxList()
{
    componentBoxes_->clear();
    for (const aero::AeroBox& box : context_.model.boxes)
        if (box.componentCode == context_.model.selectedComponent)
            componentBoxes_->addItem(boxIdText(box.id));
    componentBoxCount_->setText(countText(std::size_t(componentBoxes_->count())));
}

void AeroModelPanel::fillAllBoxList()
{
    allBoxes_->clear();
    for (const aero::AeroBox& box : context_.model.boxes)
        allBoxes_->addItem(boxIdText(box.id));
    totalBoxes_->setText(countText(std::size_t(allBoxes_->count())));
}

aero::DivisionDirection AeroModelPanel::divisionDirection() const
{
    return spanDirection_->isChecked() ? aero::DivisionDirection::Span
                                       : aero::DivisionDirection::Chord;
}

// 0 when none is chosen.
int AeroModelPanel::chosenDivisions() const
{
    return divisions_->currentIndex() + 1;
}

// A count beyond the list's leaves none chosen.
void AeroModelPanel::showDivisionCount(std::int32_t divisions)
{
    divisions_->setCurrentIndex(divisions >= 1 && divisions <= divisions_->count() ? divisions - 1
                                                                                   : -1);
}

void AeroModelPanel::showFractions(const std::vector<float>& fractions)
{
    fractions_->clear();
    for (float fraction : fractions)
        fractions_->addItem(QString::fromStdString(aero::fractionText(fraction)));
}

// The list only ever holds texts it made itself.
std::vector<float> AeroModelPanel::listedFractions() const
{
    std::vector<float> fractions;
    for (int row = 0; row < fractions_->count(); ++row)
        fractions.push_back(float(common::leadingReal(fractions_->item(row)->text().toStdString())));
    return fractions;
}

void AeroModelPanel::setBoxComponent(const QString& itemText, std::uint32_t component)
{
    const auto id = std::uint32_t(common::leadingInt(itemText.toStdString()));
    for (aero::AeroBox& box : context_.model.boxes)
        if (box.id == id)
            box.componentCode = component;
}

}  // namespace gui
