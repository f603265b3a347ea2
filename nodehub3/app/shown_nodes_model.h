#pragma once
// The node table's rows that the filter shows. Which rows they are is worked
// out elsewhere (NodeFilterIndex, off the GUI thread): this model only maps
// its rows to the table's, and a new filter resets it in one pass over the
// flags. Qt's sorting and filtering proxy would test each row again and take
// about as long as formatting it, too long for a million rows at each key.
// The table it shows does not change.

#include <QAbstractProxyModel>

#include <vector>

namespace nodehub3 {

class ShownNodesModel : public QAbstractProxyModel {
    Q_OBJECT
public:
    using QAbstractProxyModel::QAbstractProxyModel;

    // One flag per source row, non-zero where it shows; empty: every row.
    void showRows(const std::vector<char>& shown);

    // The mappings as plain rows, for work over many rows at once: the
    // source row of a row of this model, and the row that shows a source row
    // (-1 where it does not show).
    int sourceRow(int row) const { return all_ ? row : sourceRows_[static_cast<std::size_t>(row)]; }
    int shownRow(int sourceRow) const
    {
        return all_ ? sourceRow : shownRowOf_[static_cast<std::size_t>(sourceRow)];
    }

    QModelIndex index(int row, int column, const QModelIndex& parent = QModelIndex()) const override;
    QModelIndex parent(const QModelIndex& child) const override;
    int rowCount(const QModelIndex& parent = QModelIndex()) const override;
    int columnCount(const QModelIndex& parent = QModelIndex()) const override;
    QModelIndex mapToSource(const QModelIndex& proxyIndex) const override;
    QModelIndex mapFromSource(const QModelIndex& sourceIndex) const override;

private:
    bool all_ = true;               // every row shows; the maps below are empty
    std::vector<int> sourceRows_;   // by row of this model
    std::vector<int> shownRowOf_;   // by source row; -1 where it does not show
};

}  // namespace nodehub3
