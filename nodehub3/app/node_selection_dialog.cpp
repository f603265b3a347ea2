#include "nodehub3/app/node_selection_dialog.h"

#include <QClipboard>
#include <QDialogButtonBox>
#include <QFormLayout>
#include <QGuiApplication>
#include <QHeaderView>
#include <QKeyEvent>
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
    // The worker tells on its own thread that rows are ready; they are taken
    // from it, under its lock, and set on this one.
    connect(this, &NodeSelectionDialog::filteredRowsReady, this,
            &NodeSelectionDialog::takeFilteredRows, Qt::QueuedConnection);
    filterWorker_ = std::make_unique<NodeFilterWorker>(nodes_->rows(),
                                                       [this] { emit filteredRowsReady(); });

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
    ids_->installEventFilter(this);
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

void NodeSelectionDialog::takeFilteredRows()
{
    const std::optional<NodeFilterWorker::Shown> shown = filterWorker_->take();
    // Taken by an earlier call, or a text typed over since is on its way.
    if (!shown || shown->filter != filter_->text().toStdString())
        return;
    // The choice keeps the rows that leave the view.
    shown_->showRows(shown->rows);
}

// What the user did in the table replaces what the line said.
void NodeSelectionDialog::rowsPicked()
{
    refusedApart_.clear();
    typedList_.clear();
    lineError_.clear();
    problem_->hide();
    showChoiceInLine(choiceIds());
}

void NodeSelectionDialog::okClicked()
{
    if (!lineError_.empty()) {
        showProblem(lineError_);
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
        showProblem(leftOut);
        ids_->setFocus();
        return;
    }
    chosen_ = ids;
    accept();
}

bool NodeSelectionDialog::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == ids_ && event->type() == QEvent::KeyPress) {
        const auto* key = static_cast<const QKeyEvent*>(event);
        if (key->matches(QKeySequence::Paste))
            return pastedApart();
        if (key->matches(QKeySequence::Copy) && !refusedApart_.isEmpty() && ids_->text().isEmpty()) {
            QGuiApplication::clipboard()->setText(refusedApart_);
            return true;
        }
    }
    return QDialog::eventFilter(watched, event);
}

void NodeSelectionDialog::takeLine()
{
    takeList(ids_->text());
}

void NodeSelectionDialog::takeList(const QString& list)
{
    refusedApart_.clear();
    ids_->setPlaceholderText(listExample);
    std::vector<IdSpan> spans;
    std::vector<int> ids;
    std::string error;
    if (!parseIdList(list.toStdString(), spans, error)
        || !selectIds(spans, nodes_->ids(), unplaced_, ids, error)) {
        lineError_ = error;
        showProblem(error);
        if (list.size() > longestListShown) {
            refusedApart_ = list;
            ids_->clear();
            ids_->setPlaceholderText(
                tr("Paste of %1 characters refused; Ctrl+C copies it").arg(list.size()));
        }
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
    if (list.size() > longestListShown)
        showChoiceInLine(ids);
}

// Each change of a line edit lays its whole text out again: at 2.7 million
// characters a paste took seconds, and so did every key after it.
bool NodeSelectionDialog::pastedApart()
{
    QString list = ids_->text();
    const int from = ids_->hasSelectedText() ? ids_->selectionStart() : ids_->cursorPosition();
    list.replace(from, ids_->selectedText().size(), QGuiApplication::clipboard()->text());
    if (list.size() <= longestListShown)
        return false;
    takeList(list);
    return true;
}

void NodeSelectionDialog::showProblem(const std::string& problem)
{
    problem_->setText(QString::fromStdString(problem));
    problem_->show();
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
