#pragma once
// Records of the CFD surface solutions, their cuts and the dCP/alpha pairs.
// Entry k of every value list belongs to the k-th result file read.

#include <cstdint>
#include <string>
#include <vector>

#include "model/aero_box.h"

namespace aero {

struct CfdTriangle {
    Point3 p1{}, p2{}, p3{};
    std::vector<float> values1, values2, values3;  // nodal values at p1, p2, p3
};

// The plane through three points, oriented by (p2 - p1) x (p3 - p1).
struct CutPlane {
    Point3 p1{}, p2{}, p3{};
};

struct CutPoint {
    double x = 0.0, y = 0.0, z = 0.0;
    std::vector<double> values;
};

struct DcpAlphaPair {
    std::int32_t firstResult = 0;
    std::int32_t secondResult = 0;
    double angleStep = 0.0;  // degrees, second result's angle of attack less the first's
    // The names of the two result files when the pair was formed from them
    // (empty when formed by index): they find the files again in a list that
    // changed since.
    std::string firstName{}, secondName{};
};

}  // namespace aero
