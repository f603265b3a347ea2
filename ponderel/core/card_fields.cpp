#include "ponderel/core/card_fields.h"

#include <cmath>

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

void appendCommentNumber(std::string& line, const char* format, float value)
{
    common::appendTableNumber(line, format, double(value));
}

}  // namespace ponderel
