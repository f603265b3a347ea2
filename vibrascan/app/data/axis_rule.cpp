#include "vibrascan/app/data/axis_rule.h"

#include <cmath>
#include <limits>

#include "common/text_format.h"

namespace vibrascan {

namespace {

std::string shortest(float value)
{
    return common::cformat("%.7g", double(value));
}

}  // namespace

std::optional<std::string> axisValueFault(double value)
{
    constexpr float largest = std::numeric_limits<float>::max();
    if (std::fabs(value) <= double(largest))
        return std::nullopt;
    return value > 0.0 ? "out of range; the largest value taken is " + shortest(largest)
                       : "out of range; the smallest value taken is " + shortest(-largest);
}

std::optional<std::string> axisRangeFault(PlotAxis axis, float min, float max)
{
    if (!std::isfinite(min) || !std::isfinite(max))
        return "the range " + shortest(min) + " to " + shortest(max) + " lies beyond single precision";
    if (!(min < max))
        return "the minimum " + shortest(min) + " is not below the maximum " + shortest(max);
    if (axis == PlotAxis::Damping && !(max > 0.0f))
        return "the maximum " + shortest(max) + " is not above 0 (the damping pane runs from minus it to it)";
    return std::nullopt;
}

std::optional<std::string> tickCountFault(std::int16_t count)
{
    if (count < 1)
        return std::to_string(count) + " ticks; an axis takes at least 1";
    return std::nullopt;
}

}  // namespace vibrascan
