#include <gtest/gtest.h>

#include "vibrascan/app/data/vgf_options.h"

using namespace vibrascan;

namespace {

TEST(VgfOptions, ReadsSixScaleValuesAndRoundsTickCountsHalfToEven)
{
    VgfOptions options;
    EXPECT_EQ(options.update("0|400|0|0,1|0|30", "2.5|3.5|4"), "");

    ASSERT_TRUE(options.scale());
    EXPECT_FLOAT_EQ(options.scale()->vmax, 400.0f);
    EXPECT_FLOAT_EQ(options.scale()->gmax, 0.1f);
    EXPECT_FLOAT_EQ(options.scale()->fmax, 30.0f);
    ASSERT_TRUE(options.ticks());
    EXPECT_EQ(options.ticks()->v, 2);
    EXPECT_EQ(options.ticks()->g, 4);
    EXPECT_EQ(options.ticks()->f, 4);
}

// A refusal of either text keeps both: what is applied is never half of what
// was typed.
TEST(VgfOptions, MalformedTextsKeepTheValuesReadBefore)
{
    struct Case {
        const char* scale;
        const char* ticks;
        bool reported;
        float vmin;        // after the update
        std::int16_t v;
    };
    const Case cases[] = {
        {"0|300", "8|4", true, 1.0f, 7},  // wrong number of parts
        {"", "", false, 1.0f, 7},         // nothing typed: nothing set, nothing refused
        {"0|400|0|0.1|0|30|", "8|4|6|", true, 1.0f, 7},
        {"0|x|0|0.1|0|30", "8|4|6", true, 1.0f, 7},
        {"0|400|0|0.1|0|30", "0|4|6", true, 1.0f, 7},
        {"0|400|0|0.1|0|30", "8|4|40000", true, 1.0f, 7},
        {"0|400|0|0.1|0|30", "8|four|6", true, 1.0f, 7},
        {"0|300", "8|4|6", true, 1.0f, 7},
        {"0|400|0|0.1|0|30", "", false, 0.0f, 7},
        // Ranges the plot cannot take, as "Set Scale" refuses them.
        {"800|100|0|0.1|0|30", "8|4|6", true, 1.0f, 7},
        {"0|400|0.1|0|0|30", "", true, 1.0f, 7},
        {"0|400|-0.2|-0.1|0|30", "", true, 1.0f, 7},
        {"0|400|0|0.1|30|30", "", true, 1.0f, 7},
        {"0|400|0|0.1|0|1e39", "", true, 1.0f, 7},
    };
    for (const Case& c : cases) {
        VgfOptions options;
        ASSERT_EQ(options.update("1|2|3|4|5|6", "7|5|5"), "");
        EXPECT_EQ(!options.update(c.scale, c.ticks).empty(), c.reported) << c.scale << " " << c.ticks;
        EXPECT_FLOAT_EQ(options.scale()->vmin, c.vmin) << c.scale;
        EXPECT_EQ(options.ticks()->v, c.v) << c.ticks;
    }
}

TEST(VgfOptions, ARefusalNamesTheFieldAndTheOrderItTakes)
{
    VgfOptions options;
    EXPECT_EQ(options.update("0|300", "8|x|6"),
              "V-g-f Scale: \"0|300\" is not six \"|\"-separated numbers in the order Vmin|Vmax|gmin|gmax|fmin|fmax.\n"
              "V-g-f Thicks: \"8|x|6\" is not three \"|\"-separated numbers in the order Vticks|gticks|fticks.");
}

TEST(VgfOptions, ARangeRefusalNamesTheFieldAndEachAxis)
{
    VgfOptions options;
    EXPECT_EQ(options.update("800|100|0.1|0|8|0", ""),
              "V-g-f Scale, speed axis: the minimum 800 is not below the maximum 100.\n"
              "V-g-f Scale, damping axis: the minimum 0.1 is not below the maximum 0.\n"
              "V-g-f Scale, frequency axis: the minimum 8 is not below the maximum 0.");
    EXPECT_EQ(options.update("0|400|-0.2|-0.1|0|30", ""),
              "V-g-f Scale, damping axis: the maximum -0.1 is not above 0 (the damping pane runs from minus it "
              "to it).");
    EXPECT_FALSE(options.scale());
    // Beyond what an axis takes: out of range, with the bound it keeps.
    EXPECT_EQ(options.update("-1e39|400|0|0.1|0|1e308", ""),
              "V-g-f Scale, speed axis: -1e+39 is out of range; the smallest value taken is -3.402823e+38.\n"
              "V-g-f Scale, frequency axis: 1e+308 is out of range; the largest value taken is 3.402823e+38.");
    EXPECT_FALSE(options.scale());
    EXPECT_EQ(options.update("0|400|0|0.1|0|3.402823e38", ""), "");
    EXPECT_EQ(options.scale()->fmax, 3.402823e38f);
}

TEST(VgfOptions, NothingIsKnownBeforeATextWasReadWhole)
{
    VgfOptions options;
    options.update("0|300", "0|4|6");
    EXPECT_FALSE(options.scale());
    EXPECT_FALSE(options.ticks());
}

}  // namespace
