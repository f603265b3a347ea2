#pragma once
// The offered nodes as table rows: ID, X, Y, Z, by increasing id, each cell
// as the filter reads it (nodeCellText).

#include <QAbstractTableModel>

#include <vector>

#include "nodehub3/core/node_picker.h"

namespace nodehub3 {

class NodeTableModel : public QAbstractTableModel {
    Q_OBJECT
public:
    explicit NodeTableModel(std::vector<NodeRow> rows, QObject* parent = nullptr);

    int rowCount(const QModelIndex& parent = QModelIndex()) const override;
    int columnCount(const QModelIndex& parent = QModelIndex()) const override;
    QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;
    QVariant headerData(int section, Qt::Orientation orientation,
                        int role = Qt::DisplayRole) const override;

    const std::vector<NodeRow>& rows() const { return rows_; }
    const std::vector<int>& ids() const { return ids_; }
    // The row of node `id`; -1 when it is not offered.
    int rowOf(int id) const;

private:
    std::vector<NodeRow> rows_;
    std::vector<int> ids_;
};

}  // namespace nodehub3
