#include "nodehub3/app/shown_nodes_model.h"

namespace nodehub3 {

void ShownNodesModel::showRows(const std::vector<char>& shown)
{
    beginResetModel();
    all_ = shown.empty();
    sourceRows_.clear();
    shownRowOf_.clear();
    if (!all_) {
        shownRowOf_.assign(shown.size(), -1);
        for (std::size_t row = 0; row < shown.size(); ++row)
            if (shown[row]) {
                shownRowOf_[row] = static_cast<int>(sourceRows_.size());
                sourceRows_.push_back(static_cast<int>(row));
            }
    }
    endResetModel();
}

QModelIndex ShownNodesModel::index(int row, int column, const QModelIndex& parent) const
{
    return hasIndex(row, column, parent) ? createIndex(row, column) : QModelIndex();
}

QModelIndex ShownNodesModel::parent(const QModelIndex&) const
{
    return {};
}

int ShownNodesModel::rowCount(const QModelIndex& parent) const
{
    if (parent.isValid() || !sourceModel())
        return 0;
    return all_ ? sourceModel()->rowCount() : static_cast<int>(sourceRows_.size());
}

int ShownNodesModel::columnCount(const QModelIndex& parent) const
{
    return parent.isValid() || !sourceModel() ? 0 : sourceModel()->columnCount();
}

QModelIndex ShownNodesModel::mapToSource(const QModelIndex& proxyIndex) const
{
    if (!proxyIndex.isValid() || !sourceModel())
        return {};
    return sourceModel()->index(sourceRow(proxyIndex.row()), proxyIndex.column());
}

QModelIndex ShownNodesModel::mapFromSource(const QModelIndex& sourceIndex) const
{
    if (!sourceIndex.isValid())
        return {};
    const int row = shownRow(sourceIndex.row());
    return row < 0 ? QModelIndex() : index(row, sourceIndex.column());
}

}  // namespace nodehub3
