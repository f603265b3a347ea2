#pragma once
// Lets the user pick nodes from a filterable table or type them in the "IDs"
// line as a list with ranges ("101, 105-110"). The line holds the selection:
// picking rows rewrites it, typing selects the rows, and rows the filter hides
// stay selected. It opens with the choice's ids chosen; a GRID that is not
// offered is told why when typed. Ranges that leave out nodes (GRIDs not
// offered, ids no node has) are told at OK, and the user goes on without
// them or changes the line; OK with no node is told and refused. Above the
// table it tells what the selection before wrote. The filter runs off the GUI
// thread, so typing into it stays fluent in a list of a million nodes; the
// rows follow as soon as it is done with the last text typed.

#include <QDialog>

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "common/core_ui.h"
#include "nodehub3/core/node_picker.h"

class QDialogButtonBox;
class QItemSelection;
class QLabel;
class QLineEdit;
class QTableView;

namespace nodehub3 {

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

private slots:
    void idsEdited();
    void filterEdited(const QString& text);
    void filterDone(const std::string& filter, const std::vector<char>& shown);
    void tableSelectionChanged();
    void okClicked();

private:
    // The nodes the line names; nothing, with `error` set, when it is wrong.
    std::optional<std::vector<int>> idsInLine(std::string& error) const;
    // What the line's ranges leave out; empty when nothing.
    std::string leftOutOfLine() const;
    void selectRows(const std::vector<int>& ids);
    bool isShown(int id) const;

    common::CoreUi& ui_;
    NodeTableModel* nodes_;
    std::vector<UnplacedNode> unplaced_;
    ShownNodesModel* shown_;
    std::unique_ptr<NodeFilterWorker> filterWorker_;
    QLineEdit* filter_;
    QTableView* table_;
    QLineEdit* ids_;
    QLabel* problem_;
    QDialogButtonBox* buttons_;
    std::vector<int> chosen_;
    bool selectingRows_ = false;  // the table's selection is being set from the line
};

}  // namespace nodehub3
