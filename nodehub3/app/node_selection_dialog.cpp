#include "nodehub3/app/node_selection_dialog.h"

#include <QDialogButtonBox>
#include <QFormLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTableView>
#include <QVBoxLayout>

#include <limits>

#include "nodehub3/app/chosen_rows_selection.h"
#include "nodehub3/app/node_table_model.h"
#include "nodehub3/app/shown_nodes_model.h"
#include "nodehub3/core/node_filter_worker.h"

namespace nodehub3 {

namespace {

// The longest list the line shows: as many characters as a line edit takes by
// default. Each key lays its whole text out again, which at some 800,000
// characters (100,000 ids) took a third of a second.
constexpr qsizetype longestListShown = 32767;

const char* const listExample = "101, 105-110";

}  // namespace

NodeSelectionDialog::NodeSelectionDialog(const NodeChoice& choice, common::CoreUi& ui,
                                         QWidget* parent)
    : QDialog(parent),
      ui_(ui),
      nodes_(new NodeTableModel(choice.nodes, this)),
      unplaced_(choice.unplaced),
      shown_(new ShownNodesModel(this)),
      filter_(new QLineEdit(this)),
      table_(new QTableView(this)),
      choice_(nullptr),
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
    choice_ = new ChosenRowsSelection(shown_, table_);
    table_->setSelectionBehavior(QAbstractItemView::SelectRows);
    table_->setSelectionMode(QAbstractItemView::ExtendedSelection);
    table_->setEditTriggers(QAbstractItemView::NoEditTriggers);
    table_->verticalHeader()->hide();
    table_->horizontalHeader()->setSectionResizeMode(QHeaderView::Stretch);
    ids_->setObjectName("ids");
    ids_->setPlaceholderText(listExample);
    // A paste is taken whole; what is too long to show is then held apart.
    ids_->setMaxLength(std::numeric_limits<int>::max());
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

    connect(ids_, &QLineEdit::textEdited, this, &NodeSelectionDialog::takeLine);
    connect(filter_, &QLineEdit::textChanged, this, &NodeSelectionDialog::filterEdited);
    connect(choice_, &ChosenRowsSelection::chosenChanged, this, &NodeSelectionDialog::rowsPicked);
    connect(buttons_, &QDialogButtonBox::accepted, this, &NodeSelectionDialog::okClicked);
    connect(buttons_, &QDialogButtonBox::rejected, this, &QDialog::reject);

    if (!choice.chosen.empty()) {
        ids_->setText(QString::fromStdString(formatIdList(choice.chosen)));
        takeLine();
    }
}

// The worker ends before the rows it reads and the dialog it calls back go.
NodeSelectionDialog::~NodeSelectionDialog() = default;

void NodeSelectionDialog::filterEdited(const QString& text)
{
    filterWorker_->request(text.toStdString());
}

void NodeSelectionDialog::filterDone(const std::string& filter, const std::vector<char>& shown)
{
    // A text typed over since is on its way.
    if (filter != filter_->text().toStdString())
        return;
    // The choice keeps the rows that leave the view.
    shown_->showRows(shown);
}

// What the user did in the table replaces what the line said.
void NodeSelectionDialog::rowsPicked()
{
    typedList_.clear();
    lineError_.clear();
    problem_->hide();
    showChoiceInLine(choiceIds());
}

void NodeSelectionDialog::okClicked()
{
    if (!lineError_.empty()) {
        problem_->setText(QString::fromStdString(lineError_));
        problem_->show();
        ids_->setFocus();
        return;
    }
    const std::vector<int> ids = choiceIds();
    // Closed on nothing, the dialog would only come back, without the line of
    // what was written before.
    if (ids.empty()) {
        ui_.message("No node is chosen: type their ids in the \"IDs\" line or pick their rows; "
                    "\"Cancel\" ends the program.",
                    "nodehub3", common::MessageIcon::Warning);
        ids_->setFocus();
        return;
    }
    const std::string leftOut = rangesLeaveOut(typedList_, nodes_->ids(), unplaced_);
    if (!leftOut.empty()
        && ui_.ask(leftOut + "\nGo on without them?", "nodehub3", common::Buttons::YesNo)
               != common::Answer::Yes) {
        problem_->setText(QString::fromStdString(leftOut));
        problem_->show();
        ids_->setFocus();
        return;
    }
    chosen_ = ids;
    accept();
}

void NodeSelectionDialog::takeLine()
{
    const QString line = ids_->text();
    std::vector<IdSpan> spans;
    std::vector<int> ids;
    std::string error;
    if (!parseIdList(line.toStdString(), spans, error)
        || !selectIds(spans, nodes_->ids(), unplaced_, ids, error)) {
        lineError_ = error;
        problem_->setText(QString::fromStdString(error));
        problem_->show();
        return;
    }
    lineError_.clear();
    problem_->hide();
    typedList_ = std::move(spans);
    std::vector<int> rows;
    rows.reserve(ids.size());
    for (const int id : ids)
        rows.push_back(nodes_->rowOf(id));
    choice_->choose(rows);
    if (line.size() > longestListShown)
        showChoiceInLine(ids);
    else
        ids_->setPlaceholderText(listExample);
}

void NodeSelectionDialog::showChoiceInLine(const std::vector<int>& ids)
{
    const std::string list = formatIdList(ids);
    if (list.size() <= static_cast<std::size_t>(longestListShown)) {
        ids_->setText(QString::fromStdString(list));
        ids_->setPlaceholderText(listExample);
        return;
    }
    ids_->clear();
    ids_->setPlaceholderText(
        tr("%1 nodes chosen, too many to list; typed ids replace them").arg(ids.size()));
}

std::vector<int> NodeSelectionDialog::choiceIds() const
{
    std::vector<int> ids;
    for (const int row : choice_->chosenRows())
        ids.push_back(nodes_->ids()[static_cast<std::size_t>(row)]);
    return ids;
}

}  // namespace nodehub3
