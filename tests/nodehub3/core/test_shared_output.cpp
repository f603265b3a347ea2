// An output that another writer changes while the spider builder runs: a
// second window on the same file, an editor.

#include <fstream>
#include <optional>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "common/nastran_cards.h"
#include "nodehub3/core/bulk_data_model.h"
#include "nodehub3/core/main_code.h"
#include "tests/nodehub3/core/deck_helpers.h"
#include "tests/nodehub3/core/scripted_picker.h"
#include "tests/support/recording_ui.h"

using namespace nodehub3;
using nodehub3_tests::readFile;
using nodehub3_tests::rowIds;
using nodehub3_tests::ScriptedPicker;
using nodehub3_tests::smallLine;
using nodehub3_tests::TempFolder;

namespace {

// GRIDs 1-4 and element 7: the first spider is GRID 5 and RBE3 8.
const std::filesystem::path deck = std::filesystem::path(FIXTURES_DIR) / "nodehub3/three_nodes.bdf";

// What an earlier run left, and what another hand adds (without a line end at
// the close, as editors may leave it).
const std::string earlier =
    smallLine({"GRID", "5", "", "1.", "1.", "0."}) + smallLine({"CONM2", "8", "5", "", "1.0"});
const std::string byHand =
    smallLine({"GRID", "40", "", "9.", "9.", "9."}) + "CONM2         60      40             1.0";

// The cards of a file, as "GRID 5", "CONM2 8" and "RBE3 9 at 6 on 1 2 3".
std::vector<std::string> cardsOf(const std::filesystem::path& file)
{
    std::vector<std::string> cards;
    for (const common::BulkCard& card :
         common::parseBulkCards(nodehub3_tests::splitText(readFile(file)))) {
        std::string text = card.name + " " + card.data.at(0);
        if (card.name == "RBE3") {
            text += " at " + card.data.at(2) + " on";
            for (std::size_t k = 6; k < card.data.size(); ++k)
                text += " " + card.data[k];
        }
        cards.push_back(text);
    }
    return cards;
}

std::string writtenNote(int grid, int rbe3, const std::filesystem::path& output)
{
    return "GRID " + std::to_string(grid) + " and RBE3 " + std::to_string(rbe3)
           + " were written to " + output.string() + ".";
}

void append(const std::filesystem::path& file, const std::string& text)
{
    std::ofstream(file, std::ios::binary | std::ios::app) << text;
}

}  // namespace

// Two windows add to one output, each while the other has a selection open:
// each follows what the other wrote, so the file keeps every card of both and
// no id is taken twice, and each offers the other's GRIDs.
TEST(SharedOutput, TwoModelsAddingToOneOutputKeepEveryCardOfBoth)
{
    TempFolder folder;
    const std::filesystem::path output = folder.write("out.bdf", earlier);
    testing_support::RecordingUi ui;
    ScriptedPicker pickerA;
    ScriptedPicker pickerB;
    BulkDataModel a(pickerA, &ui);
    BulkDataModel b(pickerB, &ui);
    for (BulkDataModel* model : {&a, &b}) {
        ASSERT_TRUE(model->read(deck));
        ASSERT_TRUE(model->setOutput(output, OutputUse::AddTo));
    }
    pickerA.answers = {{1, 2, 3}, {1, 2, 4}};
    pickerB.answers = {{2, 3, 4}};
    pickerA.onPick = [&] {
        if (pickerA.titles.size() == 2)
            MainCode(b, ui);
    };
    MainCode(a, ui);
    pickerB.answers = {{1, 3, 4}};
    MainCode(b, ui);

    EXPECT_EQ(readFile(output).substr(0, earlier.size()), earlier);
    EXPECT_EQ(cardsOf(output), (std::vector<std::string>{
                                   "GRID 5", "CONM2 8",                        // earlier
                                   "GRID 6", "RBE3 9 at 6 on 1 2 3",           // a
                                   "GRID 7", "RBE3 10 at 7 on 2 3 4",          // b
                                   "GRID 8", "RBE3 11 at 8 on 1 2 4",          // a
                                   "GRID 9", "RBE3 12 at 9 on 1 3 4"}));       // b
    EXPECT_EQ(pickerA.written,
              (std::vector<std::string>{"", writtenNote(6, 9, output), writtenNote(8, 11, output)}));
    EXPECT_EQ(pickerB.written, (std::vector<std::string>{"", writtenNote(7, 10, output), "",
                                                         writtenNote(9, 12, output)}));
    EXPECT_EQ(rowIds(pickerA.shown.back()), (std::vector<int>{1, 2, 3, 4, 5, 6, 7, 8}));
    EXPECT_TRUE(ui.messages.empty()) << ui.messages[0].text;
    EXPECT_TRUE(ui.questions.empty());
}

// Another hand adds cards between two writes: they stay byte for byte and
// their ids are not taken. A file the program replaced is added to only when
// the user agrees; "No" writes nothing and leaves the file as the hand left it.
TEST(SharedOutput, CardsAddedByAnotherHandBetweenTwoWritesStay)
{
    struct Case {
        const char* what;
        OutputUse use;
        common::Answer answer;  // to the question for a replaced file
        std::vector<std::string> cards;
        std::vector<std::string> messages;
    };
    const Case cases[] = {
        {"added to", OutputUse::AddTo, common::Answer::No,
         {"GRID 5", "CONM2 8", "GRID 6", "RBE3 9 at 6 on 1 2 3", "GRID 40", "CONM2 60", "GRID 41",
          "RBE3 61 at 41 on 1 2 4"},
         {}},
        {"replaced, then added to", OutputUse::Replace, common::Answer::Yes,
         {"GRID 5", "RBE3 8 at 5 on 1 2 3", "GRID 40", "CONM2 60", "GRID 41",
          "RBE3 61 at 41 on 1 2 4"},
         {}},
        {"replaced, nothing more written", OutputUse::Replace, common::Answer::No,
         {"GRID 5", "RBE3 8 at 5 on 1 2 3", "GRID 40", "CONM2 60"},
         {"Nothing was written to \"<out>\": another program or window has changed it, and its "
          "cards are kept.",
          "The new node 6 could not be stored. No RBE3 spider was made for this selection."}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        TempFolder folder;
        const std::filesystem::path output = folder.write("out.bdf", earlier);
        testing_support::RecordingUi ui;
        ui.scriptAnswers({c.answer});
        ScriptedPicker picker;
        BulkDataModel model(picker, &ui);
        ASSERT_TRUE(model.read(deck));
        ASSERT_TRUE(model.setOutput(output, c.use));
        picker.answers = {{1, 2, 3}, {1, 2, 4}};
        std::string leftByHand;
        picker.onPick = [&] {
            if (picker.titles.size() == 2) {
                append(output, byHand);
                leftByHand = readFile(output);
            }
        };
        MainCode(model, ui);

        EXPECT_EQ(readFile(output).substr(0, leftByHand.size()), leftByHand);
        EXPECT_EQ(cardsOf(output), c.cards);
        std::vector<std::string> messages;
        for (const testing_support::ShownMessage& message : ui.messages)
            messages.push_back(message.text);
        std::vector<std::string> expected = c.messages;
        if (!expected.empty())
            expected[0].replace(expected[0].find("<out>"), 5, output.string());
        EXPECT_EQ(messages, expected);
        ASSERT_EQ(ui.questions.size(), c.use == OutputUse::Replace ? 1u : 0u);
        if (c.use == OutputUse::Replace) {
            EXPECT_EQ(ui.questions[0].text,
                      "\"" + output.string()
                          + "\" has changed since nodehub3 last wrote it: another program or "
                            "window has written to it, and writing it anew would drop their "
                            "cards. Add the new cards after what it holds now, with ids that are "
                            "free in it as well?\n\"No\" writes nothing.");
        }
    }
}

// A file chosen to be replaced that another writer changes before the first
// write is not replaced unasked: "Yes" adds to what it holds then, "No" writes
// nothing and asks again at the next selection.
TEST(SharedOutput, AFileChangedSinceItWasChosenToBeReplacedIsNotReplacedUnasked)
{
    for (const common::Answer answer : {common::Answer::Yes, common::Answer::No}) {
        TempFolder folder;
        const std::filesystem::path output = folder.write("out.bdf", earlier);
        testing_support::RecordingUi ui;
        ui.scriptAnswers({answer, common::Answer::No});
        ScriptedPicker picker;
        BulkDataModel model(picker, &ui);
        ASSERT_TRUE(model.read(deck));
        ASSERT_TRUE(model.setOutput(output, OutputUse::Replace));
        picker.answers = {{1, 2, 3}, {1, 2, 4}};
        picker.onPick = [&] {
            if (picker.titles.size() == 1)
                append(output, byHand);
        };
        MainCode(model, ui);

        if (answer == common::Answer::Yes) {
            EXPECT_EQ(cardsOf(output),
                      (std::vector<std::string>{"GRID 5", "CONM2 8", "GRID 40", "CONM2 60", "GRID 41",
                                                "RBE3 61 at 41 on 1 2 3", "GRID 42",
                                                "RBE3 62 at 42 on 1 2 4"}));
            EXPECT_EQ(ui.questions.size(), 1u);
        } else {
            EXPECT_EQ(readFile(output), earlier + byHand);
            EXPECT_EQ(ui.questions.size(), 2u);
            EXPECT_EQ(ui.messages.size(), 4u);
        }
        ASSERT_FALSE(ui.questions.empty());
        EXPECT_EQ(ui.questions[0].text,
                  "\"" + output.string()
                      + "\" has changed since it was chosen to be replaced: another program or "
                        "window has written to it, and replacing it would drop their cards. Add "
                        "the new cards after what it holds now, with ids that are free in it as "
                        "well?\n\"No\" writes nothing.");
    }
}

// A change that cannot be added to, as at "Add to it", is refused with its
// reason and the file left as it is; once mended, the next selection is
// written after it.
TEST(SharedOutput, AChangeThatCannotBeAddedToIsRefusedUntilMended)
{
    TempFolder folder;
    const std::filesystem::path output = folder.write("out.bdf", earlier);
    testing_support::RecordingUi ui;
    ScriptedPicker picker;
    BulkDataModel model(picker, &ui);
    ASSERT_TRUE(model.read(deck));
    ASSERT_TRUE(model.setOutput(output, OutputUse::AddTo));
    picker.answers = {{1, 2, 3}, {1, 2, 4}, {1, 3, 4}};
    std::string ended;
    picker.onPick = [&] {
        if (picker.titles.size() == 2) {
            append(output, "ENDDATA\n");
            ended = readFile(output);
        } else if (picker.titles.size() == 3) {
            EXPECT_EQ(readFile(output), ended) << "the refused pass wrote nothing";
            folder.write("out.bdf", ended.substr(0, ended.size() - 8) + byHand);
        }
    };
    MainCode(model, ui);

    ASSERT_EQ(ui.messages.size(), 2u);
    EXPECT_EQ(ui.messages[0].text, "Cannot add the new cards to \"" + output.string()
                                       + "\", which another program or window has changed: its "
                                         "bulk data ends with ENDDATA, after which Nastran reads "
                                         "no card.");
    EXPECT_EQ(ui.messages[1].text,
              "The new node 7 could not be stored. No RBE3 spider was made for this selection.");
    EXPECT_EQ(cardsOf(output),
              (std::vector<std::string>{"GRID 5", "CONM2 8", "GRID 6", "RBE3 9 at 6 on 1 2 3",
                                        "GRID 40", "CONM2 60", "GRID 41",
                                        "RBE3 61 at 41 on 1 3 4"}));
}
