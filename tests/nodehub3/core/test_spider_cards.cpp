#include <cmath>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "common/nastran_cards.h"
#include "common/numbers.h"
#include "nodehub3/core/spider_cards.h"

using namespace nodehub3;

namespace {

std::vector<std::string> splitLines(const std::string& text)
{
    std::vector<std::string> lines;
    std::size_t start = 0;
    for (std::size_t end; (end = text.find('\n', start)) != std::string::npos; start = end + 1)
        lines.push_back(text.substr(start, end - start));
    EXPECT_EQ(start, text.size()) << "the last line has no line end";
    return lines;
}

}  // namespace

TEST(SpiderCards, GridIsLargeFieldInSixteenColumns)
{
    EXPECT_EQ(gridCard(5, 1.0, -2.5, 0.0),
              "GRID*                  5                 1.0000000000000 -2.500000000000\n"
              "*        0.0000000000000\n");
    const std::vector<common::BulkCard> cards = common::parseBulkCards(splitLines(gridCard(
        12345678, 1.0 / 3.0, -98765.4321, 2.5e-9)));
    ASSERT_EQ(cards.size(), 1u);
    EXPECT_EQ(cards[0].name, "GRID");
    EXPECT_EQ(cards[0].integer(0), 12345678);
    EXPECT_EQ(cards[0].field(1), "");
    EXPECT_NEAR(*cards[0].real(2), 1.0 / 3.0, 1e-13);
    EXPECT_NEAR(*cards[0].real(3), -98765.4321, 1e-9);
    EXPECT_NEAR(*cards[0].real(4), 2.5e-9, 1e-22);

    // A deck whose GRDSET names other systems gets basic stated.
    EXPECT_EQ(gridCard(5, 1.0, -2.5, 0.0, {7, 9}),
              "GRID*                  5               0 1.0000000000000 -2.500000000000\n"
              "*        0.0000000000000               0\n");
    // One whose GRDSET constrains blank PS fields gets none stated: the RBE3
    // makes every component of the GRID dependent.
    EXPECT_EQ(gridCard(5, 1.0, -2.5, 0.0, {0, 0, true}),
              "GRID*                  5                 1.0000000000000 -2.500000000000\n"
              "*        0.0000000000000                               0\n");
    EXPECT_EQ(gridCard(5, 1.0, -2.5, 0.0, {7, 9, true}),
              "GRID*                  5               0 1.0000000000000 -2.500000000000\n"
              "*        0.0000000000000               0               0\n");
}

TEST(SpiderCards, LargeFieldRealsKeepTheirDigitsInEveryRange)
{
    struct Case {
        double value;
        double relativeError;  // fifteen columns hold 13 digits, or 9 beside an exponent
    };
    const Case cases[] = {
        {0.0, 0.0},          {1.0 / 3.0, 1e-12},       {-2.0 / 3.0, 1e-12},
        {123456.789012345, 1e-12}, {99999999999999.9, 1e-12}, {-1.234567890123e-12, 1e-8},
        {6.02214076e23, 1e-8}, {-7.5e-300, 1e-8},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.value);
        const std::string field = largeFieldReal(c.value);
        ASSERT_EQ(field.size(), 16u);
        EXPECT_EQ(field[0], ' ');
        const std::optional<double> read = common::strictReal(field);
        ASSERT_TRUE(read);
        EXPECT_LE(std::fabs(*read - c.value), c.relativeError * std::fabs(c.value));
    }
}

TEST(SpiderCards, Rbe3RunsOnOverContinuationsWithOneGroupPerWeightAndComponents)
{
    Rbe3Card card;
    card.id = 8;
    card.referenceNode = 5;
    card.referenceComponents = "123456";
    for (int node = 1; node <= 9; ++node)
        card.entries.push_back({node, node <= 7 ? 1.0 : 0.5, node <= 7 ? "123" : "12"});
    const std::string text = rbe3Card(card);
    EXPECT_EQ(text,
              "RBE3           8               5  123456 1.00000     123       1       2\n"
              "               3       4       5       6       7 0.50000      12       8\n"
              "               9\n");
    const std::vector<common::BulkCard> cards = common::parseBulkCards(splitLines(text));
    ASSERT_EQ(cards.size(), 1u);
    const std::vector<std::string> expected = {"8", "", "5", "123456", "1.00000", "123", "1",
                                               "2", "3", "4", "5", "6", "7", "0.50000", "12",
                                               "8", "9"};
    EXPECT_EQ(cards[0].data, expected);
}
