/*
 * Tests computeIsaCondition, which fills an AeroModelData with temperature in Celsius, pressure,
 * density, sound speed, and true and equivalent airspeed from an altitude, a Mach number and a
 * gravity. A refused input returns false, posts one message naming the field through model.ui and
 * leaves the model as it was. isaConditionTexts turns the computed values into fixed-width strings
 * for display.
 */
#include <cmath>

#include <gtest/gtest.h>

#include "model/aero_model_data.h"
#include "panel/flight_condition.h"
#include "tests/support/recording_ui.h"

using namespace aero;

// The published tables of the US Standard Atmosphere 1976 (geopotential
// altitude, identical to the ICAO standard atmosphere up to 32 km), with the
// standard gravity typed in.
TEST(IsaCondition, MatchesTheStandardAtmosphereTables)
{
    // One row per altitude: the table's temperature in kelvin, pressure in Pa, density in kg/m^3
    // and sound speed in m/s.
    struct Row {
        float altitude;
        double kelvin, pressure, density, soundSpeed;
    };
    const Row table[] = {
        {0.0f, 288.15, 101325.0, 1.2250, 340.294},
        {11000.0f, 216.65, 22632.1, 0.363918, 295.070},
        {15000.0f, 216.65, 12044.6, 0.193674, 295.070},
        {20000.0f, 216.65, 5474.89, 0.0880349, 295.070},
        {30000.0f, 226.65, 1171.87, 0.0180119, 301.803},
    };
    for (const Row& row : table) {
        SCOPED_TRACE(row.altitude);
        AeroModelData model;
        // Mach 0.5 makes the true airspeed half the sound speed, so both airspeeds can be checked
        // from the table alone.
        ASSERT_TRUE(computeIsaCondition(model, row.altitude, 0.5f, 9.80665f));
        // The model holds Celsius, so the table's kelvin is shifted by 273.15.
        EXPECT_NEAR(model.temperature, row.kelvin - 273.15, 1e-3);
        // The gas constant 287.04 against the tables' 287.053.
        EXPECT_NEAR(model.pressure, row.pressure, 5e-4 * row.pressure);
        EXPECT_NEAR(model.density, row.density, 5e-4 * row.density);
        EXPECT_NEAR(model.soundSpeed, row.soundSpeed, 1e-4 * row.soundSpeed);
        EXPECT_NEAR(model.trueAirspeed, 0.5 * row.soundSpeed, 1e-4 * row.soundSpeed);
        // Equivalent airspeed is true airspeed scaled by the square root of the density over
        // 1.225; at 11000 m that is 147.535 * sqrt(0.363918 / 1.225), about 80.41.
        EXPECT_NEAR(model.equivalentAirspeed, 0.5 * row.soundSpeed * std::sqrt(row.density / 1.225),
                    1e-3 * row.soundSpeed);
    }
}

TEST(IsaCondition, TakesTheTypedGravityAndMach)
{
    // Expected values for gravity 9.81, not the standard 9.80665, checked to a relative 1e-5.
    struct Case {
        float altitude, mach, gravity;
        double temperature, pressure, density, soundSpeed, trueAirspeed, equivalentAirspeed;
    };
    const Case cases[] = {
        // Sea level: both airspeeds equal.
        {0.0f, 0.5f, 9.81f, 15.0, 101325.0, 1.225, 340.2864, 170.1432, 170.1432},
        {11000.0f, 0.8f, 9.81f, -56.5, 22618.93, 0.363707, 295.0629, 236.0503, 128.6211},
        // Gravity 0: pressure stays at sea level, density is 1.225 / r.
        {5000.0f, 0.5f, 0.0f, -17.5, 101325.0, 1.380730, 320.5222, 160.2611, 170.1432},
        {15000.0f, 0.5f, 0.0f, -56.5, 101325.0, 1.629281, 295.0629, 147.5314, 170.1432},
        // Mach 0: no airspeed.
        {0.0f, 0.0f, 9.81f, 15.0, 101325.0, 1.225, 340.2864, 0.0, 0.0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.altitude);
        AeroModelData model;
        ASSERT_TRUE(computeIsaCondition(model, c.altitude, c.mach, c.gravity));
        EXPECT_NEAR(model.temperature, c.temperature, 1e-4);
        EXPECT_NEAR(model.pressure, c.pressure, 1e-5 * c.pressure);
        EXPECT_NEAR(model.density, c.density, 1e-5 * c.density);
        EXPECT_NEAR(model.soundSpeed, c.soundSpeed, 1e-5 * c.soundSpeed);
        EXPECT_NEAR(model.trueAirspeed, c.trueAirspeed, 1e-5 * c.soundSpeed);
        EXPECT_NEAR(model.equivalentAirspeed, c.equivalentAirspeed, 1e-5 * c.soundSpeed);
        // Mach and gravity are stored exactly as given; sea-level pressure and gas constant are
        // fixed.
        EXPECT_EQ(model.mach, c.mach);
        EXPECT_EQ(model.gravity, c.gravity);
        EXPECT_EQ(model.seaLevelPressure, 101325.0f);
        EXPECT_EQ(model.gasConstant, 287.04f);
    }
}

TEST(IsaCondition, RefusesWhatTheModelOrThePanelMethodDoesNotCoverNamingTheField)
{
    // An input outside the accepted range and the quoted field label its message must contain.
    struct Case {
        float altitude, mach;
        const char* field;
    };
    // Mach must stay below 1: 0.99 is taken, but 1.0 is refused.
    const Case cases[] = {
        {32001.0f, 0.5f, "\"Altitude [m]\""},  {44000.0f, 0.5f, "\"Altitude [m]\""},
        {-2001.0f, 0.5f, "\"Altitude [m]\""},  {10000.0f, -0.1f, "\"Mach\""},
        {10000.0f, 1.0f, "\"Mach\""},          {10000.0f, 1.5f, "\"Mach\""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.altitude);
        SCOPED_TRACE(c.mach);
        testing_support::RecordingUi ui;
        AeroModelData model;
        model.ui = &ui;
        // A valid condition comes first, so the refused call can be shown to leave it untouched.
        ASSERT_TRUE(computeIsaCondition(model, 1000.0f, 0.3f, 9.81f));
        const float temperature = model.temperature;
        const float speed = model.trueAirspeed;
        EXPECT_FALSE(computeIsaCondition(model, c.altitude, c.mach, 9.81f));
        // Exactly one message per refusal.
        ASSERT_EQ(ui.messages.size(), 1u);
        EXPECT_NE(ui.messages[0].text.find(c.field), std::string::npos) << ui.messages[0].text;
        // Neither the inputs nor the derived values of the earlier call change.
        EXPECT_EQ(model.altitude, 1000.0f);
        EXPECT_EQ(model.mach, 0.3f);
        EXPECT_EQ(model.temperature, temperature);
        EXPECT_EQ(model.trueAirspeed, speed);
    }
    // The ends of the range are taken.
    AeroModelData model;
    EXPECT_TRUE(computeIsaCondition(model, lowestIsaAltitude, 0.0f, 9.81f));
    EXPECT_TRUE(computeIsaCondition(model, highestIsaAltitude, 0.99f, 9.81f));
}

TEST(IsaCondition, ShowsEachValueRightAlignedInTenCharacters)
{
    AeroModelData model;
    // At sea level the two airspeeds are equal, which the match of entries 4 and 5 relies on.
    ASSERT_TRUE(computeIsaCondition(model, 0.0f, 0.5f, 9.81f));
    const auto texts = isaConditionTexts(model);
    EXPECT_EQ(texts[0], "   15.0000");
    EXPECT_EQ(texts[1], "  101325.0");
    EXPECT_EQ(texts[2], "    1.2250");
    EXPECT_EQ(texts[4], texts[5]);
    // Every entry is padded on the left to exactly ten characters.
    for (const std::string& text : texts)
        EXPECT_EQ(text.size(), 10u) << text;
}
