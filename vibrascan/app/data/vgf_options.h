#pragma once
// The default scale and tick counts of the first V-g-f plot as the options
// store them: "vmin|vmax|gmin|gmax|fmin|fmax" and "vthick|gthick|fthick".

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace vibrascan {

// The order of the numbers in each text, as the fields show it and a refusal
// names it.
inline constexpr std::string_view vgfScaleOrder = "Vmin|Vmax|gmin|gmax|fmin|fmax";
inline constexpr std::string_view vgfTicksOrder = "Vticks|gticks|fticks";

// Speed, damping and frequency ranges in the order the text gives them.
struct VgfScale {
    float vmin = 0.0f;
    float vmax = 0.0f;
    float gmin = 0.0f;
    float gmax = 0.0f;
    float fmin = 0.0f;
    float fmax = 0.0f;
};

struct VgfTicks {
    std::int16_t v = 0;
    std::int16_t g = 0;
    std::int16_t f = 0;
};

// The values last read from the option texts. A text that is not six (three)
// "|"-separated numbers, whose ranges break the axis rule (axis_rule.h), or
// whose tick counts are not whole numbers of at least 1 once rounded (halves to
// the even one), is refused with the field's name; an empty text sets nothing.
// Nothing is known until a text was read whole.
class VgfOptions {
public:
    // The reasons of any refusal, one line each; empty when nothing was
    // refused. A refusal of either text keeps both values read before.
    std::string update(std::string_view scaleText, std::string_view ticksText);

    const std::optional<VgfScale>& scale() const { return scale_; }
    const std::optional<VgfTicks>& ticks() const { return ticks_; }

private:
    std::optional<VgfScale> scale_;
    std::optional<VgfTicks> ticks_;
};

}  // namespace vibrascan
