// The commands around the bays: reading the bay table, showing a bay and
// moving its box with the clip sliders.

#include <filesystem>

#include <QComboBox>
#include <QLineEdit>
#include <QListWidget>
#include <QMetaObject>

#include "ponderel/app/commands.h"
#include "ponderel/app/control_panel.h"
#include "ponderel/app/grid_listing.h"
#include "ponderel/app/panel_controls.h"
#include "ponderel/app/panel_text.h"
#include "ponderel/app/view_camera.h"
#include "ponderel/core/bay_readiness.h"
#include "ponderel/core/bay_table_reader.h"
#include "ponderel/core/fit_listing.h"
#include "views/command_run.h"
#include "views/gl_view.h"
#include "views/ui_services.h"

namespace ponderel_app {

namespace {

void showBayValues(ControlPanel& panel, const ponderel::Bay& bay)
{
    const auto set = [&](int id, const char* format, float value) {
        panel.showNumber(id, formatted(format, double(value)));
    };
    set(control::Mass, "%8.3f", bay.mass);
    set(control::CgX, "%8.4f", bay.cg[0]);
    set(control::CgY, "%8.4f", bay.cg[1]);
    set(control::CgZ, "%8.4f", bay.cg[2]);
    set(control::Ixx, "%8.3f", bay.ixx);
    set(control::Iyy, "%8.3f", bay.iyy);
    set(control::Izz, "%8.3f", bay.izz);
    set(control::IhhTarget, "%8.3f", bay.ihhTarget);
    showTolerances(panel, bay);
    for (std::size_t axis = 0; axis < 3; ++axis) {
        set(control::clipEdits[2 * axis], "%7.3f", bay.boxMin[axis]);
        set(control::clipEdits[2 * axis + 1], "%7.3f", bay.boxMax[axis]);
    }
    QLineEdit* description = panel.edit(control::Description);
    description->setText(QString::fromStdString(bay.description));
    description->setCursorPosition(0);
}

}  // namespace

void showTolerances(ControlPanel& panel, const ponderel::Bay& bay)
{
    const int ids[] = {control::ToleranceIxx, control::ToleranceIyy, control::ToleranceIzz};
    for (std::size_t axis = 0; axis < 3; ++axis)
        panel.showNumber(ids[axis], formatted("%8.3f", double(bay.tolerance[axis])));
}

ponderel::Bay* CommandContext::currentBay() const
{
    const std::optional<std::size_t> index = panel.currentBayIndex();
    if (!index || *index >= model.bays.size())
        return nullptr;
    return &model.bays[*index];
}

namespace {

// True, after telling the user, when a command is refused.
bool tellsRefusal(const CommandContext& context, const std::optional<std::string>& refusal)
{
    if (!refusal)
        return false;
    context.ui.message(&context.panel, QString::fromStdString(*refusal),
                       QStringLiteral("Attention"), common::MessageIcon::Warning);
    return true;
}

}  // namespace

bool CommandContext::tellsThatNoBayIsShown() const
{
    return tellsRefusal(*this, ponderel::shownBayRefusal(model, currentBay() != nullptr));
}

bool CommandContext::tellsThatTheComponentChanged() const
{
    return tellsRefusal(*this, ponderel::componentRefusal(model, componentRadio()));
}

bool CommandContext::tellsWhyNoFileIsWritten() const
{
    return tellsRefusal(*this, ponderel::bayTableRefusal(model)) ||
           tellsThatTheComponentChanged();
}

ponderel::ComponentRadio CommandContext::componentRadio() const
{
    return panel.checkedComponent().value_or(ponderel::ComponentRadio::Wing);
}

bool takeBayBoxFromEdits(ControlPanel& panel, ponderel::Bay& bay, gui::UiServices& ui)
{
    std::array<float, 6> limits{};
    for (std::size_t e = 0; e < limits.size(); ++e) {
        const std::optional<float> value = typedRealIn(panel, control::clipEdits[e], ui);
        if (!value)
            return false;
        limits[e] = *value;
    }
    for (std::size_t axis = 0; axis < 3; ++axis) {
        bay.boxMin[axis] = limits[2 * axis];
        bay.boxMax[axis] = limits[2 * axis + 1];
    }
    return true;
}

void enableBayTable(CommandContext& context)
{
    context.panel.enableBayTableRow();
}

void readBayTable(CommandContext& context)
{
    const std::optional<ponderel::ComponentRadio> radio = context.panel.checkedComponent();
    if (!radio)
        return;
    QLineEdit* path = context.panel.edit(control::BayTablePath);
    if (!ponderel::readBayTable(context.model, std::filesystem::path(path->text().toStdString()),
                                ponderel::componentOf(*radio))) {
        path->setText(context.loaded.bayTable);
        return;
    }
    context.loaded.bayTable = path->text();
    context.panel.control(control::ReadPreviousResult)->setEnabled(true);
    context.panel.listBays(context.model.bays);
    ponderel::clearBayDisplay(context.display);
    ponderel::buildGridPointVertices(context.model, nullptr, context.display);
    context.glView.rotY = 0;
    context.glView.rotX = 0;
}

void showBay(CommandContext& context)
{
    ponderel::Bay* bay = context.currentBay();
    if (!bay)
        return;
    ControlPanel& panel = context.panel;
    panel.gridList()->clear();
    showBayValues(panel, *bay);
    ponderel::buildBayDisplay(*bay, context.display);
    // The mesh and the bay's box, about the bay's centre of gravity.
    const ponderel::Bounds box{bay->boxMin, bay->boxMax};
    const std::optional<ponderel::Bounds> mesh = ponderel::meshBounds(context.model);
    frameBox(context.glView, bay->cg, mesh ? ponderel::unite(*mesh, box) : box);

    const gui::CommandRun run(&panel, QStringLiteral("BAY %1").arg(panel.bayCombo()->currentText().trimmed()),
                              gui::CommandRun::Cancel::NotOffered, panel.progressBar());
    listInOrder(*panel.gridList(), ponderel::pickedGrids(*bay, context.model.componentType), *context.model.ui);
    panel.showNumber(control::TotalGrid, formatted("%8i", int(bay->gridMasses.size())));
    showFitListing(panel, ponderel::storedFitListing(*bay));
    ponderel::buildGridPointVertices(context.model, bay, context.display);

    // The sliders move once this command is done, as the panel's own message;
    // posted after the listing, whose progress steps handle pending events.
    const ponderel::ClipSliderPositions positions =
        ponderel::clipSliderPositionsFor(context.model, {bay->boxMin, bay->boxMax});
    QMetaObject::invokeMethod(
        &panel, [&panel, positions] { panel.moveClipSliders(positions); }, Qt::QueuedConnection);
}

void applyClipBox(CommandContext& context)
{
    // The edits first, so that the box drawn is where the sliders are now.
    const ponderel::ClipSliderPositions positions = context.panel.clipSliderPositions();
    for (std::size_t s = 0; s < positions.size(); ++s) {
        const float coordinate = ponderel::clipCoordinate(context.model, int(s / 2), positions[s]);
        context.panel.showNumber(control::clipEdits[s], formatted("%7.3f", double(coordinate)));
    }
    ponderel::Bay* bay = context.currentBay();
    if (!bay)
        return;
    if (takeBayBoxFromEdits(context.panel, *bay, context.ui))
        ponderel::buildBayDisplay(*bay, context.display);
}

}  // namespace ponderel_app
