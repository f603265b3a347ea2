#include "ponderel/core/card_fields.h"

#include <cmath>

#include "common/text_format.h"

namespace ponderel {

namespace {

constexpr int kFieldWidth = 8;

}  // namespace

std::string realField(float value, int decimals)
{
    // A NaN's sign means nothing; "nan" whatever it is.
    return common::fitReal(std::isnan(value) ? std::fabs(value) : value, kFieldWidth, decimals);
}

std::string percentField(float value)
{
    if (std::isnan(value))
        return realField(value, 1);
    const std::string text = common::cformat("%8.1f", double(value));
    if (text.size() > kFieldWidth)
        return realField(value, 1);
    return common::unsignedZero(text);
}

void appendCommentNumber(std::string& line, const char* format, float value)
{
    common::appendTableNumber(line, format, double(value));
}

}  // namespace ponderel
