#include <string>
#include <string_view>
#include <vector>

#include <gtest/gtest.h>

#include "common/nastran_cards.h"
#include "common/scalar_points.h"

namespace {

std::vector<common::IdRange> idsOf(std::string_view line)
{
    const std::vector<common::BulkCard> cards = common::parseBulkCards(std::vector<std::string>{std::string(line)});
    std::vector<common::IdRange> ranges;
    std::string error;
    EXPECT_TRUE(common::readScalarPointIds(cards.at(0), ranges, error)) << error;
    return ranges;
}

}  // namespace

// Scalar and extra points are asked by id: ranges overlap and touch as decks
// give them, and an id both cards give is the one's that starts first.
TEST(ScalarPoints, EachIdIsTheCardsThatGivesItAndARangeIsOneRun)
{
    const std::vector<common::IdRange> scalar = idsOf("SPOINT  1       THRU    10      15      THRU    30      31");
    const std::vector<common::IdRange> extra = idsOf("EPOINT  5       THRU    20      40");
    const common::ScalarPoints points(scalar, extra);
    const struct {
        int id;
        std::string_view card;
        int heldThrough;
    } cases[] = {
        {0, "", -1},         {1, "SPOINT", 10},  {10, "SPOINT", 10}, {11, "EPOINT", 20}, {20, "EPOINT", 20},
        {21, "SPOINT", 31},  {31, "SPOINT", 31}, {32, "", 31},       {39, "", 38},       {40, "EPOINT", 40},
        {41, "", 40},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.id);
        EXPECT_EQ(points.cardOf(c.id), c.card);
        EXPECT_EQ(points.heldThrough(c.id), c.heldThrough);
    }

    std::vector<common::IdRange> ranges;
    std::string error;
    const std::vector<common::BulkCard> backwards = common::parseBulkCards(std::vector<std::string>{"SPOINT,9,THRU,5"});
    EXPECT_FALSE(common::readScalarPointIds(backwards.at(0), ranges, error));
    EXPECT_EQ(error, "9 THRU 5 runs backwards.");
}
