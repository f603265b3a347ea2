#include <QApplication>
#include <QClipboard>
#include <QDialogButtonBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QScrollBar>
#include <QTableView>
#include <QTest>

#include <algorithm>
#include <climits>
#include <clocale>
#include <utility>
#include <vector>

#include "nodehub3/app/node_selection_dialog.h"
#include "nodehub3/core/id_list.h"
#include "tests/nodehub3/app/clipboard_text.h"
#include "tests/nodehub3/app/gui_thread_time.h"
#include "tests/support/recording_ui.h"

using nodehub3::NodeSelectionDialog;
using nodehub3_tests::putOnClipboard;
using nodehub3_tests::StallWatch;
using nodehub3_tests::threadCpuMs;

class LongNodeChoiceTest : public QObject {
    Q_OBJECT

private slots:
    void initTestCase() { std::setlocale(LC_NUMERIC, "C"); }

    // 100,000 scattered ids of 300,000 nodes, pasted in one go, are chosen
    // whole; picking rows, scrolling, filtering and typing a new list then
    // keep the window answering. The GUI thread never works on end for more
    // than a third of what a key took here in a line edit holding the whole
    // list, as the line did before. Both are counted
    // in the thread's processor time, which a busy machine does not stretch.
    // The work that grew with the choice is bounded as well: the line holds
    // no more than a line edit takes by default, and Qt's selection, which
    // each painted cell walks, only the rows near the view.
    void aHundredThousandChosenIdsKeepTheWindowAnswering()
    {
        nodehub3::NodeChoice choice;
        choice.title = "Select Nodes for RBE3 Spider";
        std::vector<int> pasted;
        for (int id = 1; id <= 300000; ++id) {
            choice.nodes.push_back({id, 0.5 * id, 1.0, 2.0});
            if (id % 3 == 1)
                pasted.push_back(id);
        }
        const QString list = QString::fromStdString(nodehub3::formatIdList(pasted));
        QVERIFY(list.size() > 700000);

        QLineEdit whole;
        whole.setMaxLength(INT_MAX);
        whole.setText(list);
        whole.show();
        QVERIFY(QTest::qWaitForWindowExposed(&whole));
        const double start = threadCpuMs();
        QTest::keyClick(&whole, Qt::Key_Comma);
        QApplication::processEvents();
        const double keyInWholeListMs = threadCpuMs() - start;
        whole.hide();

        NodeSelectionDialog dialog(choice, ui);
        dialog.show();
        QVERIFY(QTest::qWaitForWindowExposed(&dialog));
        auto* ids = dialog.findChild<QLineEdit*>("ids");
        auto* filter = dialog.findChild<QLineEdit*>("filter");
        auto* table = dialog.findChild<QTableView*>("nodes");
        QVERIFY(putOnClipboard(list));
        ids->setFocus();
        QTest::keyClick(ids, Qt::Key_V, Qt::ControlModifier);
        QCOMPARE(ids->text(), QString());
        QVERIFY2(ids->placeholderText().startsWith("100000 nodes chosen, "),
                 qPrintable(ids->placeholderText()));
        QTest::qWait(300);  // the long table's first layout and paint

        StallWatch watch;
        const auto ctrlClick = [&](int row) {
            const QRect cell = table->visualRect(table->model()->index(row, 0));
            QTest::mouseClick(table->viewport(), Qt::LeftButton, Qt::ControlModifier, cell.center());
            QTest::qWait(30);
        };
        ctrlClick(1);  // 2 and 3 join, 1 leaves
        ctrlClick(2);
        ctrlClick(0);
        QScrollBar* bar = table->verticalScrollBar();
        for (const int to : {bar->maximum() / 2, 0, bar->maximum()}) {
            bar->setValue(to);
            QTest::qWait(30);
        }
        QVERIFY(table->selectionModel()->isSelected(table->model()->index(299997, 0)));  // 299998
        QVERIFY2(table->selectionModel()->selection().size() < 1000,
                 qPrintable(QString::number(table->selectionModel()->selection().size())));
        QTest::keyClicks(filter, "9");
        QTRY_VERIFY_WITH_TIMEOUT(table->model()->rowCount() < 300000, 20000);
        filter->clear();
        QTRY_COMPARE_WITH_TIMEOUT(table->model()->rowCount(), 300000, 20000);
        QVERIFY2(ids->placeholderText().startsWith("100001 nodes chosen, "),
                 qPrintable(ids->placeholderText()));
        QTest::keyClicks(ids, "5-9");
        QTest::qWait(30);
        QVERIFY2(watch.longestMs * 3 < keyInWholeListMs,
                 qPrintable(QString("the GUI thread worked %1 ms on end; a key took %2 ms in a "
                                    "line holding the whole list")
                                .arg(watch.longestMs)
                                .arg(keyInWholeListMs)));

        QTest::mouseClick(dialog.findChild<QDialogButtonBox*>("buttons")->button(QDialogButtonBox::Ok),
                          Qt::LeftButton);
        QCOMPARE(dialog.chosenIds(), (std::vector<int>{5, 6, 7, 8, 9}));
    }

    // 300,000 ids pasted in one go (2.7 MB), one of which no node has: the
    // paste is refused and kept apart from the line, which says so, the reason
    // below it. Every key after it costs what a key in a short line costs (a
    // key cost seconds in a line holding the paste, as the line did before),
    // and the paste itself a third of what a paste into a line edit costs at
    // most, all counted in the GUI thread's processor time. The text refused
    // is there to be corrected: Ctrl+C in the line copies it, and a list typed
    // or pasted replaces it.
    void aLongRefusedPasteIsKeptApartFromTheLine()
    {
        nodehub3::NodeChoice choice;
        QString list;
        for (int id = 1; id <= 300000; ++id) {
            choice.nodes.push_back({id, 0.5 * id, 1.0, 2.0});
            list += QString::number(id == 150000 ? 3000000 : id) + ", ";
        }
        QVERIFY(list.size() > 2000000);

        // The longest a key of `keys` kept the GUI thread, its events handled.
        using Keys = std::vector<std::pair<Qt::Key, Qt::KeyboardModifiers>>;
        const auto longestKeyMs = [](QWidget* widget, const Keys& keys) {
            double longest = 0.0;
            for (const auto& [key, modifiers] : keys) {
                const double start = threadCpuMs();
                QTest::keyClick(widget, key, modifiers);
                QApplication::processEvents();
                longest = std::max(longest, threadCpuMs() - start);
            }
            return longest;
        };
        const Keys paste = {{Qt::Key_V, Qt::ControlModifier}};
        double pasteIntoLineEditMs = 0.0;
        {
            QLineEdit plain;
            plain.setMaxLength(INT_MAX);
            plain.show();
            QVERIFY(QTest::qWaitForWindowExposed(&plain));
            QVERIFY(putOnClipboard(list));
            pasteIntoLineEditMs = longestKeyMs(&plain, paste);
        }

        NodeSelectionDialog dialog(choice, ui);
        dialog.show();
        QVERIFY(QTest::qWaitForWindowExposed(&dialog));
        auto* ids = dialog.findChild<QLineEdit*>("ids");
        auto* problem = dialog.findChild<QLabel*>("problem");
        ids->setFocus();
        QTest::qWait(300);  // the long table's first layout and paint
        const Keys keys = {{Qt::Key_End, Qt::NoModifier},
                           {Qt::Key_Backspace, Qt::NoModifier},
                           {Qt::Key_Left, Qt::NoModifier},
                           {Qt::Key_C, Qt::ControlModifier},
                           {Qt::Key_9, Qt::NoModifier}};
        QTest::keyClicks(ids, "1-30");
        const double keyInShortLineMs = longestKeyMs(ids, keys);

        ids->selectAll();
        QVERIFY(putOnClipboard(list));
        const double pasteMs = longestKeyMs(ids, paste);
        QCOMPARE(ids->text(), QString());
        QCOMPARE(ids->placeholderText(),
                 QString("Paste of %1 characters refused; Ctrl+C copies it").arg(list.size()));
        QCOMPARE(problem->text(), QString("There is no node 3000000."));
        QVERIFY(problem->isVisible());
        QApplication::clipboard()->clear();
        QTest::keyClick(ids, Qt::Key_A, Qt::ControlModifier);
        QTest::keyClick(ids, Qt::Key_C, Qt::ControlModifier);
        QVERIFY(QApplication::clipboard()->text() == list);
        const double keyAfterRefusalMs = longestKeyMs(ids, keys);

        const QString times = QString("a key after the refusal took %1 ms, in a short line %2 ms; "
                                      "the paste %3 ms, into a line edit %4 ms")
                                  .arg(keyAfterRefusalMs)
                                  .arg(keyInShortLineMs)
                                  .arg(pasteMs)
                                  .arg(pasteIntoLineEditMs);
        QVERIFY2(keyAfterRefusalMs < 3 * keyInShortLineMs + 20, qPrintable(times));
        QVERIFY2(pasteMs * 3 < pasteIntoLineEditMs, qPrintable(times));
        QVERIFY(!problem->isVisible());  // the 9 typed last replaced the paste
        QTest::mouseClick(dialog.findChild<QDialogButtonBox*>("buttons")->button(QDialogButtonBox::Ok),
                          Qt::LeftButton);
        QCOMPARE(dialog.chosenIds(), (std::vector<int>{9}));
    }

private:
    testing_support::RecordingUi ui;
};

QTEST_MAIN(LongNodeChoiceTest)
#include "test_long_node_choice.moc"
