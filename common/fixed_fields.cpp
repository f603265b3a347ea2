#include "common/fixed_fields.h"

namespace common {

std::string_view columns(std::string_view line, std::size_t first, std::size_t last)
{
    if (first < 1 || last < first || first > line.size())
        return {};
    const std::size_t begin = first - 1;
    const std::size_t end = last < line.size() ? last : line.size();
    return line.substr(begin, end - begin);
}

static bool isSpace(char c)
{
    return c == ' ' || c == '\t' || c == '\r' || c == '\n' || c == '\v' || c == '\f';
}

static bool isNumberDigit(char c)
{
    return (c >= '0' && c <= '9') || c == '.';
}

static bool continuesNumber(char before, char after)
{
    const bool digitBefore = isNumberDigit(before);
    if (isNumberDigit(after))
        return digitBefore || before == '+' || before == '-';
    return digitBefore && (after == 'E' || after == 'e' || after == 'D' || after == 'd' || after == '+' ||
                           after == '-');
}

std::optional<ColumnRange> numberAcrossEdge(std::string_view line, std::size_t column)
{
    if (column < 1 || column >= line.size() || !continuesNumber(line[column - 1], line[column]))
        return std::nullopt;
    ColumnRange run{column, column + 1};
    while (run.first > 1 && !isSpace(line[run.first - 2]))
        --run.first;
    while (run.last < line.size() && !isSpace(line[run.last]))
        ++run.last;
    return run;
}

std::string_view smallField(std::string_view line, std::size_t k)
{
    return columns(line, 8 * (k - 1) + 1, 8 * k);
}

std::string paddedSmallField(std::string_view line, std::size_t k)
{
    return fitLine(smallField(line, k), 8);
}

std::string expandTabs(std::string_view line)
{
    constexpr std::size_t fieldWidth = 8;
    std::string expanded;
    expanded.reserve(line.size());
    for (const char c : line) {
        if (c == '\t')
            expanded.append(fieldWidth - expanded.size() % fieldWidth, ' ');
        else
            expanded += c;
    }
    return expanded;
}

std::string fitLine(std::string_view line, std::size_t width)
{
    std::string fitted(line.substr(0, width));
    fitted.resize(width, ' ');
    return fitted;
}

std::string_view trim(std::string_view text)
{
    while (!text.empty() && isSpace(text.front()))
        text.remove_prefix(1);
    while (!text.empty() && isSpace(text.back()))
        text.remove_suffix(1);
    return text;
}

bool isBlank(std::string_view text)
{
    return trim(text).empty();
}

}  // namespace common
