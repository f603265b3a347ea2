#include "nodehub3/app/chosen_rows_selection.h"

#include <QScrollBar>
#include <QTableView>

#include <algorithm>
#include <iterator>

#include "nodehub3/app/shown_nodes_model.h"

namespace nodehub3 {

namespace {

// Qt's list covers this many rows above the top of the view and twice as
// many below it: more than a screen shows, so that the view and a scroll
// paint the chosen rows before the list follows.
constexpr int rowsBesideView = 256;

}  // namespace

ChosenRowsSelection::ChosenRowsSelection(ShownNodesModel* shown, QTableView* view)
    : QItemSelectionModel(shown, view),
      shown_(shown),
      view_(view),
      committed_(static_cast<std::size_t>(shown->sourceModel()->rowCount()), 0),
      chosen_(committed_)
{
    QItemSelectionModel* replaced = view->selectionModel();
    view->setSelectionModel(this);
    delete replaced;
    connect(view->verticalScrollBar(), &QScrollBar::valueChanged, this,
            &ChosenRowsSelection::mirrorNearView);
    connect(view->verticalScrollBar(), &QScrollBar::rangeChanged, this,
            &ChosenRowsSelection::mirrorNearView);
}

// Qt's order of a command: Clear, then the pending command is committed
// unless this one replaces it (Current), then this one is applied.
void ChosenRowsSelection::select(const QItemSelection& selection,
                                 QItemSelectionModel::SelectionFlags command)
{
    if (resetting_) {
        QItemSelectionModel::select(selection, command);
        return;
    }
    if (command == QItemSelectionModel::NoUpdate)
        return;
    bool changed = false;
    if (command.testFlag(Clear))
        changed = clearShown();
    if (!command.testFlag(Current))
        commitPending();
    if (command.testFlag(Select) || command.testFlag(Deselect) || command.testFlag(Toggle))
        changed = setPending(selection, command) || changed;
    mirrorNearView();
    if (changed)
        emit chosenChanged();
}

void ChosenRowsSelection::reset()
{
    commitPending();
    resetting_ = true;
    QItemSelectionModel::reset();
    resetting_ = false;
    mirrorNearView();
}

std::vector<int> ChosenRowsSelection::chosenRows() const
{
    std::vector<int> rows;
    for (std::size_t row = 0; row < chosen_.size(); ++row) {
        if (chosen_[row])
            rows.push_back(static_cast<int>(row));
    }
    return rows;
}

void ChosenRowsSelection::choose(const std::vector<int>& sourceRows)
{
    pendingRows_.clear();
    std::fill(committed_.begin(), committed_.end(), 0);
    for (const int row : sourceRows)
        committed_[static_cast<std::size_t>(row)] = 1;
    chosen_ = committed_;
    mirrorNearView();
}

// Every row shown is no longer chosen; the pending rows are among them.
bool ChosenRowsSelection::clearShown()
{
    bool changed = false;
    const int rows = shown_->rowCount();
    for (int row = 0; row < rows; ++row) {
        const auto source = static_cast<std::size_t>(shown_->sourceRow(row));
        changed = changed || chosen_[source];
        committed_[source] = chosen_[source] = 0;
    }
    pendingRows_.clear();
    return changed;
}

void ChosenRowsSelection::commitPending()
{
    for (const int row : pendingRows_)
        committed_[static_cast<std::size_t>(row)] = chosen_[static_cast<std::size_t>(row)];
    pendingRows_.clear();
}

// Takes back the pending command and applies `command` to the rows of
// `selection` in its place; true when that changed what is chosen.
bool ChosenRowsSelection::setPending(const QItemSelection& selection,
                                     QItemSelectionModel::SelectionFlags command)
{
    std::vector<int> rows;
    for (const QItemSelectionRange& range : selection) {
        if (!range.isValid())
            continue;
        for (int row = range.top(); row <= range.bottom(); ++row)
            rows.push_back(shown_->sourceRow(row));
    }
    // A row in two ranges (cell by cell) is toggled once.
    std::sort(rows.begin(), rows.end());
    rows.erase(std::unique(rows.begin(), rows.end()), rows.end());

    std::vector<int> touched;
    std::set_union(pendingRows_.begin(), pendingRows_.end(), rows.begin(), rows.end(),
                   std::back_inserter(touched));
    std::vector<char> before;
    before.reserve(touched.size());
    for (const int row : touched)
        before.push_back(chosen_[static_cast<std::size_t>(row)]);

    for (const int row : pendingRows_)
        chosen_[static_cast<std::size_t>(row)] = committed_[static_cast<std::size_t>(row)];
    for (const int row : rows) {
        const auto r = static_cast<std::size_t>(row);
        chosen_[r] = command.testFlag(Deselect) ? 0
                     : command.testFlag(Toggle) ? !committed_[r]
                                                : 1;
    }
    pendingRows_ = std::move(rows);

    for (std::size_t k = 0; k < touched.size(); ++k) {
        if (chosen_[static_cast<std::size_t>(touched[k])] != before[k])
            return true;
    }
    return false;
}

// Qt's list set to the chosen rows near the view, in runs of neighbouring rows.
void ChosenRowsSelection::mirrorNearView()
{
    QItemSelection near;
    const int rows = shown_->rowCount();
    const int lastColumn = shown_->columnCount() - 1;
    if (rows > 0 && lastColumn >= 0) {
        const int top = std::max(0, view_->rowAt(0));
        const int first = std::max(0, top - rowsBesideView);
        const int last = std::min(rows - 1, top + 2 * rowsBesideView);
        const auto chosen = [this](int row) {
            return chosen_[static_cast<std::size_t>(shown_->sourceRow(row))] != 0;
        };
        for (int row = first; row <= last; ++row) {
            if (!chosen(row))
                continue;
            int end = row;
            while (end < last && chosen(end + 1))
                ++end;
            near.select(shown_->index(row, 0), shown_->index(end, lastColumn));
            row = end;
        }
    }
    QItemSelectionModel::select(near, QItemSelectionModel::ClearAndSelect);
}

}  // namespace nodehub3
