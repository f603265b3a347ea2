#include <algorithm>
#include <cstdint>
#include <functional>
#include <sstream>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "common/nastran_cards.h"
#include "common/text_format.h"
#include "nodehub3/core/bulk_data_model.h"
#include "nodehub3/core/main_code.h"
#include "tests/nodehub3/core/deck_helpers.h"
#include "tests/nodehub3/core/scripted_picker.h"
#include "tests/support/element_lines.h"
#include "tests/support/nastran_deck_generator.h"
#include "tests/support/recording_ui.h"
#include "tests/support/scalar_point_cards.h"
#include "tests/support/tabbed_cards.h"

using namespace nodehub3;
using nodehub3_tests::readFile;
using nodehub3_tests::rowIds;
using nodehub3_tests::ScriptedPicker;
using nodehub3_tests::smallLine;
using nodehub3_tests::TempFolder;

namespace {

const std::filesystem::path fixtures = std::filesystem::path(FIXTURES_DIR) / "nodehub3";

class BulkDataModelTest : public ::testing::Test {
protected:
    BulkDataModelTest() : model(picker, &ui) {}

    // The deck written and read, and one spider made on GRIDs 1, 2 and 3; the
    // output it went to.
    std::filesystem::path spiderOnFirstThree(const std::string& deckText)
    {
        const std::filesystem::path output = folder.path() / "deck_rbe3.bdf";
        EXPECT_TRUE(model.read(folder.write("deck.bdf", deckText)));
        EXPECT_TRUE(model.setOutput(output));
        picker.answers = {{1, 2, 3}};
        MainCode(model, ui);
        return output;
    }

    // `before` written to an output, and one spider on GRIDs 1, 2 and 3 of
    // three_nodes.bdf (GRIDs 1-4, CBAR 7) added to it by `nodes`; the output.
    std::filesystem::path addSpiderOnFirstThree(ScriptedPicker& nodes, const std::string& before)
    {
        nodes.answers = {{1, 2, 3}};
        BulkDataModel adding(nodes, &ui);
        const std::filesystem::path output = folder.write("out.bdf", before);
        EXPECT_TRUE(adding.read(fixtures / "three_nodes.bdf"));
        EXPECT_TRUE(adding.setOutput(output, OutputUse::AddTo));
        MainCode(adding, ui);
        return output;
    }

    ScriptedPicker picker;
    testing_support::RecordingUi ui;
    BulkDataModel model;
    TempFolder folder;
};

}  // namespace

TEST_F(BulkDataModelTest, EachPassAddsOneSpiderToTheOutputAtOnce)
{
    const std::filesystem::path deck = fixtures / "three_nodes.bdf";
    const std::string deckBefore = readFile(deck);
    const std::filesystem::path output = folder.path() / "three_nodes_rbe3.bdf";
    ASSERT_TRUE(model.read(deck));
    ASSERT_TRUE(model.setOutput(output));

    const std::string firstPass =
        "$ RBE3 spider at node 5\n"
        "GRID*                  5                 1.0000000000000 1.0000000000000\n"
        "*        0.0000000000000\n"
        "RBE3           8               5  123456 1.00000     123       1       2\n"
        "               3\n";
    std::vector<std::string> seenBetweenPasses;
    picker.answers = {{3, 1, 2}, {4}};
    ui.scriptAnswers({common::Answer::No});  // write the one-node spider as it is
    picker.onPick = [&] {
        seenBetweenPasses.push_back(std::filesystem::exists(output) ? readFile(output) : "none");
    };
    MainCode(model, ui);

    ASSERT_EQ(seenBetweenPasses.size(), 3u);
    EXPECT_EQ(seenBetweenPasses[0], "none");
    EXPECT_EQ(seenBetweenPasses[1], firstPass);
    EXPECT_EQ(picker.titles[0], "Select Nodes for RBE3 Spider");
    // The node made in the first pass is offered in the next.
    EXPECT_EQ(rowIds(picker.shown[1]), (std::vector<int>{1, 2, 3, 4, 5}));
    EXPECT_EQ(readFile(output), firstPass
                                    + "$ RBE3 spider at node 6\n"
                                      "GRID*                  6                 5.0000000000000 "
                                      "5.0000000000000\n"
                                      "*        5.0000000000000\n"
                                      "RBE3           9               6  123456 1.00000     123"
                                      "       4\n");
    EXPECT_TRUE(ui.messages.empty());
    EXPECT_EQ(ui.questions.size(), 1u);
    EXPECT_EQ(readFile(deck), deckBefore);
    // Each selection after the first is told what the one before wrote.
    EXPECT_EQ(picker.written,
              (std::vector<std::string>{"",
                                        "GRID 5 and RBE3 8 were written to " + output.string() + ".",
                                        "GRID 6 and RBE3 9 were written to " + output.string() + "."}));
}

// The example deck and its mesh typed with tabs give the same spider.
TEST_F(BulkDataModelTest, ExampleDeckWrittenWithTabsGivesTheSameSpider)
{
    const std::filesystem::path example =
        std::filesystem::path(FIXTURES_DIR) / ".." / ".." / "examples" / "nodehub3";
    const auto spiderOf = [this](const std::filesystem::path& deck) {
        ScriptedPicker bolts;
        bolts.answers = {{101, 102, 103, 104, 105, 106, 107, 108}};
        BulkDataModel deckModel(bolts, &ui);
        const std::filesystem::path output = deck.parent_path() / "spider.bdf";
        EXPECT_TRUE(deckModel.read(deck) && deckModel.setOutput(output));
        MainCode(deckModel, ui);
        return readFile(output);
    };
    // Copies, so that the spider is written beside them and not into the examples.
    folder.write("plain/fitting.bdf", readFile(example / "fitting.bdf"));
    folder.write("plain/fitting_mesh.bdf", readFile(example / "fitting_mesh.bdf"));
    const std::string expected = spiderOf(folder.path() / "plain" / "fitting.bdf");
    EXPECT_EQ(expected,
              "$ RBE3 spider at node 209\n"
              "GRID*                209                 1200.0000000000 300.00000000000\n"
              "*        150.00000000000\n"
              "RBE3           9             209  123456 1.00000     123     101     102\n"
              "             103     104     105     106     107     108\n");

    folder.write("tabs/fitting.bdf",
                 testing_support::tabbedCards(readFile(example / "fitting.bdf")));
    folder.write("tabs/fitting_mesh.bdf",
                 testing_support::tabbedCards(readFile(example / "fitting_mesh.bdf")));
    ASSERT_NE(readFile(folder.path() / "tabs" / "fitting_mesh.bdf").find("GRID\t101\t5\t25."),
              std::string::npos);
    EXPECT_EQ(spiderOf(folder.path() / "tabs" / "fitting.bdf"), expected);
    EXPECT_TRUE(ui.messages.empty()) << ui.messages[0].text;
}

TEST_F(BulkDataModelTest, OnlyPlacedNodesAreOfferedAndNewIdsClearEveryCardInUse)
{
    ASSERT_TRUE(model.read(fixtures / "mixed_forms.bdf"));
    // The GRID after ENDDATA, and the GRIDs in systems 50 and 60.
    ASSERT_EQ(ui.messages.size(), 2u);
    const std::string deck = (fixtures / "mixed_forms.bdf").string();
    EXPECT_EQ(ui.messages[0].text, deck + ", line 41: ENDDATA ends the deck; nothing after it is "
                                          "read, from " + deck + ", line 42 (\"GRID         999"
                                          "              0.      0....\") on.");
    EXPECT_EQ(ui.messages[0].icon, common::MessageIcon::Warning);
    ui.messages.erase(ui.messages.begin());
    // Each with the place of its card, which may lie in an INCLUDE file.
    EXPECT_EQ(ui.messages[0].text,
              "2 GRID point(s) are not offered: their position (CP) or the directions of their "
              "displacements (CD) are not known in basic coordinates.\n"
              + deck + ", line 37: GRID 110 (CP 50): coordinate system 50 is not defined\n"
              + deck + ", line 39: GRID 111 (CP 60): coordinate system 60 is a CORD3G system");

    const std::filesystem::path output = folder.path() / "out.bdf";
    ASSERT_TRUE(model.setOutput(output));
    picker.answers = {{104, 105}};
    ui.scriptAnswers({common::Answer::No});  // two nodes: written as they are
    MainCode(model, ui);
    EXPECT_EQ(rowIds(picker.shown[0]),
              (std::vector<int>{101, 102, 103, 104, 105, 106, 107, 108, 109}));
    ASSERT_EQ(picker.unplaced[0].size(), 2u);  // so that asking for them is answered
    EXPECT_EQ(picker.unplaced[0][0].id, 110);
    EXPECT_EQ(picker.unplaced[0][0].cpNature, "undefined");

    const std::vector<common::BulkCard> cards =
        common::parseBulkCards(nodehub3_tests::splitText(readFile(output)));
    ASSERT_EQ(cards.size(), 2u);
    EXPECT_EQ(cards[0].integer(0), 311);  // above SPOINT 300 THRU 310
    EXPECT_DOUBLE_EQ(*cards[0].real(2), 9.0);  // between (8,1,3) and (10,1,5)
    EXPECT_DOUBLE_EQ(*cards[0].real(3), 1.0);
    EXPECT_DOUBLE_EQ(*cards[0].real(4), 4.0);
    EXPECT_EQ(cards[1].name, "RBE3");
    EXPECT_EQ(cards[1].integer(0), 2011);  // above CONM2 2010
}

// Ids have eight digits: above the largest in use there may be none.
TEST_F(BulkDataModelTest, WithTheLargestIdInUseNewIdsAreTheLowestFree)
{
    const std::string grids = smallLine({"GRID", "1", "", "0.", "0.", "0."})
                              + smallLine({"GRID", "2", "", "2.", "0.", "0."})
                              + smallLine({"GRID", "3", "", "1.", "3.", "0."})
                              + smallLine({"GRID", "99999999", "", "5.", "5.", "5."});
    const std::string elements = smallLine({"CBAR", "1", "1", "1", "2", "0.", "0.", "1."})
                                 + smallLine({"CONM2", "99999999", "3", "", "1."});
    ASSERT_TRUE(model.read(folder.write("full.bdf", grids + elements)));
    const std::filesystem::path output = folder.path() / "out.bdf";
    ASSERT_TRUE(model.setOutput(output));
    picker.answers = {{1, 2, 3}, {1, 2, 99999999}};
    MainCode(model, ui);
    EXPECT_TRUE(ui.messages.empty());
    const std::vector<common::BulkCard> cards =
        common::parseBulkCards(nodehub3_tests::splitText(readFile(output)));
    ASSERT_EQ(cards.size(), 4u);
    EXPECT_EQ(cards[0].integer(0), 4);
    EXPECT_EQ(cards[1].integer(0), 2);
    EXPECT_EQ(cards[1].integer(2), 4);
    EXPECT_EQ(cards[2].integer(0), 5);
    EXPECT_EQ(cards[3].integer(0), 3);

    // Every node id taken: the user is told and nothing is written.
    const std::string taken =
        grids + smallLine({"SPOINT", "4", "THRU", "99999998"}) + elements;
    ASSERT_TRUE(model.read(folder.write("taken.bdf", taken)));
    const std::filesystem::path none = folder.path() / "none.bdf";
    ASSERT_TRUE(model.setOutput(none));
    picker.answers = {{1, 2, 3}};
    MainCode(model, ui);
    ASSERT_EQ(ui.messages.size(), 1u);
    EXPECT_EQ(ui.messages[0].text,
              "No node id is free for the new node. No RBE3 spider was made for this selection.");
    EXPECT_FALSE(std::filesystem::exists(none));
}

TEST_F(BulkDataModelTest, ASpiderOnOneLineIsOfferedAgainToChangeItsNodes)
{
    ASSERT_TRUE(model.read(fixtures / "three_nodes.bdf"));
    const std::filesystem::path output = folder.path() / "out.bdf";
    ASSERT_TRUE(model.setOutput(output));
    picker.answers = {{2, 1}, {1, 2, 3}};
    ui.scriptAnswers({common::Answer::Yes});
    MainCode(model, ui);

    ASSERT_EQ(ui.questions.size(), 1u);
    EXPECT_EQ(ui.questions[0].text,
              "The RBE3 spider on nodes 1-2 has nodes on one line: the rotations of its "
              "reference node (REFC 123456) are then undetermined and Nastran stops on it.\n"
              "Change the nodes?");
    ASSERT_EQ(picker.chosen.size(), 3u);
    EXPECT_TRUE(picker.chosen[0].empty());
    EXPECT_EQ(picker.chosen[1], (std::vector<int>{1, 2})) << "the set as it stood";
    EXPECT_TRUE(picker.chosen[2].empty());
    const std::vector<common::BulkCard> cards =
        common::parseBulkCards(nodehub3_tests::splitText(readFile(output)));
    ASSERT_EQ(cards.size(), 2u);
    EXPECT_EQ(cards[1].data, (std::vector<std::string>{"8", "", "5", "123456", "1.00000", "123",
                                                       "1", "2", "3"}));
}

// The set offered again to change its nodes keeps the line of what the
// spider before wrote, be it one node or nodes on one line.
TEST_F(BulkDataModelTest, ASetOfferedAgainStillTellsWhatWasWritten)
{
    for (const std::vector<int>& doubtful : {std::vector<int>{4}, std::vector<int>{1, 2}}) {
        ScriptedPicker nodes;
        BulkDataModel changing(nodes, &ui);
        ASSERT_TRUE(changing.read(fixtures / "three_nodes.bdf"));
        const std::filesystem::path output = folder.path() / "out.bdf";
        ASSERT_TRUE(changing.setOutput(output));
        nodes.answers = {{1, 2, 3}, doubtful};
        ui.scriptAnswers({common::Answer::Yes});
        MainCode(changing, ui);

        const std::string note = "GRID 5 and RBE3 8 were written to " + output.string() + ".";
        EXPECT_EQ(nodes.written, (std::vector<std::string>{"", note, note}));
        EXPECT_EQ(nodes.chosen.back(), doubtful);
    }
}

TEST_F(BulkDataModelTest, CancellingAtOnceWritesNoFile)
{
    ASSERT_TRUE(model.read(fixtures / "three_nodes.bdf"));
    const std::filesystem::path output = folder.path() / "out.bdf";
    ASSERT_TRUE(model.setOutput(output));
    MainCode(model, ui);
    EXPECT_EQ(picker.titles.size(), 1u);
    EXPECT_FALSE(std::filesystem::exists(output));
}

TEST_F(BulkDataModelTest, FailedWriteIsReportedAndLosesNoEarlierPass)
{
    ASSERT_TRUE(model.read(fixtures / "three_nodes.bdf"));
    const std::filesystem::path output = folder.path() / "out.bdf";
    ASSERT_TRUE(model.setOutput(output));
    picker.answers = {{1, 2}, {3}, {4}};
    ui.scriptAnswers({common::Answer::No, common::Answer::No, common::Answer::No});
    // A folder in the output's place makes the second pass fail; the third
    // finds the way clear again.
    picker.onPick = [&] {
        if (picker.titles.size() == 2) {
            std::filesystem::remove(output);
            std::filesystem::create_directory(output);
        } else if (picker.titles.size() == 3) {
            std::filesystem::remove(output);
        }
    };
    MainCode(model, ui);

    EXPECT_EQ(picker.titles.size(), 4u);
    EXPECT_EQ(picker.written[2], "") << "the failed pass wrote nothing";
    ASSERT_EQ(ui.messages.size(), 2u);
    EXPECT_NE(ui.messages[0].text.find("out.bdf"), std::string::npos) << ui.messages[0].text;
    EXPECT_EQ(ui.messages[1].text, "The new node 6 could not be stored. No RBE3 spider was made "
                                   "for this selection.");
    // The failed pass left nothing behind: the third pass reuses its ids and
    // the file holds the first and the third.
    const std::string written = readFile(output);
    EXPECT_NE(written.find("$ RBE3 spider at node 5\n"), std::string::npos);
    EXPECT_NE(written.find("GRID*                  6                 5.0000000000000"),
              std::string::npos);
    EXPECT_NE(written.find("RBE3           9               6"), std::string::npos);
    EXPECT_EQ(written.find(" 3.0000000000000"), std::string::npos);
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator(folder.path()),
                            std::filesystem::directory_iterator()),
              1);
}

// Spiders added to an output keep its cards and take ids free in it as well as
// in the deck.
TEST_F(BulkDataModelTest, AddingToAnOutputKeepsItsCardsAndTakesIdsFreeInIt)
{
    struct Case {
        const char* what;
        std::string before;
        int grid;  // the new spider's ids
        int rbe3;
    };
    const Case cases[] = {
        {"a spider of an earlier run",
         "$ RBE3 spider at node 5\n"
         "GRID*                  5                 1.0000000000000 1.0000000000000\n"
         "*        0.0000000000000\n"
         "RBE3           8               5  123456 1.00000     123       1       2\n"
         "               3\n",
         6, 9},
        {"higher ids, no line end at the close",
         smallLine({"GRID", "500", "", "0.", "0.", "0."})
             + smallLine({"SPOINT", "600", "THRU", "610"})
             + "CONM2        900     500             1.0",
         611, 901},
        {"nothing", "", 5, 8},
        {"a byte-order mark before its first GRID",
         "\xEF\xBB\xBF" + smallLine({"GRID", "500", "", "0.", "0.", "0."}), 501, 8},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        ScriptedPicker nodes;
        const std::filesystem::path output = addSpiderOnFirstThree(nodes, c.before);
        const std::string after = readFile(output);
        const std::string kept =
            c.before.empty() || c.before.ends_with('\n') ? c.before : c.before + "\n";
        ASSERT_EQ(after.substr(0, kept.size()), kept);
        const std::vector<common::BulkCard> added =
            common::parseBulkCards(nodehub3_tests::splitText(after.substr(kept.size())));
        ASSERT_EQ(added.size(), 2u);
        EXPECT_EQ(added[0].integer(0), c.grid);
        EXPECT_EQ(added[1].integer(0), c.rbe3);
        EXPECT_EQ(added[1].integer(2), c.grid);
        EXPECT_EQ(nodes.written.back(), common::cformat("GRID %d and RBE3 %d were written to %s.",
                                                       c.grid, c.rbe3, output.string().c_str()));
    }
    EXPECT_TRUE(ui.messages.empty()) << ui.messages[0].text;
}

// Grid and scalar points share one id space: the spider's GRID takes no id of
// the deck's SPOINTs and EPOINTs, in any form of their cards.
TEST_F(BulkDataModelTest, TheSpidersGridPassesOverScalarPoints)
{
    const std::string grids = smallLine({"GRID", "1", "", "0.", "0.", "0."})
                              + smallLine({"GRID", "2", "", "2.", "0.", "0."})
                              + smallLine({"GRID", "3", "", "1.", "3.", "0."});
    for (const testing_support::ScalarPointCards& c : testing_support::scalarPointCards()) {
        SCOPED_TRACE(c.what);
        std::filesystem::remove(folder.path() / "deck_rbe3.bdf");
        const std::filesystem::path output = spiderOnFirstThree(grids + c.cards);
        const std::vector<common::BulkCard> cards = common::parseBulkCards(nodehub3_tests::splitText(readFile(output)));
        ASSERT_EQ(cards.size(), 2u);
        EXPECT_EQ(cards[0].name, "GRID");
        EXPECT_EQ(cards[0].integer(0), c.firstFree);
    }
    EXPECT_TRUE(ui.messages.empty()) << ui.messages[0].text;
}

// The new RBE3 takes no id of an element that a line defines in fields 6-9,
// in the deck as in the output added to; the new GRID's id is a node's, which
// no element id moves.
TEST_F(BulkDataModelTest, NewIdsClearEveryElementALineDefines)
{
    const std::string grids = smallLine({"GRID", "1", "", "0.", "0.", "0."})
                              + smallLine({"GRID", "2", "", "2.", "0.", "0."})
                              + smallLine({"GRID", "3", "", "1.", "3.", "0."});
    // The ids of the cards in `written`: a spider's GRID and RBE3.
    const auto cardIds = [](const std::string& written) {
        std::vector<std::int64_t> ids;
        for (const common::BulkCard& card : common::parseBulkCards(nodehub3_tests::splitText(written)))
            ids.push_back(card.integer(0).value_or(0));
        return ids;
    };
    for (const testing_support::ElementLinesCase& c : testing_support::elementLinesCases()) {
        SCOPED_TRACE(c.what);
        const std::filesystem::path output = spiderOnFirstThree(grids + c.cards);
        EXPECT_EQ(cardIds(readFile(output)), (std::vector<std::int64_t>{4, c.highestId() + 1}));
        ScriptedPicker nodes;
        const std::filesystem::path added = addSpiderOnFirstThree(nodes, c.cards);
        EXPECT_EQ(cardIds(readFile(added).substr(c.cards.size())),
                  (std::vector<std::int64_t>{5, std::max(7, c.highestId()) + 1}));
    }
    EXPECT_TRUE(ui.messages.empty()) << ui.messages[0].text;
}

// The GRIDs of an output added to are nodes of the model: offered in basic
// coordinates, through the deck's systems where they are given in one, or
// told with their card when they cannot be placed.
TEST_F(BulkDataModelTest, TheGridsOfAnOutputAddedToAreOffered)
{
    const std::filesystem::path deck =
        folder.write("deck.bdf", smallLine({"GRID", "1", "", "0.", "0.", "0."})
                                     + smallLine({"GRID", "2", "", "2.", "0.", "0."})
                                     // x, y, z along basic's, its origin at (10, 0, 0)
                                     + smallLine({"CORD2R", "5", "", "10.", "0.", "0.", "10.", "0.", "1."})
                                     + smallLine({"", "11.", "0.", "0."}));
    const std::string before = smallLine({"GRID", "500", "", "0.", "4.", "0."})
                               + smallLine({"GRID", "501", "5", "1.", "2.", "3."})
                               + smallLine({"GRID", "502", "77", "0.", "0.", "0."});
    const std::filesystem::path output = folder.write("out.bdf", before);
    ASSERT_TRUE(model.read(deck));
    ASSERT_TRUE(model.setOutput(output, OutputUse::AddTo));
    ASSERT_EQ(ui.messages.size(), 1u);
    EXPECT_EQ(ui.messages[0].text,
              "1 GRID point(s) are not offered: their position (CP) or the directions of their "
              "displacements (CD) are not known in basic coordinates.\n"
                  + output.string() + ", line 3: GRID 502 (CP 77): coordinate system 77 is not defined");

    picker.answers = {{1, 500, 501}};
    MainCode(model, ui);
    ASSERT_FALSE(picker.shown.empty());
    std::vector<std::array<double, 4>> offered;
    for (const NodeRow& row : picker.shown[0])
        offered.push_back({double(row.id), row.x, row.y, row.z});
    EXPECT_EQ(offered, (std::vector<std::array<double, 4>>{
                           {1, 0, 0, 0}, {2, 2, 0, 0}, {500, 0, 4, 0}, {501, 11, 2, 3}}));
    EXPECT_EQ(picker.unplaced[0].size(), 1u);
    EXPECT_EQ(ui.messages.size(), 1u) << ui.messages.back().text;

    const std::string after = readFile(output);
    ASSERT_EQ(after.substr(0, before.size()), before);
    const std::vector<common::BulkCard> added =
        common::parseBulkCards(nodehub3_tests::splitText(after.substr(before.size())));
    ASSERT_EQ(added.size(), 2u);
    EXPECT_EQ(added[0].integer(0), 503);
    EXPECT_EQ(added[1].data, (std::vector<std::string>{"1", "", "503", "123456", "1.00000",
                                                       "123", "1", "500", "501"}));
}

// A GRDSET that gives blank CP and CD fields a local system must not move
// the spider: read with the deck, its GRID stands at the centroid in basic.
TEST_F(BulkDataModelTest, TheSpiderStandsAtTheCentroidWhateverGrdsetGivesBlankFields)
{
    const std::string deckText = smallLine({"GRDSET", "", "5", "", "", "", "5"})
                                 // basic turned a quarter about z, its origin at (10, 0, 0)
                                 + smallLine({"CORD2R", "5", "", "10.", "0.", "0.", "10.", "0.", "1."})
                                 + smallLine({"", "10.", "1.", "0."})
                                 + smallLine({"GRID", "1", "", "0.", "0.", "0."})
                                 + smallLine({"GRID", "2", "", "3.", "0.", "0."})
                                 + smallLine({"GRID", "3", "", "0.", "3.", "6."});
    const std::filesystem::path output = spiderOnFirstThree(deckText);
    ASSERT_FALSE(HasFailure());

    const std::filesystem::path both = folder.write("both.bdf", deckText + readFile(output));
    ScriptedPicker check;
    BulkDataModel again(check, &ui);
    ASSERT_TRUE(again.read(both));
    ASSERT_TRUE(again.setOutput(folder.path() / "unused.bdf"));
    MainCode(again, ui);
    ASSERT_FALSE(check.shown.empty());
    const std::vector<NodeRow>& rows = check.shown[0];
    ASSERT_EQ(rows.size(), 4u);
    // GRIDs 1, 2 and 3 stand at (10, 0, 0), (10, 3, 0) and (7, 0, 6) in basic.
    EXPECT_EQ(rows[3].id, 4);
    EXPECT_DOUBLE_EQ(rows[3].x, 9.0);
    EXPECT_DOUBLE_EQ(rows[3].y, 1.0);
    EXPECT_DOUBLE_EQ(rows[3].z, 2.0);
}

// Shell models often give every GRID PS 6 through GRDSET; the spider's RBE3
// makes all components of its GRID dependent, which Nastran refuses on a
// constrained one: the spider GRID states none.
TEST_F(BulkDataModelTest, TheSpiderGridTakesNoConstraintFromGrdset)
{
    const std::string deckText = smallLine({"GRDSET", "", "", "", "", "", "", "6"})
                                 + smallLine({"GRID", "1", "", "0.", "0.", "0."})
                                 + smallLine({"GRID", "2", "", "3.", "0.", "0."})
                                 + smallLine({"GRID", "3", "", "0.", "3.", "6."});
    const std::filesystem::path output = spiderOnFirstThree(deckText);
    ASSERT_FALSE(HasFailure());

    std::vector<std::string> lines;
    std::istringstream text(readFile(output));
    for (std::string line; std::getline(text, line);)
        lines.push_back(line);
    const std::vector<common::BulkCard> written = common::parseBulkCards(lines);
    ASSERT_EQ(written.size(), 2u);
    ASSERT_EQ(written[0].name, "GRID");
    EXPECT_EQ(written[0].field(5), "");
    EXPECT_EQ(written[0].field(6), "0");
    ASSERT_EQ(written[1].name, "RBE3");
    EXPECT_EQ(written[1].field(3), "123456");
}

TEST_F(BulkDataModelTest, AddingToAFileNastranWouldNotReadOnIsRefused)
{
    ASSERT_TRUE(model.read(fixtures / "three_nodes.bdf"));
    struct Case {
        const char* name;
        std::string text;
        std::string told;  // after "Cannot add the new cards to "<path>": "
    };
    const Case cases[] = {
        {"bad.bdf", smallLine({"GRID", "7", "", "0.", "x", "0."}),
         (folder.path() / "bad.bdf").string()
             + ", line 1: GRID 7: field 5 (columns 33-40) holds \"x\", which is no number, where Nastran wants a "
               "real (X2, with a decimal point or an exponent)."},
        {"ended.bdf", smallLine({"GRID", "7", "", "0.", "0.", "0."}) + "ENDDATA\n",
         "its bulk data ends with ENDDATA, after which Nastran reads no card."},
        {"partitioned.bdf", smallLine({"GRID", "7", "", "0.", "0.", "0."}) + "BEGIN SUPER=3\n",
         "its main bulk data ends where a partition begins (" + (folder.path() / "partitioned.bdf").string()
             + ", line 2): the cards added at its end would belong to that partition."},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ui.messages.clear();
        const std::filesystem::path output = folder.write(c.name, c.text);
        EXPECT_FALSE(model.setOutput(output, OutputUse::AddTo));
        ASSERT_EQ(ui.messages.size(), 1u);
        EXPECT_EQ(ui.messages[0].text,
                  "Cannot add the new cards to \"" + output.string() + "\": " + c.told);
        EXPECT_EQ(readFile(output), c.text);
    }
}

// Nastran reads the output with the deck: a GRID of the deck defined again
// (elsewhere or not), the deck's own mesh INCLUDEd, or a binary file whose
// bytes the new cards would follow is refused, naming why, and left as it was.
TEST_F(BulkDataModelTest, AddingToAFileThatClashesWithTheDeckOrIsBinaryIsRefused)
{
    TempFolder decks;
    decks.write("mesh.bdf", smallLine({"GRID", "101", "", "0.", "0.", "0."})
                                + smallLine({"GRID", "102", "", "2.", "0.", "0."})
                                + smallLine({"GRID", "103", "", "1.", "3.", "0."}));
    const std::filesystem::path deck =
        decks.write("deck.bdf", "BEGIN BULK\nINCLUDE 'mesh.bdf'\n"
                                    + smallLine({"CBAR", "7", "1", "101", "102", "0.", "0.", "1."}));
    ASSERT_TRUE(model.read(deck));
    struct Case {
        const char* name;
        std::string text;
        std::string told;  // after "Cannot add the new cards to "<path>": "
    };
    const std::string elsewhere = smallLine({"GRID", "500", "", "0.", "0.", "0."})
                                  + smallLine({"GRID", "101", "", "5.", "5.", "5."});
    const Case cases[] = {
        {"elsewhere.bdf", elsewhere,
         "its GRID 101 (" + (decks.path() / "elsewhere.bdf").string()
             + ", line 2) has the id of a GRID of the deck: with the deck, it would be defined "
               "twice."},
        {"same.bdf",
         smallLine({"GRID", "103", "", "1.", "3.", "0."})
             + smallLine({"GRID", "102", "", "2.", "0.", "0."}),
         "its GRID 103 (" + (decks.path() / "same.bdf").string()
             + ", line 1) and 1 more of its GRIDs have each the id of a GRID of the deck: with "
               "the deck, each would be defined twice."},
        {"includes.bdf", "$ spiders\nINCLUDE 'mesh.bdf'\n",
         "it INCLUDEs \"" + (decks.path() / "mesh.bdf").string()
             + "\", which the deck reads as well: with the deck, its cards would be defined "
               "twice."},
        {"picture.png", std::string("\x89PNG\r\n\x1a\n\0\0\0\rIHDR", 16),
         "\"" + (decks.path() / "picture.png").string()
             + "\" is not a text file: line 2 holds the byte 0x1A, which no text holds (is it a "
               "picture or a binary file?)."},
        {"cards.bin", smallLine({"GRID", "500", "", "0.", "0.", "0."}) + std::string("\0\x01\x02", 3),
         "\"" + (decks.path() / "cards.bin").string()
             + "\" is not a text file: line 2 holds the byte 0x00, which no text holds (is it a "
               "picture or a binary file?)."},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ui.messages.clear();
        const std::filesystem::path output = decks.write(c.name, c.text);
        EXPECT_FALSE(model.setOutput(output, OutputUse::AddTo));
        EXPECT_EQ(ui.messages.size(), 1u);
        const testing_support::ShownMessage told = ui.messages.empty() ? testing_support::ShownMessage{}
                                                                       : ui.messages.back();
        EXPECT_EQ(told.text, "Cannot add the new cards to \"" + output.string() + "\": " + c.told);
        EXPECT_EQ(told.icon, common::MessageIcon::Error);
        EXPECT_EQ(readFile(output), c.text);
    }
    // Refused, none of them became the output or added a node.
    EXPECT_TRUE(model.setOutput(decks.path() / "deck_rbe3.bdf"));
    picker.answers = {{101, 102, 103}};
    MainCode(model, ui);
    ASSERT_FALSE(picker.shown.empty());
    EXPECT_EQ(rowIds(picker.shown[0]), (std::vector<int>{101, 102, 103}));
    EXPECT_NE(readFile(decks.path() / "deck_rbe3.bdf").find("GRID*                104"),
              std::string::npos);
}

TEST_F(BulkDataModelTest, OutputMayNotBeAFileThatIsRead)
{
    TempFolder decks;
    decks.write("sub.bdf", smallLine({"GRID", "1", "", "0.", "0.", "0."}));
    const std::filesystem::path deck = decks.write("main.bdf", "INCLUDE 'sub.bdf'\n");
    ASSERT_TRUE(model.read(deck));
    EXPECT_FALSE(model.setOutput(decks.path() / "sub.bdf"));
    EXPECT_FALSE(model.setOutput(decks.path() / "." / "main.bdf"));
    ASSERT_EQ(ui.messages.size(), 2u);
    EXPECT_NE(ui.messages[0].text.find("is read as bulk data"), std::string::npos);
    EXPECT_TRUE(model.setOutput(decks.path() / "main_rbe3.bdf"));
}

TEST_F(BulkDataModelTest, FailedReadKeepsTheModelAsItWas)
{
    ASSERT_TRUE(model.read(fixtures / "three_nodes.bdf"));
    const std::filesystem::path bad =
        folder.write("bad.bdf", smallLine({"GRID", "9", "", "0.", "x", "0."}));
    EXPECT_FALSE(model.read(bad));
    ASSERT_EQ(ui.messages.size(), 1u);
    EXPECT_EQ(ui.messages[0].icon, common::MessageIcon::Error);
    EXPECT_FALSE(model.read(folder.path() / "missing.bdf"));
    EXPECT_EQ(model.deckFiles(), std::vector<std::filesystem::path>{fixtures / "three_nodes.bdf"});
    MainCode(model, ui);
    EXPECT_EQ(rowIds(picker.shown.at(0)), (std::vector<int>{1, 2, 3, 4}));
}

// A large deck's read is one bar from zero to full; its stages that report
// nothing (the files' text, joining the batches, placing the nodes) run aside,
// where they may not talk to the user.
TEST_F(BulkDataModelTest, ReadIsOneBarWhoseSilentStagesRunAside)
{
    const std::filesystem::path deck =
        testing_support::writeMeshDeck(folder.path(), "barrel.bdf", {20000, false, 2, true});
    ASSERT_TRUE(model.read(deck));
    ASSERT_EQ(ui.progressTotals.size(), 1u);
    EXPECT_EQ(ui.progressSteps, ui.progressTotals[0]);
    EXPECT_EQ(ui.asideRuns, 3u);
    EXPECT_EQ(ui.callsFromAside, 0u);
}

TEST_F(BulkDataModelTest, FileWithoutGridsIsRefused)
{
    ASSERT_TRUE(model.read(fixtures / "three_nodes.bdf"));
    const struct {
        const char* name;
        std::string text;
    } files[] = {
        {"notes.txt", "These are notes, not a deck.\nSecond line.\n"},
        {"empty.bdf", ""},
        {"binary.op2", std::string("\x00\x01\xff\xfe\x7f\n\x00GRID\x80", 12)},
        {"elements.bdf", smallLine({"CQUAD4", "1", "1", "1", "2", "3", "4"})},
    };
    for (const auto& f : files) {
        ui.messages.clear();
        const std::filesystem::path path = folder.write(f.name, f.text);
        EXPECT_FALSE(model.read(path)) << f.name;
        ASSERT_EQ(ui.messages.size(), 1u) << f.name;
        const bool binary = f.name == std::string("binary.op2");
        EXPECT_EQ(ui.messages[0].text,
                  binary ? "\"" + path.string() + "\" is not a text file: line 1 holds the byte 0x00, which "
                                                  "no text holds (is it a picture or a binary file?)."
                         : "no GRID in \"" + path.string() + "\"");
    }
    EXPECT_EQ(model.deckFiles(), std::vector<std::filesystem::path>{fixtures / "three_nodes.bdf"});
}

TEST_F(BulkDataModelTest, ElementsThatAreNoSoundRbe3AreRefused)
{
    ASSERT_TRUE(model.read(fixtures / "three_nodes.bdf"));
    ASSERT_TRUE(model.setOutput(folder.path() / "out.bdf"));
    const std::vector<int> nodes = {1, 2, 0};
    const std::vector<double> weights = {1.0, 1.0, 0.0};
    const std::vector<int> flags = {-1, -1, -1, 0, 0, 0, -1, -1, -1, 0, 0, 0, 0};
    const auto rbe3 = [&] {
        std::unique_ptr<Element> e = model.feElem();
        e->Type = elementTypeRigid;
        e->topology = topologyRigid;
        e->RigidInterpolate = true;
        e->node(0) = 4;
        e->Release(0, 0) = 1;
        EXPECT_EQ(e->PutNodeList(0, 2, nodes, nullptr, weights, flags), rcOk);
        return e;
    };
    struct Case {
        const char* what;
        std::function<void(Element&)> spoil;
        int id;
        const char* error;
    };
    const Case cases[] = {
        {"element id in use", [](Element&) {}, 7, "Element id 7 is not free."},
        {"not interpolating", [](Element& e) { e.RigidInterpolate = false; }, 8,
         "Only interpolating rigid elements (RBE3) can be written to bulk data."},
        {"no reference node", [](Element& e) { e.node(0) = 99; }, 8,
         "RBE3 8: its reference node 99 does not exist."},
        {"no reference components", [](Element& e) { e.Release(0, 0) = 0; }, 8,
         "RBE3 8 has no reference components."},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        ui.messages.clear();
        std::unique_ptr<Element> e = rbe3();
        c.spoil(*e);
        EXPECT_EQ(e->Put(c.id), rcFailed);
        ASSERT_EQ(ui.messages.size(), 1u);
        EXPECT_EQ(ui.messages[0].text, c.error);
    }
    EXPECT_FALSE(std::filesystem::exists(folder.path() / "out.bdf"));

    std::unique_ptr<Element> e = rbe3();
    EXPECT_EQ(e->PutNodeList(0, 3, nodes, nullptr, weights, flags), rcFailed);  // no DOF on 0
    EXPECT_EQ(e->PutNodeList(0, 2, nodes, nullptr, weights, {-1, -1}), rcFailed);
    EXPECT_EQ(e->Put(8), rcOk);
    EXPECT_EQ(readFile(folder.path() / "out.bdf"),
              "RBE3           8               4       1 1.00000     123       1       2\n");
}
