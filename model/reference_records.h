#pragma once
// Records of the reference data: spanwise curves, wind-tunnel points and
// structural mode shapes.

#include <cstdint>

namespace aero {

struct StationValue {
    double station = 0.0;
    double value = 0.0;
};

struct TunnelPoint {
    double x = 0.0, y = 0.0, z = 0.0;
    double value = 0.0;  // DCP
};

struct ModeGridDisplacement {
    std::int32_t gridId = 0;
    double t1 = 0, t2 = 0, t3 = 0;  // translations
    double r1 = 0, r2 = 0, r3 = 0;  // rotations
};

}  // namespace aero
