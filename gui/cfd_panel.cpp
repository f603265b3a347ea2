#include "gui/cfd_panel.h"

#include <filesystem>
#include <limits>

#include <QCheckBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QProgressBar>
#include <QPushButton>
#include <QSignalBlocker>
#include <QVBoxLayout>

#include "aero/model_readiness.h"
#include "common/text_lines.h"
#include "gui/compact_fields.h"
#include "gui/list_choices.h"
#include "gui/list_texts.h"
#include "gui/panel_controls.h"
#include "gui/private_messages.h"
#include "gui/tabs.h"
#include "gui/ui_services.h"
#include "model/aero_model_data.h"
#include "model/cfd_cuts.h"
#include "model/cfd_result_folder.h"
#include "model/cfd_run.h"
#include "model/cfd_surface_commands.h"
#include "model/cut_plane_edits.h"
#include "model/dcp_alpha.h"
#include "model/dcp_alpha_export.h"
#include "model/dcp_alpha_labels.h"
#include "model/strips.h"
#include "views/builders/cfd_arrays.h"
#include "views/builders/view_draw_table.h"
#include "views/gl_view.h"
#include "views/message_hold.h"
#include "views/typed_number.h"

namespace gui {

namespace {

const QString fileFilter = QStringLiteral("Text Files (*.dat);;All Files (*)");

QListWidget* list(int id, QAbstractItemView::SelectionMode selection)
{
    auto* widget = named(new QListWidget, id);
    widget->setSelectionMode(selection);
    return widget;
}

// Removes the selected entries, each once.
void removeSelectedItems(QListWidget* list)
{
    qDeleteAll(list->selectedItems());
}

// The CFD commands report through this tab's progress bar and dialogs, while
// the model keeps the interface of the tab that bound it last.
class OwnUi {
public:
    OwnUi(aero::AeroModelData& model, common::CoreUi& ui) : model_(model), bound_(model.ui)
    {
        model.ui = &ui;
    }
    ~OwnUi() { model_.ui = bound_; }
    OwnUi(const OwnUi&) = delete;
    OwnUi& operator=(const OwnUi&) = delete;

private:
    aero::AeroModelData& model_;
    common::CoreUi* bound_;
};

// A display switch of the CFD view with its check box.
struct ShowBox {
    int id;
    const char* caption;
    bool aero::DisplayToggles::*toggle;
    bool ticked;
    bool enabled;
};

constexpr ShowBox showBoxes[] = {
    {1092, "Doublet Model", &aero::DisplayToggles::showDoubletModel, false, false},
    {1093, "CFD Model", &aero::DisplayToggles::showCfdModel, true, true},
    {1094, "Cut Planes", &aero::DisplayToggles::showCutPlanes, true, true},
    {1095, "Foil Section", &aero::DisplayToggles::showFoilSections, false, false},
    {1096, "CP distribution", &aero::DisplayToggles::showCpDistribution, false, false},
    {1097, "DCP distribution", &aero::DisplayToggles::showDcp, false, false},
    {1103, "DCP/Alpha", &aero::DisplayToggles::showDcpAlpha, false, false},
};

}  // namespace

CfdPanel::CfdPanel(const PanelContext& context, QWidget* parent)
    : ControlPanel(tabTable[tab::Cfd].panelTemplate, tabTable[tab::Cfd].panelBorder, parent),
      context_(context),
      progressBar_(named(new QProgressBar(this), 1053)),
      coreUi_(context.ui, this, progressBar_)
{
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(6, 6, 6, 6);
    layout->setSpacing(4);
    layout->addWidget(createSurfaceGroup());
    layout->addWidget(createResultGroup());
    layout->addWidget(createPlaneGroup(), 1);
    layout->addWidget(createShowGroup());
    progressBar_->setTextVisible(false);
    layout->addWidget(progressBar_);
    auto* runButton = button(1057, QStringLiteral("RUN"), false);
    layout->addWidget(runButton);
    connect(runButton, &QPushButton::clicked, this, &CfdPanel::run);

    // Spanwise curves belong to other views.
    context_.toggles.showSpanCl = false;
    context_.toggles.showSpanXcp = false;
}

bool CfdPanel::event(QEvent* event)
{
    if (event->type() == eventType(PrivateMessage::PlaneChanged)) {
        planeChanged();
        return true;
    }
    return ControlPanel::event(event);
}

QWidget* CfdPanel::createSurfaceGroup()
{
    auto* group = new QGroupBox(QStringLiteral("CFD Data"));
    auto* grid = new QGridLayout(group);
    grid->setVerticalSpacing(2);

    surfacePath_ = named(new QLineEdit, 1049);
    surfacePath_->setReadOnly(true);
    auto* chooseSurface = button(1050, QStringLiteral("..."));
    chooseSurface->setMaximumWidth(36);
    auto* pathRow = new QHBoxLayout;
    pathRow->addWidget(new QLabel(QStringLiteral("Model")));
    pathRow->addWidget(surfacePath_, 1);
    pathRow->addWidget(chooseSurface);
    grid->addLayout(pathRow, 0, 0, 1, 3);

    fileZones_ = list(1074, QAbstractItemView::ExtendedSelection);
    zonesToRead_ = list(1075, QAbstractItemView::ExtendedSelection);
    for (QListWidget* zones : {fileZones_, zonesToRead_})
        zones->setFixedHeight(84);
    auto* input = button(1100, QStringLiteral("Input Zone>>"));
    auto* remove = button(1101, QStringLiteral("<< Remove Zone"));
    auto* clean = button(1102, QStringLiteral("Clean Zone"));
    readSurfaceButton_ = button(1051, QStringLiteral("Rea Model"), false);
    auto* zoneButtons = new QVBoxLayout;
    for (QPushButton* b : {input, remove, clean, readSurfaceButton_})
        zoneButtons->addWidget(b);
    grid->addWidget(fileZones_, 1, 0);
    grid->addLayout(zoneButtons, 1, 1);
    grid->addWidget(zonesToRead_, 1, 2);

    connect(chooseSurface, &QPushButton::clicked, this, &CfdPanel::chooseSurfaceFile);
    connect(input, &QPushButton::clicked, this, &CfdPanel::inputZones);
    connect(remove, &QPushButton::clicked, this, &CfdPanel::removeZones);
    connect(clean, &QPushButton::clicked, this, &CfdPanel::cleanZones);
    connect(readSurfaceButton_, &QPushButton::clicked, this, &CfdPanel::readSurface);
    return group;
}

QWidget* CfdPanel::createResultGroup()
{
    auto* group = new QGroupBox(QStringLiteral("CFD Results"));
    auto* grid = new QGridLayout(group);
    grid->setVerticalSpacing(2);

    resultFolder_ = named(new QLineEdit, 1055);
    resultFolder_->setReadOnly(true);
    chooseResultFolderButton_ = button(1056, QStringLiteral("..."), false);
    chooseResultFolderButton_->setMaximumWidth(36);
    auto* folderRow = new QHBoxLayout;
    folderRow->addWidget(new QLabel(QStringLiteral("Results folder")));
    folderRow->addWidget(resultFolder_, 1);
    folderRow->addWidget(chooseResultFolderButton_);
    grid->addLayout(folderRow, 0, 0, 1, 2);

    resultFiles_ = list(1058, QAbstractItemView::ExtendedSelection);
    pairs_ = list(1052, QAbstractItemView::SingleSelection);
    for (QListWidget* files : {resultFiles_, pairs_})
        files->setFixedHeight(120);
    auto* removeResults = button(1084, QStringLiteral("Remove CFD"), false);
    auto* removePairButton = button(1083, QStringLiteral("Remove dCP"), false);
    grid->addWidget(new QLabel(QStringLiteral("CFD files results")), 1, 0);
    grid->addWidget(new QLabel(QStringLiteral("dCP/Alpha results")), 1, 1);
    grid->addWidget(resultFiles_, 2, 0);
    grid->addWidget(pairs_, 2, 1);
    grid->addWidget(removeResults, 3, 0);
    grid->addWidget(removePairButton, 3, 1);

    firstResult_ = named(new QLineEdit, 1076);
    secondResult_ = named(new QLineEdit, 1077);
    angleStep_ = named(new QLineEdit, 1054);
    auto* takeFirst = button(1098, QStringLiteral("First AoA"));
    auto* takeSecond = button(1099, QStringLiteral("Second AoA"));
    auto* apply = button(1071, QStringLiteral("Apply"));
    auto* pairRows = new QGridLayout;
    pairRows->addWidget(takeFirst, 0, 0);
    pairRows->addWidget(firstResult_, 0, 1);
    pairRows->addWidget(takeSecond, 0, 2);
    pairRows->addWidget(secondResult_, 0, 3);
    pairRows->addWidget(new QLabel(QStringLiteral("Delta Angle [degree]")), 1, 0, 1, 2);
    pairRows->addWidget(angleStep_, 1, 2);
    pairRows->addWidget(apply, 1, 3);
    grid->addLayout(pairRows, 4, 0, 1, 2);

    connect(chooseResultFolderButton_, &QPushButton::clicked, this, &CfdPanel::chooseResultFolder);
    connect(removeResults, &QPushButton::clicked, this, &CfdPanel::removeResultFiles);
    connect(removePairButton, &QPushButton::clicked, this, &CfdPanel::removePair);
    connect(takeFirst, &QPushButton::clicked, this,
            [this, takeFirst] { takeSelectedResultInto(firstResult_, takeFirst); });
    connect(takeSecond, &QPushButton::clicked, this,
            [this, takeSecond] { takeSelectedResultInto(secondResult_, takeSecond); });
    connect(apply, &QPushButton::clicked, this, &CfdPanel::applyPair);
    return group;
}

QWidget* CfdPanel::createPlaneGroup()
{
    auto* group = new QGroupBox(QStringLiteral("Plane to define the dCP/Alpha"));
    auto* grid = new QGridLayout(group);
    grid->setVerticalSpacing(2);
    const int pointIds[3][3] = {{1063, 1064, 1065}, {1066, 1067, 1068}, {1069, 1072, 1073}};
    for (int p = 0; p < 3; ++p) {
        grid->addWidget(new QLabel(QStringLiteral("Point %1").arg(p + 1)), p, 0);
        for (int k = 0; k < 3; ++k) {
            auto* edit = named(new QLineEdit, pointIds[p][k]);
            edit->setMinimumWidth(64);
            grid->addWidget(edit, p, k + 1);
            planePoints_.push_back(edit);
        }
    }
    planes_ = list(1059, QAbstractItemView::ExtendedSelection);
    planes_->setFixedWidth(100);
    planes_->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    grid->addWidget(planes_, 0, 4, 4, 1);
    grid->setRowStretch(3, 1);

    auto* strip = button(1060, QStringLiteral("Strip"));
    auto* add = button(1062, QStringLiteral("Add"));
    auto* remove = button(1061, QStringLiteral("Remove"));
    auto* modify = button(1070, QStringLiteral("Modify"));
    auto* commands = new QHBoxLayout;
    for (QPushButton* b : {strip, add, remove, modify})
        commands->addWidget(b);
    grid->addLayout(commands, 4, 0, 1, 5);

    connect(planes_, &QListWidget::currentRowChanged, this, &CfdPanel::selectPlane);
    connect(strip, &QPushButton::clicked, this, &CfdPanel::stripPlanes);
    connect(add, &QPushButton::clicked, this, &CfdPanel::addPlane);
    connect(remove, &QPushButton::clicked, this, &CfdPanel::removePlane);
    connect(modify, &QPushButton::clicked, this, &CfdPanel::modifyPlane);
    return group;
}

QWidget* CfdPanel::createShowGroup()
{
    auto* group = new QGroupBox(QStringLiteral("Show/Hide"));
    auto* grid = new QGridLayout(group);
    grid->setVerticalSpacing(2);
    int slot = 0;
    for (const ShowBox& show : showBoxes) {
        auto* box = named(new QCheckBox(QString::fromUtf8(show.caption)), show.id);
        box->setChecked(show.ticked);
        box->setEnabled(show.enabled);
        context_.toggles.*show.toggle = show.ticked;
        grid->addWidget(box, slot / 3, slot % 3);
        ++slot;
        connect(box, &QCheckBox::clicked, this, [this, toggle = show.toggle](bool ticked) {
            context_.toggles.*toggle = ticked;
            emit viewsChanged();
        });
    }
    auto* plotButton = button(1078, QStringLiteral("Plot"));
    grid->addWidget(plotButton, slot / 3, 2);
    connect(plotButton, &QPushButton::clicked, this, &CfdPanel::plot);
    return group;
}

// --- CFD surface --------------------------------------------------------------------

void CfdPanel::chooseSurfaceFile()
{
    const QString path = context_.ui.openFile(this, fileFilter, QStringLiteral("dat"));
    if (path.isEmpty())
        return;
    OwnUi own(context_.model, coreUi_);
    // What the command tells comes up once the tab shows its end.
    const MessageHold held = holdMessages();
    const CommandRun run(this, QStringLiteral("CFD Data"), CommandRun::Cancel::NotOffered, progressBar_);
    coreUi_.progressBegin(unsigned(common::countTextLines(toPath(path))));
    std::vector<std::string> titles;
    if (!aero::listCfdSurfaceZones(context_.model, toPath(path), titles))
        return;
    surfacePath_->setText(path);
    fileZones_->clear();
    for (const std::string& title : titles)
        fileZones_->addItem(QString::fromStdString(title));
}

void CfdPanel::inputZones()
{
    if (!requireSelection(listUi(), {*fileZones_, QStringLiteral("the list of the surface file's zones"),
                                     QStringLiteral("zones")},
                          QStringLiteral("read"), QStringLiteral("pick the CFD surface file with \"...\" first")))
        return;
    for (int row = 0; row < fileZones_->count(); ++row)
        if (fileZones_->item(row)->isSelected())
            zonesToRead_->addItem(fileZones_->item(row)->text());
    readSurfaceButton_->setEnabled(true);
}

void CfdPanel::removeZones()
{
    if (requireSelection(listUi(), zonesToReadList(), QStringLiteral("remove")))
        removeSelectedItems(zonesToRead_);
}

void CfdPanel::cleanZones()
{
    if (requireEntries(listUi(), zonesToReadList(), QStringLiteral("clean")))
        zonesToRead_->clear();
}

void CfdPanel::readSurface()
{
    const std::filesystem::path path = toPath(surfacePath_->text());
    OwnUi own(context_.model, coreUi_);
    // What the command tells comes up once the tab shows its end.
    const MessageHold held = holdMessages();
    const CommandRun run(this, QStringLiteral("Rea Model"), CommandRun::Cancel::Offered, progressBar_);
    coreUi_.progressBegin(unsigned(common::countTextLines(path)));
    if (!aero::readChosenCfdZones(context_.model, path, zonesToRead()))
        return;
    chooseResultFolderButton_->setEnabled(true);
    resetRotation();
    emit viewsChanged();
}

// --- Result files and dCP/alpha pairs --------------------------------------------------

// The user picks any file of the folder.
void CfdPanel::chooseResultFolder()
{
    const QString picked = context_.ui.openFile(this, fileFilter, QStringLiteral("dat"));
    if (picked.isEmpty())
        return;
    const std::filesystem::path folder = toPath(picked).parent_path();
    std::vector<std::string> names;
    OwnUi own(context_.model, coreUi_);
    if (!aero::listCfdResultFiles(context_.model, folder, names))
        return;
    resultFolder_->setText(QString::fromStdString(folder.string()));
    resultFiles_->clear();
    for (const std::string& name : names)
        resultFiles_->addItem(QString::fromStdString(name));
    for (int id : {1084, 1083, 1057})
        control(id)->setEnabled(true);
}

void CfdPanel::removeResultFiles()
{
    if (requireSelection(listUi(), {*resultFiles_, QStringLiteral("\"CFD files results\""), QStringLiteral("files")},
                         QStringLiteral("remove")))
        removeSelectedItems(resultFiles_);
}

// With several entries selected, the last one in list order.
void CfdPanel::takeSelectedResultInto(QLineEdit* edit, const QPushButton* command)
{
    if (resultFiles_->selectedItems().isEmpty()) {
        context_.ui.message(this,
                            QStringLiteral("Select the file for \"%1\" in \"CFD files results\" first.")
                                .arg(command->text()),
                            QStringLiteral("CFD"), common::MessageIcon::Warning);
        return;
    }
    for (int row = 0; row < resultFiles_->count(); ++row)
        if (resultFiles_->item(row)->isSelected())
            edit->setText(resultFiles_->item(row)->text());
}

void CfdPanel::applyPair()
{
    const std::optional<double> angle =
        typedRealOf(*angleStep_, QStringLiteral("Delta Angle [degree]"), context_.ui, this);
    if (!angle)
        return;
    OwnUi own(context_.model, coreUi_);
    const std::optional<std::string> label = aero::addNamedDcpAlphaPair(
        context_.model, resultFileNames(), firstResult_->text().toStdString(),
        secondResult_->text().toStdString(), angleStep_->text().toStdString(), float(*angle));
    if (label)
        pairs_->addItem(QString::fromStdString(*label));
}

void CfdPanel::removePair()
{
    if (!requireSelection(listUi(), {*pairs_, QStringLiteral("\"dCP/Alpha results\""), QStringLiteral("pair")},
                          QStringLiteral("remove")))
        return;
    QListWidgetItem* selected = pairs_->selectedItems().front();
    if (aero::removeDcpAlphaPair(context_.model, pairs_->row(selected)))
        delete selected;
}

void CfdPanel::run()
{
    aero::AeroModelData& model = context_.model;
    const std::filesystem::path folder = toPath(resultFolder_->text());
    std::vector<std::filesystem::path> files;
    for (const std::string& name : resultFileNames())
        files.push_back(folder / name);
    OwnUi own(model, coreUi_);
    // What the command tells comes up once the tab shows its end.
    const MessageHold held = holdMessages();
    const CommandRun run(this, QStringLiteral("RUN"), CommandRun::Cancel::NotOffered, progressBar_);
    if (!aero::matchDcpAlphaPairsToFiles(model, resultFileNames(), toStdStrings(itemTexts(pairs_)), folder) ||
        !aero::runCfdComparison(model, files, zonesToRead()))
        return;
    for (int id : {1095, 1096, 1097, 1103})
        control(id)->setEnabled(true);
    resetRotation();
    aero::exportDcpAlphaFiles(model, folder, toStdStrings(itemTexts(pairs_)));
    emit viewsChanged();
}

void CfdPanel::plot()
{
    const QList<QListWidgetItem*> selectedPairs = pairs_->selectedItems();
    OwnUi own(context_.model, coreUi_);
    if (aero::showCfdResults(context_.model, resultFiles_->currentRow(),
                             selectedPairs.isEmpty() ? -1 : pairs_->row(selectedPairs.front())))
        emit viewsChanged();
}

// --- Cut planes ----------------------------------------------------------------------

void CfdPanel::selectPlane(int row)
{
    selectedCutPlane_ = row;
    if (row >= 0)
        postPrivateMessage(this, PrivateMessage::PlaneChanged);
}

void CfdPanel::stripPlanes()
{
    aero::AeroModelData& model = context_.model;
    OwnUi own(model, coreUi_);
    if (!aero::requireBoxes(model, "CFD"))
        return;
    aero::countStrips(model);
    coreUi_.progressBegin(model.stripCount);
    if (aero::createStripCutPlanes(model))
        announcePlaneChange(0);
}

void CfdPanel::addPlane()
{
    const std::optional<aero::CutPlane> plane = typedPlane();
    if (!plane)
        return;
    OwnUi own(context_.model, coreUi_);
    if (const std::optional<std::size_t> index = aero::addCutPlane(context_.model, *plane))
        announcePlaneChange(int(*index));
}

void CfdPanel::removePlane()
{
    OwnUi own(context_.model, coreUi_);
    if (aero::removeCutPlane(context_.model, planes_->currentRow()))
        announcePlaneChange(0);
}

void CfdPanel::modifyPlane()
{
    const std::optional<aero::CutPlane> plane = typedPlane();
    if (!plane)
        return;
    OwnUi own(context_.model, coreUi_);
    if (aero::modifyCutPlane(context_.model, planes_->currentRow(), *plane))
        postPrivateMessage(this, PrivateMessage::PlaneChanged);
}

void CfdPanel::planeChanged()
{
    const std::vector<aero::CutPlane>& planes = context_.model.cutPlanes;
    const bool shown = selectedCutPlane_ >= 0 && std::size_t(selectedCutPlane_) < planes.size();
    aero::buildCutPlaneQuads(context_.model, shown ? std::uint64_t(selectedCutPlane_)
                                                   : std::numeric_limits<std::uint64_t>::max());
    if (shown) {
        const aero::CutPlane& plane = planes[std::size_t(selectedCutPlane_)];
        const aero::Point3* points[] = {&plane.p1, &plane.p2, &plane.p3};
        for (std::size_t k = 0; k < planePoints_.size(); ++k)
            planePoints_[k]->setText(fittedFieldText(*planePoints_[k], "%8.4f", (*points[k / 3])[k % 3]));
    }
    emit viewsChanged();
}

// --- Helpers ---------------------------------------------------------------------------

std::optional<aero::CutPlane> CfdPanel::typedPlane()
{
    aero::CutPlane plane;
    aero::Point3* points[] = {&plane.p1, &plane.p2, &plane.p3};
    const char axes[] = {'x', 'y', 'z'};
    for (std::size_t k = 0; k < planePoints_.size(); ++k) {
        const QString field = QStringLiteral("Point %1 %2").arg(k / 3 + 1).arg(QChar(axes[k % 3]));
        const std::optional<double> value = typedRealOf(*planePoints_[k], field, context_.ui, this);
        if (!value)
            return std::nullopt;
        (*points[k / 3])[k % 3] = *value;
    }
    return plane;
}

void CfdPanel::refillPlaneList()
{
    const QSignalBlocker quiet(planes_);
    planes_->clear();
    for (std::size_t k = 0; k < context_.model.cutPlanes.size(); ++k)
        planes_->addItem(QStringLiteral("Plane %1").arg(k));
    planes_->setCurrentRow(selectedCutPlane_);
}

// After a command that changed the list of planes: `selected` is the plane shown.
void CfdPanel::announcePlaneChange(int selected)
{
    selectedCutPlane_ = selected;
    refillPlaneList();
    postPrivateMessage(this, PrivateMessage::PlaneChanged);
}

ListCommandUi CfdPanel::listUi()
{
    return {context_.ui, this, QStringLiteral("CFD")};
}

ChoiceList CfdPanel::zonesToReadList() const
{
    return {*zonesToRead_, QStringLiteral("the list of zones to read"), QStringLiteral("zones")};
}

std::vector<std::string> CfdPanel::zonesToRead() const
{
    return toStdStrings(itemTexts(zonesToRead_));
}

std::vector<std::string> CfdPanel::resultFileNames() const
{
    return toStdStrings(itemTexts(resultFiles_));
}

void CfdPanel::resetRotation()
{
    context_.glView.rotY = 0.0f;
    context_.glView.rotX = 0.0f;
}

}  // namespace gui
