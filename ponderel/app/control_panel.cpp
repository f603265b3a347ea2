#include "ponderel/app/control_panel.h"

#include <algorithm>
#include <optional>

#include <QButtonGroup>
#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QProgressBar>
#include <QPushButton>
#include <QRadioButton>
#include <QSignalBlocker>
#include <QSlider>
#include <QStyle>
#include <QVBoxLayout>

#include "common/text_format.h"
#include "ponderel/app/dialog_units.h"
#include "ponderel/app/panel_controls.h"
#include "ponderel/app/whole_number_edit.h"
#include "views/ui_services.h"

namespace ponderel_app {

namespace {

const QString dataFileFilter = QStringLiteral("Text Files (*.dat);;All Files (*.*)");
const QString dataFileSuffix = QStringLiteral("dat");
constexpr int sliderNudge = 50;
constexpr QRect massPropertiesUnits(7, 239, 193, 95);
constexpr QRect resultAreaUnits(7, 473, 70, 68);
constexpr QRect resultListUnits(80, 473, 120, 68);

template <class Widget>
Widget* named(Widget* widget, int id)
{
    widget->setObjectName(controlName(id));
    return widget;
}

// A number wider than its edit (an inertia in kg mm^2, an 8-digit id) shows
// whole in the tooltip, whoever wrote it.
QLineEdit* rightAlignedAndTipped(QLineEdit* edit)
{
    edit->setAlignment(Qt::AlignRight);
    edit->setToolTip(edit->text().trimmed());
    QObject::connect(edit, &QLineEdit::textChanged, edit,
                     [edit](const QString& now) { edit->setToolTip(now.trimmed()); });
    return edit;
}

QLineEdit* numberEdit(int id, const QString& text = QString())
{
    return rightAlignedAndTipped(named(new QLineEdit(text), id));
}

// Each line of the list shows whole in its tooltip.
void tipEachItem(QListWidget* list)
{
    QObject::connect(list->model(), &QAbstractItemModel::rowsInserted, list,
                     [list](const QModelIndex&, int first, int last) {
                         for (int row = first; row <= last; ++row)
                             list->item(row)->setToolTip(list->item(row)->text().trimmed());
                     });
}

QLineEdit* readOnlyEdit(int id)
{
    return rightAlignedAndTipped(named(new WholeNumberEdit, id));
}

QPushButton* button(int id, const QString& text)
{
    return named(new QPushButton(text), id);
}

// Where a placed widget lies in dialog units, for when the panel widens.
const char* const dialogUnitsProperty = "dialogUnits";

// A child placed at its position in dialog units, relative to `parent`.
template <class Widget>
Widget* placed(Widget* widget, QWidget* parent, const QRect& units)
{
    widget->setParent(parent);
    widget->setProperty(dialogUnitsProperty, units);
    widget->setGeometry(pixelsOfDialogUnits(units));
    return widget;
}

// A group box placed at its position in dialog units, children laid out in a
// compact grid.
QGridLayout* placedGroup(QWidget* panel, const QString& title, const QRect& units)
{
    auto* group = placed(new QGroupBox(title), panel, units);
    auto* grid = new QGridLayout(group);
    grid->setContentsMargins(4, 2, 4, 2);
    grid->setHorizontalSpacing(3);
    grid->setVerticalSpacing(1);
    return grid;
}

}  // namespace

QString controlName(int id)
{
    return QStringLiteral("c%1").arg(id);
}

ControlPanel::ControlPanel(gui::UiServices& ui, QWidget* parent) : QFrame(parent), ui_(ui)
{
    setObjectName(QStringLiteral("dialog103"));
    QFont panelFont = font();
    panelFont.setPointSize(8);
    setFont(panelFont);

    createTopRow();
    createControlGroup();
    createClipPlaneGroup();
    createBayTableGroup();
    createComponentGroup();
    createConvergenceGroup();
    createIdentificationGroup();
    createMassPropertiesGroup();
    createControlSurfaceGroup();
    createGridSelectionGroup();
    createResultArea();
}

void ControlPanel::setReceivers(QObject* mainWindow, QObject* view)
{
    mainWindow_ = mainWindow;
    view_ = view;
}

QWidget* ControlPanel::control(int id) const
{
    return findChild<QWidget*>(controlName(id));
}

QLineEdit* ControlPanel::edit(int id) const
{
    return findChild<QLineEdit*>(controlName(id));
}

void ControlPanel::showNumber(int id, const QString& text) const
{
    QLineEdit* field = edit(id);
    field->setText(text);
    field->setCursorPosition(0);
}

std::optional<std::size_t> ControlPanel::currentBayIndex() const
{
    const QVariant index = bayCombo_->currentData();
    if (!bayShown_ || !index.isValid())
        return std::nullopt;
    return std::size_t(index.toULongLong());
}

void ControlPanel::listBays(const std::vector<ponderel::Bay>& bays)
{
    struct Entry {
        QString text;
        std::size_t index;
    };
    std::vector<Entry> entries;
    for (std::size_t b = 0; b < bays.size(); ++b)
        entries.push_back({QString::fromStdString(common::cformat("%5i", bays[b].id)), b});
    std::stable_sort(entries.begin(), entries.end(),
                     [](const Entry& a, const Entry& b) { return a.text < b.text; });
    bayCombo_->clear();
    for (const Entry& entry : entries)
        bayCombo_->addItem(entry.text, QVariant::fromValue(qulonglong(entry.index)));
    bayCombo_->setCurrentIndex(bayCombo_->count() > 0 ? 0 : -1);
    clearShownBay();
}

ponderel::ClipSliderPositions ControlPanel::clipSliderPositions() const
{
    ponderel::ClipSliderPositions positions{};
    for (std::size_t s = 0; s < positions.size(); ++s)
        positions[s] = sliders_[s]->value();
    return positions;
}

void ControlPanel::moveClipSliders(const ponderel::ClipSliderPositions& positions)
{
    for (std::size_t s = 0; s < positions.size(); ++s) {
        const QSignalBlocker quiet(sliders_[s]);
        sliders_[s]->setValue(positions[s]);
    }
}

std::optional<ponderel::ComponentRadio> ControlPanel::checkedComponent() const
{
    using ponderel::ComponentRadio;
    const std::pair<int, ComponentRadio> radios[] = {
        {control::Wing, ComponentRadio::Wing},       {control::FuelSym, ComponentRadio::FuelSym},
        {control::FuelAsy, ComponentRadio::FuelAsy}, {control::VFin, ComponentRadio::VFin},
        {control::Fuselage, ComponentRadio::Fuselage}, {control::Ihh, ComponentRadio::Ihh},
    };
    for (const auto& [id, radio] : radios) {
        if (findChild<QRadioButton*>(controlName(id))->isChecked())
            return radio;
    }
    return std::nullopt;
}

std::optional<FitMethod> ControlPanel::checkedMethod() const
{
    if (findChild<QRadioButton*>(controlName(control::Genetic))->isChecked())
        return FitMethod::Genetic;
    if (findChild<QRadioButton*>(controlName(control::Gradient))->isChecked())
        return FitMethod::Gradient;
    return std::nullopt;
}

void ControlPanel::enableBayTableRow()
{
    for (int id : {int(control::BayTablePath), int(control::ChooseBayTable),
                   int(control::ReadBayTable)})
        control(id)->setEnabled(true);
}

// --- Groups, top to bottom ----------------------------------------------------------

void ControlPanel::createTopRow()
{
    placed(named(new QLineEdit, control::FemPath), this, QRect(7, 5, 151, 14));
    auto* choose = placed(button(control::ChooseFem, QStringLiteral("FEM")), this,
                          QRect(162, 5, 17, 14));
    placed(button(control::ReadFem, QStringLiteral("OK")), this, QRect(183, 5, 17, 14));
    connect(choose, &QPushButton::clicked, this, [this] { chooseFile(control::FemPath); });
    connectCommand(control::ReadFem, PanelMessage::LoadMesh);
}

void ControlPanel::createControlGroup()
{
    auto* group = placed(new QGroupBox(QStringLiteral("Control")), this, QRect(7, 21, 193, 41));
    struct IconButton {
        int id;
        int x;
        QStyle::StandardPixmap icon;
        const char* tip;
    };
    const IconButton buttons[] = {
        {control::WriteDistribution, 5, QStyle::SP_DialogSaveButton, "Write the distribution file"},
        {control::ReadPreviousResult, 36, QStyle::SP_DialogOpenButton,
         "Read a previous distribution file"},
        {control::WriteLumpedMass, 67, QStyle::SP_FileDialogDetailedView,
         "Write the lumped-mass file"},
        {control::ViewTop, 100, QStyle::SP_ArrowUp, "View from the top"},
        {control::ViewSide, 131, QStyle::SP_ArrowRight, "View from the side"},
        {control::ViewFront, 162, QStyle::SP_ArrowDown, "View from the front"},
    };
    for (const IconButton& b : buttons) {
        auto* widget = placed(button(b.id, QString()), group, QRect(b.x, 11, 27, 25));
        widget->setIcon(style()->standardIcon(b.icon));
        widget->setToolTip(QString::fromUtf8(b.tip));
    }
    control(control::ReadPreviousResult)->setEnabled(false);

    // The command asks for the name of the file it writes, once it can write it.
    connectCommand(control::WriteDistribution, PanelMessage::WriteDistribution);
    connect(qobject_cast<QPushButton*>(control(control::ReadPreviousResult)),
            &QPushButton::clicked, this, [this] {
                if (chooseFile(control::DistributionPath))
                    post(PanelMessage::ReadPreviousResult);
            });
    connectCommand(control::WriteLumpedMass, PanelMessage::WriteLumpedMass);
    const std::pair<int, PanelMessage> presets[] = {{control::ViewTop, PanelMessage::ViewTop},
                                                    {control::ViewSide, PanelMessage::ViewSide},
                                                    {control::ViewFront, PanelMessage::ViewFront}};
    for (const auto& preset : presets) {
        const PanelMessage message = preset.second;
        connect(qobject_cast<QPushButton*>(control(preset.first)), &QPushButton::clicked, this,
                [this, message] { postToView(message); });
    }
}

void ControlPanel::createClipPlaneGroup()
{
    auto* group =
        placed(new QGroupBox(QStringLiteral("Clip Plane")), this, QRect(7, 63, 193, 73));
    // Slider rows of x min, x max, y min, y max, z min, z max, relative to the group.
    constexpr int rowY[6] = {11, 20, 32, 41, 53, 62};
    // The edits hold a coordinate of a model in millimetres ("-40000.000")
    // whole; the sliders take the rest of the row.
    constexpr int editWidth = 47;
    constexpr int lowerEditX = 3;
    constexpr int minusX = lowerEditX + editWidth;
    constexpr int sliderX = minusX + 6;
    constexpr int sliderWidth = 80;
    constexpr int plusX = sliderX + sliderWidth;
    constexpr int upperEditX = plusX + 7;
    for (std::size_t s = 0; s < 6; ++s) {
        auto* slider = placed(named(new QSlider(Qt::Horizontal), control::clipSliders[s]), group,
                              QRect(sliderX, rowY[s], sliderWidth, 10));
        slider->setRange(0, ponderel::kClipSliderMaximum);
        slider->setPageStep(ponderel::kClipSliderMaximum / 10);
        slider->setValue(ponderel::kStartClipSliderPositions[s]);
        sliders_.push_back(slider);
        connect(slider, &QSlider::valueChanged, this,
                [this] { post(PanelMessage::ApplyClipBox); });

        auto* minus = placed(button(control::clipMinusButtons[s], QStringLiteral("-")), group,
                             QRect(minusX, rowY[s] + 2, 6, 6));
        auto* plus = placed(button(control::clipPlusButtons[s], QStringLiteral("+")), group,
                            QRect(plusX, rowY[s] + 2, 6, 6));
        connect(minus, &QPushButton::clicked, this, [this, s] { nudgeSlider(s, -sliderNudge); });
        connect(plus, &QPushButton::clicked, this, [this, s] { nudgeSlider(s, sliderNudge); });

        // The lower edit of an axis sits left of its two sliders, the upper right.
        const bool lower = s % 2 == 0;
        placed(numberEdit(control::clipEdits[s]), group,
               QRect(lower ? lowerEditX : upperEditX, rowY[s - s % 2] + 2, editWidth, 14));
    }
}

void ControlPanel::createBayTableGroup()
{
    QGridLayout* grid =
        placedGroup(this, QStringLiteral("INPUT - Inertia Data"), QRect(7, 137, 193, 30));
    auto* path = named(new QLineEdit, control::BayTablePath);
    auto* choose = button(control::ChooseBayTable, QStringLiteral("..."));
    auto* read = button(control::ReadBayTable, QStringLiteral("OK"));
    for (QWidget* widget : {static_cast<QWidget*>(path), static_cast<QWidget*>(choose),
                            static_cast<QWidget*>(read)})
        widget->setEnabled(false);
    choose->setFixedWidth(26);
    read->setFixedWidth(26);
    grid->addWidget(path, 0, 0);
    grid->addWidget(choose, 0, 1);
    grid->addWidget(read, 0, 2);
    connect(choose, &QPushButton::clicked, this,
            [this] { chooseFile(control::BayTablePath); });
    connectCommand(control::ReadBayTable, PanelMessage::ReadBayTable);
}

void ControlPanel::createComponentGroup()
{
    QGridLayout* grid = placedGroup(this, QStringLiteral("Component"), QRect(7, 169, 135, 36));
    struct Radio {
        int id;
        const char* text;
    };
    const Radio radios[] = {{control::Wing, "Wing"},     {control::Ihh, "Ihh "},
                            {control::FuelSym, "Fuel Sym"}, {control::VFin, "VFin"},
                            {control::Fuselage, "Fuselage"}, {control::FuelAsy, "Fuel Asy"}};
    grid->setHorizontalSpacing(0);
    grid->setContentsMargins(2, 0, 0, 0);
    auto* group = new QButtonGroup(this);
    int position = 0;
    for (const Radio& r : radios) {
        auto* radio = named(new QRadioButton(QString::fromUtf8(r.text)), r.id);
        group->addButton(radio);
        grid->addWidget(radio, position / 3, position % 3);
        ++position;
        connect(radio, &QRadioButton::clicked, this,
                [this] { post(PanelMessage::ComponentChosen); });
    }
}

void ControlPanel::createConvergenceGroup()
{
    QGridLayout* grid =
        placedGroup(this, QStringLiteral("Convergence"), QRect(145, 169, 55, 36));
    auto* group = new QButtonGroup(this);
    auto* genetic = named(new QRadioButton(QStringLiteral("Genetic")), control::Genetic);
    auto* gradient = named(new QRadioButton(QStringLiteral("Gradient")), control::Gradient);
    group->addButton(genetic);
    group->addButton(gradient);
    grid->addWidget(genetic, 0, 0);
    grid->addWidget(gradient, 1, 0);
}

void ControlPanel::createIdentificationGroup()
{
    QGridLayout* grid =
        placedGroup(this, QStringLiteral("Identification Number"), QRect(7, 207, 193, 29));
    grid->addWidget(new QLabel(QStringLiteral("CONM2")), 0, 0);
    grid->addWidget(numberEdit(control::Conm2Base), 0, 1);
    grid->addWidget(new QLabel(QStringLiteral("Right side GRID")), 0, 2);
    grid->addWidget(numberEdit(control::RightSideOffset), 0, 3);
}

void ControlPanel::createMassPropertiesGroup()
{
    QGridLayout* grid = placedGroup(this, QStringLiteral("Mass Properties"), massPropertiesUnits);
    massProperties_ = grid->parentWidget();
    bayCombo_ = named(new QComboBox, control::BayCombo);
    connect(bayCombo_, &QComboBox::activated, this, [this] {
        bayShown_ = true;
        post(PanelMessage::ShowBay);
    });
    auto* description = named(new QLineEdit, control::Description);
    description->setReadOnly(true);
    // The combo spans a value column too, so that the label column is only as
    // wide as its labels and the values of a model in millimetres show whole.
    grid->addWidget(bayCombo_, 0, 0, 1, 2);
    grid->addWidget(description, 0, 2, 1, 2);

    grid->addWidget(new QLabel(QStringLiteral("Mass")), 1, 0);
    grid->addWidget(readOnlyEdit(control::Mass), 1, 1);
    grid->addWidget(new QLabel(QStringLiteral("Ihh")), 1, 2, Qt::AlignRight);
    grid->addWidget(readOnlyEdit(control::IhhTarget), 1, 3);
    const auto addRow = [&](int row, const char* label, std::array<QLineEdit*, 3> edits) {
        grid->addWidget(new QLabel(QString::fromUtf8(label)), row, 0);
        for (int c = 0; c < 3; ++c)
            grid->addWidget(edits[std::size_t(c)], row, c + 1);
    };
    addRow(2, "CG",
           {readOnlyEdit(control::CgX), readOnlyEdit(control::CgY), readOnlyEdit(control::CgZ)});
    addRow(3, "Inertia",
           {readOnlyEdit(control::Ixx), readOnlyEdit(control::Iyy), readOnlyEdit(control::Izz)});
    addRow(4, "Error [%]",
           {numberEdit(control::ToleranceIxx), numberEdit(control::ToleranceIyy),
            numberEdit(control::ToleranceIzz)});
    for (int column = 1; column <= 3; ++column)
        grid->setColumnStretch(column, 1);
}

void ControlPanel::createControlSurfaceGroup()
{
    QGridLayout* grid =
        placedGroup(this, QStringLiteral("Control Surface"), QRect(6, 335, 179, 43));
    const auto addPoint = [&](int row, const char* label, const std::array<int, 3>& ids) {
        grid->addWidget(new QLabel(QString::fromUtf8(label)), row, 0);
        for (int c = 0; c < 3; ++c)
            grid->addWidget(numberEdit(ids[std::size_t(c)], QStringLiteral("0.0000")), row,
                            c + 1);
    };
    addPoint(0, "Point A", control::hingePointA);
    addPoint(1, "Point B", control::hingePointB);

    progressBar_ = placed(named(new QProgressBar, control::Progress), this,
                          QRect(191, 340, 9, 131));
    progressBar_->setOrientation(Qt::Vertical);
    progressBar_->setTextVisible(false);
}

void ControlPanel::createGridSelectionGroup()
{
    QGridLayout* grid =
        placedGroup(this, QStringLiteral("GRID selection"), QRect(7, 379, 179, 92));
    gridList_ = named(new QListWidget, control::GridList);
    gridList_->setSortingEnabled(true);
    // A bay's 100,000 GRIDs are laid out without measuring each line.
    gridList_->setUniformItemSizes(true);
    tipEachItem(gridList_);
    // Wide enough for a GRID id of 8 digits beside the scroll bar.
    gridList_->setMinimumWidth(gridList_->fontMetrics().horizontalAdvance(QStringLiteral("88888888")) +
                               gridList_->style()->pixelMetric(QStyle::PM_ScrollBarExtent) +
                               4 * gridList_->frameWidth() + 6);
    grid->addWidget(gridList_, 0, 0, 6, 1);
    grid->setColumnStretch(0, 1);
    const std::pair<int, const char*> buttons[] = {{control::Selection, "SELECTION"},
                                                   {control::Clean, "CLEAN"},
                                                   {control::Add, "ADD"},
                                                   {control::Remove, "REMOVE"},
                                                   {control::Previous, "PREVIOUS"}};
    int position = 0;
    for (const auto& [id, text] : buttons) {
        grid->addWidget(button(id, QString::fromUtf8(text)), position / 2, 1 + position % 2);
        ++position;
    }
    grid->addWidget(new QLabel(QStringLiteral("GRID numbe")), 3, 1);
    grid->addWidget(numberEdit(control::GridNumber), 3, 2);
    grid->addWidget(new QLabel(QStringLiteral("Total GRID")), 4, 1);
    grid->addWidget(readOnlyEdit(control::TotalGrid), 4, 2);

    connectCommand(control::Selection, PanelMessage::SelectGrids);
    connectCommand(control::Clean, PanelMessage::CleanGrids);
    connectCommand(control::Add, PanelMessage::AddGrid);
    connectCommand(control::Remove, PanelMessage::RemoveGrid);
    connectCommand(control::Previous, PanelMessage::PreviousBayGrids);
}

void ControlPanel::createResultArea()
{
    auto* area = placed(new QWidget, this, resultAreaUnits);
    resultArea_ = area;
    auto* grid = new QGridLayout(area);
    grid->setContentsMargins(0, 0, 0, 0);
    grid->setHorizontalSpacing(2);
    grid->setVerticalSpacing(1);
    grid->addWidget(button(control::Run, QStringLiteral("RUN")), 0, 0, 1, 2);
    grid->addWidget(new QLabel(QStringLiteral("Smaller Mass")), 1, 0, 1, 2);
    grid->setColumnStretch(0, 5);
    grid->setColumnStretch(1, 4);
    grid->addWidget(readOnlyEdit(control::SmallerMassGrid), 2, 0);
    grid->addWidget(readOnlyEdit(control::SmallerMass), 2, 1);
    grid->addWidget(new QLabel(QStringLiteral("Bigger Mass")), 3, 0, 1, 2);
    grid->addWidget(readOnlyEdit(control::BiggerMassGrid), 4, 0);
    grid->addWidget(readOnlyEdit(control::BiggerMass), 4, 1);
    connectCommand(control::Run, PanelMessage::Run);

    resultList_ = placed(named(new QListWidget, control::ResultList), this, resultListUnits);
    tipEachItem(resultList_);
    placed(named(new QLineEdit, control::DistributionPath), this, QRect(7, 543, 193, 14));
}

bool ControlPanel::event(QEvent* event)
{
    // A number shown asked for the room it needs.
    if (event->type() == QEvent::LayoutRequest)
        fitWideNumbers();
    return QFrame::event(event);
}

// The numbers of the mass properties share a row three by three: where the row
// cannot hold them, the whole panel widens, and stays so. In the result row the
// list gives the area what its numbers need.
void ControlPanel::fitWideNumbers()
{
    const double scale = acrossScaleFor(massPropertiesUnits.width(), massProperties_->minimumSizeHint().width());
    if (scale > acrossScale_) {
        acrossScale_ = scale;
        for (QWidget* widget : findChildren<QWidget*>()) {
            const QVariant units = widget->property(dialogUnitsProperty);
            if (units.isValid())
                widget->setGeometry(pixelsOfDialogUnits(units.toRect(), acrossScale_));
        }
        emit widened();
    }
    const QRect design = pixelsOfDialogUnits(resultAreaUnits, acrossScale_);
    const QRect list = pixelsOfDialogUnits(resultListUnits, acrossScale_);
    const int width = std::max(design.width(), resultArea_->minimumSizeHint().width());
    resultArea_->setGeometry(design.x(), design.y(), width, design.height());
    const int listLeft = design.x() + width + (list.left() - design.right() - 1);
    resultList_->setGeometry(listLeft, list.y(), list.right() + 1 - listLeft, list.height());
}

// --- Commands -------------------------------------------------------------------------

void ControlPanel::post(PanelMessage message)
{
    if (mainWindow_)
        postPanelMessage(mainWindow_, message);
}

void ControlPanel::postToView(PanelMessage message)
{
    if (view_)
        postPanelMessage(view_, message);
}

void ControlPanel::connectCommand(int buttonId, PanelMessage message)
{
    connect(qobject_cast<QPushButton*>(control(buttonId)), &QPushButton::clicked, this,
            [this, message] { post(message); });
}

bool ControlPanel::chooseFile(int pathId)
{
    const QString path = ui_.openFile(this, dataFileFilter, dataFileSuffix);
    if (path.isEmpty())
        return false;
    edit(pathId)->setText(path);
    return true;
}

void ControlPanel::nudgeSlider(std::size_t slider, int step)
{
    // Moving the slider posts the command; at an end nothing moves.
    QSlider* s = sliders_[slider];
    s->setValue(std::clamp(s->value() + step, s->minimum(), s->maximum()));
}

void ControlPanel::clearShownBay()
{
    bayShown_ = false;
    for (int id : {control::Description, control::Mass, control::CgX, control::CgY, control::CgZ,
                   control::Ixx, control::Iyy, control::Izz, control::IhhTarget,
                   control::ToleranceIxx, control::ToleranceIyy, control::ToleranceIzz,
                   control::TotalGrid, control::SmallerMass, control::SmallerMassGrid,
                   control::BiggerMass, control::BiggerMassGrid})
        edit(id)->clear();
    gridList_->clear();
    resultList_->clear();
}

}  // namespace ponderel_app
