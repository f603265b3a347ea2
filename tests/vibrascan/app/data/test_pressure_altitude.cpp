#include <cmath>

#include <gtest/gtest.h>

#include "vibrascan/app/data/isa.h"

using namespace vibrascan;

namespace {

// The standard atmosphere from its defining constants, independent of the
// rounded constants of the program.
namespace isa {
constexpr double g0 = 9.80665;       // m/s^2
constexpr double R = 287.05287;      // J/(kg K)
constexpr double T0 = 288.15;        // K
constexpr double lapse = 0.0065;     // K/m
constexpr double tropopause = 11000.0;  // m
constexpr double gamma = 1.4;
constexpr double metresPerFoot = 0.3048;
constexpr double knotsPerMps = 3600.0 / 1852.0;

double pressureRatio(double altitudeFeet)
{
    const double h = altitudeFeet * metresPerFoot;
    const double exponent = g0 / (R * lapse);
    if (h <= tropopause)
        return std::pow(1.0 - lapse * h / T0, exponent);
    const double T11 = T0 - lapse * tropopause;
    return std::pow(T11 / T0, exponent) * std::exp(-g0 * (h - tropopause) / (R * T11));
}

double equivalentAirspeedKnots(double altitudeFeet, double mach)
{
    const double a0 = std::sqrt(gamma * R * T0);
    return mach * a0 * std::sqrt(pressureRatio(altitudeFeet)) * knotsPerMps;
}
}  // namespace isa

double altitude(double V, double M, const char* unit)
{
    const Result<double> result = PressureAltitude(V, M, unit);
    EXPECT_TRUE(result.ok()) << result.error().description;
    return result.ok() ? result.value() : NAN;
}

}  // namespace

TEST(PressureAltitude, AgreesWithTheStandardAtmosphereUpTo60000Feet)
{
    for (double mach : {0.4, 0.8, 1.2}) {
        for (double feet = 0.0; feet <= 60000.0; feet += 500.0) {
            const double knots = isa::equivalentAirspeedKnots(feet, mach);
            EXPECT_NEAR(altitude(knots, mach, "knot"), feet, 5.0) << mach << " " << feet;
            EXPECT_NEAR(altitude(knots / isa::knotsPerMps, mach, "mps"), feet, 5.0);
        }
    }
}

TEST(PressureAltitude, WorkedValuesAndTheTropopauseBoundary)
{
    EXPECT_NEAR(altitude(300.0, 0.8, "knot"), 28248.50, 0.005);
    EXPECT_NEAR(altitude(std::sqrt(115794.8064), 1.0, "mps"), 0.0, 1e-9);
    // A speed above M * a0 lies below sea level.
    EXPECT_LT(altitude(400.0, 0.5, "mps"), 0.0);

    // Exactly at the tropopause's pressure ratio the upper formula gives 36089 ft;
    // the lower one would give 36088.2 ft.
    const double boundary = std::sqrt(0.223358 * 115794.8064);
    EXPECT_NEAR(altitude(boundary, 1.0, "mps"), 36089.0, 1e-6);
    EXPECT_NEAR(altitude(std::nextafter(boundary, 1000.0), 1.0, "mps"), 36088.2, 0.05);
}

TEST(PressureAltitude, NoMachNumberOrNoSpeedIsAnError)
{
    const struct {
        double V, M;
        const char* unit;
        int number;
    } cases[] = {
        {300.0, 0.0, "knot", errnum::DivisionByZero},
        {300.0, 0.8, "Knot", errnum::InvalidArgument},
        {300.0, 0.8, "MPS", errnum::InvalidArgument},
        {0.0, 0.8, "knot", errnum::InvalidArgument},
    };
    for (const auto& c : cases) {
        const Result<double> result = PressureAltitude(c.V, c.M, c.unit);
        ASSERT_FALSE(result.ok()) << c.unit;
        EXPECT_EQ(result.error().number, c.number) << c.unit;
    }
}
