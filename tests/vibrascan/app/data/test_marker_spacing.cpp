#include <optional>
#include <string>

#include <gtest/gtest.h>

#include "vibrascan/app/data/marker_spacing.h"

using namespace vibrascan;

// A spacing above zero up to the largest a series keeps is taken; below it
// the field gets 1, above it the largest, and the user is told which.
TEST(MarkerSpacing, ASpacingOutsideOneToTheLargestIsRefusedWithWhatTheFieldTakes)
{
    const std::string notAboveZero = "The spacing must be greater than zero!";
    const std::string tooLarge = "The spacing is too large: the largest is 2147483647!";
    const struct {
        std::string typed;
        std::optional<std::string> message;
        std::string replacement;
    } cases[] = {
        {"4", std::nullopt, ""},
        {" 2147483647 ", std::nullopt, ""},
        {"", notAboveZero, "1"},
        {"0", notAboveZero, "1"},
        {"-3", notAboveZero, "1"},
        {"four", notAboveZero, "1"},
        {"-1e400", notAboveZero, "1"},
        {"2147483648", tooLarge, "2147483647"},
        {"1e10", tooLarge, "2147483647"},
        {"1e400", tooLarge, "2147483647"},
        {std::string(32767, '9'), tooLarge, "2147483647"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE("\"" + c.typed.substr(0, 20) + "\"");
        const std::optional<SpacingRefusal> refusal = markerSpacingRefusal(c.typed);
        ASSERT_EQ(refusal.has_value(), c.message.has_value());
        if (refusal) {
            EXPECT_EQ(refusal->message, *c.message);
            EXPECT_EQ(refusal->replacement, c.replacement);
        }
    }
}
