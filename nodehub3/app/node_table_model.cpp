#include "nodehub3/app/node_table_model.h"

#include <algorithm>

#include "nodehub3/core/node_filter.h"

namespace nodehub3 {

namespace {

enum Column { IdColumn, XColumn, YColumn, ZColumn, ColumnCount };
static_assert(ColumnCount == nodeColumnCount);

}  // namespace

NodeTableModel::NodeTableModel(std::vector<NodeRow> rows, QObject* parent)
    : QAbstractTableModel(parent), rows_(std::move(rows))
{
    std::sort(rows_.begin(), rows_.end(),
              [](const NodeRow& a, const NodeRow& b) { return a.id < b.id; });
    ids_.reserve(rows_.size());
    for (const NodeRow& row : rows_)
        ids_.push_back(row.id);
}

int NodeTableModel::rowCount(const QModelIndex& parent) const
{
    return parent.isValid() ? 0 : static_cast<int>(rows_.size());
}

int NodeTableModel::columnCount(const QModelIndex& parent) const
{
    return parent.isValid() ? 0 : ColumnCount;
}

QVariant NodeTableModel::data(const QModelIndex& index, int role) const
{
    if (!index.isValid() || index.row() >= rowCount())
        return {};
    if (role == Qt::TextAlignmentRole)
        return QVariant(Qt::AlignRight | Qt::AlignVCenter);
    if (role != Qt::DisplayRole)
        return {};
    const NodeRow& row = rows_[static_cast<std::size_t>(index.row())];
    switch (index.column()) {
    case IdColumn:
        return row.id;
    case XColumn:
        return QString::fromStdString(nodeCellText(row, NodeColumn::X));
    case YColumn:
        return QString::fromStdString(nodeCellText(row, NodeColumn::Y));
    case ZColumn:
        return QString::fromStdString(nodeCellText(row, NodeColumn::Z));
    default:
        return {};
    }
}

QVariant NodeTableModel::headerData(int section, Qt::Orientation orientation, int role) const
{
    if (role != Qt::DisplayRole || orientation != Qt::Horizontal)
        return QAbstractTableModel::headerData(section, orientation, role);
    static const char* const titles[ColumnCount] = {"ID", "X", "Y", "Z"};
    return section >= 0 && section < ColumnCount ? QVariant(titles[section]) : QVariant();
}

int NodeTableModel::rowOf(int id) const
{
    const auto found = std::lower_bound(ids_.begin(), ids_.end(), id);
    return found != ids_.end() && *found == id ? static_cast<int>(found - ids_.begin()) : -1;
}

}  // namespace nodehub3
