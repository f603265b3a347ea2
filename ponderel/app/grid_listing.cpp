#include "ponderel/app/grid_listing.h"

#include <algorithm>
#include <unordered_set>

#include <QListWidget>

#include "common/core_ui.h"
#include "ponderel/app/panel_text.h"
#include "ponderel/core/mass_model.h"

namespace ponderel_app {

std::vector<int> listedGridIds(const QListWidget* list)
{
    std::vector<int> ids;
    for (int row = 0; row < list->count(); ++row)
        ids.push_back(integerOf(list->item(row)->text()));
    return ids;
}

// One at a time, the sorted list looks for each GRID's place and repaints:
// seconds for a bay of 100,000 GRIDs.
void listInOrder(QListWidget& list, const std::vector<int>& ids, common::CoreUi& progress)
{
    constexpr qsizetype chunk = 4096;
    QStringList texts;
    texts.reserve(qsizetype(ids.size()));
    for (int id : ids)
        texts << gridIdText(id);
    // The order the list sorts its texts in.
    std::sort(texts.begin(), texts.end());
    progress.progressBegin(unsigned(1 + (texts.size() + chunk - 1) / chunk));
    progress.progressStep();
    list.setSortingEnabled(false);
    for (qsizetype first = 0; first < texts.size(); first += chunk) {
        list.addItems(texts.mid(first, chunk));
        progress.progressStep();
    }
    list.setSortingEnabled(true);
}

void listInOrder(QListWidget& list, std::span<const ponderel::GridMass> grids, common::CoreUi& progress)
{
    std::vector<int> ids;
    ids.reserve(grids.size());
    for (const ponderel::GridMass& g : grids)
        ids.push_back(g.gridId);
    listInOrder(list, ids, progress);
}

// The list is filled anew in the chunks of listInOrder: a GRID inserted into
// a long list moves every row after it, and looking each one up in the list
// took seconds more.
void listAlso(QListWidget& list, std::span<const ponderel::GridMass> grids, common::CoreUi& progress)
{
    std::vector<int> ids = listedGridIds(&list);
    std::unordered_set<int> listed(ids.begin(), ids.end());
    for (const ponderel::GridMass& g : grids)
        if (listed.insert(g.gridId).second)
            ids.push_back(g.gridId);
    const QListWidgetItem* current = list.currentItem();
    const QString currentText = current ? current->text() : QString();
    list.clear();
    listInOrder(list, ids, progress);
    if (!currentText.isNull())
        list.setCurrentItem(list.findItems(currentText, Qt::MatchExactly).constFirst());
}

}  // namespace ponderel_app
