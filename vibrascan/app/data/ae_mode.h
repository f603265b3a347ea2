#pragma once
// One vavivozavev mode of a modal evolution: its speed points in file order, and
// what the flutter table derives from them.

#include <cstdint>
#include <memory>
#include <optional>
#include <vector>

#include "vibrascan/app/data/point.h"

namespace vibrascan {

class EVM;

struct DampingMaximum {
    double gmax = 0.0;
    double vg = 0.0;  // speed at which gmax occurs
};

class AeMode {
public:
    std::vector<Point> Points;
    std::vector<Point> FlutterPts;  // filled by FlutterPtsCalc
    // Set by FlutterPtsCalc when the mode is above the level at its first
    // speed point, or on it there and above at the next point off it: then
    // FlutterPts[0] is that first point, and the flutter speed lies at or
    // below it rather than at a crossing.
    bool UnstableFromFirstPoint = false;
    // Set by FlutterPtsCalc when the mode ends on the level after a point off
    // it: then FlutterPts.back() is the point where it reached the level, the
    // end of the computed range, and the crossing lies at or above its speed.
    bool ReachesLevelAtLastPoint = false;
    std::int16_t Id = 0;
    std::weak_ptr<EVM> Parent;  // the evolution read with the mode

    // Replaces FlutterPts by one point per crossing of the damping curve with the
    // level -G (G is the negated reference damping, so the default 0 finds the
    // flutter crossings), in the order of Points. Between two points on opposite
    // sides, speed, frequency, sigma and reduced frequency are interpolated
    // linearly in the damping; Mach and the marker labels come from the
    // neighbouring points. Points lying on the level (in single precision) give
    // one crossing, at the first of them, when the nearest points off the level
    // before and after them lie on opposite sides; none when the curve returns to
    // its side or starts on the level. A mode unstable from its first point
    // gets that point first (UnstableFromFirstPoint); one that ends on the level
    // gets the first point of that last run last (ReachesLevelAtLastPoint).
    void FlutterPtsCalc(double G = 0.0);

    // The largest damping among the first point and the points up to `vmax`
    // (compared in single precision, earlier point on ties); none without points.
    std::optional<DampingMaximum> gMaxCalc(double vmax) const;
};

}  // namespace vibrascan
