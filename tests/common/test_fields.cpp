#include <string>

#include <gtest/gtest.h>

#include "common/cut_numbers.h"
#include "common/fixed_fields.h"
#include "common/numbers.h"
#include "common/text_lines.h"

using namespace common;

TEST(FixedFields, ShortLinesReadAsBlankPadded)
{
    const std::string line = "GRID         101";
    EXPECT_EQ(smallField(line, 1), "GRID    ");
    EXPECT_EQ(smallField(line, 2), "     101");
    EXPECT_EQ(smallField(line, 3), "");
    EXPECT_EQ(paddedSmallField(line, 3), "        ");
    EXPECT_EQ(columns("abc", 2, 10), "bc");
    EXPECT_EQ(columns("abc", 4, 10), "");
    EXPECT_EQ(columns("abc", 0, 2), "");
    EXPECT_EQ(fitLine("abc", 5), "abc  ");
    EXPECT_EQ(fitLine("abcdef", 4), "abcd");
}

TEST(FixedFields, TrimAndBlank)
{
    EXPECT_EQ(trim("  a b \t"), "a b");
    EXPECT_TRUE(isBlank(" \t "));
    EXPECT_TRUE(isBlank(""));
    EXPECT_FALSE(isBlank(" x "));
}

TEST(FixedFields, TabsMoveToTheNextEightColumnBoundary)
{
    struct Case {
        const char* line;
        const char* expanded;
    };
    const Case cases[] = {
        {"GRID\t101\t5", "GRID    101     5"},
        {"\t1.", "        1."},
        {"GRID    101\t5", "GRID    101     5"},    // from within a field
        {"CQUAD4  12345678\t9", "CQUAD4  12345678        9"},  // a full field: a whole one blank
        {"\t\t3.", "                3."},
        {"GRID    101", "GRID    101"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(expandTabs(c.line), c.expanded) << c.line;
}

// A tab that ends a text longer than its field would move every later field
// a place on; small fields are 8 columns wide, large-field data fields 16.
TEST(FixedFields, ATabAfterATextLongerThanItsFieldIsFound)
{
    struct Case {
        const char* line;
        std::size_t field;  // 0: none
        std::size_t first, last;
        const char* text;
    };
    const Case cases[] = {
        {"+C1\t11.750000\t-8.2500\t0.45", 2, 9, 16, "11.750000"},
        {"GRID\t1001\t\t1.\t22.000000\t3.", 5, 33, 40, "22.000000"},
        {"GRID    1001    0    123.4567\t3.", 3, 17, 24, "123.4567"},  // from within a field
        {"CAERO1LONG\t1", 1, 1, 8, "CAERO1LONG"},
        {"GRID*\t1001\t\t12345678901234567\t2.", 3, 25, 40, "12345678901234567"},
        {"*\t\t12345678901234567\t", 2, 9, 24, "12345678901234567"},
        // Texts within their fields, or a field filled to its last column.
        {"+C1\t11.75000\t-8.2500", 0, 0, 0, ""},
        {"CQUAD4  12345678\t9", 0, 0, 0, ""},
        {"GRID*\t1001\t\t1234567890123456\t2.", 0, 0, 0, ""},
        {"GRID\t1\t\t1.\t2.\t3.\t\t\t\t+GRIDLONGMARK\t", 0, 0, 0, ""},
        // A continuation mark right after a full last data field is field 10.
        {"CAERO1  1010001 1               2       2                           151.+M1\t", 0, 0, 0, ""},
        {"GRID*   1001                            1.              123456.789012345*G1\t", 0, 0, 0, ""},
        // Digits that run on past column 72 are no mark.
        {"CAERO1  1010001 1               2       2                           151.234\t", 9, 65, 72, "151.234"},
        // Not fixed-field text.
        {"$ comment\t123456789\t", 0, 0, 0, ""},
        {"GRID\t1\t$ 123456789\t", 0, 0, 0, ""},
        {"GRID,1,,123456789\t,2.", 0, 0, 0, ""},
        {"GRID    1001            123456789", 0, 0, 0, ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.line);
        const std::optional<TabOverrun> overrun = tabOverrun(c.line);
        ASSERT_EQ(overrun.has_value(), c.field != 0);
        if (!overrun)
            continue;
        EXPECT_EQ(overrun->field, c.field);
        EXPECT_EQ(overrun->columns.first, c.first);
        EXPECT_EQ(overrun->columns.last, c.last);
        EXPECT_EQ(overrun->text, c.text);
    }
    EXPECT_EQ(tabOverrunMessage(*tabOverrun(cases[0].line)),
              "field 2 (columns 9-16) holds \"11.750000\", longer than its 8 columns, and a tab ends "
              "it: every later field would be read a field off. Shorten it to 8 characters.");
}

// A tab right after a text that fills its field moves on past the next field,
// which is left blank: told on small-field card lines where text follows.
TEST(FixedFields, ATabAfterAFullFieldThatSkipsTheNextIsFound)
{
    const struct {
        const char* line;
        std::size_t field;  // the field left blank; 0: none
    } cases[] = {
        {"GRID\t103\t\t1234.567\t50.0", 5},
        {"GRID    103     0       1234.567\t50.0", 5},
        {"CQUAD4  12345678\t9", 3},
        {"GRID\t1\t\t1.\t2.\t3.\t\t\t\t+G1", 0},   // tabs after short texts
        {"GRID\t103\t\t1234.567\t", 0},            // nothing follows
        {"GRID\t103\t\t1234.567\t$ 50.0", 0},      // a comment follows
        {"GRID    103     0          1.234\t50.", 5},  // right-justified to the edge
        {"GRID    103     0        1.234 \t50.", 0},
        {"GRID*\t103\t\t1234567890123456\t50.0", 0}, // large field
        {"GRID,103,,1234.567\t,50.0", 0},             // free field
        {"$ GRID\t103\t\t1234.567\t50.0", 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.line);
        const std::optional<TabSkip> skip = tabSkip(c.line);
        ASSERT_EQ(skip.has_value(), c.field != 0);
        if (!skip)
            continue;
        EXPECT_EQ(skip->field, c.field);
        EXPECT_EQ(skip->columns.first, 8 * c.field - 7);
        EXPECT_EQ(skip->columns.last, 8 * c.field);
    }
    EXPECT_EQ(tabSkipMessage(*tabSkip(cases[0].line)),
              "a tab right after the full field 4 (columns 25-32) moves on past field 5 (columns 33-40), "
              "which is read as blank, and every later field a field on. If a value was meant for field 5, "
              "put a blank before the tab.");
}

// An edge cuts a number when the characters on both sides of it belong to
// one; the run reported is the whole number as written.
TEST(FixedFields, NumberAcrossAnEdgeIsFoundWhole)
{
    const struct {
        const char* line;
        std::size_t edge;         // the column before the edge
        std::size_t first, last;  // 0 when no number crosses
    } cases[] = {
        {"  88000000. x", 8, 3, 11},  // digit, digit
        {"  8800000. x", 9, 3, 10},   // digit, point
        {"  -5.0", 3, 3, 6},          // sign, digit
        {"   .5", 4, 4, 5},           // point, digit
        {"  1.25-3", 6, 3, 8},        // Nastran's exponent without E
        {"  1.25E+3", 6, 3, 9},       // an exponent
        {"  1.5D0", 5, 3, 7},
        {"AREA_REF1.5", 8, 0, 0},     // a name before a number
        {"  1.5mm", 5, 0, 0},         // a unit after one
        {"  1.5 2", 5, 0, 0},         // a blank between two
        {"  1.5", 5, 0, 0},           // the line ends
        {"a-5", 1, 0, 0},
        {"5", 0, 0, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.line);
        const std::optional<ColumnRange> run = numberAcrossEdge(c.line, c.edge);
        ASSERT_EQ(run.has_value(), c.first != 0);
        if (run) {
            EXPECT_EQ(run->first, c.first);
            EXPECT_EQ(run->last, c.last);
        }
    }
}

// The cut number as a message quotes it: whole when short, its first
// characters of a run as long as a line of a megabyte.
TEST(FixedFields, ACutNumberIsQuotedShort)
{
    const std::string shortRun = "      7.1475";
    const std::optional<CutNumber> cut = numberCutByField(shortRun, {5, 11});
    ASSERT_TRUE(cut.has_value());
    EXPECT_EQ(cutNumberText(shortRun, *cut), "the number \"7.1475\" in columns 7-12 is cut by columns 5-11");

    const std::string longRun = "       1" + std::string(1 << 20, '0');
    const std::optional<CutNumber> longCut = numberCutByField(longRun, {1, 8});
    ASSERT_TRUE(longCut.has_value());
    const std::string text = cutNumberText(longRun, *longCut);
    EXPECT_EQ(text.substr(0, 22), "the number \"1000000000");
    EXPECT_LT(text.size(), 120u) << text.substr(0, 200);
}
