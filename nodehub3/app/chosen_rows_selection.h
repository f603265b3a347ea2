#pragma once
// The node table's selection kept as one flag per node. Qt's own selection
// model keeps a list of ranges that every painted cell and every click walks,
// and that a change compares pair by pair: with 100,000 scattered rows chosen a
// click took seconds. Here each command of the view is applied to the flags
// with Qt's meaning of Clear, Select, Deselect, Toggle and Current, and Qt's
// list holds only the chosen rows near the view, which is all it paints. A
// command reaches the rows shown; those the filter hides keep their flags.

#include <QItemSelectionModel>

#include <vector>

class QTableView;

namespace nodehub3 {

class ShownNodesModel;

class ChosenRowsSelection : public QItemSelectionModel {
    Q_OBJECT
public:
    // Becomes the selection model of `view`, which shows `shown`.
    ChosenRowsSelection(ShownNodesModel* shown, QTableView* view);

    using QItemSelectionModel::select;
    void select(const QItemSelection& selection,
                QItemSelectionModel::SelectionFlags command) override;
    // The filter showed other rows: the choice stays.
    void reset() override;

    // Rows of the source model, in order.
    std::vector<int> chosenRows() const;
    // Replaces the choice by these source rows; tells no chosenChanged.
    void choose(const std::vector<int>& sourceRows);

signals:
    // A command of the view changed the choice.
    void chosenChanged();

private:
    bool clearShown();
    void commitPending();
    bool setPending(const QItemSelection& selection, QItemSelectionModel::SelectionFlags command);
    void mirrorNearView();

    ShownNodesModel* shown_;
    QTableView* view_;
    std::vector<char> committed_;  // per source row, without the pending command
    std::vector<char> chosen_;     // per source row, with it
    // The rows of Qt's "current" selection: the next command with the Current
    // flag replaces it (a Shift+click reaching further, a drag going on).
    std::vector<int> pendingRows_;
    bool resetting_ = false;  // Qt's reset clears its own list only
};

}  // namespace nodehub3
