/*
 * Tests of NodeSelectionDialog driven only through its child widgets, which are found by object
 * name, and through the clipboard and the recording UI. sampleNodes builds a small choice of five
 * placed nodes and one unplaced node, and Controls wraps the lookups and the clicks and keys the
 * tests send. Each test shows its dialog and waits until it is exposed before clicking, since
 * cells are hit at the view's visual rectangles. The tests check both directions: typed ids select
 * rows, and picked rows rewrite the line in id order with runs joined as ranges.
 */
#include <QApplication>
#include <QDialogButtonBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QScreen>
#include <QTableView>
#include <QTest>

#include <clocale>

#include "nodehub3/app/node_selection_dialog.h"
#include "tests/nodehub3/app/clipboard_text.h"
#include "tests/support/recording_ui.h"

using nodehub3::NodeSelectionDialog;

namespace {

// Coordinates 0.5 everywhere, so that a filter on digits meets only ids;
// GRID 40 lies in a cylindrical system and is not offered.
nodehub3::NodeChoice sampleNodes(const char* title = "t", std::vector<int> chosen = {})
{
    nodehub3::NodeChoice choice;
    choice.title = title;
    // The ids go in out of order and the table lists them by id, so rows 0 to 4 hold 10, 11, 12,
    // 20 and 30, the row numbers every test clicks by.
    for (const int id : {20, 10, 11, 12, 30})
        choice.nodes.push_back({id, 0.5, 0.5, 0.5});
    // Id 40 is only in the unplaced list, so typing it must give the coordinate-system reason,
    // naming cp 7 and its cpNature, rather than "There is no node".
    nodehub3::UnplacedNode cylindrical;
    cylindrical.id = 40;
    cylindrical.cp = 7;
    cylindrical.reason = "coordinate system 7 is a CORD2C system";
    cylindrical.cpNature = "cylindrical";
    choice.unplaced = {cylindrical};
    // Ids chosen here are the ones the dialog opens with, as opensWithTheChosenIds expects.
    choice.chosen = std::move(chosen);
    return choice;
}

// Holds raw pointers to the dialog's children, so it must not outlive the dialog; a child renamed
// in the dialog leaves its pointer null.
struct Controls {
    explicit Controls(NodeSelectionDialog& dialog)
        : filter(dialog.findChild<QLineEdit*>("filter")),
          table(dialog.findChild<QTableView*>("nodes")),
          ids(dialog.findChild<QLineEdit*>("ids")),
          problem(dialog.findChild<QLabel*>("problem")),
          buttons(dialog.findChild<QDialogButtonBox*>("buttons"))
    {
    }

    // Ids of the selected rows, as the table shows them.
    QStringList selectedIds() const
    {
        QStringList ids;
        const QModelIndexList rows = table->selectionModel()->selectedRows();
        for (const QModelIndex& row : rows)
            ids << row.data().toString();
        // Sorted as strings, which matches id order only while the ids have the same number of
        // digits, as every case here does.
        ids.sort();
        return ids;
    }

    // The row is counted in the table's own model, so after filtering it is a row as shown, not an
    // index into the choice.
    void clickRow(int row, Qt::KeyboardModifiers modifiers = Qt::NoModifier) const
    {
        const QRect cell = table->visualRect(table->model()->index(row, 0));
        QTest::mouseClick(table->viewport(), Qt::LeftButton, modifiers, cell.center());
    }

    void typeIds(const QString& text) const
    {
        // Cleared first so the typed text replaces the line; keyClicks sends one key at a time,
        // and the dialog reacts after each.
        ids->clear();
        QTest::keyClicks(ids, text);
    }

    void click(QDialogButtonBox::StandardButton button) const
    {
        QTest::mouseClick(buttons->button(button), Qt::LeftButton);
    }

    QLineEdit* filter;
    QTableView* table;
    QLineEdit* ids;
    QLabel* problem;
    QDialogButtonBox* buttons;
};

}  // namespace

class NodeSelectionDialogTest : public QObject {
    Q_OBJECT

private slots:
    // Uses the C numeric locale so that numbers formatted through the C library carry a point, as
    // the expected "0.5000" does.
    void initTestCase() { std::setlocale(LC_NUMERIC, "C"); }
    // The RecordingUi is emptied before each test, so counts of messages and questions start at
    // zero.
    void init() { ui = {}; }

    void showsTheNodesByIdWithTheTitle()
    {
        NodeSelectionDialog dialog(sampleNodes("Select Nodes for RBE3 Spider"), ui);
        const Controls c(dialog);
        QCOMPARE(dialog.windowTitle(), QString("Select Nodes for RBE3 Spider"));
        QAbstractItemModel* rows = c.table->model();
        QCOMPARE(rows->rowCount(), 5);
        QCOMPARE(rows->headerData(0, Qt::Horizontal).toString(), QString("ID"));
        QCOMPARE(rows->headerData(3, Qt::Horizontal).toString(), QString("Z"));
        QCOMPARE(rows->index(0, 0).data().toString(), QString("10"));
        QCOMPARE(rows->index(4, 0).data().toString(), QString("30"));
        // Coordinates are shown with four decimals.
        QCOMPARE(rows->index(0, 1).data().toString(), QString("0.5000"));
    }

    void typedIdsSelectRowsAndPickedRowsRewriteTheLine()
    {
        NodeSelectionDialog dialog(sampleNodes(), ui);
        dialog.show();
        QVERIFY(QTest::qWaitForWindowExposed(&dialog));
        const Controls c(dialog);

        c.typeIds("10-12, 30");
        QCOMPARE(c.selectedIds(), QStringList({"10", "11", "12", "30"}));
        QVERIFY(!c.problem->isVisible());

        // A plain click replaces the selection, so the line drops 10-12 and keeps only 30.
        c.clickRow(4);  // 30 alone
        QCOMPARE(c.ids->text(), QString("30"));
        c.clickRow(0, Qt::ControlModifier);
        c.clickRow(2, Qt::ControlModifier);
        // Ctrl+click adds 10 and 12; 11 is missing between them, so no range is formed.
        QCOMPARE(c.ids->text(), QString("10, 12, 30"));
    }

    // Shift+click reaches from the row clicked last; a further Shift+click
    // reaches there instead, as in any list.
    void shiftClickReachesFromTheRowClickedLast()
    {
        NodeSelectionDialog dialog(sampleNodes(), ui);
        dialog.show();
        QVERIFY(QTest::qWaitForWindowExposed(&dialog));
        const Controls c(dialog);

        c.clickRow(0);
        // From anchor row 0 to row 3 covers 10, 11, 12 and 20; 12 and 20 are not consecutive ids,
        // so the line reads "10-12, 20".
        c.clickRow(3, Qt::ShiftModifier);
        QCOMPARE(c.ids->text(), QString("10-12, 20"));
        // The anchor stays on row 0, so this shift-click shrinks the span to rows 0 to 1.
        c.clickRow(1, Qt::ShiftModifier);
        QCOMPARE(c.ids->text(), QString("10-11"));
        c.clickRow(4, Qt::ControlModifier);
        QCOMPARE(c.selectedIds(), QStringList({"10", "11", "30"}));
    }

    // Rows chosen far below the view show chosen once the table is scrolled
    // there, and answer clicks there.
    void chosenRowsShowWhereverTheTableIsScrolled()
    {
        nodehub3::NodeChoice choice;
        for (int id = 1; id <= 3000; ++id)
            choice.nodes.push_back({id, 0.5, 0.5, 0.5});
        NodeSelectionDialog dialog(choice, ui);
        dialog.show();
        QVERIFY(QTest::qWaitForWindowExposed(&dialog));
        const Controls c(dialog);

        // Row 2999 holds id 3000 and row 2997 holds id 2998, which falls in the gap between the
        // two ranges.
        c.typeIds("1-2000, 2999-3000");
        c.table->scrollToBottom();
        QAbstractItemModel* rows = c.table->model();
        // QTRY waits while the table catches up with the scroll before the far row shows as
        // selected.
        QTRY_VERIFY(c.table->selectionModel()->isSelected(rows->index(2999, 0)));
        QVERIFY(!c.table->selectionModel()->isSelected(rows->index(2997, 0)));
        // Ctrl+click removes id 3000, leaving 2999 as a single id.
        c.clickRow(2999, Qt::ControlModifier);
        QCOMPARE(c.ids->text(), QString("1-2000, 2999"));
        c.table->scrollToTop();
        QTRY_VERIFY(c.table->selectionModel()->isSelected(rows->index(0, 0)));
    }

    void rowsTheFilterHidesStaySelected()
    {
        NodeSelectionDialog dialog(sampleNodes(), ui);
        dialog.show();
        QVERIFY(QTest::qWaitForWindowExposed(&dialog));
        const Controls c(dialog);

        c.typeIds("10-12");
        // The coordinates are all 0.5, so only the ids 12 and 20 contain a 2; QTRY waits for the
        // filter to take effect.
        QTest::keyClicks(c.filter, "2");  // shows 12 and 20
        QTRY_COMPARE(c.table->model()->rowCount(), 2);
        QCOMPARE(c.selectedIds(), QStringList({"12"}));
        c.clickRow(1, Qt::ControlModifier);  // adds 20
        QCOMPARE(c.ids->text(), QString("10-12, 20"));

        c.filter->clear();
        // After the filter is cleared, the hidden rows 10 and 11 come back still selected.
        QTRY_COMPARE(c.selectedIds(), QStringList({"10", "11", "12", "20"}));
        c.click(QDialogButtonBox::Ok);
        QCOMPARE(dialog.result(), int(QDialog::Accepted));
        QCOMPARE(dialog.chosenIds(), (std::vector<int>{10, 11, 12, 20}));
    }

    void wrongIdsKeepTheDialogOpenWithTheReason()
    {
        // Each text is paired by index with its reason, and each gets a fresh dialog.
        const QStringList texts = {"10, 99", "10-x", "13-19", "10, 40"};
        const QStringList reasons = {
            "There is no node 99.", "\"10-x\" is not an id or a range.",
            "There is no node in 13-19.",
            "Node 40 is defined in coordinate system 7 (cylindrical), which is not placed."};
        for (int i = 0; i < texts.size(); ++i) {
            NodeSelectionDialog dialog(sampleNodes(), ui);
            dialog.show();
            QVERIFY(QTest::qWaitForWindowExposed(&dialog));
            const Controls c(dialog);
            c.typeIds(texts[i]);
            QCOMPARE(c.problem->text(), reasons[i]);
            QVERIFY(c.problem->isVisible());
            // OK with a wrong line leaves the dialog open and the result at Rejected.
            c.click(QDialogButtonBox::Ok);
            QVERIFY(dialog.isVisible());
            QCOMPARE(dialog.result(), int(QDialog::Rejected));
        }
    }

    // A column copied from a spreadsheet (one id a line, CR LF or LF) or a
    // list that ends in a line end is pasted as the ids it lists.
    void aPastedColumnOfIdsChoosesItsNodes()
    {
        // CR LF with a trailing line end, LF with none, and a comma list ending in a line end.
        for (const char* pasted : {"10\r\n11\r\n30\r\n", "10\n11\n30", "10, 11, 30\n"}) {
            NodeSelectionDialog dialog(sampleNodes(), ui);
            dialog.show();
            QVERIFY(QTest::qWaitForWindowExposed(&dialog));
            const Controls c(dialog);
            QVERIFY(nodehub3_tests::putOnClipboard(pasted));
            c.ids->setFocus();
            QTest::keyClick(c.ids, Qt::Key_V, Qt::ControlModifier);
            QVERIFY2(!c.problem->isVisible(), qPrintable(c.problem->text()));
            QCOMPARE(c.selectedIds(), QStringList({"10", "11", "30"}));
            c.click(QDialogButtonBox::Ok);
            QCOMPARE(dialog.chosenIds(), (std::vector<int>{10, 11, 30}));
        }
    }

    // A refused paste is quoted in a short line however long it is (a column
    // with a wrong entry, a token of 5,000 digits, a line of a megabyte): the
    // dialog keeps within the screen, OK and Cancel on it, and so it does
    // once the line is mended.
    void aRefusedPasteKeepsTheDialogWithinTheScreen()
    {
        QString column;
        for (int k = 0; k < 2000; ++k)
            column += k == 1000 ? "12a\r\n" : "10\r\n";
        const QString digits(5000, '7');
        QString megabyte;
        while (megabyte.size() < 1000000)
            megabyte += "10;11;12;";
        const struct {
            QString pasted;
            QString problem;
        } cases[] = {
            {column, "\"12a\" is not an id or a range."},
            {digits, "\"" + QString(40, '7') + "...\" is not an id or a range."},
            {megabyte, "\"10;11;12;10;11;12;10;11;12;10;11;12;10;1...\" is not an id or a range."},
        };
        for (const auto& c : cases) {
            NodeSelectionDialog dialog(sampleNodes(), ui);
            dialog.show();
            QVERIFY(QTest::qWaitForWindowExposed(&dialog));
            const Controls controls(dialog);
            const QRect screen = dialog.screen()->availableGeometry();
            // processEvents lets the layout follow the paste before the OK and Cancel buttons and
            // the dialog's size are checked against the available screen area.
            const auto withinScreen = [&] {
                QApplication::processEvents();
                for (const QDialogButtonBox::StandardButton button :
                     {QDialogButtonBox::Ok, QDialogButtonBox::Cancel}) {
                    const QPushButton* shown = controls.buttons->button(button);
                    const QRect onScreen(shown->mapToGlobal(QPoint(0, 0)), shown->size());
                    if (!screen.contains(onScreen))
                        return false;
                }
                return dialog.width() <= screen.width() && dialog.height() <= screen.height();
            };
            QVERIFY(nodehub3_tests::putOnClipboard(c.pasted));
            controls.ids->setFocus();
            QTest::keyClick(controls.ids, Qt::Key_V, Qt::ControlModifier);
            QVERIFY2(withinScreen(), qPrintable(QString("%1 x %2").arg(dialog.width()).arg(dialog.height())));
            QCOMPARE(controls.problem->text(), c.problem);
            QVERIFY(controls.problem->isVisible());
            // A valid line hides the reason, and the dialog must still fit the screen.
            controls.typeIds("10");
            QVERIFY(!controls.problem->isVisible());
            QVERIFY2(withinScreen(), qPrintable(QString("%1 x %2").arg(dialog.width()).arg(dialog.height())));
        }
    }

    void opensWithTheChosenIds()
    {
        NodeSelectionDialog dialog(sampleNodes("t", {10, 11, 30}), ui);
        dialog.show();
        QVERIFY(QTest::qWaitForWindowExposed(&dialog));
        const Controls c(dialog);
        // The chosen ids open as the compressed line "10-11, 30".
        QCOMPARE(c.ids->text(), QString("10-11, 30"));
        QCOMPARE(c.selectedIds(), QStringList({"10", "11", "30"}));
        c.clickRow(4, Qt::ControlModifier);  // 30 out
        c.click(QDialogButtonBox::Ok);
        QCOMPARE(dialog.chosenIds(), (std::vector<int>{10, 11}));
    }

    // GRID 40 is not offered and 13, 25-29, 31-39 and 41-45 are no nodes: OK
    // tells so, and the user changes the line or goes on without them.
    void rangesThatLeaveOutNodesAreToldAtOk()
    {
        NodeSelectionDialog dialog(sampleNodes(), ui);
        dialog.show();
        QVERIFY(QTest::qWaitForWindowExposed(&dialog));
        const Controls c(dialog);
        // Of 10-13 and 25-45, id 13 and the ids 25-29, 31-39 and 41-45 have no node, and 40 is
        // unplaced.
        const QString leftOut = "The ranges 10-13, 25-45 leave out:\n"
                                "Node 40 is defined in coordinate system 7 (cylindrical), which "
                                "is not placed.\n"
                                "No node has the ids 13, 25-29, 31-39, 41-45.";
        c.typeIds("10-13, 25-45");
        QVERIFY(!c.problem->isVisible());
        // With the scripted answer No, the dialog stays open and the same text appears in the
        // problem label.
        ui.scriptAnswers({common::Answer::No});
        c.click(QDialogButtonBox::Ok);
        QCOMPARE(ui.questions.size(), std::size_t(1));
        QCOMPARE(QString::fromStdString(ui.questions[0].text), leftOut + "\nGo on without them?");
        QCOMPARE(ui.questions[0].buttons, common::Buttons::YesNo);
        QVERIFY(dialog.isVisible());
        QCOMPARE(c.problem->text(), leftOut);
        QVERIFY(c.problem->isVisible());

        // With Yes, only the placed nodes in the ranges are chosen: 10, 11, 12 and 30.
        ui.scriptAnswers({common::Answer::Yes});
        c.click(QDialogButtonBox::Ok);
        QCOMPARE(dialog.result(), int(QDialog::Accepted));
        QCOMPARE(dialog.chosenIds(), (std::vector<int>{10, 11, 12, 30}));
    }

    // OK on an empty line (or one the user emptied) is told, and the dialog
    // stays as it is.
    void okWithNothingIsToldAndCancelRejects()
    {
        // Runs once with nothing chosen and once with 10 chosen but blanked out by typing a space.
        for (const std::vector<int>& chosen : {std::vector<int>{}, std::vector<int>{10}}) {
            // Reset inside the loop, so each pass expects exactly one message.
            ui = {};
            NodeSelectionDialog empty(sampleNodes("t", chosen), ui);
            empty.show();
            QVERIFY(QTest::qWaitForWindowExposed(&empty));
            const Controls c(empty);
            c.typeIds(" ");
            c.click(QDialogButtonBox::Ok);
            QCOMPARE(ui.messages.size(), std::size_t(1));
            QCOMPARE(ui.messages[0].text,
                     std::string("No node is chosen: type their ids in the \"IDs\" line or pick "
                                 "their rows; \"Cancel\" ends the program."));
            QCOMPARE(ui.messages[0].icon, common::MessageIcon::Warning);
            QVERIFY(empty.isVisible());
            QCOMPARE(empty.result(), int(QDialog::Rejected));
            QVERIFY(empty.chosenIds().empty());
        }

        NodeSelectionDialog cancelled(sampleNodes(), ui);
        cancelled.show();
        const Controls c(cancelled);
        c.typeIds("10");
        // Cancel rejects, and chosenIds is empty even though 10 was typed.
        c.click(QDialogButtonBox::Cancel);
        QCOMPARE(cancelled.result(), int(QDialog::Rejected));
        QVERIFY(cancelled.chosenIds().empty());
    }

private:
    // Passed by reference to each dialog; as a member, it outlives the dialogs made inside each
    // test.
    testing_support::RecordingUi ui;
};

// The moc include follows because the Q_OBJECT class is declared in this .cpp.
QTEST_MAIN(NodeSelectionDialogTest)
#include "test_node_selection_dialog.moc"
