#include "model/station_spline.h"

#include <algorithm>
#include <cmath>
#include <vector>

namespace aero {

namespace {

bool splinable(std::span<const StationValue> curve)
{
    if (curve.size() < 2)
        return false;
    std::vector<double> stations;
    for (const StationValue& point : curve) {
        if (!std::isfinite(point.station) || !std::isfinite(point.value))
            return false;
        stations.push_back(point.station);
    }
    std::sort(stations.begin(), stations.end());
    return std::adjacent_find(stations.begin(), stations.end()) == stations.end();
}

}  // namespace

std::optional<StationSpline> StationSpline::through(std::span<const StationValue> curve)
{
    if (!splinable(curve))
        return std::nullopt;
    const auto n = static_cast<alglib::ae_int_t>(curve.size());
    alglib::real_1d_array stations, values;
    stations.setlength(n);
    values.setlength(n);
    for (alglib::ae_int_t k = 0; k < n; ++k) {
        stations[k] = curve[static_cast<std::size_t>(k)].station;
        values[k] = curve[static_cast<std::size_t>(k)].value;
    }
    StationSpline result;
    try {
        alglib::spline1dbuildcubic(stations, values, result.spline_);
    } catch (const alglib::ap_error&) {
        return std::nullopt;
    }
    return result;
}

double StationSpline::at(double station) const
{
    return alglib::spline1dcalc(spline_, station);
}

}  // namespace aero
