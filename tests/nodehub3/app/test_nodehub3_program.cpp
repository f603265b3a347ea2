#include <QApplication>
#include <QCloseEvent>
#include <QDialogButtonBox>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QProgressBar>
#include <QTableView>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>

#include <algorithm>
#include <chrono>
#include <clocale>
#include <deque>
#include <functional>

#include "common/nastran_cards.h"
#include "common/text_format.h"
#include "common/text_lines.h"
#include "nodehub3/app/dialog_node_picker.h"
#include "nodehub3/app/node_selection_dialog.h"
#include "nodehub3/app/program.h"
#include "nodehub3/app/ui_services.h"
#include "nodehub3/core/output_lock.h"
#include "tests/nodehub3/app/clipboard_text.h"
#include "tests/support/nastran_deck_generator.h"
#include "views/command_run.h"

using namespace nodehub3;

namespace {

const QString fixtures = QStringLiteral(FIXTURES_DIR "/nodehub3");

// File dialogs answered from a script; every box shown is recorded.
class ScriptedServices : public UiServices {
public:
    void progressBegin(unsigned) override {}
    void progressStep() override {}
    void message(const std::string& text, const std::string&, common::MessageIcon) override
    {
        messages << QString::fromStdString(text);
    }
    common::Answer ask(const std::string& text, const std::string&, common::Buttons) override
    {
        questions << QString::fromStdString(text);
        if (answers.empty())
            return common::Answer::Cancel;
        const common::Answer answer = answers.front();
        answers.pop_front();
        return answer;
    }
    QString openFileName(const QString&, const QString&) override
    {
        ++opens;
        return openAnswer;
    }
    QString saveFileName(const QString&, const QString& proposed, const QString&) override
    {
        proposals << proposed;
        if (saveAnswers.empty())
            return saveAnswer;
        const QString answer = saveAnswers.front();
        saveAnswers.pop_front();
        return answer;
    }
    int choose(const std::string& text, const std::string&, const std::vector<std::string>& choices,
               int fallback) override
    {
        questions << QString::fromStdString(text);
        choiceButtons.push_back(choices);
        if (choiceAnswers.empty())
            return fallback;
        const int answer = choiceAnswers.front();
        choiceAnswers.pop_front();
        return answer;
    }

    QString openAnswer;
    QString saveAnswer;
    std::deque<QString> saveAnswers;  // answered first, then saveAnswer
    int opens = 0;
    QStringList proposals;
    QStringList messages;
    QStringList questions;
    std::deque<common::Answer> answers;
    std::deque<int> choiceAnswers;  // indices; none left: the box is closed
    std::vector<std::vector<std::string>> choiceButtons;
};

// A picker that cancels at once.
struct CancellingPicker : NodePicker {
    std::optional<std::vector<int>> pickNodes(const NodeChoice&) override
    {
        ++asked;
        return std::nullopt;
    }
    int asked = 0;
};

// Scripted boxes whose progress goes where the real ones send it: to the
// command that runs.
class ProgressingServices : public ScriptedServices {
public:
    void progressBegin(unsigned total) override { progress_.begin(total); }
    void progressStep() override { progress_.step(); }

private:
    gui::ProgressReport progress_;
};

// Picks the listed node sets in turn, then cancels.
struct ListPicker : NodePicker {
    std::optional<std::vector<int>> pickNodes(const NodeChoice&) override
    {
        if (sets.empty())
            return std::nullopt;
        std::vector<int> set = sets.front();
        sets.pop_front();
        return set;
    }
    std::deque<std::vector<int>> sets;
};

// Runs `act` on the node selection dialog once it is up, from inside its own
// modal loop.
void whenSelectionDialogOpens(std::function<void(NodeSelectionDialog&)> act)
{
    QTimer::singleShot(20, [act] {
        auto* dialog = qobject_cast<NodeSelectionDialog*>(QApplication::activeModalWidget());
        if (!dialog || !dialog->isVisible()) {
            whenSelectionDialogOpens(act);
            return;
        }
        act(*dialog);
    });
}

void clickButton(NodeSelectionDialog& dialog, QDialogButtonBox::StandardButton which)
{
    QTest::mouseClick(dialog.findChild<QDialogButtonBox*>("buttons")->button(which),
                      Qt::LeftButton);
}

bool writeFile(const QString& path, const QByteArray& bytes)
{
    QFile file(path);
    return file.open(QIODevice::WriteOnly) && file.write(bytes) == bytes.size();
}

QByteArray contents(const QString& path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray("<missing>");
}

std::vector<common::BulkCard> cardsIn(const QString& path)
{
    std::vector<std::string> lines;
    std::string error;
    if (!common::readTextLines(QFile::encodeName(path).toStdString(), lines, error))
        qWarning("%s", error.c_str());
    return common::parseBulkCards(lines);
}

}  // namespace

class NodeHubProgramTest : public QObject {
    Q_OBJECT

private slots:
    void initTestCase() { std::setlocale(LC_NUMERIC, "C"); }

    void typedRangeGivesOneSpiderAndLeavesTheDeckAlone()
    {
        QTemporaryDir folder;
        const QString deck = fixtures + "/three_nodes.bdf";
        const QByteArray deckBefore = contents(deck);
        const QString output = folder.filePath("spiders.bdf");
        ScriptedServices services;
        DialogNodePicker picker(services);

        int dialogs = 0;
        QStringList told;  // what each dialog says was written
        const auto toldIn = [&](NodeSelectionDialog& dialog) {
            const QLabel* written = dialog.findChild<QLabel*>("written");
            told << (written->isVisible() ? written->text() : QString());
        };
        whenSelectionDialogOpens([&](NodeSelectionDialog& dialog) {
            ++dialogs;
            toldIn(dialog);
            QCOMPARE(dialog.windowTitle(), QString("Select Nodes for RBE3 Spider"));
            QTest::keyClicks(dialog.findChild<QLineEdit*>("ids"), "1-3");
            whenSelectionDialogOpens([&](NodeSelectionDialog& next) {
                ++dialogs;
                toldIn(next);
                clickButton(next, QDialogButtonBox::Cancel);
            });
            clickButton(dialog, QDialogButtonBox::Ok);
        });
        QCOMPARE(runNodeHub({deck, output}, services, picker), 0);

        QCOMPARE(dialogs, 2);
        QCOMPARE(told, QStringList({"", "GRID 5 and RBE3 8 were written to " + output + "."}));
        QCOMPARE(services.messages, QStringList());
        QCOMPARE(contents(deck), deckBefore);
        const std::vector<common::BulkCard> cards = cardsIn(output);
        QCOMPARE(cards.size(), std::size_t(2));
        const common::BulkCard& grid = cards[0];
        QCOMPARE(grid.name, std::string("GRID"));
        QCOMPARE(*grid.integer(0), std::int64_t(5));
        QCOMPARE(grid.field(1), std::string_view());
        QCOMPARE(*grid.real(2), 1.0);
        QCOMPARE(*grid.real(3), 1.0);
        QCOMPARE(*grid.real(4), 0.0);
        const common::BulkCard& rbe3 = cards[1];
        QCOMPARE(rbe3.name, std::string("RBE3"));
        const std::vector<std::string> fields = {"8", "", "5", "123456", "1.00000", "123",
                                                 "1", "2", "3"};
        QCOMPARE(rbe3.data, fields);
    }

    // OK with nothing chosen is told; the dialog stays, and with it the line
    // of what the spider before wrote.
    void okWithNoNodeKeepsTheDialogAndWhatWasWritten()
    {
        QTemporaryDir folder;
        const QString output = folder.filePath("spiders.bdf");
        ScriptedServices services;
        DialogNodePicker picker(services);

        int dialogs = 0;
        QString writtenAfterOk;
        // The dialog up after OK tells what was written; Cancel ends the run.
        const auto endWith = [&](NodeSelectionDialog& shown) {
            const QLabel* written = shown.findChild<QLabel*>("written");
            writtenAfterOk = written->isVisible() ? written->text() : QString();
            clickButton(shown, QDialogButtonBox::Cancel);
        };
        whenSelectionDialogOpens([&](NodeSelectionDialog& first) {
            ++dialogs;
            QTest::keyClicks(first.findChild<QLineEdit*>("ids"), "1-3");
            whenSelectionDialogOpens([&](NodeSelectionDialog& next) {
                ++dialogs;
                clickButton(next, QDialogButtonBox::Ok);
                if (next.isVisible()) {
                    endWith(next);
                    return;
                }
                whenSelectionDialogOpens([&](NodeSelectionDialog& again) {
                    ++dialogs;
                    endWith(again);
                });
            });
            clickButton(first, QDialogButtonBox::Ok);
        });
        QCOMPARE(runNodeHub({fixtures + "/three_nodes.bdf", output}, services, picker), 0);

        QCOMPARE(dialogs, 2);
        QCOMPARE(services.messages,
                 QStringList({"No node is chosen: type their ids in the \"IDs\" line or pick "
                              "their rows; \"Cancel\" ends the program."}));
        QCOMPARE(writtenAfterOk, "GRID 5 and RBE3 8 were written to " + output + ".");
        QCOMPARE(cardsIn(output).size(), std::size_t(2));
    }

    // Choices whose lists run past what a line edit holds by default (32,767
    // characters) make spiders on exactly their nodes: the 6,000 rows a filter
    // shows, picked with Ctrl+A, then 6,000 other ids pasted into "IDs".
    void aLongChoiceMakesTheSpiderOnExactlyItsNodes()
    {
        QTemporaryDir folder;
        // GRIDs 1000001, 1000004, ...: every third at y = 7.25, which the
        // filter "7.25" finds, and no three of a choice on one line.
        QByteArray deck;
        std::vector<std::string> filtered;
        std::vector<std::string> pasted;
        for (int k = 0; k < 18000; ++k) {
            const std::string id = std::to_string(1000001 + 3 * k);
            const bool found = k % 3 == 0;
            deck += QByteArray::fromStdString(common::cformat(
                "GRID,%s,,%d.,%s,%d.\n", id.c_str(), k, found ? "7.25" : "1.5", k % 7));
            if (found)
                filtered.push_back(id);
            else if (k % 2 == 0)
                pasted.push_back(id);
        }
        QVERIFY(writeFile(folder.filePath("many.bdf"), deck));
        QString pastedList;
        for (const std::string& id : pasted)
            pastedList += QString::fromStdString(id) + ", ";
        QVERIFY(pastedList.size() > 32767);
        const QString output = folder.filePath("spiders.bdf");
        ScriptedServices services;
        DialogNodePicker picker(services);

        // No check inside the dialogs: a failed one would leave them open.
        QStringList refused;  // what a dialog said when OK did not close it
        const auto ok = [&](NodeSelectionDialog& dialog) {
            clickButton(dialog, QDialogButtonBox::Ok);
            if (dialog.isVisible()) {
                refused << dialog.findChild<QLabel*>("problem")->text();
                clickButton(dialog, QDialogButtonBox::Cancel);
            }
        };
        whenSelectionDialogOpens([&](NodeSelectionDialog& byRows) {
            auto* table = byRows.findChild<QTableView*>("nodes");
            QTest::keyClicks(byRows.findChild<QLineEdit*>("filter"), "7.25");
            if (!QTest::qWaitFor([&] { return table->model()->rowCount() == 6000; }, 20000))
                refused << "the filter shows no 6,000 rows";
            table->setFocus();
            QTest::keyClick(table, Qt::Key_A, Qt::ControlModifier);
            whenSelectionDialogOpens([&](NodeSelectionDialog& byPaste) {
                if (!nodehub3_tests::putOnClipboard(pastedList))
                    refused << "the clipboard never held the list";
                auto* ids = byPaste.findChild<QLineEdit*>("ids");
                ids->setFocus();
                QTest::keyClick(ids, Qt::Key_V, Qt::ControlModifier);
                whenSelectionDialogOpens([&](NodeSelectionDialog& last) {
                    clickButton(last, QDialogButtonBox::Cancel);
                });
                ok(byPaste);
            });
            ok(byRows);
        });
        QCOMPARE(runNodeHub({folder.filePath("many.bdf"), output}, services, picker), 0);

        QCOMPARE(refused, QStringList());
        QCOMPARE(services.messages, QStringList());
        const std::vector<common::BulkCard> cards = cardsIn(output);
        QCOMPARE(cards.size(), std::size_t(4));
        for (const std::size_t k : {1, 3}) {
            QCOMPARE(cards[k].name, std::string("RBE3"));
            QVERIFY(cards[k].data.size() > 6);
            const std::vector<std::string> nodes(cards[k].data.begin() + 6, cards[k].data.end());
            const std::vector<std::string>& chosen = k == 1 ? filtered : pasted;
            QCOMPARE(nodes.size(), chosen.size());
            QVERIFY(nodes == chosen);
        }
    }

    // "1,1,2" is one spider on two nodes, which lie on one line: asked about
    // it, the user changes the nodes in the dialog, which opens with them;
    // so does one who closes the box without an answer.
    void spiderOnOneLineIsToldAndItsNodesChanged_data()
    {
        QTest::addColumn<common::Answer>("answer");
        QTest::newRow("Yes") << common::Answer::Yes;
        QTest::newRow("box closed") << common::Answer::Cancel;
    }

    void spiderOnOneLineIsToldAndItsNodesChanged()
    {
        QFETCH(common::Answer, answer);
        QTemporaryDir folder;
        const QString output = folder.filePath("spiders.bdf");
        ScriptedServices services;
        services.answers = {answer};
        DialogNodePicker picker(services);

        QString reopenedWith;
        whenSelectionDialogOpens([&](NodeSelectionDialog& first) {
            QTest::keyClicks(first.findChild<QLineEdit*>("ids"), "1,1,2");
            whenSelectionDialogOpens([&](NodeSelectionDialog& again) {
                QLineEdit* ids = again.findChild<QLineEdit*>("ids");
                reopenedWith = ids->text();
                QTest::keyClicks(ids, ", 3");
                whenSelectionDialogOpens([&](NodeSelectionDialog& last) {
                    clickButton(last, QDialogButtonBox::Cancel);
                });
                clickButton(again, QDialogButtonBox::Ok);
            });
            clickButton(first, QDialogButtonBox::Ok);
        });
        QCOMPARE(runNodeHub({fixtures + "/three_nodes.bdf", output}, services, picker), 0);

        QCOMPARE(services.questions,
                 QStringList({"The RBE3 spider on nodes 1-2 has nodes on one line: the rotations "
                              "of its reference node (REFC 123456) are then undetermined and "
                              "Nastran stops on it.\nChange the nodes?"}));
        QCOMPARE(reopenedWith, QString("1-2"));
        const std::vector<common::BulkCard> cards = cardsIn(output);
        QCOMPARE(cards.size(), std::size_t(2));
        const std::vector<std::string> fields = {"8", "", "5", "123456", "1.00000", "123",
                                                 "1", "2", "3"};
        QCOMPARE(cards[1].data, fields);
        QCOMPARE(services.messages, QStringList());
    }

    void withoutArgumentsTheFilesComeFromDialogs()
    {
        QTemporaryDir folder;
        ScriptedServices services;
        services.openAnswer = fixtures + "/three_nodes.bdf";
        services.saveAnswer = folder.filePath("out.bdf");
        CancellingPicker picker;
        QCOMPARE(runNodeHub({}, services, picker), 0);
        QCOMPARE(services.proposals, QStringList({fixtures + "/three_nodes_rbe3.bdf"}));
        QCOMPARE(picker.asked, 1);
        QVERIFY(!QFile::exists(services.saveAnswer));  // nothing made, nothing written

        ScriptedServices cancelOpen;
        QCOMPARE(runNodeHub({}, cancelOpen, picker), 0);
        QCOMPARE(cancelOpen.opens, 1);
        QVERIFY(cancelOpen.proposals.isEmpty());

        ScriptedServices cancelSave;
        cancelSave.openAnswer = fixtures + "/three_nodes.bdf";
        QCOMPARE(runNodeHub({}, cancelSave, picker), 0);
        QCOMPARE(picker.asked, 1);

        // The deck itself picked as the output is refused and the dialog asks again.
        ScriptedServices deckPicked;
        deckPicked.openAnswer = fixtures + "/three_nodes.bdf";
        deckPicked.saveAnswers = {deckPicked.openAnswer};
        deckPicked.saveAnswer = folder.filePath("out.bdf");
        const QByteArray deckBefore = contents(deckPicked.openAnswer);
        QCOMPARE(runNodeHub({}, deckPicked, picker), 0);
        QCOMPARE(deckPicked.proposals.size(), 2);
        QCOMPARE(deckPicked.messages.size(), 1);
        QVERIFY2(deckPicked.messages[0].contains("is read as bulk data"), qPrintable(deckPicked.messages[0]));
        QCOMPARE(picker.asked, 2);
        QCOMPARE(contents(deckPicked.openAnswer), deckBefore);
    }

    // An output that exists is replaced, added to or kept, as the user chooses,
    // whether it was named on the command line or in the save dialog.
    void anExistingOutputIsChangedOnlyAsTheUserChooses()
    {
        const QString deck = fixtures + "/three_nodes.bdf";
        const QByteArray earlier = "$ cards of an earlier run\n"
                                   "GRID         500              0.      0.      0.\n"
                                   "RBE3,900,,500,123456,1.,123,1,2\n";
        // The spider on nodes 1, 2 and 3, at (1, 1, 0).
        const auto spider = [](int grid, int rbe3) {
            return QByteArray::fromStdString(common::cformat(
                "$ RBE3 spider at node %d\n"
                "GRID*   %16d                 1.0000000000000 1.0000000000000\n"
                "*        0.0000000000000\n"
                "RBE3    %8d        %8d  123456 1.00000     123       1       2\n"
                "               3\n",
                grid, grid, rbe3, grid));
        };
        struct Case {
            const char* what;
            bool named;               // on the command line, else in the save dialog
            std::deque<int> choices;  // 0 Replace, 1 Add to it, 2 Choose another file
            QByteArray output;        // out.bdf after the run
            QByteArray other;         // other.bdf, named in the save dialog; empty: none
        };
        const Case cases[] = {
            {"replace", true, {0}, spider(5, 8), ""},
            {"add", true, {1}, earlier + spider(501, 901), ""},
            {"add, named in the dialog", false, {1}, earlier + spider(501, 901), ""},
            {"choose another", true, {2}, earlier, spider(5, 8)},
            {"box closed, dialog cancelled", true, {}, earlier, ""},
        };
        for (const Case& c : cases) {
            QTemporaryDir folder;
            const QString output = folder.filePath("out.bdf");
            const QString other = folder.filePath("other.bdf");
            QVERIFY(writeFile(output, earlier));
            ScriptedServices services;
            services.choiceAnswers = c.choices;
            services.openAnswer = deck;
            services.saveAnswer = c.named ? (c.other.isEmpty() ? QString() : other) : output;
            ListPicker picker;
            picker.sets = {{1, 2, 3}};

            const QStringList arguments = c.named ? QStringList{deck, output} : QStringList{};
            QCOMPARE(runNodeHub(arguments, services, picker), 0);
            QVERIFY2(services.questions.size() == 1, c.what);
            QCOMPARE(services.questions[0],
                     "\"" + output + "\" exists already. Replace it with the new spiders, add them "
                     "to it (with ids that are free in it as well), or choose another file?");
            QCOMPARE(services.choiceButtons[0],
                     (std::vector<std::string>{"Replace", "Add to it", "Choose another file"}));
            QCOMPARE(services.messages, QStringList());
            QCOMPARE(contents(output), c.output);
            QCOMPARE(QFile::exists(other), !c.other.isEmpty());
            if (!c.other.isEmpty())
                QCOMPARE(contents(other), c.other);
        }
    }

    // An output that cannot be added to is kept as it is, and the save dialog
    // asks for another file, as "Choose another file" does; cancelled, the run
    // ends with nothing written.
    void anOutputRefusedForAddingAsksForAnotherFile()
    {
        const QString deck = fixtures + "/three_nodes.bdf";
        struct Case {
            const char* what;
            QByteArray output;   // out.bdf before and after the run
            QString refusal;     // the end of the message
            bool otherChosen;    // the save dialog answers other.bdf, else it is cancelled
        };
        const Case cases[] = {
            {"ends with ENDDATA", "GRID         500              0.      0.      0.\nENDDATA\n",
             "ends with ENDDATA, after which Nastran reads no card.", true},
            {"malformed", "GRID         500              0.      x.      0.\n", "GRID", true},
            {"dialog cancelled", "GRID         500              0.      0.      0.\nENDDATA\n",
             "ends with ENDDATA, after which Nastran reads no card.", false},
        };
        for (const Case& c : cases) {
            QTemporaryDir folder;
            const QString output = folder.filePath("out.bdf");
            const QString other = folder.filePath("other.bdf");
            QVERIFY(writeFile(output, c.output));
            ScriptedServices services;
            services.choiceAnswers = {1};
            services.saveAnswer = c.otherChosen ? other : QString();
            ListPicker picker;
            picker.sets = {{1, 2, 3}};

            QVERIFY2(runNodeHub({deck, output}, services, picker) == 0, c.what);
            QCOMPARE(services.messages.size(), 1);
            QVERIFY2(services.messages[0].startsWith("Cannot add the new cards to \"" + output),
                     qPrintable(services.messages[0]));
            QVERIFY2(services.messages[0].contains(c.refusal), qPrintable(services.messages[0]));
            QCOMPARE(services.proposals, QStringList({output}));
            QCOMPARE(contents(output), c.output);
            QCOMPARE(QFile::exists(other), c.otherChosen);
            if (c.otherChosen) {
                const std::vector<common::BulkCard> cards = cardsIn(other);
                QCOMPARE(cards.size(), std::size_t(2));
                QCOMPARE(cards[1].name, std::string("RBE3"));
            }
            QCOMPARE(picker.sets.empty(), c.otherChosen);
        }
    }

    // The real box: one button per choice; Escape gives the fallback.
    void choiceBoxGivesTheButtonPressed()
    {
        QtUiServices services;
        const std::vector<std::string> choices = {"Replace", "Add to it", "Choose another file"};
        const auto answer = [&](std::function<void(QMessageBox&)> act) {
            QTimer::singleShot(50, [act] {
                auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
                QVERIFY(box);
                act(*box);
            });
            return services.choose("Exists.", "nodehub3", choices, 2);
        };
        QStringList labels;
        QCOMPARE(answer([&](QMessageBox& box) {
                     for (QAbstractButton* button : box.buttons())
                         labels << button->text();
                     for (QAbstractButton* button : box.buttons()) {
                         if (button->text() == "Add to it")
                             button->click();
                     }
                 }),
                 1);
        labels.sort();
        QCOMPARE(labels, QStringList({"Add to it", "Choose another file", "Replace"}));
        QCOMPARE(answer([](QMessageBox& box) { QTest::keyClick(&box, Qt::Key_Escape); }), 2);
        QCOMPARE(answer([](QMessageBox& box) { QTest::keyClick(&box, Qt::Key_Return); }), 2);
    }

    // The real Yes/No box shows those two buttons; closed by its X or Esc it
    // answers Cancel, which no question takes for "No".
    void aClosedYesNoBoxAnswersCancel()
    {
        QtUiServices services;
        const auto answer = [&](std::function<void(QMessageBox&)> act) {
            QTimer::singleShot(50, [act] {
                auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
                QVERIFY(box);
                act(*box);
            });
            return services.ask("Change the nodes?", "nodehub3", common::Buttons::YesNo);
        };
        const auto click = [](QMessageBox::StandardButton which) {
            return [which](QMessageBox& box) { QTest::mouseClick(box.button(which), Qt::LeftButton); };
        };
        QList<int> shown;
        QCOMPARE(answer([&](QMessageBox& box) {
                     for (QAbstractButton* button : box.buttons())
                         if (button->isVisible())
                             shown << int(box.standardButton(button));
                     click(QMessageBox::Yes)(box);
                 }),
                 common::Answer::Yes);
        std::sort(shown.begin(), shown.end());
        QCOMPARE(shown, QList<int>({QMessageBox::Yes, QMessageBox::No}));
        QCOMPARE(answer(click(QMessageBox::No)), common::Answer::No);
        QCOMPARE(answer([](QMessageBox& box) { QTest::keyClick(&box, Qt::Key_Escape); }), common::Answer::Cancel);
        QCOMPARE(answer([](QMessageBox& box) {
                     QCloseEvent close;  // as the window manager sends it
                     QCoreApplication::sendEvent(box.windowHandle(), &close);
                 }),
                 common::Answer::Cancel);
    }

    void problemsEndTheRunWithTheirReason()
    {
        QTemporaryDir folder;
        QFile bad(folder.filePath("bad.bdf"));
        QVERIFY(bad.open(QIODevice::WriteOnly));
        bad.write("GRID           1              0.      x.      0.\n");
        bad.close();
        QFile text(folder.filePath("readme.txt"));
        QVERIFY(text.open(QIODevice::WriteOnly));
        text.write("A text file, not a bulk-data deck.\n");
        text.close();
        const QString deck = fixtures + "/three_nodes.bdf";
        const QByteArray deckBefore = contents(deck);
        struct Case {
            QStringList arguments;
            int exitCode;
            QString message;  // its start
        };
        const Case cases[] = {
            {{bad.fileName(), folder.filePath("out.bdf")}, 1, bad.fileName() + ", line 1: GRID"},
            {{deck, deck}, 1, "\"" + deck + "\" is read as bulk data"},
            {{text.fileName(), folder.filePath("out.bdf")}, 1,
             "no GRID in \"" + text.fileName() + "\""},
            {{deck, "a", "b"}, 2, "Usage: nodehub3"},
        };
        for (const Case& c : cases) {
            ScriptedServices services;
            CancellingPicker picker;
            QCOMPARE(runNodeHub(c.arguments, services, picker), c.exitCode);
            QCOMPARE(services.messages.size(), 1);
            QVERIFY2(services.messages[0].startsWith(c.message), qPrintable(services.messages[0]));
            QCOMPARE(picker.asked, 0);
        }
        QCOMPARE(contents(deck), deckBefore);
        QVERIFY(!QFile::exists(folder.filePath("out.bdf")));
    }

    // A spider to be written while another nodehub3 writes the output waits
    // for it, and the progress window says so, with "Cancel": freed, the lock
    // lets the spider into the file; cancelled, nothing is written, and one
    // box tells the user that they stopped the wait.
    void aWriteWaitingForAnotherNodehub3SaysSo()
    {
        gui::CommandRun::setProgressWindowDelay(std::chrono::milliseconds(0));
        for (const bool cancel : {false, true}) {
            QTemporaryDir folder;
            const QString output = folder.filePath("spiders.bdf");
            OutputLock other;
            std::string error;
            QVERIFY(other.take(QFile::encodeName(output).toStdString(), common::SilentUi::instance(),
                               error));
            ScriptedServices services;
            ListPicker picker;
            picker.sets = {{1, 2, 3}};
            QString told;
            bool busy = false;  // the bar moves without counting steps, not 0 % all along
            QTimer watch;
            connect(&watch, &QTimer::timeout, [&] {
                for (QWidget* w : QApplication::topLevelWidgets()) {
                    if (w->objectName() != QLatin1String("commandProgress") || !w->isVisible()
                        || !told.isEmpty())
                        continue;
                    told = w->findChild<QLabel*>("commandTitle")->text();
                    busy = w->findChild<QProgressBar*>("commandBar")->maximum() == 0;
                    if (cancel)
                        QTest::mouseClick(w->findChild<QPushButton*>("commandCancel"), Qt::LeftButton);
                    else
                        other.release();
                }
            });
            watch.start(10);
            QCOMPARE(runNodeHub({fixtures + "/three_nodes.bdf", output}, services, picker), 0);
            watch.stop();

            QCOMPARE(told, "Waiting for another program to finish writing \"" + output + "\".");
            QVERIFY(busy);
            if (cancel) {
                QVERIFY(!QFile::exists(output));
                QCOMPARE(services.messages,
                         QStringList({"Nothing was written to \"" + output
                                      + "\": another program is writing it, and you stopped the "
                                        "wait for it."}));
            } else {
                QCOMPARE(cardsIn(output).size(), std::size_t(2));
                QCOMPARE(services.messages, QStringList());
            }
        }
        gui::CommandRun::setProgressWindowDelay(std::chrono::milliseconds(500));
    }

    // The program has no window until its save dialog: the read of a large
    // deck shows the progress window, and the program keeps answering.
    void theProgressWindowShowsWhileTheDeckIsRead()
    {
        gui::CommandRun::setProgressWindowDelay(std::chrono::milliseconds(0));
        QTemporaryDir folder;
        const std::filesystem::path deck = testing_support::writeMeshDeck(
            QFile::encodeName(folder.path()).toStdString(), "barrel.bdf", {20000, false, 2, true});
        ProgressingServices services;
        CancellingPicker picker;
        int barSeen = -1;
        bool shownDuringRead = false;
        QTimer watch;
        connect(&watch, &QTimer::timeout, [&] {
            if (!gui::CommandRun::current())
                return;
            for (QWidget* w : QApplication::topLevelWidgets()) {
                if (w->objectName() == QLatin1String("commandProgress") && w->isVisible()) {
                    shownDuringRead = true;
                    barSeen = std::max(barSeen, w->findChild<QProgressBar*>("commandBar")->value());
                }
            }
        });
        watch.start(1);
        // No output chosen: the run ends at the save dialog, as when the user cancels it.
        QCOMPARE(runNodeHub({QString::fromStdString(deck.string())}, services, picker), 0);
        QVERIFY2(shownDuringRead, "the progress window shows during the read");
        QVERIFY2(barSeen >= 0, "its bar shows the read's progress");
        QCOMPARE(services.proposals.size(), 1);
        QCOMPARE(services.messages, QStringList());
        gui::CommandRun::setProgressWindowDelay(std::chrono::milliseconds(500));
    }
};

QTEST_MAIN(NodeHubProgramTest)
#include "test_nodehub3_program.moc"
