#include "common/fixed_fields.h"

#include <utility>

#include "common/text_format.h"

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

namespace {

// The field of a fixed-field line that column `column` (0-based) lies in, its
// columns 1-based: 8 wide, or on a large-field line 16 wide between the
// 8-column first and last fields.
std::pair<std::size_t, ColumnRange> fieldAt(std::size_t column, bool large)
{
    constexpr std::size_t nameWidth = 8;
    constexpr std::size_t largeDataEnd = 72;
    if (!large || column < nameWidth) {
        const std::size_t k = column / nameWidth;
        return {k + 1, {nameWidth * k + 1, nameWidth * (k + 1)}};
    }
    if (column >= largeDataEnd) {
        const std::size_t k = (column - largeDataEnd) / nameWidth;
        return {6 + k, {largeDataEnd + nameWidth * k + 1, largeDataEnd + nameWidth * (k + 1)}};
    }
    const std::size_t k = (column - nameWidth) / 16;
    return {k + 2, {nameWidth + 16 * k + 1, nameWidth + 16 * (k + 1)}};
}

bool isLargeFieldLine(std::string_view expanded)
{
    const std::string_view mark = trim(columns(expanded, 1, 8));
    return (!expanded.empty() && expanded.front() == '*') || (!mark.empty() && mark.back() == '*');
}

}  // namespace

namespace {

constexpr std::size_t continuationColumn = 72;  // 0-based: the mark in 73-80 ends the line

// The last text before a tab, since the tab before it, with its columns as
// the tabs expand (0-based), and the column the tab stands in.
struct TextBeforeTab {
    bool present = false;
    std::size_t first = 0, last = 0;
    std::size_t from = 0;  // the text's index in the line
    std::size_t tabColumn = 0;
    std::size_t tabIndex = 0;  // the tab's index in the line
};

// The part of a fixed-field card line that its tabs could shift: up to an
// inline "$"; nothing of a free-field line.
std::string_view fixedFieldPart(std::string_view line)
{
    line = line.substr(0, line.find('$'));
    if (line.find('\t') == std::string_view::npos || line.find(',') != std::string_view::npos)
        return {};
    return line;
}

// Calls `found(text)` at each tab of `line` until it returns true; the tab's
// text then.
template <class Found>
std::optional<TextBeforeTab> firstTab(std::string_view line, Found found)
{
    TextBeforeTab text;
    std::size_t column = 0;
    bool inText = false;
    for (std::size_t i = 0; i < line.size(); ++i) {
        const char c = line[i];
        if (c == '\t') {
            text.tabColumn = column;
            text.tabIndex = i;
            if (found(text))
                return text;
            column += 8 - column % 8;
            inText = text.present = false;
            continue;
        }
        if (c == ' ') {
            inText = false;
        } else {
            if (!inText) {
                text.first = column;
                text.from = i;
            }
            text.last = column;
            inText = text.present = true;
        }
        ++column;
    }
    return std::nullopt;
}

}  // namespace

std::optional<TabOverrun> tabOverrun(std::string_view line)
{
    line = fixedFieldPart(line);
    if (line.empty())
        return std::nullopt;
    const bool large = isLargeFieldLine(expandTabs(line));
    // A continuation mark right after a full last data field ("    151.+M1")
    // is field 10: the tab after it shifts no field.
    const auto markAfterLastField = [line](const TextBeforeTab& text, std::size_t fieldEnd) {
        if (fieldEnd != continuationColumn || text.last < continuationColumn)
            return false;
        const char mark = line[text.from + (continuationColumn - text.first)];
        return mark == '+' || mark == '*';
    };
    const auto overruns = [large, markAfterLastField](const TextBeforeTab& text) {
        if (!text.present || text.first >= continuationColumn)
            return false;
        const std::size_t fieldEnd = fieldAt(text.first, large).second.last;
        return text.last + 1 > fieldEnd && !markAfterLastField(text, fieldEnd);
    };
    const std::optional<TextBeforeTab> text = firstTab(line, overruns);
    if (!text)
        return std::nullopt;
    const auto [field, range] = fieldAt(text->first, large);
    return TabOverrun{field, range, std::string(line.substr(text->from, text->last - text->first + 1))};
}

std::string tabOverrunMessage(const TabOverrun& overrun)
{
    const std::size_t width = overrun.columns.last - overrun.columns.first + 1;
    return "field " + std::to_string(overrun.field) + " (columns " + std::to_string(overrun.columns.first)
           + "-" + std::to_string(overrun.columns.last) + ") holds " + quotedText(overrun.text)
           + ", longer than its " + std::to_string(width)
           + " columns, and a tab ends it: every later field would be read a field off. "
             "Shorten it to " + std::to_string(width) + " characters.";
}

std::optional<TabSkip> tabSkip(std::string_view line)
{
    line = fixedFieldPart(line);
    if (line.empty() || isLargeFieldLine(expandTabs(line)))
        return std::nullopt;
    const auto skipsAField = [line](const TextBeforeTab& text) {
        return text.present && text.tabColumn % 8 == 0 && text.last + 1 == text.tabColumn
               && !isBlank(line.substr(text.tabIndex + 1));
    };
    const std::optional<TextBeforeTab> text = firstTab(line, skipsAField);
    if (!text)
        return std::nullopt;
    return TabSkip{text->tabColumn / 8 + 1, {text->tabColumn + 1, text->tabColumn + 8}};
}

std::string tabSkipMessage(const TabSkip& skip)
{
    const auto columnsOf = [](std::size_t field) {
        return "columns " + std::to_string(8 * field - 7) + "-" + std::to_string(8 * field);
    };
    return "a tab right after the full field " + std::to_string(skip.field - 1) + " (" + columnsOf(skip.field - 1)
           + ") moves on past field " + std::to_string(skip.field) + " (" + columnsOf(skip.field)
           + "), which is read as blank, and every later field a field on. If a value was meant for "
             "field " + std::to_string(skip.field) + ", put a blank before the tab.";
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
