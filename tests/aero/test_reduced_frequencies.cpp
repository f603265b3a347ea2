#include <gtest/gtest.h>

#include "aero/reduced_frequencies.h"

using namespace aero;

namespace {

TEST(ReducedFrequencies, OnlyNewValuesAboveZeroJoinTheList)
{
    const std::vector<double> listed = {0.1, 0.3};
    const struct {
        const char* typed;
        double k;
        std::optional<std::string> refusal;
    } cases[] = {
        {"0.2", 0.2, std::nullopt},
        {"0.10", 0.1, "\"Kr\" holds \"0.10\", which is in the list of reduced frequencies already."},
        {"0", 0.0, "\"Kr\" holds \"0\", but a reduced frequency must be greater than 0."},
        {"-0.3", -0.3, "\"Kr\" holds \"-0.3\", but a reduced frequency must be greater than 0."},
    };
    for (const auto& c : cases)
        EXPECT_EQ(reducedFrequencyRefusal(c.typed, c.k, listed), c.refusal) << c.typed;
}

TEST(ReducedFrequencies, ShortfallOfAjjFiles)
{
    EXPECT_EQ(ajjFileShortfall(3, 5), "3 AJJ files for 5 reduced frequencies");
    EXPECT_EQ(ajjFileShortfall(1, 2), "1 AJJ file for 2 reduced frequencies");
    EXPECT_EQ(ajjFileShortfall(2, 1), "2 AJJ files for 1 reduced frequency");
    EXPECT_EQ(ajjFileShortfall(0, 0), "0 AJJ files for 0 reduced frequencies");
    EXPECT_EQ(ajjFileShortfall(2, 2), "");
}

}  // namespace
