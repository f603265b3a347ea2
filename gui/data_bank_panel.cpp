#include "gui/data_bank_panel.h"

#include <array>
#include <filesystem>

#include <QButtonGroup>
#include <QCheckBox>
#include <QFileInfo>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QProgressBar>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

#include "common/numbers.h"
#include "common/text_format.h"
#include "gui/list_texts.h"
#include "gui/panel_controls.h"
#include "gui/tabs.h"
#include "gui/ui_services.h"
#include "gui/view_control_group.h"
#include "model/aero_model_data.h"
#include "panel/data_bank_run.h"
#include "panel/flight_condition.h"
#include "views/builders/panel_colour_maps.h"
#include "views/command_run.h"
#include "views/gl_view.h"
#include "views/message_hold.h"
#include "views/typed_number.h"

namespace gui {

namespace {

const QString attention = QStringLiteral("Attention!");
const QString meshFilter = QStringLiteral("Text Files (*.dat);;All Files (*)");
// The flight condition "ISA" computes, in the order it is shown.
constexpr int isaOutputIds[] = {1112, 1113, 1111, 1107, 1109, 1108};

// A number edit with its label and initial text.
struct Field {
    int id;
    const char* label;
    const char* text;
};

QString shown(const char* format, double value)
{
    return QString::fromStdString(common::cformat(format, value));
}

}  // namespace

DataBankPanel::DataBankPanel(const PanelContext& context, QWidget* parent)
    : ControlPanel(tabTable[tab::DataBank].panelTemplate, tabTable[tab::DataBank].panelBorder, parent),
      context_(context),
      progressBar_(named(new QProgressBar(this), 1288)),
      coreUi_(context.model, context.ui, this, progressBar_),
      runLog_(named(new QListWidget, 1323)),
      log_(runLog_),
      run_({[](aero::AeroModelData& model) { aero::buildPanelTypeColours(model); },
            [](aero::AeroModelData& model) { aero::buildPanelCpColours(model); },
            [this](aero::AeroModelData&) { afterStep(); }})
{
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(6, 6, 6, 6);
    layout->setSpacing(3);
    layout->addWidget(createMeshRow());
    progressBar_->setTextVisible(false);
    layout->addWidget(progressBar_);
    layout->addWidget(createViewControlGroup(ViewControlSet::DataBank, context_, this));
    layout->addWidget(createIsaGroup());
    layout->addWidget(createSteadyGroup());
    layout->addWidget(createUnsteadyGroup());
    layout->addWidget(createChoiceGroups());
    layout->addWidget(runLog_, 1);
}

void DataBankPanel::tabActivated()
{
    coreUi_.bind();
}

QWidget* DataBankPanel::createMeshRow()
{
    auto* row = new QWidget;
    auto* layout = new QHBoxLayout(row);
    layout->setContentsMargins(0, 0, 0, 0);
    meshPath_ = named(new QLineEdit, 1285);
    meshPath_->setReadOnly(true);
    meshPath_->setPlaceholderText(QStringLiteral("Surface mesh"));
    chooseMeshButton_ = named(new QPushButton(QStringLiteral("...")), 1286);
    chooseMeshButton_->setEnabled(false);
    chooseMeshButton_->setToolTip(
        QStringLiteral("Press \"ISA\" first: the mesh is read for the Mach number \"ISA\" stores."));
    chooseMeshButton_->setMaximumWidth(36);
    readMeshButton_ = named(new QPushButton(QStringLiteral("OK")), 1287);
    readMeshButton_->setEnabled(false);
    readMeshButton_->setMaximumWidth(48);
    layout->addWidget(meshPath_, 1);
    layout->addWidget(chooseMeshButton_);
    layout->addWidget(readMeshButton_);
    connect(chooseMeshButton_, &QPushButton::clicked, this, &DataBankPanel::chooseMesh);
    connect(readMeshButton_, &QPushButton::clicked, this, &DataBankPanel::readMesh);
    return row;
}

QWidget* DataBankPanel::createIsaGroup()
{
    auto* group = new QGroupBox(QStringLiteral("ISA"));
    auto* grid = new QGridLayout(group);
    grid->setVerticalSpacing(1);
    grid->setColumnStretch(2, 1);
    // Inputs on the left, the computed condition on the right.
    const Field inputs[] = {{1105, "Altitude [m]", ""}, {1267, "Mach", ""}, {1114, "Grav Acc[m/s²]", "9.81"}};
    const Field outputs[] = {
        {1112, "Temperature[°C]", ""},     {1113, "Pressure[Pa]", ""},        {1111, "Density[Kg/m³]", ""},
        {1107, "Sound Speed [m/s]", ""},   {1109, "True Airspeed [m/s]", ""}, {1108, "Equivalent Airspeed [m/s]", ""},
    };
    const auto add = [&](const Field& field, int row, int column, int characters) {
        const QString label = QString::fromUtf8(field.label);
        QLineEdit* value = edit(field.id, label, QString::fromUtf8(field.text));
        value->setFixedWidth(value->fontMetrics().horizontalAdvance(QString(characters, QLatin1Char('0'))));
        auto* caption = new QLabel(label);
        caption->setWordWrap(true);
        grid->addWidget(caption, row, column);
        grid->addWidget(value, row, column + 1);
    };
    for (int k = 0; k < 3; ++k)
        add(inputs[k], k, 0, 8);
    // Room for the ten characters the values are shown in.
    for (int k = 0; k < 6; ++k)
        add(outputs[k], k, 3, 11);
    auto* isa = named(new QPushButton(QStringLiteral("ISA")), 1103);
    grid->addWidget(isa, 4, 0, 1, 2);
    connect(isa, &QPushButton::clicked, this, &DataBankPanel::computeIsa);
    return group;
}

QWidget* DataBankPanel::createSteadyGroup()
{
    auto* group = new QGroupBox(QStringLiteral("TRIM - Steady"));
    auto* grid = new QGridLayout(group);
    grid->setVerticalSpacing(1);
    const Field fields[] = {
        {1291, "AoA [ANGLEA]", "0.00"},      {1292, "Sideslip angle [SIDES]", "0.00"},
        {1294, "Roll rate [ROLL]", "0.00"},  {1293, "Pitch rate [PITCH]", "0.00"},
        {1298, "Yaw rate [YAW]", "0.00"},    {1137, "Time step [s]", "0.010"},
        {1201, "Number time step", "100"},
    };
    // The run takes both angles in radians: a 5 typed for 5 degrees would be 286.
    const QHash<int, QString> tips = {{1291, QStringLiteral("Angle of attack in radians (5 degrees is 0.0873)")},
                                      {1292, QStringLiteral("Sideslip angle in radians (5 degrees is 0.0873)")}};
    for (int k = 0; k < 7; ++k) {
        const QString label = QString::fromUtf8(fields[k].label);
        QLineEdit* value = edit(fields[k].id, label, QString::fromUtf8(fields[k].text));
        value->setToolTip(tips.value(fields[k].id));
        grid->addWidget(new QLabel(label), k / 2, 2 * (k % 2));
        grid->addWidget(value, k / 2, 2 * (k % 2) + 1);
    }
    return group;
}

QWidget* DataBankPanel::createUnsteadyGroup()
{
    auto* group = new QGroupBox(QStringLiteral("TRIM - Unsteady"));
    auto* grid = new QGridLayout(group);
    grid->setVerticalSpacing(1);
    grid->addWidget(new QLabel(QStringLiteral("Ref Point")), 0, 0);
    const char* axes[] = {"X", "Y", "Z"};
    for (int k = 0; k < 3; ++k) {
        auto* axis = new QLabel(QString::fromUtf8(axes[k]));
        axis->setAlignment(Qt::AlignCenter);
        grid->addWidget(axis, 0, k + 1);
        grid->addWidget(edit(1304 + k, QStringLiteral("Ref Point %1").arg(axes[k]), QStringLiteral("0.00")), 1,
                        k + 1);
    }
    grid->addWidget(new QLabel(QStringLiteral("Amplitude")), 2, 1);
    grid->addWidget(new QLabel(QStringLiteral("Frequency")), 2, 2);
    struct Motion {
        const char* label;
        int amplitude, frequency;
    };
    const Motion motions[] = {{"Roll rate [ROLL]", 1299, 1302}, {"Pitch rate [PITCH]", 1297, 1301},
                              {"Yaw rate [YAW]", 1300, 1303}};
    for (int k = 0; k < 3; ++k) {
        const QString label = QString::fromUtf8(motions[k].label);
        grid->addWidget(new QLabel(label), 3 + k, 0);
        grid->addWidget(edit(motions[k].amplitude, label + QStringLiteral(" Amplitude"), QStringLiteral("0.00")),
                        3 + k, 1);
        grid->addWidget(edit(motions[k].frequency, label + QStringLiteral(" Frequency"), QStringLiteral("0.00")),
                        3 + k, 2);
    }
    grid->addWidget(new QLabel(QStringLiteral("Time step [s]")), 6, 0);
    grid->addWidget(edit(1138, QStringLiteral("Time step [s] (unsteady)"), QStringLiteral("0.010")), 6, 1);
    grid->addWidget(new QLabel(QStringLiteral("Number time step")), 7, 0);
    grid->addWidget(edit(1202, QStringLiteral("Number time step (unsteady)"), QStringLiteral("0")), 7, 1);
    const struct {
        int id;
        const char* label;
    } checks[] = {{1203, "Period [s]"}, {1205, "Number of point per period"}, {1204, "Number of period"}};
    for (int k = 0; k < 3; ++k) {
        grid->addWidget(new QLabel(QString::fromUtf8(checks[k].label)), 8 + k, 0);
        auto* shownValue = named(new QLineEdit, checks[k].id);
        shownValue->setReadOnly(true);
        grid->addWidget(shownValue, 8 + k, 1);
    }
    auto* verify = named(new QPushButton(QStringLiteral("Veirfy")), 1391);
    grid->addWidget(verify, 9, 2, 1, 2);
    connect(verify, &QPushButton::clicked, this, &DataBankPanel::verifySampling);
    return group;
}

QWidget* DataBankPanel::createChoiceGroups()
{
    auto* row = new QWidget;
    auto* layout = new QHBoxLayout(row);
    layout->setContentsMargins(0, 0, 0, 0);

    auto* analysis = new QGroupBox(QStringLiteral("Analysis"));
    auto* analysisGrid = new QGridLayout(analysis);
    prescribed_ = named(new QRadioButton(QStringLiteral("Prescribed ")), 1399);
    freeFree_ = named(new QRadioButton(QStringLiteral("Free Free")), 1400);
    panel3D_ = named(new QRadioButton(QStringLiteral("Panel 3D")), 1324);
    panel2D_ = named(new QRadioButton(QStringLiteral("Panel 2D")), 1325);
    for (auto pair : {std::array{prescribed_, freeFree_}, std::array{panel3D_, panel2D_}}) {
        auto* buttons = new QButtonGroup(analysis);
        buttons->addButton(pair[0]);
        buttons->addButton(pair[1]);
    }
    analysisGrid->addWidget(prescribed_, 0, 0);
    analysisGrid->addWidget(freeFree_, 1, 0);
    analysisGrid->addWidget(panel3D_, 0, 1);
    analysisGrid->addWidget(panel2D_, 1, 1);
    layout->addWidget(analysis, 1);

    auto* output = new QGroupBox(QStringLiteral("OutPut"));
    auto* outputLayout = new QVBoxLayout(output);
    outputLayout->addWidget(named(new QCheckBox(QStringLiteral("Wake")), 1389));
    cpOutput_ = named(new QCheckBox(QStringLiteral("CP")), 1390);
    outputLayout->addWidget(cpOutput_);
    layout->addWidget(output);

    auto* computeButton = named(new QPushButton(QStringLiteral("Compute")), 1104);
    layout->addWidget(computeButton);
    connect(computeButton, &QPushButton::clicked, this, &DataBankPanel::compute);
    return row;
}

// --- Commands -------------------------------------------------------------------

void DataBankPanel::computeIsa()
{
    const auto altitude = typedReal(1105);
    const auto mach = altitude ? typedReal(1267) : std::nullopt;
    const auto gravity = mach ? typedReal(1114) : std::nullopt;
    if (!gravity)
        return;
    aero::AeroModelData& model = context_.model;
    coreUi_.bind();
    if (!aero::computeIsaCondition(model, *altitude, *mach, *gravity))
        return;
    const auto texts = aero::isaConditionTexts(model);
    for (int k = 0; k < 6; ++k)
        lineEdit(isaOutputIds[k])->setText(QString::fromStdString(texts[std::size_t(k)]));
    chooseMeshButton_->setEnabled(true);
    chooseMeshButton_->setToolTip(QString());
}

void DataBankPanel::chooseMesh()
{
    const QString picked = context_.ui.openFile(this, meshFilter, QStringLiteral("dat"));
    if (!picked.isEmpty())
        meshPath_->setText(picked);
    readMeshButton_->setEnabled(true);
}

// Reading the model begins a run, and with it a new log; a refused read leaves
// the log of the mesh in force.
void DataBankPanel::readMesh()
{
    aero::AeroModelData& model = context_.model;
    coreUi_.bind();
    // What the command tells comes up once the tab shows its end.
    const MessageHold held = holdMessages();
    const int earlierLines = runLog_->count();
    const aero::DataBankChoices chosen = choices();
    if ((chosen.panel3D || chosen.panel2D) && (chosen.prescribed || chosen.freeFree)) {
        const QString path = meshPath_->text();
        if (path.isEmpty() || !QFileInfo(path).isFile()) {
            context_.ui.message(this,
                                path.isEmpty() ? QStringLiteral("No file chosen: pick one with \"...\".")
                                               : QStringLiteral("File not found:\n%1").arg(path),
                                attention, common::MessageIcon::Warning);
            showMeshHeld();
            return;
        }
        const auto steps = typedSteps();
        if (!steps)
            return;
        const CommandRun run(this, readMeshButton_->text(), CommandRun::Cancel::NotOffered, progressBar_);
        if (!run_.readModel(model, log_, std::filesystem::path(path.toStdString()), chosen, *steps)) {
            showMeshHeld();
            return;
        }
    } else if (!run_.readModel(model, log_, {}, chosen, {})) {  // says what is missing
        return;
    }
    runLog_->model()->removeRows(0, earlierLines);
    log_.readEnded();
    context_.glView.rotY = 0.0f;
    context_.glView.rotX = 0.0f;
    // Other tabs may have left the camera anywhere: show the whole mesh.
    context_.glView.frameFront(model.panelQuadVertices.vertices.data(), model.panelQuadVertices.count);
    emit viewsChanged();
}

// After a refused file the field names the mesh whose panels the model holds,
// or nothing.
void DataBankPanel::showMeshHeld()
{
    meshPath_->setText(run_.hasMesh() ? QString::fromStdString(run_.meshPath().string()) : QString());
}

void DataBankPanel::verifySampling()
{
    const auto frequency = typedReal(1301);
    const auto steps = frequency ? typedCount(1202) : std::nullopt;
    const auto timeStep = steps ? typedReal(1138) : std::nullopt;
    if (!timeStep)
        return;
    coreUi_.bind();
    const auto check = aero::verifySampling(context_.model, *frequency, *timeStep, *steps);
    if (!check)
        return;
    const std::pair<int, std::optional<float>> shownValues[] = {
        {1203, check->period}, {1205, check->pointsPerPeriod}, {1204, check->periods}};
    for (const auto& [id, value] : shownValues)
        if (value)
            lineEdit(id)->setText(shown("%8.3f", double(*value)));
}

void DataBankPanel::compute()
{
    aero::AeroModelData& model = context_.model;
    coreUi_.bind();
    for (int id : isaOutputIds) {
        if (lineEdit(id)->text().trimmed().isEmpty()) {
            context_.ui.message(this,
                                QStringLiteral("Press \"ISA\" first: \"Compute\" reads the flight condition that "
                                               "\"ISA\" fills in, and \"%1\" is empty.")
                                    .arg(labels_.value(id)),
                                attention, common::MessageIcon::Warning);
            return;
        }
    }
    // Every value is read before any is stored: a refused edit changes nothing.
    const std::pair<int, float*> fields[] = {
        {1112, &model.temperature},   {1113, &model.pressure},       {1111, &model.density},
        {1107, &model.soundSpeed},    {1109, &model.trueAirspeed},   {1108, &model.equivalentAirspeed},
        {1105, &model.altitude},      {1267, &model.mach},           {1114, &model.gravity},
        {1291, &model.angleOfAttack}, {1292, &model.sideslipAngle},  {1293, &model.pitchRate},
        {1294, &model.rollRate},      {1298, &model.yawRate},        {1299, &model.rollAmplitude},
        {1297, &model.pitchAmplitude}, {1300, &model.yawAmplitude},  {1302, &model.rollFrequency},
        {1301, &model.pitchFrequency}, {1303, &model.yawFrequency},
    };
    std::vector<float> values;
    for (const auto& [id, member] : fields) {
        const auto value = typedReal(id);
        if (!value)
            return;
        values.push_back(*value);
    }
    std::array<float, 3> reference{};
    for (int k = 0; k < 3; ++k) {
        const auto value = typedReal(1304 + k);
        if (!value)
            return;
        reference[std::size_t(k)] = *value;
    }
    const auto steps = typedSteps();
    if (!steps)
        return;
    // What this command stores and shows before the run (the bar too), given back when the user cancels it.
    std::vector<float> valuesBefore;
    for (const auto& [id, member] : fields)
        valuesBefore.push_back(*member);
    const std::array<double, 3> referenceBefore = model.motionReferencePoint;
    const QStringList logBefore = itemTexts(runLog_);
    const int barBefore = progressBar_->value();
    const std::pair barRangeBefore{progressBar_->minimum(), progressBar_->maximum()};
    for (std::size_t k = 0; k < values.size(); ++k)
        *fields[k].second = values[k];
    for (int k = 0; k < 3; ++k)
        model.motionReferencePoint[std::size_t(k)] = reference[std::size_t(k)];

    aero::CpFileOptions output;
    output.cp = cpOutput_->isChecked();
    output.unsteadyStepsField = steps->unsteadySteps;
    output.periods = common::leadingInt(lineEdit(1204)->text().toStdString());
    output.pointsPerPeriod = common::leadingInt(lineEdit(1205)->text().toStdString());
    log_.runStarts();
    // What the command tells comes up once the tab shows its end.
    const MessageHold held = holdMessages();
    const CommandRun run(this, QStringLiteral("Compute"), CommandRun::Cancel::Offered, progressBar_);
    if (!aero::computeDataBank(run_, model, log_, choices(), *steps, output) && run.cancelRequested()) {
        for (std::size_t k = 0; k < valuesBefore.size(); ++k)
            *fields[k].second = valuesBefore[k];
        model.motionReferencePoint = referenceBefore;
        runLog_->clear();
        runLog_->addItems(logBefore);
        progressBar_->setRange(barRangeBefore.first, barRangeBefore.second);
        progressBar_->setValue(barBefore);
    }
    emit viewsChanged();
}

// --- Helpers ------------------------------------------------------------------------

QLineEdit* DataBankPanel::edit(int id, const QString& label, const QString& text)
{
    labels_.insert(id, label);
    return named(new QLineEdit(text), id);
}

QLineEdit* DataBankPanel::lineEdit(int id) const
{
    return qobject_cast<QLineEdit*>(control(id));
}

std::optional<float> DataBankPanel::typedReal(int id)
{
    const auto value = typedRealOf(*lineEdit(id), labels_.value(id), context_.ui, this);
    if (!value)
        return std::nullopt;
    return float(*value);
}

std::optional<std::uint32_t> DataBankPanel::typedCount(int id)
{
    const auto value = typedIntOf(*lineEdit(id), labels_.value(id), context_.ui, this);
    if (!value)
        return std::nullopt;
    if (*value < 0 || *value > std::int64_t(UINT32_MAX)) {
        context_.ui.message(this, QStringLiteral("\"%1\" must be a count of 0 or more.").arg(labels_.value(id)),
                            attention, common::MessageIcon::Warning);
        return std::nullopt;
    }
    return std::uint32_t(*value);
}

std::optional<aero::MarchSteps> DataBankPanel::typedSteps()
{
    const auto steadySteps = typedCount(1201);
    const auto steadyTimeStep = steadySteps ? typedReal(1137) : std::nullopt;
    const auto unsteadySteps = steadyTimeStep ? typedCount(1202) : std::nullopt;
    const auto unsteadyTimeStep = unsteadySteps ? typedReal(1138) : std::nullopt;
    if (!unsteadyTimeStep)
        return std::nullopt;
    return aero::MarchSteps{*steadySteps, *steadyTimeStep, *unsteadySteps, *unsteadyTimeStep};
}

aero::DataBankChoices DataBankPanel::choices() const
{
    aero::DataBankChoices chosen;
    chosen.panel3D = panel3D_->isChecked();
    chosen.panel2D = panel2D_->isChecked();
    chosen.prescribed = prescribed_->isChecked();
    chosen.freeFree = freeFree_->isChecked();
    return chosen;
}

// The view shows the step just made when the run's next report lets it paint.
void DataBankPanel::afterStep()
{
    emit viewsChanged();
}

}  // namespace gui
