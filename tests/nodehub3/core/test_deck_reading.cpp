#include <algorithm>
#include <cmath>
#include <map>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "nodehub3/core/basic_positions.h"
#include "nodehub3/core/deck_contents.h"
#include "tests/nodehub3/core/deck_helpers.h"
#include "tests/support/element_lines.h"
#include "tests/support/field_type_cases.h"
#include "tests/support/mass_card_cases.h"
#include "tests/support/nastran_deck_generator.h"
#include "tests/support/recording_ui.h"

using namespace nodehub3;
using nodehub3_tests::smallLine;
using nodehub3_tests::TempFolder;

namespace {

const std::filesystem::path fixtures = std::filesystem::path(FIXTURES_DIR) / "nodehub3";

struct ReadDeck {
    bool ok = false;
    std::string error;
    DeckText text;
    DeckContents contents;
};

ReadDeck readDeck(const std::filesystem::path& deck)
{
    ReadDeck read;
    read.ok = readDeckText(deck, read.text, read.error)
              && parseDeckContents(read.text, read.contents, read.error);
    return read;
}

std::map<int, std::string> unplacedReasons(const NodePlacement& placement)
{
    std::map<int, std::string> reasons;
    for (const UnplacedNode& node : placement.unplaced)
        reasons[node.id] = node.reason;
    return reasons;
}

}  // namespace

TEST(DeckReading, GridsOfEveryFormArePlacedInBasicThroughTheirSystems)
{
    const ReadDeck read = readDeck(fixtures / "mixed_forms.bdf");
    ASSERT_TRUE(read.ok) << read.error;
    ASSERT_EQ(read.text.files.size(), 2u);
    EXPECT_EQ(read.text.files[1].filename(), "mixed_elements.bdf");

    const NodePlacement placement = placeNodes(read.contents, read.text);
    const std::map<int, std::array<double, 3>> expected = {
        {101, {1.0, 2.0, 3.0}},  {102, {4.5, -6.0, 7.25}}, {103, {0.15, 0.0, -2.0}},
        {104, {8.0, 1.0, 3.0}},  {105, {10.0, 1.0, 5.0}},  {106, {1.0, 2.0, 4.0}},
        {107, {2.0, 2.0, 3.0}},  {108, {2.0, 3.0, 4.0}},   {109, {0.0, 1.0, 0.0}},
    };
    ASSERT_EQ(placement.placed.size(), expected.size());
    for (const PlacedNode& node : placement.placed) {
        SCOPED_TRACE(node.id);
        ASSERT_TRUE(expected.contains(node.id));
        for (std::size_t axis = 0; axis < 3; ++axis)
            EXPECT_NEAR(node.basic[axis], expected.at(node.id)[axis], 1e-12);
    }

    const std::map<int, std::string> reasons = unplacedReasons(placement);
    ASSERT_EQ(reasons.size(), 2u);
    EXPECT_EQ(reasons.at(110), "coordinate system 50 is not defined");
    EXPECT_EQ(reasons.at(111), "coordinate system 60 is a CORD3G system");
    ASSERT_EQ(placement.unplaced.size(), 2u);
    EXPECT_EQ(unplacedNodeText(placement.unplaced[0]),
              "Node 110 is defined in coordinate system 50 (undefined), which is not placed.");
    EXPECT_EQ(unplacedNodeText(placement.unplaced[1]),
              "Node 111 is defined in coordinate system 60 (general), which is not placed.");
}

TEST(DeckReading, IdsInUseCoverScalarPointsAndEveryElementForm)
{
    const ReadDeck read = readDeck(fixtures / "mixed_forms.bdf");
    ASSERT_TRUE(read.ok) << read.error;
    EXPECT_EQ(read.contents.highestNodeId, 310);  // SPOINT 300 THRU 310; GRID 999 follows ENDDATA
    EXPECT_EQ(read.contents.highestElementId, 2010);
    std::vector<int> elements = read.contents.elementIds;
    std::sort(elements.begin(), elements.end());
    EXPECT_EQ(elements, (std::vector<int>{1999, 2001, 2003, 2005, 2010}));
}

// The newer members of each element family number elements too; a card that
// numbers none (a CBAR's output points) gives no id.
TEST(DeckReading, IdsInUseCoverEveryElementFamily)
{
    TempFolder folder;
    const std::filesystem::path deck =
        folder.write("families.bdf", smallLine({"GRID", "1", "", "0.", "0.", "0."})
                                         + smallLine({"CQUADX8", "2020", "1", "1", "1", "1", "1"})
                                         + smallLine({"PLOTEL4", "2030", "1", "1", "1", "1"})
                                         + "PLOTEL3,2035,1,1,1\n"
                                         + smallLine({"CPLSTS3", "2040", "1", "1", "1", "1"})
                                         + smallLine({"RBE2GS", "2050", "1", "1", "1"})
                                         + smallLine({"CBARAO", "3000", "SCALE", ".5", "3"}));
    const ReadDeck read = readDeck(deck);
    ASSERT_TRUE(read.ok) << read.error;
    EXPECT_EQ(read.contents.highestElementId, 2050);
    std::vector<int> elements = read.contents.elementIds;
    std::sort(elements.begin(), elements.end());
    EXPECT_EQ(elements, (std::vector<int>{2020, 2030, 2035, 2040, 2050}));
}

// A line that defines a second element in fields 6-9 gives both ids.
TEST(DeckReading, IdsInUseCoverEveryElementALineDefines)
{
    TempFolder folder;
    for (const testing_support::ElementLinesCase& c : testing_support::elementLinesCases()) {
        SCOPED_TRACE(c.what);
        const ReadDeck read =
            readDeck(folder.write("elements.bdf", smallLine({"GRID", "1", "", "0.", "0.", "0."}) + c.cards));
        ASSERT_TRUE(read.ok) << read.error;
        std::vector<int> expected;
        for (const auto& element : c.elements)
            expected.push_back(element.first);
        std::vector<int> elements = read.contents.elementIds;
        std::sort(expected.begin(), expected.end());
        std::sort(elements.begin(), elements.end());
        EXPECT_EQ(elements, expected);
        EXPECT_EQ(read.contents.highestElementId, c.highestId());
    }
}

TEST(DeckReading, SystemsThatCannotBeResolvedLeaveTheirGridsUnplaced)
{
    TempFolder folder;
    const std::filesystem::path deck = folder.write("systems.bdf",
        smallLine({"GRDSET", "", "7"})
        + smallLine({"CORD2R", "1", "2", "0.", "0.", "0.", "0.", "0.", "1."})
        + smallLine({"", "1.", "0.", "0."})
        + smallLine({"CORD2R", "2", "1", "0.", "0.", "0.", "0.", "0.", "1."})
        + smallLine({"", "1.", "0.", "0."})
        + smallLine({"CORD2R", "3", "", "0.", "0.", "0.", "0.", "0.", "0."})
        + smallLine({"", "1.", "0.", "0."})
        + smallLine({"CORD1R", "4", "11", "12", "13"})
        + smallLine({"CORD2R", "7", "", "5.", "0.", "0.", "5.", "0.", "1."})
        + smallLine({"", "6.", "0.", "0."})
        + smallLine({"GRID", "10", "1", "1.", "1.", "1."})
        + smallLine({"GRID", "11", "4", "0.", "0.", "0."})
        + smallLine({"GRID", "12", "0", "0.", "0.", "1."})
        + smallLine({"GRID", "13", "0", "1.", "0.", "0."})
        + smallLine({"GRID", "14", "3", "1.", "1.", "1."})
        + smallLine({"GRID", "15", "", "1.", "2.", "3."}));
    const ReadDeck read = readDeck(deck);
    ASSERT_TRUE(read.ok) << read.error;
    const NodePlacement placement = placeNodes(read.contents, read.text);
    const std::map<int, std::string> reasons = unplacedReasons(placement);
    EXPECT_EQ(reasons.at(10), "coordinate system 1 refers back to itself");
    EXPECT_EQ(reasons.at(11), "coordinate system 4 refers back to itself");
    EXPECT_EQ(reasons.at(14), "the points of coordinate system 3 define no axes");
    // Systems of the right kind that still cannot be placed give the reason.
    for (const UnplacedNode& node : placement.unplaced)
        EXPECT_EQ(node.cpNature, "") << node.id;
    EXPECT_EQ(unplacedNodeText(placement.unplaced[0]),
              "Node 10 is defined in coordinate system 1, which is not placed: coordinate "
              "system 1 refers back to itself.");
    // Blank CP takes the GRDSET default: system 7 is basic moved to x = 5.
    ASSERT_EQ(placement.placed.size(), 3u);
    EXPECT_EQ(placement.placed[2].id, 15);
    EXPECT_EQ(placement.placed[2].basic, (std::array<double, 3>{6.0, 2.0, 3.0}));
}

TEST(DeckReading, GridsInCurvilinearSystemsArePlacedAndInMovingOnesToldByTheSystemsKind)
{
    TempFolder folder;
    const std::filesystem::path deck = folder.write("kinds.bdf",
        smallLine({"CORD2S", "1", "", "0.", "0.", "0.", "0.", "0.", "1."})
        + smallLine({"", "1.", "0.", "0."})
        + smallLine({"CORD1C", "2", "21", "22", "23"})
        + smallLine({"CORD3G", "3", "EQN", "1"})
        + smallLine({"CORD3R", "4", "21", "22", "23"})
        + smallLine({"GRID", "21", "", "0.", "0.", "0."})
        + smallLine({"GRID", "22", "", "0.", "0.", "1."})
        + smallLine({"GRID", "23", "", "1.", "0.", "0."})
        + smallLine({"GRID", "31", "1", "2.", "90.", "90."})
        + smallLine({"GRID", "32", "2", "2.", "90.", "5."})
        + smallLine({"GRID", "33", "3", "1.", "0.", "0."})
        + smallLine({"GRID", "34", "4", "1.", "0.", "0."}));
    const ReadDeck read = readDeck(deck);
    ASSERT_TRUE(read.ok) << read.error;
    const NodePlacement placement = placeNodes(read.contents, read.text);
    ASSERT_EQ(placement.placed.size(), 5u);
    EXPECT_EQ(placement.placed[3].basic, (std::array<double, 3>{0.0, 2.0, 0.0}));  // 31
    EXPECT_EQ(placement.placed[4].basic, (std::array<double, 3>{0.0, 2.0, 5.0}));  // 32
    ASSERT_EQ(placement.unplaced.size(), 2u);
    const char* const expected[] = {
        "Node 33 is defined in coordinate system 3 (general), which is not placed.",
        "Node 34 is defined in coordinate system 4 (CORD3R), which is not placed.",
    };
    for (std::size_t k = 0; k < 2; ++k)
        EXPECT_EQ(unplacedNodeText(placement.unplaced[k]), expected[k]);
}

// An RBE3 ties the translations of its nodes in their CD systems: where these
// give no directions, the GRID is not offered, as one whose CP cannot be placed.
TEST(DeckReading, GridsWhoseDisplacementsHaveNoDirectionsAreNotOffered)
{
    TempFolder folder;
    const std::filesystem::path deck = folder.write("cd.bdf",
        smallLine({"GRDSET", "", "", "", "", "", "8"})
        + smallLine({"CORD2C", "8", "", "0.", "0.", "0.", "0.", "0.", "1."})
        + smallLine({"", "1.", "0.", "0."})
        + smallLine({"CORD2R", "3", "", "0.", "0.", "0.", "0.", "0.", "0."})
        + smallLine({"", "1.", "0.", "0."})
        + smallLine({"CORD3G", "6", "EQN", "1"})
        + smallLine({"GRID", "1", "", "1.", "0.", "0.", "8"})
        + smallLine({"GRID", "2", "", "0.", "0.", "5.", "8"})
        + smallLine({"GRID", "3", "", "1.", "0.", "0.", "3"})
        + smallLine({"GRID", "4", "", "1.", "0.", "0.", "77"})
        + smallLine({"GRID", "5", "", "1.", "0.", "0.", "6"})
        + smallLine({"GRID", "6", "", "1.", "0.", "0.", "-1"})
        + smallLine({"GRID", "7", "", "0.", "0.", "1."})
        + smallLine({"GRID", "8", "", "2.", "0.", "0."})
        + smallLine({"GRID", "9", "8", "0.", "0.", "2.", "0"}));
    const ReadDeck read = readDeck(deck);
    ASSERT_TRUE(read.ok) << read.error;
    const NodePlacement placement = placeNodes(read.contents, read.text);

    // On the axis of a cylindrical CP a GRID has a place; with CD 0 it is tied
    // in basic directions.
    std::vector<int> offered;
    for (const PlacedNode& node : placement.placed)
        offered.push_back(node.id);
    EXPECT_EQ(offered, (std::vector<int>{1, 8, 9}));
    const std::string onAxis = "the point lies on the axis of coordinate system 8, where the "
                               "directions of its components are not defined";
    const std::map<int, std::string> expected = {
        {2, "Node 2 has its displacements in coordinate system 8, which gives them no directions: "
                + onAxis + "."},
        {3, "Node 3 has its displacements in coordinate system 3, which gives them no directions: "
            "the points of coordinate system 3 define no axes."},
        {4, "Node 4 has its displacements in coordinate system 77 (undefined), which is not "
            "placed."},
        {5, "Node 5 has its displacements in coordinate system 6 (general), which is not placed."},
        {6, "Node 6 is a fluid point (CD -1), which has no displacements."},
        // A blank CD takes GRDSET's.
        {7, "Node 7 has its displacements in coordinate system 8, which gives them no directions: "
                + onAxis + "."},
    };
    ASSERT_EQ(placement.unplaced.size(), expected.size());
    for (const UnplacedNode& node : placement.unplaced)
        EXPECT_EQ(unplacedNodeText(node), expected.at(node.id));
    EXPECT_EQ(unplacedGridLine(placement.unplaced[0]),
              deck.string() + ", line 8: GRID 2 (CD 8): " + onAxis);
}

// Cards as older decks and free field write them read as the same cards
// written plainly: a large-field "*" after blanks ("CONM2  *"), continuation
// marks compared in columns 2-8 ("CORD1" above "+ORD1"), a free-field mark
// with a comma after it.
TEST(DeckReading, CardsInOlderFormsReadAsTheirPlainForm)
{
    const std::string grid = smallLine({"GRID", "7", "1", "2.", "90.", "3."});
    const struct {
        std::string written, plain;
    } cases[] = {
        {"CONM2  *              11               7               0             2.5\n" + grid,
         "CONM2*                11               7               0             2.5\n" + grid},
        {"CORD2C         1       0      0.      0.      0.      0.      0.      1.CORD1\n+ORD1         1.      0.      1.\n" +
             grid,
         "CORD2C         1       0      0.      0.      0.      0.      0.      1.+C1\n+C1           1.      0.      1.\n" +
             grid},
        {"CORD2C, 1, 0, 0., 0., 0., 0., 0., 1., +C1,\n+C1, 1., 0., 1.\n" + grid,
         "CORD2C,1,0,0.,0.,0.,0.,0.,1.\n,1.,0.,1.\n" + grid},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.written);
        TempFolder folder;
        const ReadDeck plain = readDeck(folder.write("plain.bdf", c.plain));
        ASSERT_TRUE(plain.ok) << plain.error;
        const ReadDeck written = readDeck(folder.write("written.bdf", c.written));
        ASSERT_TRUE(written.ok) << written.error;
        EXPECT_EQ(written.contents.elementIds, plain.contents.elementIds);
        const NodePlacement placedPlain = placeNodes(plain.contents, plain.text);
        const NodePlacement placed = placeNodes(written.contents, written.text);
        ASSERT_EQ(placed.placed.size(), placedPlain.placed.size());
        ASSERT_EQ(placed.unplaced.size(), placedPlain.unplaced.size());
        for (std::size_t k = 0; k < placed.placed.size(); ++k)
            EXPECT_EQ(placed.placed[k].basic, placedPlain.placed[k].basic);
    }
    TempFolder folder;
    EXPECT_EQ(readDeck(folder.write("conm2.bdf", cases[0].written)).contents.elementIds, std::vector<int>{11});
}

// Each field is read as Nastran types it: a value that an edge cuts into
// pieces that do not fit their fields, an id beyond the range Nastran gives
// it or a real too large for a real is refused as every reader refuses it,
// naming the card, the field, its columns and the number; values that touch
// across an edge, each fitting its field, and ids at the ends of their ranges
// are read as Nastran reads them.
TEST(DeckReading, FieldsAreReadAsNastranTypesThem)
{
    TempFolder folder;
    const std::string grid = smallLine({"GRID", "1", "", "0.", "0.", "0."});
    std::vector<testing_support::MistypedCard> mistyped = testing_support::mistypedCards();
    for (testing_support::MistypedCard& c : testing_support::mistypedMassCards())
        mistyped.push_back(std::move(c));
    for (const testing_support::MistypedCard& c : mistyped) {
        SCOPED_TRACE(c.what);
        const std::filesystem::path path = folder.write("mistyped.bdf", grid + c.cards);
        const ReadDeck read = readDeck(path);
        // The deck keeps its reals in double.
        EXPECT_EQ(read.ok, c.singlePrecision) << read.error;
        if (c.singlePrecision)
            continue;
        const std::string told = path.string() + ", line " + std::to_string(1 + c.line) + ": " + c.told;
        EXPECT_EQ(read.error.substr(0, told.size()), told) << read.error;
    }
    for (const testing_support::TouchingGrid& c : testing_support::touchingGrids()) {
        SCOPED_TRACE(c.what);
        const ReadDeck read = readDeck(folder.write("touching.bdf", c.cards));
        ASSERT_TRUE(read.ok) << read.error;
        const NodePlacement placement = placeNodes(read.contents, read.text);
        ASSERT_EQ(placement.placed.size(), 1u);
        EXPECT_EQ(placement.placed[0].id, c.id);
        EXPECT_EQ(placement.placed[0].basic, c.basic);
    }
}

TEST(DeckReading, MalformedCardsAreRejectedWithTheirPlace)
{
    struct Case {
        std::string deck;
        std::string error;  // after "<folder>/bad.bdf, line "
    };
    const Case cases[] = {
        {smallLine({"GRID", "101", "", "1.", "1.x", "3."}),
         "1: GRID 101: field 5 (columns 33-40) holds \"1.x\", which is no number, where Nastran wants a real (X2, "
         "with a decimal point or an exponent)."},
        {"$ comment\n" + smallLine({"GRID", "0", "", "1.", "2.", "3."}),
         "2: GRID: field 2 (columns 9-16) holds \"0\", where Nastran wants an integer from 1 to 99999999 (ID)."},
        {smallLine({"GRID", "1", "-2", "1.", "2.", "3."}),
         "1: GRID 1: field 3 (columns 17-24) holds \"-2\", where Nastran wants an integer from 0 to 99999999 "
         "(CP)."},
        {smallLine({"GRID", "1", "", "1.", "2.", "3.", "7x"}),
         "1: GRID 1: field 7 (columns 49-56) holds \"7x\", which is no number, where Nastran wants an integer "
         "(CD)."},
        {smallLine({"GRID", "5", "", "1.", "2.", "3."}) + "GRID,5,,1.,2.,3.\n",
         "2: GRID 5 is defined twice."},
        {smallLine({"CORD2R", "4"}) + smallLine({"CORD1R", "4", "1", "2", "3"}),
         "2: coordinate system 4 is defined twice."},
        {smallLine({"CQUAD4", "abc", "1", "1", "2", "3", "4"}),
         "1: CQUAD4: field 2 (columns 9-16) holds \"abc\", which is no number, where Nastran wants an integer "
         "(EID)."},
        {smallLine({"SPOINT", "20", "THRU", "10"}), "1: SPOINT: 20 THRU 10 runs backwards."},
        {smallLine({"GRDSET", "", "1"}) + smallLine({"GRDSET", "", "2"}),
         "2: GRDSET: the card is given more than once."},
        // Decimal commas turn a fixed-field line into free field.
        {smallLine({"GRID", "1", "", "1.", "2.", "3."}) + "GRID         109       0     1,0     2,0     3,0\n",
         "2: GRID: the fixed-field line holds a comma (\"1,0\"), which makes it free field and "
         "shifts every field; write a decimal point."},
        {smallLine({"CQUAD4", "7", "1", "1", "2", "3", "4", "0,5"}),
         "1: CQUAD4: the fixed-field line holds a comma (\"0,5\"), which makes it free field and "
         "shifts every field; write a decimal point."},
        {"CBUSH   10211,  10010,  201,    205\n",
         "1: CBUSH: the line holds a comma, so Nastran reads it as free field, whose fields the commas "
         "part: its first field, \"CBUSH   10211\", holds text after blanks, which no card's name or "
         "continuation mark holds. Write the line in free field "
         "throughout (\"CBUSH,10211,  10010,  201,    205\") or in fixed columns without commas."},
        {"CONM2   77,     1,              2.5\n",
         "1: CONM2: the line holds a comma, so Nastran reads it as free field, whose fields the commas "
         "part: its first field, \"CONM2   77\", holds text after blanks, which no card's name or "
         "continuation mark holds. Write the line in free field "
         "throughout (\"CONM2,77,     1,              2.5\") or in fixed columns without commas."},
        // A tab after a text longer than its field would shift the fields after it.
        {"GRID\t101\t\t1.\t22.000000\t3.\n",
         "1: GRID: field 5 (columns 33-40) holds \"22.000000\", longer than its 8 columns, and a "
         "tab ends it: every later field would be read a field off. Shorten it to 8 characters."},
        {"CORD2R\t1\t\t0.\t0.\t0.\t0.\t0.\t1.\n+\t1.000000000\t0.\t0.\n",
         "2: CORD2R: field 2 (columns 9-16) holds \"1.000000000\", longer than its 8 columns, and "
         "a tab ends it: every later field would be read a field off. Shorten it to 8 characters."},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.deck);
        TempFolder folder;
        const std::filesystem::path deck = folder.write("bad.bdf", c.deck);
        const ReadDeck read = readDeck(deck);
        EXPECT_FALSE(read.ok);
        EXPECT_EQ(read.error, deck.string() + ", line " + c.error);
    }
}

TEST(DeckReading, IncludesAreFollowedFromTheIncludingFolder)
{
    TempFolder folder;
    folder.write("parts/wing.bdf", "INCLUDE 'ribs/\n"
                                   "   rib1.bdf'\n"
                                   + smallLine({"GRID", "2", "", "0.", "0.", "0."}));
    folder.write("parts/ribs/rib1.bdf", smallLine({"GRID", "1", "", "0.", "0.", "0."}));
    const std::filesystem::path deck = folder.write("model.bdf", "include parts/wing.bdf\n");
    const ReadDeck read = readDeck(deck);
    ASSERT_TRUE(read.ok) << read.error;
    ASSERT_EQ(read.contents.grids.size(), 2u);
    EXPECT_EQ(read.contents.grids[0].id, 1);
    const std::filesystem::path parts = folder.path() / "parts";
    EXPECT_EQ(read.text.where(read.contents.grids[0].line),
              (parts / "ribs/rib1.bdf").string() + ", line 1");
    EXPECT_EQ(read.text.where(read.contents.grids[1].line),
              (parts / "wing.bdf").string() + ", line 3");
}

TEST(DeckReading, IncludeProblemsAreReportedWithTheLine)
{
    struct Case {
        const char* main;
        const char* error;  // the start of the message
    };
    const Case cases[] = {
        {"$\nINCLUDE 'missing.bdf'\n", "main.bdf, line 2: INCLUDE \"missing.bdf\": "},
        {"INCLUDE 'loop.bdf'\n", "main.bdf, line 1: INCLUDE \"loop.bdf\": "},
        {"INCLUDE 'open.bdf\n", "main.bdf, line 1: the INCLUDE file name has no closing quote."},
        {"INCLUDE 'open.bdf\nINCLUDE 'loop.bdf'\n",
         "main.bdf, line 1: the INCLUDE file name has no closing quote; line 2 holds \"INCLUDE "
         "'loop.bdf'\"."},
        {"INCLUDE\n", "main.bdf, line 1: INCLUDE names no file."},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.main);
        TempFolder folder;
        folder.write("loop.bdf", "INCLUDE 'loop.bdf'\n");
        const std::filesystem::path deck = folder.write("main.bdf", c.main);
        DeckText text;
        text.lines = {"kept"};
        std::string error;
        EXPECT_FALSE(readDeckText(deck, text, error));
        EXPECT_EQ(text.lines, std::vector<std::string_view>{"kept"});
        const std::string message = error;
        const std::string expectedStart = (folder.path() / c.error).string();
        EXPECT_EQ(message.substr(0, expectedStart.size()), expectedStart);
    }
}

// A deck of many batches of cards: its GRIDs in two INCLUDE files, half of
// them in a CORD2C, read whole and in order, one progress step per batch.
TEST(DeckReading, ALargeDeckReadsWholeAndPlacesItsGridsThroughItsSystem)
{
    TempFolder folder;
    constexpr std::size_t count = 20000;
    const std::filesystem::path deck =
        testing_support::writeMeshDeck(folder.path(), "barrel.bdf", {count, false, 2, true});
    ReadDeck read;
    testing_support::RecordingUi ui;
    read.ok = readDeckText(deck, read.text, read.error)
              && parseDeckContents(read.text, read.contents, read.error, ui);
    ASSERT_TRUE(read.ok) << read.error;
    ASSERT_EQ(read.text.files.size(), 3u);
    ASSERT_EQ(ui.progressTotals.size(), 1u);
    EXPECT_GT(ui.progressTotals[0], 2u);
    EXPECT_EQ(ui.progressSteps, ui.progressTotals[0]);

    const NodePlacement placement = placeNodes(read.contents, read.text);
    ASSERT_TRUE(placement.unplaced.empty());
    ASSERT_EQ(placement.placed.size(), count);
    for (std::size_t k = 0; k < count; ++k)
        ASSERT_EQ(placement.placed[k].id, 1000001 + int(k));
    // GRID 1000002: r = 2000, theta = 2.553 degrees as its card gives it, on
    // the CORD2C's axis (basic x) at 0.
    const double theta = 2.553 * M_PI / 180.0;
    const std::array<double, 3> expected = {0.0, 2000.0 * std::cos(theta), 2000.0 * std::sin(theta)};
    for (std::size_t axis = 0; axis < 3; ++axis)
        EXPECT_NEAR(placement.placed[1].basic[axis], expected[axis], 1e-9);
    EXPECT_EQ(read.text.where(read.contents.grids[count - 1].line),
              (folder.path() / "barrel_part2.bdf").string() + ", line 10000");
}

// The cards are parsed in batches of some thousand lines: the fault told is
// still the one a reading card by card meets first, and a GRID defined twice
// only once every card has been read.
TEST(DeckReading, TheFaultToldIsTheFirstInTheDeckWhicheverBatchHoldsIt)
{
    const std::string grid = smallLine({"GRID", "1", "", "0.", "0.", "0."});
    std::string gap;
    for (int k = 2; k < 6000; ++k)
        gap += smallLine({"GRID", std::to_string(k), "", "0.", "0.", "0."});
    const std::string badGrid = smallLine({"GRID", "9000", "", "x", "0.", "0."});
    const std::string badSystem = smallLine({"CORD2R", "abc"});
    const std::string gridFault = "GRID 9000: field 4 (columns 25-32) holds \"x\", which is no number, where "
                                  "Nastran wants a real (X1, with a decimal point or an exponent).";
    struct Case {
        std::string deck;
        std::string error;  // after "<folder>/deck.bdf, line "
    };
    const Case cases[] = {
        {badGrid + gap + badSystem, "1: " + gridFault},
        {badSystem + gap + badGrid,
         "1: CORD2R: field 2 (columns 9-16) holds \"abc\", which is no number, where Nastran wants an integer (CID)."},
        {grid + gap + badGrid + grid, "6000: " + gridFault},
        {grid + gap + grid, "6000: GRID 1 is defined twice."},
        {grid + gap + grid + badGrid, "6001: " + gridFault},
    };
    for (const Case& c : cases) {
        TempFolder folder;
        const std::filesystem::path deck = folder.write("deck.bdf", c.deck);
        const ReadDeck read = readDeck(deck);
        EXPECT_FALSE(read.ok);
        EXPECT_EQ(read.error, deck.string() + ", line " + c.error);
    }
}
