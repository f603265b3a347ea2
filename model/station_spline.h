#pragma once
// A cubic spline of value against station through a spanwise curve (ALGLIB's
// cubic spline with its default end conditions), for reading a reference curve
// at the stations of the strips.

#include <optional>
#include <span>

#include <libalglib/interpolation.h>

#include "model/reference_records.h"

namespace aero {

class StationSpline {
public:
    // The spline through the points in curve order; nullopt for a curve that
    // cannot have one: fewer than two points, two equal stations, or a value
    // that is not finite.
    static std::optional<StationSpline> through(std::span<const StationValue> curve);

    double at(double station) const;

private:
    StationSpline() = default;

    alglib::spline1dinterpolant spline_;
};

}  // namespace aero
