#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "nodehub3/core/id_list.h"

using namespace nodehub3;

namespace {

// A GRID not offered because its CP cannot be placed.
UnplacedNode unplacedByCp(int id, int cp, const std::string& reason, const std::string& nature)
{
    UnplacedNode node;
    node.id = id;
    node.cp = cp;
    node.reason = reason;
    node.cpNature = nature;
    return node;
}

std::string spansText(const std::vector<IdSpan>& spans)
{
    std::string text;
    for (const IdSpan& span : spans)
        text += "[" + std::to_string(span.first) + "," + std::to_string(span.last) + "]";
    return text;
}

}  // namespace

TEST(IdList, ListsAndRangesInAnySpacing)
{
    struct Case {
        const char* text;
        const char* spans;
    };
    const Case cases[] = {
        {"101, 105-110", "[101,101][105,110]"},
        {" 1 2,3 ,, 7 - 9 ", "[1,1][2,2][3,3][7,9]"},
        {"5-5", "[5,5]"},
        {"", ""},
        {" , ", ""},
        {"2147483647", "[2147483647,2147483647]"},
        // Columns copied from a spreadsheet, lists ended by a line end.
        {"8000121\r\n8001431\r\n", "[8000121,8000121][8001431,8001431]"},
        {"8000121\n8001431\n8001432", "[8000121,8000121][8001431,8001431][8001432,8001432]"},
        {"1\r2\r", "[1,1][2,2]"},
        {"58555986\n", "[58555986,58555986]"},
        {"1, 2, 5-7,\n", "[1,1][2,2][5,7]"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        std::vector<IdSpan> spans;
        std::string error;
        ASSERT_TRUE(parseIdList(c.text, spans, error)) << error;
        EXPECT_EQ(spansText(spans), c.spans);
    }
}

TEST(IdList, MalformedTextIsRejectedAndNamed)
{
    struct Case {
        const char* text;
        const char* error;
    };
    const Case cases[] = {
        {"1, abc", "\"abc\" is not an id or a range."},
        {"1-x", "\"1-x\" is not an id or a range."},
        {"4, 12a", "\"12a\" is not an id or a range."},
        {"0", "\"0\" is not an id or a range."},
        {"-3", "\"-3\" is not an id or a range."},
        {"2147483648", "\"2147483648\" is not an id or a range."},
        {"9-7", "The range 9-7 runs backwards."},
        {"3-", "\"3-\" is not an id or a range."},
        {"10\n12a\n30", "\"12a\" is not an id or a range."},
        // What cannot be an id is quoted up to 40 characters.
        {"4, 12345678901234567890123456789012345678901234567890",
         "\"1234567890123456789012345678901234567890...\" is not an id or a range."},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        std::vector<IdSpan> spans = {{1, 1}};
        std::string error;
        EXPECT_FALSE(parseIdList(c.text, spans, error));
        EXPECT_EQ(error, c.error);
        EXPECT_EQ(spans.size(), 1u);
    }
}

TEST(IdList, RunsAreWrittenAsRanges)
{
    EXPECT_EQ(formatIdList({1, 2, 3, 5, 7, 8, 10}), "1-3, 5, 7-8, 10");
    EXPECT_EQ(formatIdList({}), "");
    std::vector<IdSpan> spans;
    std::string error;
    ASSERT_TRUE(parseIdList(formatIdList({4, 5, 6, 9}), spans, error));
    EXPECT_EQ(spansText(spans), "[4,6][9,9]");
}

TEST(IdList, SelectionTakesTheAvailableIdsOfEachSpan)
{
    const std::vector<int> available = {1, 2, 3, 7, 10, 11};
    // GRIDs 5 and 20 exist but are not offered.
    const std::vector<UnplacedNode> unplaced = {
        unplacedByCp(5, 40, "coordinate system 40 is a CORD2C system", "cylindrical"),
        unplacedByCp(20, 6, "coordinate system 7 refers back to itself", "")};
    std::vector<int> ids = {42};
    std::string error;
    ASSERT_TRUE(selectIds({{10, 10}, {2, 8}, {3, 3}}, available, unplaced, ids, error)) << error;
    EXPECT_EQ(ids, (std::vector<int>{2, 3, 7, 10}));

    const struct {
        IdSpan span;
        const char* error;
    } refused[] = {
        {{4, 4}, "There is no node 4."},
        {{12, 19}, "There is no node in 12-19."},
        {{5, 5}, "Node 5 is defined in coordinate system 40 (cylindrical), which is not placed."},
        {{4, 6}, "Node 5 is defined in coordinate system 40 (cylindrical), which is not placed."},
        {{20, 20},
         "Node 20 is defined in coordinate system 6, which is not placed: coordinate system 7 "
         "refers back to itself."},
    };
    for (const auto& r : refused) {
        EXPECT_FALSE(selectIds({{1, 1}, r.span}, available, unplaced, ids, error));
        EXPECT_EQ(error, r.error);
    }
    EXPECT_EQ(ids, (std::vector<int>{2, 3, 7, 10}));
}

TEST(IdList, RangesTellWhatTheyLeaveOut)
{
    const std::vector<int> available = {1, 2, 3, 7, 10, 11};
    const std::vector<UnplacedNode> unplaced = {
        unplacedByCp(5, 40, "coordinate system 40 is a CORD2C system", "cylindrical"),
        unplacedByCp(20, 6, "coordinate system 7 refers back to itself", "")};
    const char* const node5 =
        "Node 5 is defined in coordinate system 40 (cylindrical), which is not placed.\n";
    struct Case {
        std::vector<IdSpan> spans;
        std::string leftOut;
    };
    const Case cases[] = {
        {{{1, 3}, {7, 7}, {4, 4}}, ""},  // single ids are no ranges
        {{{2, 8}, {10, 10}}, std::string("The range 2-8 leaves out:\n") + node5 +
                                 "No node has the ids 4, 6, 8."},
        {{{10, 12}, {1, 3}, {2, 21}},
         std::string("The range 1-21 leaves out:\n") + node5 +
             "Node 20 is defined in coordinate system 6, which is not placed: coordinate system 7 "
             "refers back to itself.\nNo node has the ids 4, 6, 8-9, 12-19, 21."},
        {{{1, 4}, {9, 11}}, "The ranges 1-4, 9-11 leave out:\nNo node has the ids 4, 9."},
        {{{10, 12}}, "The range 10-12 leaves out:\nNo node has the id 12."},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.leftOut);
        EXPECT_EQ(rangesLeaveOut(c.spans, available, unplaced), c.leftOut);
    }

    // Long lists end after ten items.
    std::vector<int> even;
    std::vector<UnplacedNode> odd;
    for (int id = 1; id <= 24; ++id) {
        if (id % 2 == 0)
            even.push_back(id);
        else if (id < 24)
            odd.push_back(unplacedByCp(id, 9, "coordinate system 9 is not defined", "undefined"));
    }
    const std::string many = rangesLeaveOut({{1, 50}}, even, odd);
    EXPECT_NE(many.find("Node 19 is defined"), std::string::npos) << many;
    EXPECT_EQ(many.find("Node 21 is defined"), std::string::npos) << many;
    EXPECT_NE(many.find("\n... and 2 more nodes that are not placed.\n"), std::string::npos)
        << many;
    EXPECT_NE(many.find("\nNo node has the ids 25-50."), std::string::npos) << many;
    EXPECT_EQ(rangesLeaveOut({{1, 25}}, even, {}),
              "The range 1-25 leaves out:\nNo node has the ids 1, 3, 5, 7, 9, 11, 13, 15, 17, 19 "
              "and 3 more.");
}
