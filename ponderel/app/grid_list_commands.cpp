// The commands on the GRID list 1017, the GRIDs that carry the current bay's
// mass: one GRID added or removed, the GRIDs inside the clip box, none, or
// those of the bay before. The list holds each GRID once.

#include <QComboBox>
#include <QLineEdit>
#include <QListWidget>

#include "ponderel/app/commands.h"
#include "ponderel/app/control_panel.h"
#include "ponderel/app/grid_listing.h"
#include "ponderel/app/panel_controls.h"
#include "ponderel/app/panel_text.h"
#include "ponderel/core/clip_box.h"
#include "ponderel/core/fit_listing.h"
#include "ponderel/core/fit_request.h"
#include "views/command_run.h"
#include "views/ui_services.h"

namespace ponderel_app {

namespace {

const QString attention = QStringLiteral("Attention");

bool isListed(const QListWidget* list, const QString& text)
{
    return !list->findItems(text, Qt::MatchExactly).isEmpty();
}

// The id typed into (or picked into) edit 1022, as the list shows it; nothing
// after telling the user that the edit holds no whole number.
std::optional<QString> typedGridText(CommandContext& context)
{
    const std::optional<int> id = typedIntIn(context.panel, control::GridNumber, context.ui);
    if (!id)
        return std::nullopt;
    return gridIdText(*id);
}

// The count, the current bay's GRID records, the result list and the colours
// of the GRIDs follow the list: new records hold no fit, so the last fit's
// results go with the old ones.
void afterListChange(CommandContext& context)
{
    QListWidget* list = context.panel.gridList();
    context.panel.showNumber(control::TotalGrid, formatted("%8i", list->count()));
    ponderel::Bay* bay = context.currentBay();
    if (bay) {
        const std::optional<int> rightSideOffset =
            typedIntIn(context.panel, control::RightSideOffset, context.ui);
        if (rightSideOffset &&
            ponderel::rebuildBayGridTable(context.model, *context.panel.currentBayIndex(),
                                          listedGridIds(list), *rightSideOffset))
            showFitListing(context.panel, ponderel::storedFitListing(*bay));
    }
    ponderel::buildGridPointVertices(context.model, bay, context.display);
}

}  // namespace

void addGrid(CommandContext& context)
{
    if (context.tellsThatNoBayIsShown())
        return;
    const std::optional<QString> typed = typedGridText(context);
    if (!typed)
        return;
    const QString& text = *typed;
    if (isListed(context.panel.gridList(), text)) {
        context.ui.message(&context.panel, QStringLiteral("This GRID was selected!!!"), attention,
                           common::MessageIcon::Warning);
        return;
    }
    const int id = integerOf(text);
    if (!context.model.findGrid(id)) {
        context.ui.message(&context.panel, QString::fromStdString(ponderel::gridNotInMeshText(id)),
                           attention, common::MessageIcon::Warning);
        return;
    }
    context.panel.gridList()->addItem(text);
    afterListChange(context);
}

void removeGrid(CommandContext& context)
{
    if (context.tellsThatNoBayIsShown())
        return;
    // The typed id is read as ADD reads it, so "12" removes the entry it added.
    const std::optional<QString> typed = typedGridText(context);
    if (!typed)
        return;
    const QList<QListWidgetItem*> found =
        context.panel.gridList()->findItems(*typed, Qt::MatchExactly);
    if (!found.isEmpty())
        delete found.constFirst();
    afterListChange(context);
}

void selectGrids(CommandContext& context)
{
    if (context.tellsThatNoBayIsShown())
        return;
    const gui::CommandRun run(&context.panel, QStringLiteral("SELECTION"), gui::CommandRun::Cancel::NotOffered,
                              context.panel.progressBar());
    QListWidget* list = context.panel.gridList();
    list->clear();
    const ponderel::ClipBox box =
        ponderel::clipBoxAt(context.model, context.panel.clipSliderPositions());
    listInOrder(*list, ponderel::gridsInside(context.model, box), *context.model.ui);
    afterListChange(context);
}

void cleanGrids(CommandContext& context)
{
    if (context.tellsThatNoBayIsShown())
        return;
    context.panel.gridList()->clear();
    afterListChange(context);
}

void addPreviousBayGrids(CommandContext& context)
{
    if (context.tellsThatNoBayIsShown() || !context.currentBay())
        return;
    // The bay shown is the one the combo names.
    const QComboBox* combo = context.panel.bayCombo();
    const int position = combo->currentIndex();
    ponderel::MassModel& model = context.model;
    if (position == 0) {
        ponderel::buildGridPointVertices(model, context.currentBay(), context.display);
        return;
    }
    const std::size_t previous = std::size_t(combo->itemData(position - 1).toULongLong());
    if (previous >= model.bays.size())
        return;
    const ponderel::Bay& bay = model.bays[previous];
    const gui::CommandRun run(&context.panel, QStringLiteral("PREVIOUS"), gui::CommandRun::Cancel::NotOffered,
                              context.panel.progressBar());
    listAlso(*context.panel.gridList(), ponderel::pickedGrids(bay, model.componentType), *model.ui);
    context.panel.showNumber(control::TotalGrid, formatted("%8i", int(bay.gridMasses.size())));
    ponderel::buildGridPointVertices(model, &bay, context.display);
}

}  // namespace ponderel_app
