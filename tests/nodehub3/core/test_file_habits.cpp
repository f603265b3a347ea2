// The deck and the output nodehub3 adds to, written as other tools and
// editors write them: other line ends, UTF-16, DOS's end-of-file byte, tabs,
// free-field cards continued after a trailing comma, lines of a megabyte.

#include <array>
#include <filesystem>
#include <span>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "common/fixed_fields.h"
#include "common/nastran_cards.h"
#include "nodehub3/core/bulk_data_model.h"
#include "nodehub3/core/main_code.h"
#include "tests/nodehub3/core/deck_helpers.h"
#include "tests/nodehub3/core/scripted_picker.h"
#include "tests/support/field_type_cases.h"
#include "tests/support/recording_ui.h"
#include "tests/support/text_habits.h"

using namespace nodehub3;
using nodehub3_tests::readFile;
using nodehub3_tests::rowIds;
using nodehub3_tests::ScriptedPicker;
using nodehub3_tests::smallLine;
using nodehub3_tests::TempFolder;
using testing_support::RecordingUi;

namespace {

const std::filesystem::path example =
    std::filesystem::path(FIXTURES_DIR) / ".." / ".." / "examples" / "nodehub3";
const std::filesystem::path threeNodes = std::filesystem::path(FIXTURES_DIR) / "nodehub3" / "three_nodes.bdf";

using Written = std::string (*)(std::string_view);

std::string asItStands(std::string_view text)
{
    return std::string(text);
}

// What a run of the example's road gives: the nodes offered, the spider
// written on the bolt nodes, and what the user was told.
struct SpiderRun {
    bool read = false;
    std::vector<std::array<double, 4>> offered;  // id, x, y, z
    std::string spider;
    std::vector<testing_support::ShownMessage> told;
};

SpiderRun spiderOnTheBolts(const std::filesystem::path& deck)
{
    ScriptedPicker picker;
    picker.answers = {{101, 102, 103, 104, 105, 106, 107, 108}};
    RecordingUi ui;
    BulkDataModel model(picker, &ui);
    SpiderRun run;
    run.read = model.read(deck);
    if (run.read && model.setOutput(deck.parent_path() / "fitting_rbe3.bdf")) {
        MainCode(model, ui);
        run.spider = readFile(deck.parent_path() / "fitting_rbe3.bdf");
    }
    if (!picker.shown.empty()) {
        for (const NodeRow& row : picker.shown[0])
            run.offered.push_back({double(row.id), row.x, row.y, row.z});
    }
    run.told = ui.messages;
    return run;
}

// The example deck and its mesh, both written as `written` writes them, the
// deck also as `input` writes it, in a folder of their own under `folder`.
std::filesystem::path writeExample(const TempFolder& folder, const std::string& name, Written written,
                                   Written input = asItStands)
{
    folder.write(name + "/fitting_mesh.bdf", written(readFile(example / "fitting_mesh.bdf")));
    return folder.write(name + "/fitting.bdf", input(written(readFile(example / "fitting.bdf"))));
}

// A model that read `deck`, with the messages of that read cleared.
struct ReadModel {
    explicit ReadModel(const std::filesystem::path& deck) : model(picker, &ui)
    {
        EXPECT_TRUE(model.read(deck));
        ui.messages.clear();
    }

    ScriptedPicker picker;
    RecordingUi ui;
    BulkDataModel model;
};

std::string toldText(const RecordingUi& ui)
{
    std::string text;
    for (const testing_support::ShownMessage& message : ui.messages)
        text += message.text + "\n";
    return text;
}

// The tester's GRID: its X fills its field, and the tab after it moves on to Z.
std::string gridSkippingY(int id)
{
    return "GRID\t" + std::to_string(id) + "\t\t1234.567\t50.0\n";
}

// The note on `skipping`, line `line` of `file`, a line of card `card`.
std::string tabSkipNote(const std::filesystem::path& file, std::size_t line, std::string_view card,
                        std::string_view skipping)
{
    return file.string() + ", line " + std::to_string(line) + ": " + std::string(card) + ": "
           + common::tabSkipMessage(*common::tabSkip(skipping));
}

}  // namespace

// Whatever line ends, encoding or end-of-file byte the example was saved
// with, and however its cards are written as Nastran reads them, it offers
// the same nodes, makes the same spider and tells nothing (its ENDDATA is the
// last line before DOS's end-of-file byte).
TEST(DeckHabits, TheExampleSavedInAnyWayGivesTheSameSpider)
{
    TempFolder folder;
    const SpiderRun plain = spiderOnTheBolts(writeExample(folder, "plain", asItStands));
    ASSERT_TRUE(plain.read);
    ASSERT_EQ(plain.offered.size(), 16u);
    ASSERT_NE(plain.spider.find("RBE3           9             209"), std::string::npos);
    const auto expectTheSame = [&](const std::filesystem::path& deck) {
        const SpiderRun run = spiderOnTheBolts(deck);
        EXPECT_TRUE(run.read);
        EXPECT_EQ(run.offered, plain.offered);
        EXPECT_EQ(run.spider, plain.spider);
        EXPECT_TRUE(run.told.empty()) << run.told[0].text;
    };
    using Habits = std::span<const testing_support::TextHabit>;
    for (const Habits habits : {Habits(testing_support::readableHabits), Habits(testing_support::readableDeckHabits)})
        for (const testing_support::TextHabit& habit : habits) {
            SCOPED_TRACE(habit.name);
            expectTheSame(writeExample(folder, habit.name, habit.written));
        }
    for (const testing_support::TextHabit& habit : testing_support::readableInputHabits) {
        SCOPED_TRACE(habit.name);
        expectTheSame(writeExample(folder, habit.name, asItStands, habit.written));
    }
}

// The example's deck with what no program here reads (INCLUDEs of control
// that are not on this machine, partitions after the bulk data) offers the
// same nodes and makes the same spider, and tells what it passed over.
TEST(DeckHabits, WhatNoProgramReadsIsPassedOverWithANote)
{
    TempFolder folder;
    const SpiderRun plain = spiderOnTheBolts(writeExample(folder, "plain", asItStands));
    ASSERT_TRUE(plain.read);
    for (const testing_support::NotedHabit& habit : testing_support::notedInputHabits()) {
        SCOPED_TRACE(habit.name);
        const SpiderRun run = spiderOnTheBolts(writeExample(folder, habit.name, asItStands, habit.written));
        EXPECT_TRUE(run.read);
        EXPECT_EQ(run.offered, plain.offered);
        EXPECT_EQ(run.spider, plain.spider);
        ASSERT_FALSE(run.told.empty());
        for (const testing_support::ShownMessage& message : run.told) {
            EXPECT_EQ(message.icon, common::MessageIcon::Warning);
            EXPECT_NE(message.text.find(habit.told), std::string::npos) << message.text;
        }
    }
}

// The example's deck with all its cards in a partition offers no node: the
// refusal names the partition.
TEST(DeckHabits, ADeckInAPartitionIsRefusedNamingThePartition)
{
    TempFolder folder;
    for (const testing_support::RefusedHabit& habit : testing_support::decksWithTheirCardsInAPartition) {
        SCOPED_TRACE(habit.name);
        const SpiderRun run = spiderOnTheBolts(writeExample(folder, habit.name, asItStands, habit.written));
        EXPECT_FALSE(run.read);
        EXPECT_TRUE(run.offered.empty());
        ASSERT_EQ(run.told.size(), 1u);
        EXPECT_EQ(run.told[0].icon, common::MessageIcon::Error);
        EXPECT_TRUE(run.told[0].text.starts_with("no GRID in \"")) << run.told[0].text;
        EXPECT_TRUE(testing_support::tellsTheHabit(run.told[0].text, habit)) << run.told[0].text;
    }
}

// A folder, a picture, or a line of a megabyte that a message quotes: the
// message says what is wrong in a few lines, for the deck and for an output to
// add to.
TEST(DeckHabits, AFolderAPictureOrAHugeFieldIsToldInAShortMessage)
{
    TempFolder folder;
    ReadModel read(threeNodes);
    for (const testing_support::NoTextFile& file : testing_support::noTextFiles(folder.path(), "deck.bdf")) {
        SCOPED_TRACE(file.path);
        read.ui.messages.clear();
        EXPECT_FALSE(read.model.read(file.path));
        EXPECT_FALSE(read.model.setOutput(file.path, OutputUse::AddTo));
        ASSERT_EQ(read.ui.messages.size(), 2u);
        EXPECT_NE(read.ui.messages[0].text.find(file.told), std::string::npos) << read.ui.messages[0].text;
        EXPECT_NE(read.ui.messages[1].text.find(file.told), std::string::npos) << read.ui.messages[1].text;
    }

    const std::string huge(1 << 20, '7');
    const std::string grid = smallLine({"GRID", "1", "", "0.", "0.", "0."});
    struct Case {
        const char* name;
        std::string deck;
        std::string told;  // what the message starts with, after "<deck>, line "
    };
    const Case cases[] = {
        {"a coordinate", grid + "GRID,2,,1.5x" + huge + ",0.,0.\n",
         "2: GRID 2: its free-field line's data field 3 holds \"1.5x777777777777777777777777777777777777...\", "
         "which is no number"},
        {"an id", grid + "GRID,1" + huge + ",,0.,0.,0.\n",
         "2: GRID: its free-field line's data field 1 holds \"1777777777777777777777777777777777777777...\", where "
         "Nastran wants an integer from 1 to 99999999 (ID)."},
        {"a system id", grid + "CORD2R,x" + huge + ",,0.,0.,0.,0.,0.,1.\n,1.,0.,0.\n",
         "2: CORD2R: its free-field line's data field 1 holds \"x777777777777777"},
        {"a line after ENDDATA", grid + "ENDDATA\nGRID,7" + huge + "\n",
         "2: ENDDATA ends the deck; nothing after it is read, from "},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        read.ui.messages.clear();
        const std::filesystem::path deck = folder.write("huge.bdf", c.deck);
        read.model.read(deck);
        ASSERT_EQ(read.ui.messages.size(), 1u);
        const std::string& told = read.ui.messages[0].text;
        const std::string start = deck.string() + ", line " + c.told;
        EXPECT_EQ(told.substr(0, start.size()), start);
        EXPECT_LT(told.size(), 2 * deck.string().size() + 400) << told.substr(0, 400);
    }
}

// A tab right after a full field leaves the next one blank: the card is read
// as written (`GRID<TAB>103<TAB><TAB>1234.567<TAB>50.0` at (1234.567, 0, 50)),
// and the first such line of a card that is read is told once per read.
TEST(DeckHabits, ATabThatSkipsAFieldAfterAFullOneIsToldOnce)
{
    const std::string grid = smallLine({"GRID", "1", "", "0.", "0.", "0."});
    std::string batch;  // lines enough to put what follows in another batch of cards
    for (int id = 2; id < 6000; ++id)
        batch += smallLine({"GRID", std::to_string(id), "", "0.", "0.", "0."});
    const std::string systemSkipping = "\t1.000000\t0.";
    struct Case {
        const char* what;
        std::string deck;
        std::size_t line;  // of the note; 0: nothing told
        const char* card;
        std::string skipping;  // the line told
    };
    const Case cases[] = {
        {"the tester's GRID", "BEGIN BULK\n" + grid + gridSkippingY(103), 3, "GRID", gridSkippingY(103)},
        {"the first of two", grid + gridSkippingY(103) + gridSkippingY(104), 2, "GRID", gridSkippingY(103)},
        {"in a later batch", grid + batch + gridSkippingY(9103), 6000, "GRID", gridSkippingY(9103)},
        {"on a continuation line",
         smallLine({"CORD2R", "5", "", "0.", "0.", "0.", "0.", "0.", "1."}) + systemSkipping + "\n" + grid, 2,
         "CORD2R", systemSkipping},
        {"a card not read", grid + "PSHELL\t1\t1\t1.000000\t\t1\n", 0, "", ""},
        {"a full field at the line's end", grid + "GRID\t103\t\t1234.567\t\n", 0, "", ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        TempFolder folder;
        ReadModel model(threeNodes);
        const std::filesystem::path deck = folder.write("deck.bdf", c.deck);
        EXPECT_TRUE(model.model.read(deck));
        if (c.line == 0) {
            EXPECT_TRUE(model.ui.messages.empty()) << toldText(model.ui);
            continue;
        }
        ASSERT_EQ(model.ui.messages.size(), 1u) << toldText(model.ui);
        EXPECT_EQ(model.ui.messages[0].icon, common::MessageIcon::Warning);
        EXPECT_EQ(model.ui.messages[0].text, tabSkipNote(deck, c.line, c.card, c.skipping));
    }

    // Read as written, Y blank.
    TempFolder folder;
    ReadModel model(folder.write("deck.bdf", gridSkippingY(103)));
    MainCode(model.model, model.ui);
    ASSERT_EQ(model.picker.shown.size(), 1u);
    ASSERT_EQ(model.picker.shown[0].size(), 1u);
    const NodeRow row = model.picker.shown[0][0];
    EXPECT_EQ((std::array<double, 4>{double(row.id), row.x, row.y, row.z}),
              (std::array<double, 4>{103, 1234.567, 0, 50}));
}

// The tester's fitting with its CORD2R in free field, continued after a
// trailing comma on a line that starts with a number: read as a
// continuation, the number was taken for the mark and lost, and the GRIDs of
// system 5 were mirrored. The card is refused, naming its line.
TEST(DeckHabits, AFreeFieldCardContinuedByANumberIsRefused)
{
    TempFolder folder;
    std::string deckText = readFile(example / "fitting.bdf");
    const std::string fixedSystem = "CORD2R         5           1200.    300.    150.   1200.    301.    151.\n"
                                    "           1201.    300.    150.\n";
    const std::size_t at = deckText.find(fixedSystem);
    ASSERT_NE(at, std::string::npos);
    deckText.replace(at, fixedSystem.size(), "CORD2R,5,,1200.,300.,150.,1200.,301.,151.,\n1201.,300.,150.\n");
    folder.write("fitting_mesh.bdf", readFile(example / "fitting_mesh.bdf"));
    const std::filesystem::path deck = folder.write("fitting.bdf", deckText);
    const SpiderRun run = spiderOnTheBolts(deck);
    EXPECT_FALSE(run.read);
    ASSERT_EQ(run.told.size(), 1u);
    EXPECT_EQ(run.told[0].text,
              deck.string() + ", line 14: CORD2R: " + common::numberMarkMessage("1201."));
}

// An output written by hand beside the spiders is read as the deck is: its
// tab that skips a field is told once, naming the output's line, and a card
// continued by a number is refused.
TEST(OutputHabits, TheOutputAddedToIsReadAsTheDeckIs)
{
    TempFolder folder;
    ReadModel read(threeNodes);
    const std::filesystem::path skipping =
        folder.write("skipping.bdf", smallLine({"GRID", "500", "", "0.", "0.", "0."}) + gridSkippingY(103));
    EXPECT_TRUE(read.model.setOutput(skipping, OutputUse::AddTo));
    EXPECT_EQ(toldText(read.ui), tabSkipNote(skipping, 2, "GRID", gridSkippingY(103)) + "\n");
    // The output is read once: writing to it tells nothing more.
    read.ui.messages.clear();
    read.picker.answers = {{1, 2, 3}, {1, 2, 3}};
    MainCode(read.model, read.ui);
    EXPECT_TRUE(read.ui.messages.empty()) << toldText(read.ui);
    EXPECT_NE(readFile(skipping).find("RBE3           9             502"), std::string::npos);

    read.ui.messages.clear();
    const std::string continued = "CORD2R,7,,0.,0.,0.,0.,0.,1.,\n1.,0.,0.\nGRID,600,7,1.,2.,3.\n";
    const std::filesystem::path numbered = folder.write("numbered.bdf", continued);
    EXPECT_FALSE(read.model.setOutput(numbered, OutputUse::AddTo));
    EXPECT_EQ(toldText(read.ui), "Cannot add the new cards to \"" + numbered.string() + "\": "
                                     + numbered.string() + ", line 2: CORD2R: "
                                     + common::numberMarkMessage("1.") + "\n");
    EXPECT_EQ(readFile(numbered), continued);
}

// The output's fields are read as the deck's are, as Nastran types them: a
// value an edge cuts into pieces that do not fit their fields, an id beyond
// its range or a real too large for a real is refused and the output left as
// it was; values that touch across an edge, each fitting its field, are read.
TEST(OutputHabits, FieldsAreReadAsNastranTypesThem)
{
    TempFolder folder;
    const std::string grid = smallLine({"GRID", "500", "", "0.", "0.", "0."});
    for (const testing_support::MistypedCard& c : testing_support::mistypedCards()) {
        if (c.singlePrecision)
            continue;  // kept in double
        SCOPED_TRACE(c.what);
        ReadModel read(threeNodes);
        const std::filesystem::path output = folder.write("mistyped.bdf", grid + c.cards);
        EXPECT_FALSE(read.model.setOutput(output, OutputUse::AddTo));
        const std::string told = output.string() + ", line " + std::to_string(1 + c.line) + ": " + c.told;
        EXPECT_NE(toldText(read.ui).find(told), std::string::npos) << toldText(read.ui);
        EXPECT_EQ(readFile(output), grid + c.cards);
    }
    for (const testing_support::TouchingGrid& c : testing_support::touchingGrids()) {
        SCOPED_TRACE(c.what);
        ReadModel read(threeNodes);
        EXPECT_TRUE(read.model.setOutput(folder.write("touching.bdf", c.cards), OutputUse::AddTo))
            << toldText(read.ui);
    }
}

// New cards added to an output saved in other habits keep it one text in its
// own habit: they end their lines as the file does and go before its DOS
// end-of-file byte, its bytes stay as they were (in Windows' code page, in
// UTF-8 or both), and the file reads back whole with every card.
TEST(OutputHabits, CardsAddedKeepTheOutputsLineEndsAndEndOfFileByte)
{
    using testing_support::withCrLf;
    using testing_support::withDosEnd;
    using testing_support::withLoneCr;
    const std::string before = "$ spiders of an earlier run\n" + smallLine({"GRID", "500", "", "0.", "0.", "0."})
                               + smallLine({"RBE3", "800", "", "500", "123456", "1.", "123", "1", "2"});
    const std::string unended = before.substr(0, before.size() - 1);
    struct Case {
        const char* what;
        std::string text;
        std::string lineEnd;  // the file's own
    };
    const Case cases[] = {
        {"LF", before, "\n"},
        {"lone CR", withLoneCr(before), "\r"},
        {"CR LF", withCrLf(before), "\r\n"},
        {"DOS end", withDosEnd(before), "\n"},
        {"CR LF and DOS end", withDosEnd(withCrLf(before)), "\r\n"},
        {"lone CR, no end on the last line", withLoneCr(unended), "\r"},
        {"CR LF, no end on the last line, DOS end", withDosEnd(withCrLf(unended)), "\r\n"},
        {"Windows code page", testing_support::inCodePage("$ H\xC3\xB6henruder 5\xC2\xB0\n" + before), "\r\n"},
        {"UTF-8 with a byte of the Windows code page and a character it lacks",
         testing_support::withCrLf("$ H\xC3\xB6henruder 5\xB0 \xE2\x86\x92 \xCE\xB1\n" + before), "\r\n"},
    };
    std::string addedWithLf;  // by the first case
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        TempFolder folder;
        const std::filesystem::path output = folder.write("out.bdf", c.text);
        {
            ReadModel read(threeNodes);
            ASSERT_TRUE(read.model.setOutput(output, OutputUse::AddTo)) << toldText(read.ui);
            read.picker.answers = {{1, 2, 3}, {2, 3, 4}};
            MainCode(read.model, read.ui);
            EXPECT_TRUE(read.ui.messages.empty()) << toldText(read.ui);
        }
        const std::string after = readFile(output);
        const bool dosEnd = c.text.ends_with('\x1A');
        const std::string kept = c.text.substr(0, c.text.size() - (dosEnd ? 1 : 0));
        ASSERT_EQ(after.substr(0, kept.size()), kept);
        EXPECT_EQ(after.ends_with('\x1A'), dosEnd);
        const std::string added = after.substr(kept.size(), after.size() - kept.size() - (dosEnd ? 1 : 0));
        const std::string lastLineEnded = kept.ends_with(c.lineEnd) ? "" : c.lineEnd;
        if (addedWithLf.empty())
            addedWithLf = added;
        EXPECT_EQ(added, lastLineEnded + testing_support::withLineEnds(addedWithLf, c.lineEnd));

        // Read back, every card is there and the new ids are free in it.
        ReadModel again(threeNodes);
        ASSERT_TRUE(again.model.setOutput(output, OutputUse::AddTo)) << toldText(again.ui);
        again.picker.answers = {{1, 2, 3}};
        MainCode(again.model, again.ui);
        ASSERT_FALSE(again.picker.shown.empty());
        EXPECT_EQ(rowIds(again.picker.shown[0]), (std::vector<int>{1, 2, 3, 4, 500, 501, 502}));
        EXPECT_NE(readFile(output).find("RBE3         803             503"), std::string::npos);
    }
    EXPECT_EQ(addedWithLf.substr(0, 25), "$ RBE3 spider at node 501");
}

// UTF-16 bytes followed by cards in UTF-8 would make a file no tool reads:
// such an output is left as it is, and the user told how to mend it.
TEST(OutputHabits, AUtf16OutputIsNotAddedTo)
{
    const std::string cards = smallLine({"GRID", "500", "", "0.", "0.", "0."});
    for (const bool mark : {true, false}) {
        SCOPED_TRACE(mark ? "with a byte-order mark" : "without");
        TempFolder folder;
        const std::string text = testing_support::asUtf16Le(cards, mark);
        const std::filesystem::path output = folder.write("out.bdf", text);
        ReadModel read(threeNodes);
        EXPECT_FALSE(read.model.setOutput(output, OutputUse::AddTo));
        EXPECT_EQ(toldText(read.ui), "Cannot add the new cards to \"" + output.string()
                                         + "\": it is UTF-16 text, which cards in UTF-8 cannot follow. "
                                           "Save it as UTF-8 text (or plain text) and add to it then.\n");
        EXPECT_EQ(readFile(output), text);
    }
}

// Lines the card reader cannot place are refused, by the read of the deck and
// of an output to add to, naming file and line: a first field spoiled by a
// character pasted from another program (an INCLUDE so spoiled would leave out
// the file it names), a continuation marked for another card or before any
// card, a value past the card's last field. A byte-order mark that starts a line (files joined
// byte for byte) is passed over, and a mark right after a full field 9 with a
// tab after it is read as the mark it is.
TEST(DeckHabits, LinesTheReaderCannotPlaceAreRefusedNamingTheirLine)
{
    const std::string grid = smallLine({"GRID", "9", "", "0.", "0.", "0."});
    const std::string system = smallLine({"CORD2R", "5", "", "0.", "0.", "0.", "0.", "0.", "1.", "+C5"});
    const std::string deck = "BEGIN BULK\n" + grid + system + "+C5           1.      0.      0.\n";
    struct Case {
        std::string what;
        std::string deck;
        std::size_t line;
        std::string told;  // after "<file>, line <line>: "
    };
    std::vector<Case> cases = {
        {"a continuation marked for another card", testing_support::withLineChanged(deck, "+C5", [](std::string_view line) {
             return "+C6" + std::string(line.substr(3));
         }),
         4, "CORD2R: the continuation line's mark \"+C6\" is not \"+C5\", the mark that field 10 of the line before it "
            "announces ("},
        {"a large-field GRID continued by a small-field line",
         "BEGIN BULK\nGRID*                  9                              0.              0.+G\n+G          3.75\n", 3,
         "GRID: field 2 (columns 9-16) holds \"3.75\", past the last of the card's 8 data fields"},
        {"an INCLUDE", "BEGIN BULK\nINCLUDE\xC2\xA0'part.bdf'\n", 2,
         "field 1 holds \"INCLUDE\" and then the character U+00A0"},
        {"a continuation before any card", "BEGIN BULK\n        1.      0.      0.\n" + grid, 2,
         "a continuation line (field 1 blank) stands before any card"},
        {"a no-break space in a continuation's mark",
         testing_support::withLineChanged(deck, "+C5", testing_support::withNoBreakSpace), 4,
         "field 1 holds \"+C5\" and then the character U+00A0 (a no-break space)"},
        {"an old solver's deletion line", "BEGIN BULK\n" + grid + "/       9       10\n", 3,
         "the deletion line \"/\" deletes cards of an earlier run's sorted deck by their numbers there, which no "
         "program here carries out"},
        {"a card after blanks", "BEGIN BULK\n" + grid + "  " + grid, 3,
         "the card \"GRID\" begins in column 3; a card begins in column 1"},
        {"a card after a tab below a card no program reads",
         "BEGIN BULK\n" + grid + "PSHELL  1       1       0.1     1\n\tGRID\t10\t\t0.\t0.\t0.\n", 4,
         "the card \"GRID\" begins in column 9; a card begins in column 1"},
        {"a card after eight blanks below a card that is read", "BEGIN BULK\n" + grid + "        " + grid, 3,
         "the card \"GRID\" begins in column 9; a card begins in column 1"},
        {"a continuation below another card than its own",
         "BEGIN BULK\nRBE1       10201       9  123456" + std::string(40, ' ') + "+R10201\n" + grid +
             "+R10201 UM            10  123456\n",
         4, "RBE1: the continuation line \"+R10201\" stands away from its card, the RBE1 whose field 10 announces it ("},
    };
    for (const testing_support::NameFieldSpoil& spoil : testing_support::spoiledNameFieldsInFiles())
        cases.push_back({spoil.name, testing_support::withLineChanged(deck, "GRID", spoil.spoiled), 2, "field 1 "});
    TempFolder folder;
    folder.write("part.bdf", deck.substr(std::string("BEGIN BULK\n").size()));
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const std::filesystem::path path = folder.write("deck.bdf", c.deck);
        const std::string told = path.string() + ", line " + std::to_string(c.line) + ": " + c.told;
        ScriptedPicker picker;
        RecordingUi ui;
        BulkDataModel model(picker, &ui);
        EXPECT_FALSE(model.read(path));
        EXPECT_NE(toldText(ui).find(told), std::string::npos) << toldText(ui);

        ReadModel added(threeNodes);
        EXPECT_FALSE(added.model.setOutput(path, OutputUse::AddTo));
        EXPECT_NE(toldText(added.ui).find(told), std::string::npos) << toldText(added.ui);
    }

    const std::string fullField9 = smallLine({"CORD2R", "5", "", "0.", "0.", "0.", "0.", "0.", "1.0000"});
    for (const std::string& readable :
         {testing_support::withLineChanged(deck, "GRID", testing_support::withByteOrderMarkFirst),
          "BEGIN BULK\n" + testing_support::withByteOrderMarkFirst("INCLUDE 'part.bdf'") + "\n",
          "BEGIN BULK\n" + grid + fullField9.substr(0, 72) + "+C5\t\n+C5           1.      0.      0.\n",
          "BEGIN BULK\n" + grid + testing_support::cardNameAmongValues + "\n"}) {
        SCOPED_TRACE(readable);
        ReadModel model(folder.write("deck.bdf", readable));
        MainCode(model.model, model.ui);
        ASSERT_EQ(model.picker.shown.size(), 1u);
        ASSERT_EQ(model.picker.shown[0].size(), 1u);
        EXPECT_EQ(model.picker.shown[0][0].id, 9);
    }
}
