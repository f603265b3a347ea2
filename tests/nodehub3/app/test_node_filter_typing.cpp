#include <QAbstractTableModel>
#include <QApplication>
#include <QLineEdit>
#include <QSortFilterProxyModel>
#include <QTableView>
#include <QTest>

#include <algorithm>
#include <clocale>
#include <vector>

#include "nodehub3/app/node_selection_dialog.h"
#include "tests/nodehub3/app/gui_thread_time.h"
#include "tests/support/recording_ui.h"

using nodehub3::NodeRow;
using nodehub3::NodeSelectionDialog;
using nodehub3_tests::StallWatch;
using nodehub3_tests::threadCpuMs;

namespace {

// A large aircraft's GRIDs in millimetres; every 1000th lies at y = -1407.14..
std::vector<NodeRow> manyNodes(int count)
{
    std::vector<NodeRow> rows;
    rows.reserve(static_cast<std::size_t>(count));
    std::uint64_t state = 99;
    const auto next = [&state] {
        state = state * 6364136223846793005ULL + 1442695040888963407ULL;
        return static_cast<double>(state >> 11) / 9007199254740992.0;  // [0, 1)
    };
    for (int k = 0; k < count; ++k) {
        NodeRow row{k + 1, 30000.0 * next() - 5000.0, 40000.0 * next() - 20000.0,
                    6000.0 * next() - 2000.0};
        if (k % 1000 == 0)
            row.y = -1407.14 - (k % 97) * 1e-4;
        rows.push_back(row);
    }
    return rows;
}

// The cells as the table wrote them from the start, for Qt's own filter: the
// rows it shows are the rows to show, and its time for one text is what each
// key cost when the table was filtered that way.
class CellsAsWritten : public QAbstractTableModel {
public:
    explicit CellsAsWritten(const std::vector<NodeRow>& rows) : rows_(rows) {}
    int rowCount(const QModelIndex& = {}) const override { return int(rows_.size()); }
    int columnCount(const QModelIndex& = {}) const override { return 4; }
    QVariant data(const QModelIndex& index, int role) const override
    {
        if (role != Qt::DisplayRole)
            return {};
        const NodeRow& row = rows_[std::size_t(index.row())];
        const double xyz[] = {row.x, row.y, row.z};
        return index.column() == 0 ? QVariant(row.id)
                                   : QVariant(QString::asprintf("%.4f", xyz[index.column() - 1]));
    }

private:
    const std::vector<NodeRow>& rows_;
};

}  // namespace

class NodeFilterTypingTest : public QObject {
    Q_OBJECT

private slots:
    void initTestCase() { std::setlocale(LC_NUMERIC, "C"); }

    // Typed key by key into a list of 300,000 GRIDs, "Filter" keeps the window
    // answering: the GUI thread never works on end for more than a third of
    // the time one filter of the list took cell by cell in this run (what each
    // key cost when the table was filtered so), so the test holds on fast and
    // slow machines alike; both are counted in the thread's processor time,
    // which a busy machine does not stretch. The rows follow the last key and
    // are the rows filtering cell by cell shows.
    void typingLeavesTheWindowAnswering()
    {
        const std::vector<NodeRow> rows = manyNodes(300000);
        const QString typed = "-1407.14";

        CellsAsWritten cells(rows);
        QSortFilterProxyModel byCells;
        byCells.setSourceModel(&cells);
        byCells.setFilterKeyColumn(-1);
        byCells.setFilterCaseSensitivity(Qt::CaseInsensitive);
        const double start = threadCpuMs();
        byCells.setFilterFixedString(typed);
        const int expectedCount = byCells.rowCount();
        const double oneFilterMs = threadCpuMs() - start;
        QStringList expected;
        for (int r = 0; r < expectedCount; ++r)
            expected << byCells.index(r, 0).data().toString();
        QVERIFY(expectedCount >= 300 && expectedCount < 1000);

        nodehub3::NodeChoice choice;
        choice.title = "Select Nodes for RBE3 Spider";
        choice.nodes = rows;
        NodeSelectionDialog dialog(choice, ui);
        dialog.show();
        QVERIFY(QTest::qWaitForWindowExposed(&dialog));
        auto* filter = dialog.findChild<QLineEdit*>("filter");
        auto* table = dialog.findChild<QTableView*>("nodes");
        QAbstractItemModel* shown = table->model();
        const auto shownIds = [&] {
            QStringList ids;
            for (int r = 0; r < shown->rowCount(); ++r)
                ids << shown->index(r, 0).data().toString();
            return ids;
        };

        // The long table's first layout and paint are over before typing starts.
        QTest::qWait(300);
        StallWatch watch;
        for (const QChar key : typed) {
            QTest::keyClicks(filter, QString(key));
            QTest::qWait(30);
        }
        QCOMPARE(filter->text(), typed);
        QTRY_VERIFY_WITH_TIMEOUT(shown->rowCount() == expectedCount && shownIds() == expected,
                                 20000);
        QVERIFY2(watch.longestMs * 3 < oneFilterMs,
                 qPrintable(QString("the GUI thread worked %1 ms on end; one filter cell by cell "
                                    "takes %2 ms here")
                                .arg(watch.longestMs)
                                .arg(oneFilterMs)));
    }

private:
    testing_support::RecordingUi ui;
};

QTEST_MAIN(NodeFilterTypingTest)
#include "test_node_filter_typing.moc"
