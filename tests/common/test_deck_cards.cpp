// A deck's cards parsed in batches on all threads: no card split between
// batches, each card with its place in the whole deck, and the first id met
// twice found as a reading card by card finds it.

#include <algorithm>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "common/deck_cards.h"
#include "tests/support/recording_ui.h"

using common::DeckText;

namespace {

DeckText deckOf(const std::vector<std::string>& lines)
{
    auto bytes = std::make_shared<common::FileBytes>();
    std::string all;
    for (const std::string& line : lines)
        all += line + '\n';
    bytes->data.reset(new char[all.size()]);
    std::copy(all.begin(), all.end(), bytes->data.get());
    bytes->size = all.size();
    DeckText text;
    text.files = {"deck.bdf"};
    text.contents = {bytes};
    std::size_t start = 0;
    for (std::size_t n = 0; n < lines.size(); ++n) {
        text.lines.emplace_back(bytes->data.get() + start, lines[n].size());
        text.origins.push_back({0, n + 1});
        start += lines[n].size() + 1;
    }
    return text;
}

}  // namespace

TEST(DeckCards, BatchesKeepEveryCardWholeAndTellItsLineInTheDeck)
{
    // Continuation lines of every form follow their card; a comment or a blank
    // line between cards starts none.
    const DeckText text = deckOf({
        "GRID           1              0.      0.      0.",
        "CORD2R         5              0.      0.      0.      0.      0.      1.",
        "+             1.      0.      0.",
        "$ comment",
        "GRID*                  2                              1.              2.",
        "*                     3.",
        "",
        "CQUAD4         7       1       1       2       3       4",
        "               9",
        "GRID,3,,4.,5.,6.",
    });
    // Batches of one line at most: each ends before the next card's first line.
    const std::vector<common::LineBatch> batches = common::cardBatches(text, 1);
    ASSERT_EQ(batches.size(), 5u);
    EXPECT_EQ(batches[1].first, 1u);
    EXPECT_EQ(batches[1].end, 4u);
    EXPECT_EQ(batches[3].first, 7u);
    EXPECT_EQ(batches[3].end, 9u);

    testing_support::RecordingUi ui;
    ui.progressBegin(static_cast<unsigned>(batches.size()));
    std::vector<std::vector<common::BulkCard>> taken(batches.size());
    common::parseCardBatches(text, batches, ui, [&](std::size_t b, std::vector<common::BulkCard>& cards) {
        taken[b] = cards;
    });
    EXPECT_EQ(ui.progressSteps, batches.size());
    std::map<std::size_t, std::string> cardAtLine;
    for (const auto& cards : taken) {
        ASSERT_EQ(cards.size(), 1u);
        cardAtLine[cards[0].line] = cards[0].name;
    }
    const std::map<std::size_t, std::string> expected = {
        {1, "GRID"}, {2, "CORD2R"}, {5, "GRID"}, {8, "CQUAD4"}, {10, "GRID"}};
    EXPECT_EQ(cardAtLine, expected);
    EXPECT_EQ(taken[1][0].field(8), "1.") << "the continuation stays with its card";
    EXPECT_EQ(taken[2][0].field(4), "3.");
    EXPECT_EQ(taken[3][0].field(8), "9");
}

TEST(DeckCards, TheFirstRepeatedIdIsTheOneWhoseSecondRecordComesFirst)
{
    struct Case {
        std::vector<int> ids;
        std::optional<common::RepeatedId> expected;
    };
    // Each list once as given, where a mark per id of its range is cheap, and
    // once spread over a wide range, where the ids are sorted instead.
    const Case cases[] = {
        {{}, std::nullopt},
        {{5, 6, 7, 8}, std::nullopt},
        {{5, 6, 5, 6}, common::RepeatedId{0, 2}},
        {{7, 3, 9, 3, 7}, common::RepeatedId{1, 3}},
        {{4, 9, 9, 4}, common::RepeatedId{1, 2}},
        {{2, 1, 2, 2, 1}, common::RepeatedId{0, 2}},
        {{8, 1, 8, 1, 8}, common::RepeatedId{0, 2}},
    };
    for (const bool wide : {false, true}) {
        for (const Case& c : cases) {
            std::vector<int> ids = c.ids;
            if (wide) {
                for (int& id : ids)
                    id *= 10000000;
            }
            SCOPED_TRACE(::testing::PrintToString(ids));
            const std::optional<common::RepeatedId> found = common::firstRepeatedId(ids);
            ASSERT_EQ(found.has_value(), c.expected.has_value());
            if (found) {
                EXPECT_EQ(found->first, c.expected->first);
                EXPECT_EQ(found->second, c.expected->second);
            }
        }
    }
}
