#include "ponderel/app/panel_text.h"

#include <climits>
#include <utility>

#include <QLineEdit>

#include "common/numbers.h"
#include "common/text_format.h"
#include "ponderel/app/control_panel.h"
#include "ponderel/app/panel_controls.h"
#include "views/typed_number.h"
#include "views/ui_services.h"

namespace ponderel_app {

namespace {

// The name the messages give each number edit: its label and, in a row of
// edits, its column.
QString fieldName(int id)
{
    using namespace control;
    static const std::pair<int, const char*> names[] = {
        {Conm2Base, "CONM2"},
        {RightSideOffset, "Right side GRID"},
        {GridNumber, "GRID numbe"},  // the label as the panel shows it
        {ToleranceIxx, "Error [%] Ixx"},
        {ToleranceIyy, "Error [%] Iyy"},
        {ToleranceIzz, "Error [%] Izz"},
        {hingePointA[0], "Point A x"},
        {hingePointA[1], "Point A y"},
        {hingePointA[2], "Point A z"},
        {hingePointB[0], "Point B x"},
        {hingePointB[1], "Point B y"},
        {hingePointB[2], "Point B z"},
        {clipEdits[0], "Clip Plane x min"},
        {clipEdits[1], "Clip Plane x max"},
        {clipEdits[2], "Clip Plane y min"},
        {clipEdits[3], "Clip Plane y max"},
        {clipEdits[4], "Clip Plane z min"},
        {clipEdits[5], "Clip Plane z max"},
    };
    for (const auto& [editId, name] : names)
        if (editId == id)
            return QString::fromUtf8(name);
    return controlName(id);
}

}  // namespace

int integerOf(const QString& text)
{
    return common::leadingInt(text.toStdString());
}

std::optional<float> typedRealIn(ControlPanel& panel, int id, gui::UiServices& ui)
{
    const std::optional<double> value = gui::typedRealOf(*panel.edit(id), fieldName(id), ui, &panel);
    if (!value)
        return std::nullopt;
    return float(*value);
}

std::optional<int> typedIntIn(ControlPanel& panel, int id, gui::UiServices& ui)
{
    const QString field = fieldName(id);
    const std::optional<std::int64_t> value = gui::typedIntOf(*panel.edit(id), field, ui, &panel);
    if (!value)
        return std::nullopt;
    if (*value < INT_MIN || *value > INT_MAX) {
        ui.message(&panel, QStringLiteral("\"%1\" holds %2, which is too large.")
                              .arg(field, panel.edit(id)->text().trimmed()),
                   QStringLiteral("Attention!"), common::MessageIcon::Warning);
        return std::nullopt;
    }
    return int(*value);
}

QString gridIdText(int id)
{
    return formatted("%8i", id);
}

QString formatted(const char* format, double value)
{
    return QString::fromStdString(common::cformat(format, value));
}

QString formatted(const char* format, int value)
{
    return QString::fromStdString(common::cformat(format, value));
}

}  // namespace ponderel_app
