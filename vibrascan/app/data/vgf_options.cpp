#include "vibrascan/app/data/vgf_options.h"

#include <array>
#include <vector>

#include "common/numbers.h"
#include "common/text_format.h"
#include "vibrascan/app/data/axis_rule.h"
#include "vibrascan/app/data/number_text.h"
#include "vibrascan/app/data/text_split.h"

namespace vibrascan {

namespace {

// The parts of `text` as numbers; nullopt with `why` set when there are not
// `count` of them or one is no number. An empty text sets nothing and is not
// refused.
template <std::size_t count>
std::optional<std::array<double, count>> partsOf(std::string_view text, std::string_view field,
                                                 std::string_view order, std::string& why)
{
    if (text.empty())
        return std::nullopt;
    const std::vector<std::string_view> parts = splitAt(text, '|');
    std::array<double, count> values{};
    bool read = parts.size() == count;
    for (std::size_t i = 0; read && i < count; ++i) {
        const std::optional<double> value = common::typedReal(parts[i]);
        read = value.has_value();
        values[i] = value.value_or(0.0);
    }
    if (read)
        return values;
    why += std::string(field) + ": \"" + std::string(text) + "\" is not " + (count == 6 ? "six" : "three") +
           " \"|\"-separated numbers in the order " + std::string(order) + ".\n";
    return std::nullopt;
}

// Counts are taken as the single-precision values the options keep.
std::optional<std::int16_t> tickCount(double value)
{
    const std::optional<std::int16_t> count = toInteger16(double(float(value)));
    if (!count || tickCountFault(*count))
        return std::nullopt;
    return count;
}

// One line per scale value beyond what an axis takes.
std::string valueFaults(const std::array<double, 6>& values)
{
    static const char* const axes[6] = {"speed", "speed", "damping", "damping", "frequency", "frequency"};
    std::string why;
    for (std::size_t i = 0; i < values.size(); ++i)
        if (const std::optional<std::string> fault = axisValueFault(values[i]))
            why += std::string("V-g-f Scale, ") + axes[i] + " axis: " + common::cformat("%.7g", values[i]) +
                   " is " + *fault + ".\n";
    return why;
}

// One line per axis whose range the plot cannot take.
std::string scaleFaults(const VgfScale& s)
{
    const struct {
        PlotAxis axis;
        const char* name;
        float min, max;
    } axes[] = {{PlotAxis::Speed, "speed", s.vmin, s.vmax},
                {PlotAxis::Damping, "damping", s.gmin, s.gmax},
                {PlotAxis::Frequency, "frequency", s.fmin, s.fmax}};
    std::string why;
    for (const auto& a : axes)
        if (const std::optional<std::string> fault = axisRangeFault(a.axis, a.min, a.max))
            why += std::string("V-g-f Scale, ") + a.name + " axis: " + *fault + ".\n";
    return why;
}

}  // namespace

std::string VgfOptions::update(std::string_view scaleText, std::string_view ticksText)
{
    std::string why;
    std::optional<VgfScale> scale = scale_;
    if (const auto s = partsOf<6>(scaleText, "V-g-f Scale", vgfScaleOrder, why)) {
        std::string faults = valueFaults(*s);
        if (faults.empty()) {
            scale = VgfScale{float((*s)[0]), float((*s)[1]), float((*s)[2]),
                             float((*s)[3]), float((*s)[4]), float((*s)[5])};
            faults = scaleFaults(*scale);
        }
        why += faults;
    }

    std::optional<VgfTicks> ticks = ticks_;
    if (const auto t = partsOf<3>(ticksText, "V-g-f Thicks", vgfTicksOrder, why)) {
        const auto v = tickCount((*t)[0]);
        const auto g = tickCount((*t)[1]);
        const auto f = tickCount((*t)[2]);
        if (v && g && f)
            ticks = VgfTicks{*v, *g, *f};
        else
            why += "V-g-f Thicks \"" + std::string(ticksText) +
                   "\": tick counts must be whole numbers from 1 to " + std::to_string(largestTickCount) + ".\n";
    }
    if (!why.empty()) {
        why.pop_back();
        return why;
    }
    scale_ = scale;
    ticks_ = ticks;
    return why;
}

}  // namespace vibrascan
