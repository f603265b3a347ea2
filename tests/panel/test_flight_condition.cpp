#include <gtest/gtest.h>

#include "model/aero_model_data.h"
#include "panel/flight_condition.h"

using namespace aero;

TEST(IsaCondition, FollowsOneLapseRateWithTheTypedGravity)
{
    struct Case {
        float altitude, mach, gravity;
        double temperature, pressure, density, soundSpeed, trueAirspeed, equivalentAirspeed;
    };
    const Case cases[] = {
        // Sea level: both airspeeds equal.
        {0.0f, 0.5f, 9.81f, 15.0, 101325.0, 1.225, 340.2864, 170.1432, 170.1432},
        // No isothermal layer above 11 km.
        {11000.0f, 0.8f, 9.81f, -56.5, 22618.93, 0.363707, 295.0629, 236.0503, 128.6211},
        // Gravity 0: pressure stays at sea level, density is 1.225 / r.
        {5000.0f, 0.5f, 0.0f, -17.5, 101325.0, 1.380730, 320.5222, 160.2611, 170.1432},
        // Mach 0: no airspeed.
        {0.0f, 0.0f, 9.81f, 15.0, 101325.0, 1.225, 340.2864, 0.0, 0.0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.altitude);
        AeroModelData model;
        computeIsaCondition(model, c.altitude, c.mach, c.gravity);
        EXPECT_NEAR(model.temperature, c.temperature, 1e-4);
        EXPECT_NEAR(model.pressure, c.pressure, 1e-5 * c.pressure);
        EXPECT_NEAR(model.density, c.density, 1e-5 * c.density);
        EXPECT_NEAR(model.soundSpeed, c.soundSpeed, 1e-5 * c.soundSpeed);
        EXPECT_NEAR(model.trueAirspeed, c.trueAirspeed, 1e-5 * c.soundSpeed);
        EXPECT_NEAR(model.equivalentAirspeed, c.equivalentAirspeed, 1e-5 * c.soundSpeed);
        EXPECT_EQ(model.mach, c.mach);
        EXPECT_EQ(model.gravity, c.gravity);
        EXPECT_EQ(model.seaLevelPressure, 101325.0f);
        EXPECT_EQ(model.gasConstant, 287.04f);
    }
}

TEST(IsaCondition, ShowsEachValueRightAlignedInTenCharacters)
{
    AeroModelData model;
    computeIsaCondition(model, 0.0f, 0.5f, 9.81f);
    const auto texts = isaConditionTexts(model);
    EXPECT_EQ(texts[0], "   15.0000");
    EXPECT_EQ(texts[1], "  101325.0");
    EXPECT_EQ(texts[2], "    1.2250");
    EXPECT_EQ(texts[4], texts[5]);
    for (const std::string& text : texts)
        EXPECT_EQ(text.size(), 10u) << text;
}
