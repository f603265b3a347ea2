#include <cstdint>
#include <fstream>
#include <string>

#include <gtest/gtest.h>

#include "common/memory_need.h"

using namespace common;

TEST(MemoryNeed, AmountsReadInTheUnitThatSuitsThem)
{
    const struct {
        std::uint64_t bytes;
        const char* text;
    } cases[] = {
        {0, "1 KB"}, {900'000, "900 KB"}, {999'499, "999 KB"}, {1'000'000, "1.0 MB"},
        {12'345'678, "12.3 MB"}, {40'149'999'999, "40.1 GB"}, {1'600'000'000'000, "1600.0 GB"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(memoryAmount(c.bytes), c.text) << c.bytes;
    EXPECT_EQ(memoryShortText(2'000'000'000, 500'000'000, "The work", "Do less."),
              "The work needs about 2.0 GB of memory, but only 500.0 MB are available. Do less.");
}

// What is available lies within what the machine has.
TEST(MemoryNeed, TheAvailableMemoryIsSomeOfTheMachines)
{
    std::ifstream meminfo("/proc/meminfo");
    std::string name;
    std::uint64_t totalKilobytes = 0;
    ASSERT_TRUE(meminfo >> name >> totalKilobytes);
    ASSERT_EQ(name, "MemTotal:");
    const std::optional<std::uint64_t> available = availableMemory();
    ASSERT_TRUE(available);
    EXPECT_GT(*available, 0u);
    EXPECT_LE(*available, totalKilobytes * 1024);
}
