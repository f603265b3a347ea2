// Texts formatted on several threads and handed on in item order.

#include <atomic>
#include <cstdint>
#include <stdexcept>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "common/core_ui.h"
#include "common/ordered_text.h"

using namespace common;

namespace {

// Item i's text: its number, padded to `width` characters.
std::string itemText(std::int64_t item, std::size_t width)
{
    std::string text = std::to_string(item);
    text.resize(std::max(width, text.size()), '.');
    return text;
}

// Asks to stop once `steps` steps were made.
struct StoppingUi : SilentUi {
    explicit StoppingUi(unsigned steps) : stopAfter(steps) {}
    void progressBegin(unsigned total) override { announced = total; }
    void progressStep() override { ++steps; }
    bool cancelRequested() override { return steps >= stopAfter; }
    unsigned stopAfter, announced = 0, steps = 0;
};

// What reached `take`: the item numbers in the order they came, and whether
// two calls ever overlapped.
struct Taken {
    std::vector<std::int64_t> items;
    std::atomic<int> inside = 0;
    bool overlapped = false;

    TakeText taker(std::size_t width)
    {
        return [this, width](const std::string& text) {
            overlapped = overlapped || inside.fetch_add(1) != 0;
            const std::int64_t item = std::stoll(text);
            EXPECT_EQ(text, itemText(item, width));
            items.push_back(item);
            inside.fetch_sub(1);
        };
    }
};

}  // namespace

// Small items in one batch on this thread, and items large enough to be
// formatted on all threads and handed on aside, over many batches: each
// whole, each once, in order, one call to `take` at a time.
TEST(FormatInOrder, HandsEveryItemOnWholeAndInOrder)
{
    const struct {
        std::int64_t count;
        std::size_t width;
    } cases[] = {{1, 4}, {700, 4}, {5000, 4}, {900, 100000}};
    for (const auto& c : cases) {
        SCOPED_TRACE(std::to_string(c.count) + " items of " + std::to_string(c.width));
        Taken taken;
        ASSERT_TRUE(formatInOrder(
            c.count, c.width, [&](std::int64_t item, std::string& text) { text += itemText(item, c.width); },
            taken.taker(c.width)));
        ASSERT_EQ(taken.items.size(), static_cast<std::size_t>(c.count));
        for (std::int64_t i = 0; i < c.count; ++i)
            ASSERT_EQ(taken.items[static_cast<std::size_t>(i)], i);
        EXPECT_FALSE(taken.overlapped);
    }
}

// Stopped after a batch, it hands on the batches before it and no more;
// a fault in `format` or in `take` reaches the caller once the batch
// handed on aside is done with.
TEST(FormatInOrder, StopsAfterABatchAndPassesFaultsOn)
{
    constexpr std::int64_t count = 900;
    constexpr std::size_t width = 100000;
    const FormatItem format = [](std::int64_t item, std::string& text) { text += itemText(item, width); };
    StoppingUi ui(2);
    Taken taken;
    EXPECT_FALSE(formatInOrder(count, width, format, taken.taker(width), &ui));
    ASSERT_GT(ui.announced, 2u);
    EXPECT_EQ(ui.steps, 2u);
    const std::size_t batch = (count + ui.announced - 1) / ui.announced;
    ASSERT_GE(taken.items.size(), batch);
    ASSERT_LT(taken.items.size(), static_cast<std::size_t>(count));
    for (std::size_t i = 0; i < taken.items.size(); ++i)
        ASSERT_EQ(taken.items[i], static_cast<std::int64_t>(i));

    for (const bool inTake : {false, true}) {
        SCOPED_TRACE(inTake ? "take" : "format");
        std::atomic<std::int64_t> handed = 0;
        const auto fault = [](std::int64_t item) {
            if (item == 500)
                throw std::runtime_error("item 500");
        };
        EXPECT_THROW(formatInOrder(
                         count, width,
                         [&](std::int64_t item, std::string& text) {
                             if (!inTake)
                                 fault(item);
                             format(item, text);
                         },
                         [&](const std::string& text) {
                             if (inTake)
                                 fault(std::stoll(text));
                             ++handed;
                         }),
                     std::runtime_error);
        EXPECT_LE(handed.load(), 500);
    }
}
