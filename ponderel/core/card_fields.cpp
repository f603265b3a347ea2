#include "ponderel/core/card_fields.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <string_view>
#include <system_error>

#include "common/text_format.h"

namespace ponderel {

namespace {

constexpr int kFieldWidth = 8;

// A NaN's sign means nothing; "nan" whatever it is.
double unsignedNan(float value)
{
    return std::isnan(value) ? std::fabs(double(value)) : double(value);
}

}  // namespace

std::string cardReal(float value)
{
    return common::mostDigitsReal(unsignedNan(value), kFieldWidth);
}

std::string spacedField(float value, int decimals)
{
    return " " + common::fitReal(unsignedNan(value), kFieldWidth - 1, decimals);
}

std::string percentField(float value)
{
    const std::string text = common::unsignedZero(common::cformat("%8.1f", unsignedNan(value)));
    if (text.size() > kFieldWidth || text.front() != ' ')
        return spacedField(value, 1);
    return text;
}

std::string massNumber(float value, int width)
{
    int decimals = 3;
    if (std::isfinite(value) && value != 0.0f) {
        const int exponent = static_cast<int>(std::floor(std::log10(std::fabs(double(value)))));
        decimals = std::max(decimals, 3 - exponent);
    }
    return common::unsignedZero(common::cformat("%*.*f", width, decimals, unsignedNan(value)));
}

std::string wholeNumber(float value, int width, int minDecimals)
{
    int decimals = minDecimals;
    if (std::isfinite(value)) {
        // The shortest fixed text that reads back as the value gives its decimals.
        char text[64];
        const auto result = std::to_chars(text, text + sizeof text, value, std::chars_format::fixed);
        if (result.ec == std::errc{}) {
            const std::string_view shortest(text, std::size_t(result.ptr - text));
            const std::size_t point = shortest.find('.');
            if (point != std::string_view::npos)
                decimals = std::max(decimals, int(shortest.size() - point - 1));
        }
    }
    return common::unsignedZero(common::cformat("%*.*f", width, decimals, unsignedNan(value)));
}

void appendCommentNumber(std::string& line, const char* format, float value)
{
    common::appendTableNumber(line, format, double(value));
}

}  // namespace ponderel
