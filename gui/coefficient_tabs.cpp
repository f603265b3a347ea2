#include "gui/coefficient_tabs.h"

#include <QAbstractButton>
#include <QCheckBox>
#include <QCoreApplication>
#include <QLineEdit>

#include "gui/compatible_group.h"
#include "gui/control_panel.h"
#include "gui/private_messages.h"
#include "gui/tabs.h"
#include "views/typed_number.h"

namespace gui {

namespace {

constexpr int hingeComputeId = 1237;
constexpr int unselectId = 1136;
constexpr int calculateId = 1104;
constexpr int machId = 1267;

ControlPanel* panelOf(QWidget* control)
{
    for (QWidget* widget = control; widget; widget = widget->parentWidget())
        if (auto* panel = qobject_cast<ControlPanel*>(widget))
            return panel;
    return nullptr;
}

// Delivered at once, not posted: the tab's fields are up to date when the
// next button is pressed.
void activate(const PanelDirectory& panels, int tab, int anyControl)
{
    if (ControlPanel* panel = panelOf(panels.control(tab, anyControl))) {
        QEvent activated(eventType(PrivateMessage::TabActivated));
        QCoreApplication::sendEvent(panel, &activated);
    }
}

void press(const PanelDirectory& panels, int tab, int id)
{
    if (auto* button = qobject_cast<QAbstractButton*>(panels.control(tab, id)))
        button->click();
}

// The Global Adjust tab's "Compatible" ticks as the user set them, put back
// when the guard goes.
class CompatibleTicksGuard {
public:
    explicit CompatibleTicksGuard(const PanelDirectory& panels)
    {
        for (std::size_t k = 0; k < boxes_.size(); ++k) {
            boxes_[k] = qobject_cast<QCheckBox*>(panels.control(tab::GlobalAdjust, adjustTabCompatibleIds[k]));
            ticks_[k] = boxes_[k] && boxes_[k]->isChecked();
        }
    }
    ~CompatibleTicksGuard()
    {
        for (std::size_t k = 0; k < boxes_.size(); ++k)
            if (boxes_[k])
                boxes_[k]->setChecked(ticks_[k]);
    }
    CompatibleTicksGuard(const CompatibleTicksGuard&) = delete;
    CompatibleTicksGuard& operator=(const CompatibleTicksGuard&) = delete;

private:
    std::array<QCheckBox*, aero::compatibleBoxCount> boxes_{};
    aero::CompatibleChecks ticks_{};
};

QString fieldText(const PanelDirectory& panels, int tab, int id)
{
    const auto* edit = qobject_cast<const QLineEdit*>(panels.control(tab, id));
    return edit ? edit->text() : QString();
}

enum class FieldKind { Value, Target };

// The number typed in a field the report reads into `typed`, which an empty
// field leaves empty, and so does a target field that still shows the row
// "COMPUTE" wrote into it: no target was typed there. False after telling the
// user of text that is not a number.
bool readReportField(const PanelDirectory& panels, int tab, int id, const char* name, FieldKind kind,
                     std::optional<float>& typed, UiServices& ui, QWidget* owner)
{
    const auto* edit = qobject_cast<const QLineEdit*>(panels.control(tab, id));
    if (!edit || edit->text().trimmed().isEmpty() || (kind == FieldKind::Target && filledValue(*edit)))
        return true;
    const auto value = typedRealOf(*edit, QString::fromUtf8(name), ui, owner);
    if (!value)
        return false;
    typed = float(*value);
    return true;
}

}  // namespace

void refreshCoefficientTabs(const PanelDirectory& panels, bool unselectCompatible)
{
    activate(panels, tab::HingeMoment, hingeComputeId);
    press(panels, tab::HingeMoment, hingeComputeId);
    activate(panels, tab::GlobalAdjust, calculateId);
    if (!unselectCompatible) {
        press(panels, tab::GlobalAdjust, calculateId);
        return;
    }
    // A "CALCULATE" that links no column; the ticks are the user's again after it.
    const CompatibleTicksGuard ticks(panels);
    press(panels, tab::GlobalAdjust, unselectId);
    press(panels, tab::GlobalAdjust, calculateId);
}

CoefficientTabFields::CoefficientTabFields(const PanelDirectory& panels, aero::AeroModelData& model)
    : model_(model), hingeFields_(model.hingeFields)
{
    const std::pair<int, int> tabs[] = {{tab::HingeMoment, hingeComputeId}, {tab::GlobalAdjust, calculateId}};
    for (const auto& [tab, anyControl] : tabs)
        if (ControlPanel* panel = panelOf(panels.control(tab, anyControl)))
            for (QLineEdit* field : panel->findChildren<QLineEdit*>())
                fields_.emplace_back(field, fieldContents(*field));
}

void CoefficientTabFields::giveBack() const
{
    for (const auto& [field, contents] : fields_)
        restoreFieldContents(*field, contents);
    // After the fields, whose edits tell the model.
    model_.hingeFields = hingeFields_;
}

std::optional<aero::AdjustedCoefficients> coefficientReport(const PanelDirectory& panels, UiServices& ui,
                                                            QWidget* owner)
{
    using tab::GlobalAdjust;
    using tab::HingeMoment;
    aero::AdjustedCoefficients r;
    const struct {
        int tab, id;
        const char* name;
        float* value;
    } fields[] = {
        {GlobalAdjust, 1181, "CL - TRIM ALFA: WING", &r.clWing.adjusted},
        {GlobalAdjust, 1189, "CL - TRIM ALFA: FUS", &r.clFuselage.adjusted},
        {GlobalAdjust, 1139, "CL - TRIM ALFA: HTAIL", &r.clHtail.adjusted},
        {GlobalAdjust, 1172, "CL - TRIM ALFA: ENG", &r.clNacelle.adjusted},
        {GlobalAdjust, 1151, "CL - TRIM ALFA: PYLON", &r.clPylon.adjusted},
        {GlobalAdjust, 1127, "CL - TRIM ALFA: A/C", &r.clTotal},
        {GlobalAdjust, 1126, "CM - TRIM ALFA: A/C", &r.cmTotal},
        {GlobalAdjust, 1133, "CY - TRIM BETA: A/C", &r.cyTotal},
        {GlobalAdjust, 1132, "CN - TRIM BETA: A/C", &r.cnTotal},
        {GlobalAdjust, 1145, "CY - TRIM BETA: VTAIL", &r.cyVtail.adjusted},
        {HingeMoment, 1214, "Aileron B1", &r.aileron.b1},
        {HingeMoment, 1231, "Aileron B2", &r.aileron.b2},
        {HingeMoment, 1259, "Aileron B3", &r.aileron.b3},
        {HingeMoment, 1261, "Aileron Automatism", &r.aileron.automatism},
        {HingeMoment, 1222, "Elevator B1", &r.elevator.b1},
        {HingeMoment, 1242, "Elevator B2", &r.elevator.b2},
        {HingeMoment, 1267, "Elevator B3", &r.elevator.b3},
        {HingeMoment, 1274, "Elevator Automatism", &r.elevator.automatism},
        {HingeMoment, 1238, "Rudder B1", &r.rudder.b1},
        {HingeMoment, 1248, "Rudder B2", &r.rudder.b2},
        {HingeMoment, 1281, "Rudder B3", &r.rudder.b3},
        {HingeMoment, 1288, "Rudder Automatism", &r.rudder.automatism},
    };
    for (const auto& f : fields) {
        std::optional<float> typed;
        if (!readReportField(panels, f.tab, f.id, f.name, FieldKind::Value, typed, ui, owner))
            return std::nullopt;
        *f.value = typed.value_or(0.0f);
    }
    const struct {
        int tab, id;
        const char* name;
        std::optional<float>* target;
    } targets[] = {
        {GlobalAdjust, 1197, "CL - TRIM ALFA: WING target", &r.clWing.reference},
        {GlobalAdjust, 1193, "CL - TRIM ALFA: FUS target", &r.clFuselage.reference},
        {GlobalAdjust, 1143, "CL - TRIM ALFA: HTAIL target", &r.clHtail.reference},
        {GlobalAdjust, 1178, "CL - TRIM ALFA: ENG target", &r.clNacelle.reference},
        {GlobalAdjust, 1155, "CL - TRIM ALFA: PYLON target", &r.clPylon.reference},
        {GlobalAdjust, 1149, "CY - TRIM BETA: VTAIL target", &r.cyVtail.reference},
        {HingeMoment, 1265, "Aileron Adjust B2", &r.aileron.b2Target},
        {HingeMoment, 1266, "Aileron Adjust B3", &r.aileron.b3Target},
        {HingeMoment, 1270, "Elevator Adjust B2", &r.elevator.b2Target},
        {HingeMoment, 1271, "Elevator Adjust B3", &r.elevator.b3Target},
        {HingeMoment, 1285, "Rudder Adjust B2", &r.rudder.b2Target},
        {HingeMoment, 1286, "Rudder Adjust B3", &r.rudder.b3Target},
    };
    for (const auto& t : targets)
        if (!readReportField(panels, t.tab, t.id, t.name, FieldKind::Target, *t.target, ui, owner))
            return std::nullopt;
    if (const auto* edit = qobject_cast<const QLineEdit*>(panels.control(tab::AeroModel, machId))) {
        const auto mach = typedRealOf(*edit, QStringLiteral("Mach to generate AIC"), ui, owner);
        if (!mach)
            return std::nullopt;
        r.mach = float(*mach);
    }
    r.aileron.percentText = fieldText(panels, HingeMoment, 1273).toStdString();
    r.elevator.percentText = fieldText(panels, HingeMoment, 1291).toStdString();
    r.rudder.percentText = fieldText(panels, HingeMoment, 1290).toStdString();
    return r;
}

}  // namespace gui
