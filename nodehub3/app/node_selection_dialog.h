#pragma once
// Lets the user pick nodes from a filterable table or type them in the "IDs"
// line as a list with ranges ("101, 105-110"). The line and the table show one
// choice: picking rows rewrites the line, typing chooses the rows, and rows the
// filter hides stay chosen. The choice is kept apart from the line's text, so
// that a list of any length is taken whole: one too long to show (a paste of
// thousands of ids, the rows of a filter) leaves the line empty, telling how
// many nodes are chosen, rather than cut, and the line stays quick to type in.
// A paste that long which is refused is kept apart the same way: the line
// tells that it was refused, the message below why, Ctrl+C in the line copies
// it to be corrected, and what is typed or pasted next replaces it.
// It opens with the choice's ids chosen; a GRID that is not offered is told
// why when typed. Ranges that leave out nodes (GRIDs not offered, ids no node
// has) are told at OK, and the user goes on without them or changes the line;
// OK with no node is told and refused. Above the table it tells what the
// selection before wrote. The filter runs off the GUI thread, so typing into
// it stays fluent in a list of a million nodes; the rows follow as soon as it
// is done with the last text typed.

#include <QDialog>

#include <memory>
#include <string>
#include <vector>

#include "common/core_ui.h"
#include "nodehub3/core/id_list.h"
#include "nodehub3/core/node_picker.h"

class QDialogButtonBox;
class QLabel;
class QLineEdit;
class QTableView;

namespace nodehub3 {

class ChosenRowsSelection;
class NodeFilterWorker;
class NodeTableModel;
class ShownNodesModel;

class NodeSelectionDialog : public QDialog {
    Q_OBJECT
public:
    // `ui` asks whether to go on without what ranges leave out, and tells
    // that no node is chosen.
    NodeSelectionDialog(const NodeChoice& choice, common::CoreUi& ui, QWidget* parent = nullptr);
    ~NodeSelectionDialog() override;

    // What OK accepted, by increasing id; never empty once accepted.
    const std::vector<int>& chosenIds() const { return chosen_; }

signals:
    // The filter's worker has rows to take (emitted on its thread).
    void filteredRowsReady();

private slots:
    void filterEdited(const QString& text);
    void takeFilteredRows();
    void rowsPicked();
    void okClicked();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    // The line as typed: its nodes are chosen, or what is wrong is shown.
    void takeLine();
    // `list` as if typed into the line, which shows it only when it is short.
    void takeList(const QString& list);
    // A paste that makes the line too long to show is taken without it.
    bool pastedApart();
    // The choice written into the line, or, too long to show, its count.
    void showChoiceInLine(const std::vector<int>& ids);
    void showProblem(const std::string& problem);
    std::vector<int> choiceIds() const;

    common::CoreUi& ui_;
    NodeTableModel* nodes_;
    std::vector<UnplacedNode> unplaced_;
    ShownNodesModel* shown_;
    std::unique_ptr<NodeFilterWorker> filterWorker_;
    QLineEdit* filter_;
    QTableView* table_;
    ChosenRowsSelection* choice_;
    QLineEdit* ids_;
    QLabel* problem_;
    QDialogButtonBox* buttons_;
    std::string lineError_;          // why the line as typed names no nodes; empty when it does
    QString refusedApart_;           // a refused list too long to show in the line
    std::vector<IdSpan> typedList_;  // the list typed, for what its ranges leave out
    std::vector<int> chosen_;
};

}  // namespace nodehub3
