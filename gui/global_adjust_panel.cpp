#include "gui/global_adjust_panel.h"

#include <algorithm>
#include <span>
#include <string_view>

#include <QCheckBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QVBoxLayout>

#include "common/text_format.h"
#include "gui/compact_fields.h"
#include "gui/compatible_group.h"
#include "gui/filled_fields.h"
#include "gui/private_messages.h"
#include "gui/tabs.h"
#include "model/aero_model_data.h"
#include "views/message_hold.h"

namespace gui {

namespace {

// Control ids of each row's result and target fields (0: no target), in the
// order of aero::globalRows.
struct RowIds {
    int result, target;
};
constexpr std::array<RowIds, aero::globalRowCount> rowIds = {{
    {1127, 0}, {1181, 1197}, {1189, 1193}, {1159, 0}, {1172, 1178}, {1151, 1155}, {1139, 1143},
    {1126, 0}, {1176, 0}, {1188, 1192}, {1153, 0}, {1171, 0}, {1150, 0}, {1138, 0},
    {1133, 0}, {1203, 0}, {1195, 1199}, {1175, 0}, {1180, 1184}, {1157, 1161}, {1145, 1149}, {1205, 0},
    {1132, 0}, {1182, 0}, {1194, 1198}, {1158, 0}, {1179, 0}, {1156, 0}, {1144, 0}, {1142, 0},
    {1163, 1202},
    {1162, 0}, {1168, 1211},
    {1141, 0}, {1187, 1212},
    {1164, 0}, {1134, 1152},
    {1147, 0}, {1140, 1146},
    {1186, 0}, {1223, 1216}, {1196, 1204}, {1154, 1160}, {1177, 1183}, {1191, 1190},
    {1201, 0}, {1220, 0},
    {1213, 0}, {1209, 0}, {1225, 1224}, {1165, 1185}, {1219, 1221}, {1215, 1214},
    {1217, 0}, {1222, 0},
    {1218, 0}, {1232, 0},
}};
constexpr std::array<int, aero::adjustedComponentCount> componentIds = {1206, 1166, 1167, 1208, 1207,
                                                                       1169, 1170, 1173, 1174};
// Rows shown with four decimals: the rolling moments of BETA and of the aileron.
constexpr std::array<int, 3> fourDecimalIds = {1163, 1162, 1168};

// The group boxes' captions in the three columns of the panel.
constexpr std::array<std::array<const char*, 6>, 3> boxColumns = {{
    {"CL - TRIM ALFA", "CM - TRIM ALFA", "CY - TRIM BETA", nullptr, nullptr, nullptr},
    {"CN - TRIM BETA", "CMX - TRIM BETA", "CR - TRIM AILERON", "CL - TRIM ELEVATOR", "CY - TRIM RUDDER",
     "CL - TRIM HTAIL"},
    {"CL - TRIM PITCH", "CM - TRIM PITCH", "CY - TRIM YAW", "CN - TRIM YAW", "TRIM ROLL", nullptr},
}};

QLineEdit* edit(int id, bool readOnly)
{
    return compactEdit(id, readOnly, 46);
}

}  // namespace

GlobalAdjustPanel::GlobalAdjustPanel(const PanelContext& context, QWidget* parent)
    : ControlPanel(tabTable[tab::GlobalAdjust].panelTemplate, tabTable[tab::GlobalAdjust].panelBorder,
                   parent),
      context_(context),
      progressBar_(named(new QProgressBar(this), 1210)),
      coreUi_(context.model, context.ui, this, progressBar_)
{
    // 57 result rows share the panel with the commands: a smaller font.
    useCompactFont(*this);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(4, 4, 4, 4);
    layout->setSpacing(3);
    layout->addWidget(createResultGroups());

    auto* commands = new QVBoxLayout;
    commands->setSpacing(3);
    commands->addWidget(createDataGroup());
    commands->addWidget(createComponentGroup());
    auto* adjustRow = new QHBoxLayout;
    auto* cl = named(new QPushButton(QStringLiteral("CL")), 1106);
    auto* cm = named(new QPushButton(QStringLiteral("CM")), 1107);
    adjustRow->addWidget(cl);
    adjustRow->addWidget(cm);
    commands->addWidget(compactGroup(QStringLiteral("ADJUST"), adjustRow));
    auto* calculateButton = named(new QPushButton(QStringLiteral("CALCULATE")), 1104);
    commands->addWidget(calculateButton);
    commands->addStretch();

    auto* bottom = new QHBoxLayout;
    bottom->setSpacing(3);
    bottom->addLayout(commands, 1);
    compatible_ = new CompatibleGroup(adjustTabCompatibleIds, context_.model, this);
    bottom->addWidget(compatible_, 0, Qt::AlignTop);
    progressBar_->setOrientation(Qt::Vertical);
    progressBar_->setTextVisible(false);
    progressBar_->setMaximumWidth(12);
    bottom->addWidget(progressBar_);
    layout->addLayout(bottom);
    layout->addStretch();

    connect(calculateButton, &QPushButton::clicked, this, &GlobalAdjustPanel::calculate);
    connect(cl, &QPushButton::clicked, this, [this] {
        // The notes measure the rows as the link posted after the command leaves them.
        adjust([this](aero::AeroModelData& m, const aero::AdjustedComponents& c, const auto& t) {
            return aero::adjustGlobalForces(m, c, compatible_->checks(), t);
        });
    });
    connect(cm, &QPushButton::clicked, this, [this] {
        adjust([](aero::AeroModelData& m, const aero::AdjustedComponents& c, const auto& t) {
            return aero::adjustGlobalMoments(m, c, t);
        });
    });
}

QWidget* GlobalAdjustPanel::createResultGroups()
{
    auto* holder = new QWidget;
    auto* columns = new QHBoxLayout(holder);
    columns->setContentsMargins(0, 0, 0, 0);
    columns->setSpacing(3);
    for (const auto& captions : boxColumns) {
        auto* column = new QVBoxLayout;
        column->setSpacing(2);
        for (const char* caption : captions) {
            if (!caption)
                continue;
            auto* grid = new QGridLayout;
            int line = 0;
            for (int r = 0; r < aero::globalRowCount; ++r) {
                const aero::GlobalRow& row = aero::globalRows[std::size_t(r)];
                if (std::string_view(row.box) != caption)
                    continue;
                const RowIds ids = rowIds[std::size_t(r)];
                grid->addWidget(new QLabel(QString::fromUtf8(row.label)), line, 0);
                results_[std::size_t(r)] = edit(ids.result, true);
                grid->addWidget(results_[std::size_t(r)], line, 1);
                if (ids.target) {
                    targets_[std::size_t(r)] = edit(ids.target, false);
                    grid->addWidget(targets_[std::size_t(r)], line, 2);
                }
                ++line;
            }
            grid->setColumnMinimumWidth(2, 46);
            column->addWidget(compactGroup(QString::fromUtf8(caption), grid));
        }
        column->addStretch();
        columns->addLayout(column);
    }
    return holder;
}

QWidget* GlobalAdjustPanel::createDataGroup()
{
    auto* grid = new QGridLayout;
    const struct {
        const char* label;
        int id;
        QLineEdit** field;
    } fields[] = {{"AREA", 1128, &area_}, {"CHORD", 1129, &chord_}, {"SPAN", 1135, &span_}, {"XREF", 1200, &xRef_}};
    int k = 0;
    for (const auto& f : fields) {
        *f.field = edit(f.id, false);
        grid->addWidget(new QLabel(QString::fromUtf8(f.label)), k / 2, (k % 2) * 2);
        grid->addWidget(*f.field, k / 2, (k % 2) * 2 + 1);
        ++k;
    }
    return compactGroup(QStringLiteral("DATA"), grid);
}

QWidget* GlobalAdjustPanel::createComponentGroup()
{
    auto* grid = new QGridLayout;
    for (int k = 0; k < aero::adjustedComponentCount; ++k) {
        components_[std::size_t(k)] =
            named(new QCheckBox(QString::fromUtf8(aero::adjustedComponentNames[std::size_t(k)])),
                  componentIds[std::size_t(k)]);
        grid->addWidget(components_[std::size_t(k)], k / 3, k % 3);
    }
    return compactGroup(QStringLiteral("COMPONENT"), grid);
}

// Rows computed for the boxes of a model read or divided since go with them;
// the typed targets stay.
void GlobalAdjustPanel::tabActivated()
{
    if (rowsBuild_ != context_.model.boxModelBuild)
        clearRows();
    const auto& refs = context_.model.referenceValues;
    fillField(*area_, "%8.3f", refs[aero::refvalue::AreaRef]);
    fillField(*chord_, "%8.3f", refs[aero::refvalue::ChordRef]);
    fillField(*span_, "%8.3f", refs[aero::refvalue::SpanRef]);
    fillField(*xRef_, "%8.3f", refs[aero::refvalue::XRef]);
}

void GlobalAdjustPanel::calculate()
{
    coreUi_.bind();
    aero::ReferenceData references;
    const struct {
        QLineEdit* edit;
        const char* field;
        double* value;
    } data[] = {{xRef_, "XREF", &references.xRef},
                {area_, "AREA", &references.area},
                {chord_, "CHORD", &references.chord},
                {span_, "SPAN", &references.span}};
    for (const auto& d : data) {
        const std::optional<double> value = fieldNumber(*d.edit, QString::fromUtf8(d.field), context_.ui, this);
        if (!value)
            return;
        *d.value = *value;
    }
    const auto calculated = aero::calculateGlobalCoefficients(context_.model, compatible_->checks(), references);
    if (!calculated)
        return;
    showRows(*calculated);
    emit viewsChanged();
}

// Once the link posted after "CL" or "CM" has run; rows that cannot be
// computed any more are emptied rather than left standing.
void GlobalAdjustPanel::showRowsAsCalculated()
{
    const auto values = aero::globalCoefficientsAsCalculated(context_.model);
    if (values)
        showRows(*values);
    else
        clearRows();
}

void GlobalAdjustPanel::showRows(const std::vector<std::optional<double>>& values)
{
    progressBar_->setRange(0, aero::globalRowCount);
    progressBar_->setValue(0);
    for (int r = 0; r < aero::globalRowCount; ++r) {
        QLineEdit* field = results_[std::size_t(r)];
        const int id = rowIds[std::size_t(r)].result;
        const bool fourDecimals =
            std::find(fourDecimalIds.begin(), fourDecimalIds.end(), id) != fourDecimalIds.end();
        // A control-surface row stays empty until a hinge moment has tagged its axis.
        const std::optional<double> value = values[std::size_t(r)];
        field->setText(value ? fieldText(fourDecimals ? "%8.4f" : "%8.3f", *value) : QString());
        progressBar_->setValue(r + 1);
    }
    rowsBuild_ = context_.model.boxModelBuild;
}

void GlobalAdjustPanel::clearRows()
{
    for (QLineEdit* field : results_)
        field->clear();
}

template <class Command>
void GlobalAdjustPanel::adjust(Command command)
{
    coreUi_.bind();
    // What the command tells comes up over the rows that show its end.
    const MessageHold held = holdMessages();
    const auto targets = typedTargets();
    if (!targets)
        return;
    aero::AdjustedComponents checked{};
    for (std::size_t k = 0; k < checked.size(); ++k)
        checked[k] = components_[k]->isChecked();
    if (!command(context_.model, checked, std::span<const double, aero::globalRowCount>(*targets)))
        return;
    postPrivateMessage(this, PrivateMessage::TrimFlags);
    // Queued behind the link, as a press of "CALCULATE" after the command would come.
    QMetaObject::invokeMethod(
        this, [this, held] { showRowsAsCalculated(); }, Qt::QueuedConnection);
    emit viewsChanged();
}

// An empty target counts as none; any other text must be a number.
std::optional<std::array<double, aero::globalRowCount>> GlobalAdjustPanel::typedTargets()
{
    std::array<double, aero::globalRowCount> targets{};
    for (std::size_t r = 0; r < targets.size(); ++r) {
        QLineEdit* field = targets_[r];
        if (!field || field->text().trimmed().isEmpty())
            continue;
        const auto value = fieldNumber(*field,
                                       QStringLiteral("%1 %2").arg(QString::fromUtf8(aero::globalRows[r].box),
                                                                   QString::fromUtf8(aero::globalRows[r].label)),
                                       context_.ui, this);
        if (!value)
            return std::nullopt;
        targets[r] = *value;
    }
    return targets;
}

}  // namespace gui
