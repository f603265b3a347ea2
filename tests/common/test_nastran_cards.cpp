#include <algorithm>
#include <span>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "common/nastran_cards.h"
#include "tests/support/text_habits.h"

using namespace common;

namespace {

// The same GRID and CORD2R in each of the three forms give the same fields.
void expectGridAndCord(const std::vector<BulkCard>& cards)
{
    ASSERT_EQ(cards.size(), 2u);
    const BulkCard& grid = cards[0];
    EXPECT_EQ(grid.name, "GRID");
    EXPECT_EQ(grid.integer(0), 101);
    EXPECT_FALSE(grid.integer(1));  // blank CP
    EXPECT_EQ(grid.real(2), 1.5e-3);
    EXPECT_EQ(grid.real(3), -50.0);
    EXPECT_EQ(grid.real(4), 2.0);

    const BulkCard& cord = cards[1];
    EXPECT_EQ(cord.name, "CORD2R");
    EXPECT_EQ(cord.integer(0), 100);
    ASSERT_EQ(cord.data.size(), 11u);
    EXPECT_EQ(cord.real(7), 1.0);   // B3
    EXPECT_EQ(cord.real(8), 1.0);   // C1 on the continuation
    EXPECT_EQ(cord.real(10), 0.0);  // C3
    for (const BulkCard& card : cards) {
        EXPECT_FALSE(card.fault) << cardFaultMessage(card);
        EXPECT_FALSE(card.lacksAnnouncedContinuation) << card.name;
    }
}

// The lines with a "$" comment after their data, as a hand annotates them.
std::vector<std::string> annotated(const std::vector<std::string>& lines)
{
    std::vector<std::string> out;
    for (const std::string& line : lines)
        out.push_back(testing_support::withCommentAfterData(line));
    return out;
}

}  // namespace

// A comment after the data changes no form.
TEST(NastranCards, SmallLargeAndFreeFieldFormsAgree)
{
    const std::vector<std::string> small = {
        "$ comment",
        "GRID         101           1.5-3  -.5E+2      2.\r",
        "CORD2R       100              0.      0.      0.      0.      0.      1.+C1",
        "+C1           1.      0.      0.",
    };
    expectGridAndCord(parseBulkCards(small));
    expectGridAndCord(parseBulkCards(annotated(small)));

    const std::vector<std::string> large = {
        "GRID*                101                           1.5-3          -.5E+2",
        "*                     2.",
        "CORD2R*              100                              0.              0.",
        "*                     0.              0.              0.              1.",
        "*                     1.              0.              0.",
    };
    expectGridAndCord(parseBulkCards(large));
    expectGridAndCord(parseBulkCards(annotated(large)));

    const std::vector<std::string> free = {
        "GRID,101,,1.5-3,-.5E+2,2.",
        "CORD2R,100,,0.,0.,0.,0.,0.,1.,+C1",
        "+C1,1.,0.,0.",
    };
    expectGridAndCord(parseBulkCards(free));
    expectGridAndCord(parseBulkCards(annotated(free)));

    // A comma after the mark that ends a line ends the line.
    const std::vector<std::string> markThenComma = {
        "GRID, 101, , 1.5-3, -.5E+2, 2.",
        "CORD2R, 100, , 0., 0., 0., 0., 0., 1., +C1,",
        "+C1, 1., 0., 0.",
    };
    expectGridAndCord(parseBulkCards(markThenComma));
}

// A tab moves to the next 8-column boundary, as Nastran reads it.
TEST(NastranCards, TabbedCardsReadAsTheirSmallFieldForm)
{
    const std::vector<std::string> tabbed = {
        "GRID\t101\t\t1.5-3\t-.5E+2\t2.\r",
        "CORD2R  100\t\t0.\t0.\t0.\t0.\t0.\t1.\t+C1",
        "+C1\t1.\t0.\t0.",
    };
    expectGridAndCord(parseBulkCards(tabbed));
    const std::vector<std::string> continued = {"CORD2R\t100\t\t0.\t0.\t0.\t0.\t0.\t1.",
                                                "\t1.\t0.\t0."};
    const std::vector<BulkCard> cards = parseBulkCards({tabbed[0], continued[0], continued[1]});
    expectGridAndCord(cards);
    EXPECT_EQ(nameOfCardCutByComma(cards[0]), "");
}

// The card keeps the first line where a tab ends a text too long for its field.
TEST(NastranCards, ATabAfterATooLongTextIsKeptWithItsCardAndLine)
{
    const std::vector<std::string> lines = {
        "GRID\t101\t\t1.\t2.\t3.",
        "$ comment",
        "CAERO1\t1001\t1\t\t2\t2\t\t\t1\t+C1",
        "+C1\t11.750000\t-8.2500\t0.\t3.\t0.5\t2.\t0.\t2.",
        "+C2\t123456789\t",
    };
    const std::vector<BulkCard> cards = parseBulkCards(lines);
    ASSERT_EQ(cards.size(), 2u);
    EXPECT_FALSE(cards[0].fault);
    EXPECT_EQ(cardFaultMessage(cards[0]), "");
    ASSERT_TRUE(cards[1].fault);
    EXPECT_EQ(cards[1].fault->line, 4u);
    const std::string message = cardFaultMessage(cards[1]);
    EXPECT_TRUE(message.starts_with("CAERO1: field 2 (columns 9-16) holds \"11.750000\", "))
        << message;
}

// A free-field card continued after a trailing comma on a line without a
// mark: its first value would be taken for the mark and lost, so the card is
// refused at that line; a mark, a blank first field or a leading comma
// continue it.
TEST(NastranCards, ALineThatStartsWithANumberIsNoContinuation)
{
    const struct {
        const char* second;
        bool refused;
    } cases[] = {
        {"1.25,0.,0.", true},
        {"-1.,0.,0.", true},
        {".5,0.,0.", true},
        {"1.25    0.      0.", true},
        {",1.25,0.,0.", false},
        {"+,1.25,0.,0.", false},
        {"+C1     1.25    0.      0.", false},
        {"*C1     1.25            0.              0.", false},
        {"        1.25    0.      0.", false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.second);
        const std::vector<BulkCard> cards =
            parseBulkCards({"$ axes", "CORD2R,100,0,0.25,0.,0.,0.25,0.,1.,", c.second, "GRID,1"});
        ASSERT_EQ(cards.size(), 2u);
        EXPECT_EQ(cards[0].fault.has_value(), c.refused);
        EXPECT_FALSE(cards[1].fault);
        if (c.refused) {
            EXPECT_EQ(cards[0].fault->line, 3u);
            EXPECT_TRUE(cardFaultMessage(cards[0]).starts_with("CORD2R: the line starts with the number \""))
                << cardFaultMessage(cards[0]);
        } else {
            EXPECT_EQ(cards[0].real(8), 1.25);
        }
    }
    EXPECT_FALSE(isNumberMark("+1"));
    EXPECT_FALSE(isNumberMark(""));
    EXPECT_FALSE(isNumberMark("-"));
    EXPECT_TRUE(isNumberMark("-.5"));
    EXPECT_TRUE(isNumberMark("7"));
}

// The card keeps the first line where a tab after a full field leaves the next
// one blank, for the reader to tell.
TEST(NastranCards, ATabThatSkipsAFieldIsKeptWithItsCardAndLine)
{
    const std::vector<BulkCard> cards =
        parseBulkCards({"GRID\t101\t\t1.\t2.\t3.", "CORD2R\t100\t\t0.\t0.\t0.\t0.\t0.\t1.",
                        "+\t1.\t0.\t0.", "GRID\t103\t\t1234.567\t50.0"});
    ASSERT_EQ(cards.size(), 3u);
    EXPECT_FALSE(cards[0].tabSkip);
    EXPECT_FALSE(cards[1].tabSkip);
    ASSERT_TRUE(cards[2].tabSkip);
    EXPECT_EQ(cards[2].tabSkip->line, 4u);
    EXPECT_EQ(cards[2].tabSkip->skip.field, 5u);
    EXPECT_FALSE(cards[2].real(3));  // read as the tab says, and told
    EXPECT_EQ(cards[2].real(4), 50.0);
    EXPECT_FALSE(cards[2].fault);
}

TEST(NastranCards, ShortFreeFieldLinesKeepTheSmallFieldNumbering)
{
    // Field 10 onwards comes from the continuation, however few fields each line has.
    const std::vector<BulkCard> cards = parseBulkCards({"CAERO1,1001,1,,4", "+,0.,1.,2.,3."});
    ASSERT_EQ(cards.size(), 1u);
    EXPECT_EQ(cards[0].integer(3), 4);
    EXPECT_EQ(cards[0].real(8), 0.0);
    EXPECT_EQ(cards[0].real(11), 3.0);
    EXPECT_EQ(cards[0].field(4), "");
}

TEST(NastranCards, BlankFirstFieldContinuesAndBlankLinesAreIgnored)
{
    const std::vector<std::string> lines = {
        "SET1         7       1       2       3       4       5       6       7",
        "               8       9",
        "",
        "set1,8,10",
    };
    const std::vector<BulkCard> cards = parseBulkCards(lines);
    ASSERT_EQ(cards.size(), 2u);
    EXPECT_EQ(cards[0].data.size(), 10u);  // SID and nine ids
    EXPECT_EQ(cards[0].integer(9), 9);
    EXPECT_EQ(cards[0].line, 1u);
    EXPECT_EQ(cards[1].name, "SET1");
    EXPECT_EQ(cards[1].integer(1), 10);
    EXPECT_EQ(cards[1].field(5), "");
}

TEST(NastranCards, FixedFieldLinesCutByACommaAreKnownByTheirName)
{
    struct Case {
        const char* line;
        const char* name;     // empty: a sound card
        const char* message;  // for a cut one
    };
    const Case cases[] = {
        {"GRID         109       0     1,0     2,0     3,0", "GRID",
         "GRID: the fixed-field line holds a comma (\"1,0\"), which makes it free field and "
         "shifts every field; write a decimal point."},
        {"grid*                109               0            -1,5", "GRID",
         "GRID: the fixed-field line holds a comma (\"-1,5\"), which makes it free field and "
         "shifts every field; write a decimal point."},
        // Commas that part values after a name and an id in fixed columns:
        // no decimal comma, whether blanks follow them or not.
        {"CBUSH   10211,10010,201,205", "CBUSH",
         "CBUSH: the line holds a comma, so Nastran reads it as free field, whose fields the commas part: its first "
         "field, \"CBUSH   10211\", holds text after blanks, which no card's name or continuation mark holds. Write "
         "the line in free field throughout (\"CBUSH,10211,10010,201,205\") or in fixed columns without commas."},
        {"CBAR*   7,", "CBAR",
         "CBAR: the line holds a comma, so Nastran reads it as free field, whose fields the commas part: its first "
         "field, \"CBAR*   7\", holds text after blanks, which no card's name or continuation mark holds. Write "
         "the line in free field throughout (\"CBAR*,7,\") or in fixed columns without commas."},
        {"GRID,109,0,1.,2.,3.", "", ""},
        {"GRID         109       0      1.      2.      3.", "", ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.line);
        const std::vector<BulkCard> cards = parseBulkCards({c.line});
        ASSERT_EQ(cards.size(), 1u);
        EXPECT_EQ(nameOfCardCutByComma(cards[0]), c.name);
        if (*c.name) {
            EXPECT_EQ(cardCutByCommaMessage(cards[0], c.line), c.message);
        }
    }
    // A comma in a field of a megabyte: the message quotes its first characters.
    const std::string longLine = "GRID         109       0     1," + std::string(1 << 20, '0');
    const std::vector<BulkCard> cards = parseBulkCards({longLine});
    ASSERT_EQ(cards.size(), 1u);
    const std::string message = cardCutByCommaMessage(cards[0], longLine);
    EXPECT_EQ(message.substr(0, 48), "GRID: the fixed-field line holds a comma (\"1,000");
    EXPECT_LT(message.size(), 200u);
    const std::string longValues = "CBUSH   10211," + std::string(1 << 20, '7');
    EXPECT_LT(cardCutByCommaMessage(parseBulkCards({longValues}).at(0), longValues).size(), 400u);
}

namespace {

bool readsNone(std::string_view)
{
    return false;
}

bool readsAll(std::string_view)
{
    return true;
}

}  // namespace

// A continuation whose mark names another card's (lines moved by hand or by a
// tool) is faulted at its line, naming both marks and the line that announced
// the other; Nastran takes "+C23" and "*C23" for one mark, in any case.
TEST(NastranCards, AContinuationMarkedForAnotherCardIsFaulted)
{
    const struct {
        const char* first;
        const char* continuation;
        const char* mark;  // empty: read as the card's continuation
        const char* announced;
    } cases[] = {
        {"CORD2R       901       0      1.      0.     0.1      1.      0.      1.+C23", "+C24          2.      0.      0.",
         "+C24", "+C23"},
        {"CORD2R,901,0,1.,0.,0.1,1.,0.,1.,+C23", "+C24,2.,0.,0.", "+C24", "+C23"},
        {"CORD2R*              901               0              1.              0.*C23",
         "*C24                 0.1", "*C24", "*C23"},
        // The mark of a free-field line's implied continuation is the one after
        // its first eight data fields; the last one announces the next line.
        {"CORD2R,901,0,1.,0.,0.1,1.,0.,1.,+C23,2.,0.,0.,,,,,,+C25", "+C26,1.", "+C26", "+C25"},
        {"CORD2R       901       0      1.      0.     0.1      1.      0.      1.+C23", "*C23          2.", "", ""},
        {"CORD2R       901       0      1.      0.     0.1      1.      0.      1.+c23", "+C23          2.", "", ""},
        {"CORD2R       901       0      1.      0.     0.1      1.      0.      1.+", "+C24          2.", "", ""},
        {"CORD2R       901       0      1.      0.     0.1      1.      0.      1.", "+C24          2.", "", ""},
        {"CORD2R       901       0      1.      0.     0.1      1.      0.      1.+C23", "              2.", "", ""},
        // Column 73 is not compared: a field 10 written to its first column,
        // or after a blank column 73.
        {"CORD2C       901       0      1.      0.     0.1      1.      0.      1.CORD1", "+ORD1         2.", "", ""},
        {"CORD2C       901       0      1.      0.     0.1      1.      0.      1. C23", "+C23          2.", "", ""},
        {"CORD2C       901       0      1.      0.     0.1      1.      0.      1.C23", "+C23          2.", "", ""},
        {"CORD2C       901       0      1.      0.     0.1      1.      0.      1.CORD1", "+ORD2         2.",
         "+ORD2", "CORD1"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.continuation);
        const std::vector<BulkCard> cards = parseBulkCards({c.first, "$ moved", c.continuation});
        ASSERT_EQ(cards.size(), 1u);
        if (!*c.mark) {
            EXPECT_FALSE(cards[0].fault);
            continue;
        }
        ASSERT_TRUE(cards[0].fault);
        EXPECT_EQ(cards[0].fault->line, 3u);
        EXPECT_EQ(cardFaultMessage(cards[0], *cards[0].fault, [](std::size_t line) {
                      return "deck.bdf, line " + std::to_string(line);
                  }),
                  std::string(c.first).substr(0, 6) + ": the continuation line's mark \"" + c.mark + "\" is not \"" +
                      c.announced +
                      "\", the mark that field 10 of the line before it announces (deck.bdf, line 1): the line "
                      "continues another card. Put each continuation line right below its card, or make the marks "
                      "agree.");
    }
}

// A card's name is ASCII letters and digits: a line whose first field holds
// another byte is a record of no card, which every reader refuses, and so is
// the card above it, whose continuation it may be; a byte-order mark that
// starts a line, and blanks before a comment's "$", are passed over.
TEST(NastranCards, ALineWhoseFirstFieldHoldsNoAsciiIsARecordOfNoCard)
{
    const std::string grid = "GRID         101           1.5-3  -.5E+2      2.";
    for (const testing_support::NameFieldSpoil& spoil : testing_support::spoiledNameFields) {
        SCOPED_TRACE(spoil.name);
        const std::vector<BulkCard> cards =
            parseBulkCards({"PARAM   AUTOSPC YES", spoil.spoiled(grid), "PARAM   POST    -1"});
        ASSERT_EQ(cards.size(), 3u);
        for (const BulkCard& card : {cards[0], cards[1]}) {
            const std::optional<BulkCard::LineFault> fault = refusedFault(card, readsNone);
            ASSERT_TRUE(fault);
            EXPECT_EQ(fault->line, 2u);
            const std::string message = cardFaultMessage(card, *fault);
            EXPECT_TRUE(message.starts_with("field 1 ")) << message;
            EXPECT_NE(message.find(spoil.told), std::string::npos) << message;
        }
        EXPECT_FALSE(cards[2].fault);
    }
    EXPECT_EQ(*spoiledFirstFieldMessage("GRID\xC2\xA0"),
              "field 1 holds \"GRID\" and then the character U+00A0 (a no-break space), which no card name or "
              "continuation mark holds: the line would be taken for an unknown card and dropped. Write the name in "
              "ASCII letters and digits, and plain blanks after it.");
    EXPECT_NE(spoiledFirstFieldMessage("\x0C").value_or("").find("starts with the byte 0x0C"), std::string::npos);

    const std::vector<BulkCard> joined =
        parseBulkCards({"\xEF\xBB\xBF$ second file", "   $ indented remark 1,2", "\xEF\xBB\xBF" + grid});
    ASSERT_EQ(joined.size(), 1u);
    EXPECT_EQ(joined[0].name, "GRID");
    EXPECT_EQ(joined[0].line, 3u);
    EXPECT_FALSE(joined[0].fault);
}

// A replication line repeats the card above: a record of that card, refused
// by a reader that reads it and passed over with it by any other. Above the
// first card it repeats none.
TEST(NastranCards, AReplicationLineIsARecordOfTheCardItRepeats)
{
    const std::string grid = "GRID         101              1.      2.      3.";
    for (const std::string& line : {std::string("=            102"), std::string("==(3)"), std::string("=*1"),
                                    std::string("=,102,,1.0"), std::string("==")}) {
        SCOPED_TRACE(line);
        const std::vector<BulkCard> cards = parseBulkCards({grid, "$ the next ten", line, "+       *1"});
        ASSERT_EQ(cards.size(), 2u);
        EXPECT_EQ(cards[0].data, (std::vector<std::string>{"101", "", "1.", "2.", "3."}));
        EXPECT_FALSE(cards[0].fault);
        EXPECT_EQ(cards[1].name, "GRID");
        EXPECT_FALSE(refusedFault(cards[1], readsNone));
        const std::optional<BulkCard::LineFault> fault = refusedFault(cards[1], readsAll);
        ASSERT_TRUE(fault);
        EXPECT_EQ(fault->line, 3u);
        EXPECT_EQ(cardFaultMessage(cards[1], *fault),
                  "GRID: the replication line \"" + std::string(line.substr(0, line.find_first_of(" ,"))) +
                      "\" repeats the card above with changes, which no program here carries out; write each card "
                      "in full.");
    }
    const std::vector<BulkCard> first = parseBulkCards({"=*1", grid});
    ASSERT_EQ(first.size(), 2u);
    ASSERT_TRUE(refusedFault(first[0], readsNone));
    EXPECT_TRUE(cardFaultMessage(first[0]).starts_with("field 1 holds \"=*1\", which is neither"));
}

// A first field that is neither a name, a mark nor a number (a deletion
// line, text out of its columns) is a record of no card, which every reader
// refuses, the card above with it; that card keeps its own fields only. A
// deletion line is told as one.
TEST(NastranCards, ALineThatIsNeitherCardNorContinuationIsARecordOfNoCard)
{
    const std::string grid = "GRID         101              1.      2.      3.";
    const std::vector<BulkCard> deletion = parseBulkCards({grid, "/       9       10"});
    ASSERT_EQ(deletion.size(), 2u);
    ASSERT_TRUE(refusedFault(deletion[1], readsNone));
    EXPECT_EQ(cardFaultMessage(deletion[1]),
              "the deletion line \"/\" deletes cards of an earlier run's sorted deck by their numbers there, which "
              "no program here carries out: delete the cards from the deck.");
    for (const std::string& line : {std::string("&C1           7."), std::string("(  101   )")}) {
        SCOPED_TRACE(line);
        const std::vector<BulkCard> cards = parseBulkCards({grid, line});
        ASSERT_EQ(cards.size(), 2u);
        EXPECT_EQ(cards[0].data, (std::vector<std::string>{"101", "", "1.", "2.", "3."}));
        EXPECT_EQ(cards[0].fault->message, cards[1].fault->message);
        const std::optional<BulkCard::LineFault> fault = refusedFault(cards[1], readsNone);
        ASSERT_TRUE(fault);
        EXPECT_EQ(fault->line, 2u);
        const std::string message = cardFaultMessage(cards[1], *fault);
        EXPECT_TRUE(message.starts_with("field 1 holds ")) << message;
        EXPECT_NE(message.find("neither a card's name nor a continuation mark"), std::string::npos) << message;
    }
}

// A card's name starts in column 1: after blanks its fields stand in other
// columns, and the line is a record of no card (the panel mesh, whose names
// may stand after blanks, reads one that column 8 does not cut). A blank
// first field before data is a continuation, words among that data
// included; an INCLUDE after blanks or a tab is the INCLUDE it is; blanks
// around a free-field name count for nothing.
TEST(NastranCards, ANameAfterBlanksIsARecordOfNoCard)
{
    const std::string rbe3 = "RBE3           7             101  123456      1.     123       1       2";
    const struct {
        std::string line;
        IndentedNames names;
        const char* name;  // of the card it continues or makes; empty: a record of no card
        const char* told;  // of a record of no card
    } cases[] = {
        {"  GRID       101              1.      2.      3.", IndentedNames::Refused, "",
         "the card \"GRID\" begins in column 3; a card begins in column 1, else its fields are not where Nastran "
         "reads them."},
        {"   CORD2R*           100", IndentedNames::Refused, "", "the card \"CORD2R*\" begins in column 4"},
        {"  CTRIA3  5     1       4       7       1", IndentedNames::Read, "CTRIA3", ""},
        {"   CTRIA3 5     1       4       7       1", IndentedNames::Read, "", "the card \"CTRIA3\" begins in column 4"},
        {"        THRU    10010", IndentedNames::Refused, "RBE3", ""},
        {"\tTHRU\t10010", IndentedNames::Refused, "RBE3", ""},
        {"\t10002\t10003", IndentedNames::Refused, "RBE3", ""},
        {"  INCLUDE 'wing/part.bdf'", IndentedNames::Refused, "INCLUDE", ""},
        {"\tinclude 'wing/part.bdf'", IndentedNames::Refused, "INCLUDE", ""},
        {"  GRID,101,,1.,2.,3.", IndentedNames::Refused, "GRID", ""},
        // A name after a tab or eight blanks or more: field 1 is blank.
        {"\tGRID\t90001\t\t1.\t2.\t3.", IndentedNames::Refused, "",
         "the card \"GRID\" begins in column 9; a card begins in column 1, else its fields are not where Nastran "
         "reads them."},
        {"\tGRID\t90001\t\t1.\t2.\t3.", IndentedNames::Read, "", "the card \"GRID\" begins in column 9"},
        {"          cquad4  7       1       1       2", IndentedNames::Refused, "",
         "the card \"cquad4\" begins in column 11"},
        {"\tCORD2R*\t100", IndentedNames::Refused, "", "the card \"CORD2R*\" begins in column 9"},
        {"\tDMI\tWKK\t1", IndentedNames::Refused, "", "the card \"DMI\" begins in column 9"},
        {"        ALL", IndentedNames::Refused, "RBE3", ""},
        {"\tUM\t10002\t123456", IndentedNames::Refused, "RBE3", ""},
        {"\tCORD\t10002", IndentedNames::Refused, "RBE3", ""},
        {"\tPSHELL\t10002", IndentedNames::Refused, "RBE3", ""},
        {"                GRID", IndentedNames::Refused, "RBE3", ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.line);
        const std::vector<BulkCard> cards = parseBulkCards({rbe3, c.line}, c.names);
        if (*c.name) {
            ASSERT_EQ(cards.size(), std::string(c.name) == "RBE3" ? 1u : 2u);
            EXPECT_EQ(cards.back().name, c.name);
            EXPECT_FALSE(cards.back().fault) << cardFaultMessage(cards.back());
            if (c.names == IndentedNames::Refused) {
                EXPECT_FALSE(lineOfNoCardMessage(c.line));
            }
            continue;
        }
        ASSERT_EQ(cards.size(), 2u);
        const std::optional<BulkCard::LineFault> fault = refusedFault(cards[1], readsNone);
        ASSERT_TRUE(fault);
        EXPECT_EQ(fault->line, 2u);
        EXPECT_TRUE(cardFaultMessage(cards[1], *fault).starts_with(c.told)) << cardFaultMessage(cards[1], *fault);
        EXPECT_TRUE(lineOfNoCardMessage(c.line).value_or("").starts_with(c.told));
    }
    const std::vector<BulkCard> triangle =
        parseBulkCards({"  CTRIA3  5     1       4       7       1"}, IndentedNames::Read);
    ASSERT_EQ(triangle.size(), 1u);
    EXPECT_EQ(triangle[0].data, (std::vector<std::string>{"5", "1", "4", "7", "1"}));

    // A GROUP lists its grid points after the word GRID in field 2.
    const std::vector<BulkCard> group =
        parseBulkCards({"GROUP   991001  wing", "        GRID    291     THRU    300", "\tGRID\t301"});
    ASSERT_EQ(group.size(), 1u);
    EXPECT_FALSE(group[0].fault) << cardFaultMessage(group[0]);
    EXPECT_EQ(group[0].field(8), "GRID");
}

// Continuation lines above the first card belong to none: one record of no
// card, refused by every reader; the card after them is read whole.
TEST(NastranCards, ContinuationsBeforeTheFirstCardAreARecordOfNoCard)
{
    const std::vector<BulkCard> cards =
        parseBulkCards({"$ cut from a longer deck", "+G1     3.75", "*G2                 4.",
                        "GRID         101              1.      2.      3."});
    ASSERT_EQ(cards.size(), 2u);
    const std::optional<BulkCard::LineFault> fault = refusedFault(cards[0], readsNone);
    ASSERT_TRUE(fault);
    EXPECT_EQ(fault->line, 2u);
    EXPECT_EQ(cardFaultMessage(cards[0], *fault),
              "a continuation line (field 1 holds \"+G1\") stands before any card, so its values belong to no card.");
    EXPECT_EQ(cards[1].name, "GRID");
    EXPECT_EQ(cards[1].data, (std::vector<std::string>{"101", "", "1.", "2.", "3."}));
    EXPECT_FALSE(cards[1].fault);
}

// A continuation line below another card than the one whose field 10
// announced its mark (an old deck that Nastran sorts) is a record of its own,
// named as that card: refused where the card is read, naming the line that
// announced the mark; the cards around it keep their own fields.
TEST(NastranCards, AContinuationAwayFromItsCardIsARecordOfThatCard)
{
    const std::string rbe1 = "RBE1       10201   10101  123456                                        +R10201";
    const std::string grid = "GRID       10101       0      0.      0.      0.";
    for (const std::string& between : {grid, grid + "                        +G1\n+G1"}) {
        SCOPED_TRACE(between);
        std::vector<std::string> lines = {rbe1, "GRID       10102       0      1.      0.      0."};
        for (std::size_t start = 0, end = 0; start <= between.size(); start = end + 1) {
            end = std::min(between.find('\n', start), between.size());
            lines.push_back(between.substr(start, end - start));
        }
        lines.push_back("+R10201 UM         10102  123456");
        const std::vector<BulkCard> cards = parseBulkCards(lines);
        ASSERT_EQ(cards.size(), 4u);
        EXPECT_TRUE(cards[0].lacksAnnouncedContinuation);
        for (const BulkCard& card : {cards[1], cards[2]}) {
            EXPECT_EQ(card.name, "GRID");
            EXPECT_EQ(card.data.size(), 5u);
            EXPECT_FALSE(refusedFault(card, readsAll));
        }
        const BulkCard& away = cards[3];
        EXPECT_EQ(away.name, "RBE1");
        EXPECT_EQ(continuationAwayFrom(cards[0], std::span(cards).subspan(1)), &away);
        EXPECT_FALSE(continuationAwayFrom(cards[1], std::span(cards).subspan(2)));
        EXPECT_FALSE(refusedFault(away, readsNone));
        const std::optional<BulkCard::LineFault> fault = refusedFault(away, readsAll);
        ASSERT_TRUE(fault);
        EXPECT_EQ(fault->line, lines.size());
        EXPECT_EQ(cardFaultMessage(away, *fault, [](std::size_t line) { return "deck.bdf, line " + std::to_string(line); }),
                  "RBE1: the continuation line \"+R10201\" stands away from its card, the RBE1 whose field 10 "
                  "announces it (deck.bdf, line 1): these programs take a card's continuation lines right below it "
                  "(Nastran sorts the deck first). Move the line below its card.");
    }
}

// Older decks write a large-field card's "*" after blanks ("CONM2  *"):
// a large-field card of that name. Any other text after a blank in a
// fixed-field name stands in no field: refused where the card is read,
// without a word of a comma the line does not hold.
TEST(NastranCards, AStarAfterBlanksMakesTheCardLargeField)
{
    const struct {
        std::vector<std::string> lines;
        const char* name;
        LineForm form;
        const char* told;  // empty: read
    } cases[] = {
        {{"CONM2  *              11               1               0             2.5*M1",
          "*M1                  0.1             0.2             0.3"},
         "CONM2", LineForm::Large, ""},
        {{"conm2 * ,11,1,0,2.5", "*,0.1,0.2,0.3"}, "CONM2", LineForm::Free, ""},
        {{"CONM2 11        1       0       2.5"}, "CONM2", LineForm::Small,
         "CONM2: field 1 (columns 1-8) holds \"CONM2 11\", a name with text after a blank, which stands in no "
         "field that Nastran reads. Write the name alone in field 1 (a \"*\" after it makes the card large field) "
         "and each value in its own field."},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.lines[0]);
        const std::vector<BulkCard> cards = parseBulkCards(c.lines);
        ASSERT_EQ(cards.size(), 1u);
        EXPECT_EQ(cards[0].name, c.name);
        EXPECT_EQ(cards[0].form, c.form);
        EXPECT_EQ(nameOfCardCutByComma(cards[0]), "");
        EXPECT_FALSE(refusedFault(cards[0], readsNone));
        if (*c.told) {
            ASSERT_TRUE(refusedFault(cards[0], readsAll));
            EXPECT_EQ(cardFaultMessage(cards[0]), c.told);
            continue;
        }
        EXPECT_FALSE(cards[0].fault) << cardFaultMessage(cards[0]);
        EXPECT_EQ(cards[0].data, (std::vector<std::string>{"11", "1", "0", "2.5", "0.1", "0.2", "0.3"}));
    }
}

// Each line takes the form its first character gives: a large-field card
// continued by a small-field line (or the other way round) moves values past
// the card's last field, where no reader takes them. Found with its line and
// field; a list card has no last field.
TEST(NastranCards, AValuePastTheCardsLastFieldIsFound)
{
    const struct {
        std::vector<std::string> lines;
        std::size_t line;  // 0: none
        const char* place;
    } cases[] = {
        {{"GRID*                101                             1.               2.+G1", "+G1     3.75"}, 2,
         "field 2 (columns 9-16) holds \"3.75\""},
        {{"GRID         101              1.      2.", "*G1                 3.75"}, 2,
         "field 2 (columns 9-24) holds \"3.75\""},
        {{"GRID,101,,1.,2.,3.,,,,+", "+,,,4."}, 2, "its free-field line's data field 3 holds \"4.\""},
        {{"GRID*                101                             1.              2.", "*                   3.75"}, 0,
         ""},
        {{"GRID         101              1.      2.      3.", "+"}, 0, ""},
        {{"SET1           7       1       2       3       4       5       6       7", "+             8       9"}, 0,
         ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.lines.back());
        const std::vector<BulkCard> cards = parseBulkCards(c.lines);
        ASSERT_EQ(cards.size(), 1u);
        const std::optional<BulkCard::LineFault> past = valuePastLastField(cards[0]);
        ASSERT_EQ(past.has_value(), c.line != 0);
        if (!past)
            continue;
        EXPECT_EQ(past->line, c.line);
        EXPECT_TRUE(past->message.starts_with(c.place)) << past->message;
        EXPECT_EQ(refusedFault(cards[0], readsAll)->message, past->message);
        EXPECT_FALSE(refusedFault(cards[0], readsNone));
    }
}

// Each field a reader reads holds the type Nastran gives it, list fields and
// ids of elements among them; what no reader reads is not judged, and nor
// are a DMI's fields, whose reader judges them itself.
TEST(NastranCards, TheFieldsReadAreJudgedByTheirType)
{
    const struct {
        const char* line;
        const char* told;  // the refusal, by readers of the card; empty: none
    } cases[] = {
        {"AEFACT  7       0.      .5      1",
         "AEFACT 7: field 5 (columns 33-40) holds \"1\", an integer, where Nastran wants a real (D, with a decimal "
         "point or an exponent)."},
        {"SET1    3       21      THRU    24      thru    30", ""},
        {"SET1    3       21      1.5", "SET1 3: field 4 (columns 25-32) holds \"1.5\", a real, where Nastran wants "
                                        "an integer or THRU (G)."},
        {"SPOINT  1.5", "SPOINT: field 2 (columns 9-16) holds \"1.5\", a real, where Nastran wants an integer or THRU "
                        "(ID)."},
        {"CTRIA3  1       1       1       2       3.0",
         "CTRIA3 1: field 6 (columns 41-48) holds \"3.0\", a real, where Nastran wants an integer (G3)."},
        {"CONM2   11      1.0             2.5",
         "CONM2 11: field 3 (columns 17-24) holds \"1.0\", a real, where Nastran wants an integer (G)."},
        {"GRDSET          1                               2       3.5",
         "GRDSET: field 8 (columns 57-64) holds \"3.5\", a real, where Nastran wants an integer (PS)."},
        {"RBE3    7.0             101     123456  1.      123     1       2",
         "RBE3: field 2 (columns 9-16) holds \"7.0\", a real, where Nastran wants an integer (EID)."},
        {"RBE3    7               101     123456  1.      123     1       2", ""},
        {"CQUAD4  1       1       1       2       3       4       abc", ""},
        {"CBAR    1       1       1       2       0.      0.      1.      GGG", ""},
        {"CONM2   11      1               5",
         "CONM2 11: field 5 (columns 33-40) holds \"5\", an integer, where Nastran wants a real (M, with a decimal "
         "point or an exponent)."},
        {"CONM2   11      1               5.      0.      0.      0.\n                .5      0.      1",
         "CONM2 11: field 5 (columns 33-40) holds \"1\", an integer, where Nastran wants a real (I31, with a decimal "
         "point or an exponent)."},
        {"GRID    1               1.      2.      3.      0       123456  1.5",
         "GRID 1: field 9 (columns 65-72) holds \"1.5\", a real, where Nastran wants an integer (SEID)."},
        // Ids at the ends of the ranges Nastran gives them: a fluid point's
        // CD, a CONM2 whose CG is given in basic.
        {"GRID    99999999        1.      2.      3.      -1", ""},
        {"CONM2   11      99999999-1      2.5", ""},
        {"CONM2   11      1       -2      2.5",
         "CONM2 11: field 4 (columns 25-32) holds \"-2\", where Nastran wants an integer from -1 to 99999999 (CID)."},
        {"DMI     WKK     3       3       1", ""},
        {"PSHELL  1       1       1", ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.line);
        std::vector<std::string> lines;
        for (std::string_view rest = c.line; !rest.empty();) {
            const std::size_t end = std::min(rest.find('\n'), rest.size());
            lines.emplace_back(rest.substr(0, end));
            rest.remove_prefix(std::min(end + 1, rest.size()));
        }
        const std::vector<BulkCard> cards = parseBulkCards(lines);
        ASSERT_EQ(cards.size(), 1u);
        const std::optional<BulkCard::LineFault> fault = refusedFault(cards[0], readsAll);
        EXPECT_EQ(fault ? cardFaultMessage(cards[0], *fault) : std::string(), c.told);
        EXPECT_FALSE(refusedFault(cards[0], readsNone));
    }
    // A real past every double by its digits more than by its exponent.
    const std::vector<BulkCard> digits = parseBulkCards({"GRID,1,,1" + std::string(249, '0') + ".E+60,2.,3."});
    ASSERT_EQ(digits.size(), 1u);
    ASSERT_TRUE(digits[0].fault);
    EXPECT_EQ(cardFaultMessage(digits[0]), "GRID 1: its free-field line's data field 3 holds \"1" + std::string(39, '0') +
                                               "...\" (X1), which is too large for a real.");
}
