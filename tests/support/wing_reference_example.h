#pragma once
// The wind-tunnel reference of the left wing of examples/vavivozavev/aero_model.dat,
// as kept beside it, per radian of angle of attack: the DCP taps ("wing_CP.dat"),
// the spanwise CL ("wing_CL.dat") and the spanwise centre of pressure
// ("wing_XCA.dat").
//
// At each station the local lift slope a spreads over the chord as the flat
// plate's load, DCP = (2 a / pi) sqrt((1 - xi) / xi), whose integral over the
// chord is chord x a and whose centre lies at the quarter chord. The spanwise
// CL file holds that integral (metres per radian), the quantity the program's
// strip CL is: the strip's load over its width, not the local lift
// coefficient a. The spanwise XCP file holds that centre, 25 % everywhere:
// one wing, which all three files describe.

#include <cmath>
#include <numbers>
#include <string>

#include "common/text_format.h"
#include "tests/support/cfd_example_wing.h"

namespace testing_support {

inline constexpr double exampleTapStations[] = {-14.0, -12.5, -11.0, -9.5, -8.0, -6.5, -5.0, -3.5, -2.0};
inline constexpr double exampleTapChordFractions[] = {0.05, 0.15, 0.30, 0.45, 0.60, 0.72};
inline constexpr double exampleCurveStations[] = {-14.5, -14.0, -12.5, -11.0, -9.5, -8.0, -6.5, -5.0, -3.5, -2.0};

// Elliptic over an effective half span of 16 m, as the CFD example's load.
inline double exampleWingLiftSlope(double y)
{
    return 5.6 * std::sqrt(1 - (y / 16) * (y / 16));
}

// Percent of the local chord: the flat plate's load of the taps acts at the
// quarter chord at every station.
inline constexpr double exampleWingCentreOfPressure = 25.0;

inline double exampleWingDcp(double y, double xi)
{
    return 2 * exampleWingLiftSlope(y) / std::numbers::pi * std::sqrt((1 - xi) / xi);
}

// Leading edge, height and whole chord (wing, aileron and tab) at station y.
inline CfdWingStation exampleWingStation(double y)
{
    return cfdWingStationAt(exampleCfdWing().planform, y);
}

inline std::string exampleWingCpText()
{
    std::string text =
        "$ Wind-tunnel DCP of the WING (left side) per radian of angle of attack:\n"
        "$ TUNEL, point, x, y, z, DCP. Six chordwise taps at nine span stations.\n";
    int point = 0;
    for (double y : exampleTapStations) {
        const CfdWingStation s = exampleWingStation(y);
        for (double xi : exampleTapChordFractions)
            common::appendFormat(text, "TUNEL   %8i%8.3f%8.3f%8.3f%8.3f\n", ++point, s.x + xi * s.chord, y, s.z,
                                 exampleWingDcp(y, xi));
    }
    return text;
}

inline std::string exampleWingClText()
{
    std::string text =
        "$ Spanwise CL of the WING (left side) per radian of angle of attack: local\n"
        "$ chord (m) x local lift coefficient, the integral of DCP over the chord.\n"
        "$ CL, point, x, y, z, CL, at the quarter chord of each station.\n";
    int point = 0;
    for (double y : exampleCurveStations) {
        const CfdWingStation s = exampleWingStation(y);
        common::appendFormat(text, "CL      %8i%8.3f%8.3f%8.3f%8.3f\n", ++point, s.x + 0.25 * s.chord, y, s.z,
                             s.chord * exampleWingLiftSlope(y));
    }
    return text;
}

inline std::string exampleWingXcaText()
{
    std::string text =
        "$ Spanwise centre of pressure of the WING (left side) in percent of the\n"
        "$ local chord: XCP, point, x, y, z, XCP, at the quarter chord of each station.\n";
    int point = 0;
    for (double y : exampleCurveStations) {
        const CfdWingStation s = exampleWingStation(y);
        common::appendFormat(text, "XCP     %8i%8.3f%8.3f%8.3f%8.3f\n", ++point, s.x + 0.25 * s.chord, y, s.z,
                             exampleWingCentreOfPressure);
    }
    return text;
}

}  // namespace testing_support
