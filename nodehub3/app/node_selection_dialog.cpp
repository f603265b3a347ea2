#include "nodehub3/app/node_selection_dialog.h"

#include <QDialogButtonBox>
#include <QFormLayout>
#include <QHeaderView>
#include <QItemSelection>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTableView>
#include <QVBoxLayout>

#include <algorithm>

#include "nodehub3/app/node_table_model.h"
#include "nodehub3/app/shown_nodes_model.h"
#include "nodehub3/core/id_list.h"
#include "nodehub3/core/node_filter_worker.h"

namespace nodehub3 {

NodeSelectionDialog::NodeSelectionDialog(const NodeChoice& choice, common::CoreUi& ui,
                                         QWidget* parent)
    : QDialog(parent),
      ui_(ui),
      nodes_(new NodeTableModel(choice.nodes, this)),
      unplaced_(choice.unplaced),
      shown_(new ShownNodesModel(this)),
      filter_(new QLineEdit(this)),
      table_(new QTableView(this)),
      ids_(new QLineEdit(this)),
      problem_(new QLabel(this)),
      buttons_(new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this))
{
    setWindowTitle(QString::fromStdString(choice.title));
    shown_->setSourceModel(nodes_);
    // The worker calls back on its own thread; the rows are set on this one.
    filterWorker_ = std::make_unique<NodeFilterWorker>(
        nodes_->rows(), [this](const std::string& filter, std::vector<char> shown) {
            QMetaObject::invokeMethod(
                this,
                [this, filter, shown = std::move(shown)] { filterDone(filter, shown); },
                Qt::QueuedConnection);
        });

    filter_->setObjectName("filter");
    filter_->setPlaceholderText(tr("Show rows containing this text"));
    filter_->setClearButtonEnabled(true);
    table_->setObjectName("nodes");
    table_->setModel(shown_);
    table_->setSelectionBehavior(QAbstractItemView::SelectRows);
    table_->setSelectionMode(QAbstractItemView::ExtendedSelection);
    table_->setEditTriggers(QAbstractItemView::NoEditTriggers);
    table_->verticalHeader()->hide();
    table_->horizontalHeader()->setSectionResizeMode(QHeaderView::Stretch);
    ids_->setObjectName("ids");
    ids_->setPlaceholderText(tr("101, 105-110"));
    problem_->setObjectName("problem");
    problem_->setStyleSheet("color: #b00020");
    problem_->setWordWrap(true);
    problem_->hide();
    buttons_->setObjectName("buttons");

    // What the last OK made, so that it does not just vanish into the file.
    auto* written = new QLabel(QString::fromStdString(choice.written), this);
    written->setObjectName("written");
    written->setWordWrap(true);
    written->setTextInteractionFlags(Qt::TextSelectableByMouse);
    written->setVisible(!choice.written.empty());

    auto* filterRow = new QFormLayout;
    filterRow->addRow(tr("Filter:"), filter_);
    auto* idsRow = new QFormLayout;
    idsRow->addRow(tr("IDs:"), ids_);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(written);
    layout->addLayout(filterRow);
    layout->addWidget(table_, 1);
    layout->addLayout(idsRow);
    layout->addWidget(problem_);
    layout->addWidget(buttons_);
    resize(480, 520);

    connect(ids_, &QLineEdit::textEdited, this, &NodeSelectionDialog::idsEdited);
    connect(filter_, &QLineEdit::textChanged, this, &NodeSelectionDialog::filterEdited);
    connect(table_->selectionModel(), &QItemSelectionModel::selectionChanged, this,
            &NodeSelectionDialog::tableSelectionChanged);
    connect(buttons_, &QDialogButtonBox::accepted, this, &NodeSelectionDialog::okClicked);
    connect(buttons_, &QDialogButtonBox::rejected, this, &QDialog::reject);

    if (!choice.chosen.empty()) {
        ids_->setText(QString::fromStdString(formatIdList(choice.chosen)));
        idsEdited();
    }
}

// The worker ends before the rows it reads and the dialog it calls back go.
NodeSelectionDialog::~NodeSelectionDialog() = default;

void NodeSelectionDialog::idsEdited()
{
    std::string error;
    const std::optional<std::vector<int>> ids = idsInLine(error);
    problem_->setText(QString::fromStdString(error));
    problem_->setVisible(!ids);
    if (ids)
        selectRows(*ids);
}

void NodeSelectionDialog::filterEdited(const QString& text)
{
    filterWorker_->request(text.toStdString());
}

void NodeSelectionDialog::filterDone(const std::string& filter, const std::vector<char>& shown)
{
    // A text typed over since is on its way.
    if (filter != filter_->text().toStdString())
        return;
    // Rows leaving the view are no choice of the user's: the line keeps them.
    // The selection is set again from it.
    selectingRows_ = true;
    table_->selectionModel()->clear();
    shown_->showRows(shown);
    selectingRows_ = false;
    std::string error;
    if (const std::optional<std::vector<int>> ids = idsInLine(error))
        selectRows(*ids);
}

// Rows picked in the table replace the shown ids of the line; ids that the
// filter hides stay in it.
void NodeSelectionDialog::tableSelectionChanged()
{
    if (selectingRows_)
        return;
    std::vector<int> ids;
    std::string error;
    if (const std::optional<std::vector<int>> inLine = idsInLine(error)) {
        std::copy_if(inLine->begin(), inLine->end(), std::back_inserter(ids),
                     [this](int id) { return !isShown(id); });
    }
    for (const QModelIndex& row : table_->selectionModel()->selectedRows())
        ids.push_back(nodes_->ids()[static_cast<std::size_t>(shown_->mapToSource(row).row())]);
    std::sort(ids.begin(), ids.end());
    ids.erase(std::unique(ids.begin(), ids.end()), ids.end());
    ids_->setText(QString::fromStdString(formatIdList(ids)));
    problem_->hide();
}

void NodeSelectionDialog::okClicked()
{
    std::string error;
    const std::optional<std::vector<int>> ids = idsInLine(error);
    if (!ids) {
        problem_->setText(QString::fromStdString(error));
        problem_->show();
        ids_->setFocus();
        return;
    }
    // Closed on nothing, the dialog would only come back, without the line of
    // what was written before.
    if (ids->empty()) {
        ui_.message("No node is chosen: type their ids in the \"IDs\" line or pick their rows; "
                    "\"Cancel\" ends the program.",
                    "nodehub3", common::MessageIcon::Warning);
        ids_->setFocus();
        return;
    }
    const std::string leftOut = leftOutOfLine();
    if (!leftOut.empty()
        && ui_.ask(leftOut + "\nGo on without them?", "nodehub3", common::Buttons::YesNo)
               != common::Answer::Yes) {
        problem_->setText(QString::fromStdString(leftOut));
        problem_->show();
        ids_->setFocus();
        return;
    }
    chosen_ = *ids;
    accept();
}

std::string NodeSelectionDialog::leftOutOfLine() const
{
    std::vector<IdSpan> spans;
    std::string error;
    if (!parseIdList(ids_->text().toStdString(), spans, error))
        return {};
    return rangesLeaveOut(spans, nodes_->ids(), unplaced_);
}

std::optional<std::vector<int>> NodeSelectionDialog::idsInLine(std::string& error) const
{
    std::vector<IdSpan> spans;
    std::vector<int> ids;
    if (!parseIdList(ids_->text().toStdString(), spans, error)
        || !selectIds(spans, nodes_->ids(), unplaced_, ids, error))
        return std::nullopt;
    return ids;
}

void NodeSelectionDialog::selectRows(const std::vector<int>& ids)
{
    std::vector<int> rows;
    for (const int id : ids) {
        const QModelIndex shown = shown_->mapFromSource(nodes_->index(nodes_->rowOf(id), 0));
        if (shown.isValid())
            rows.push_back(shown.row());
    }
    std::sort(rows.begin(), rows.end());
    // Runs of neighbouring rows as one range each keep large selections fast.
    QItemSelection selection;
    const int lastColumn = shown_->columnCount() - 1;
    for (std::size_t i = 0; i < rows.size();) {
        std::size_t j = i;
        while (j + 1 < rows.size() && rows[j + 1] == rows[j] + 1)
            ++j;
        selection.select(shown_->index(rows[i], 0), shown_->index(rows[j], lastColumn));
        i = j + 1;
    }
    selectingRows_ = true;
    table_->selectionModel()->select(selection, QItemSelectionModel::ClearAndSelect);
    selectingRows_ = false;
}

bool NodeSelectionDialog::isShown(int id) const
{
    return shown_->mapFromSource(nodes_->index(nodes_->rowOf(id), 0)).isValid();
}

}  // namespace nodehub3
