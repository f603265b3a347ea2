#pragma once
// Records of the cards of the aerodynamic model file.

#include <array>
#include <cstdint>
#include <optional>
#include <vector>

namespace aero {

struct Caero1Card {
    std::int32_t eid = 0, pid = 0, cp = 0, nspan = 0, nchord = 0, lspan = 0, lchord = 0, igid = 0;
    // In basic coordinates: the reader places points given in system CP.
    double x1 = 0, y1 = 0, z1 = 0;  // leading-edge point of side 1
    double x4 = 0, y4 = 0, z4 = 0;  // leading-edge point of side 4
    double x12 = 0;                 // chord of side 1, along x
    double x43 = 0;                 // chord of side 4, along x
};

struct AefactCard {
    std::int32_t sid = 0;
    std::vector<float> values;  // division values in file order
};

struct Spline1Card {
    std::int32_t eid = 0, caero = 0, box1 = 0, box2 = 0, setg = 0;
};

struct Set1Card {
    std::int32_t sid = 0;
    std::vector<std::int32_t> gridIds;  // in file order
};

struct Cord2rCard {
    std::int32_t hingeComponent = 0;  // control surface whose hinge moment last used this card
    std::int32_t cid = 0, rid = 0;
    // In basic coordinates: the readers place points given in system RID.
    std::array<double, 3> a{};  // origin
    std::array<double, 3> b{};  // point on the z axis
    std::array<double, 3> c{};  // point in the x-z plane
    // n = unit((B - A) x (C - A)), unit(B - A), n again, unit(C - A).
    std::array<double, 3> axis1{};
    std::array<double, 3> axis2{};
    std::array<double, 3> axis3{};
    std::array<double, 3> axis4{};
};

struct GridPoint {
    std::int32_t id = 0;
    double x = 0, y = 0, z = 0;  // basic
    // A punch file gives the GRID's displacements in its CD system: the basic
    // directions of T1, T2 and T3 at the GRID, when that is not basic.
    std::optional<std::array<std::array<double, 3>, 3>> displacementDirections{};
};

// A structural element drawn as a line between two GRID points.
struct StructureElement {
    std::int32_t id = 0, property = 0, gridA = 0, gridB = 0;
};

}  // namespace aero
