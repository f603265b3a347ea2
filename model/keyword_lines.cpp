#include "model/keyword_lines.h"

#include <algorithm>
#include <cctype>
#include <cmath>

#include "common/cut_numbers.h"
#include "common/fixed_fields.h"
#include "common/numbers.h"
#include "common/text_format.h"
#include "common/text_lines.h"

namespace aero {

namespace {

constexpr std::size_t fieldWidth = 8;

bool isComment(std::string_view line)
{
    const std::size_t first = line.find_first_not_of(" \t");
    return first != std::string_view::npos && line[first] == '$';
}

// The keyword anywhere in the line, as the files are written, or as the
// line's first word in another case.
bool namesKeyword(std::string_view line, std::string_view keyword)
{
    if (line.find(keyword) != std::string_view::npos)
        return true;
    const std::size_t first = line.find_first_not_of(" \t");
    if (first == std::string_view::npos || line.size() - first < keyword.size())
        return false;
    const std::size_t end = first + keyword.size();
    if (end < line.size() && line[end] != ' ' && line[end] != '\t')
        return false;
    for (std::size_t k = 0; k < keyword.size(); ++k)
        if (std::toupper(static_cast<unsigned char>(line[first + k])) != keyword[k])
            return false;
    return true;
}

common::ColumnRange columnsOf(const KeywordField& field)
{
    return {field.firstColumn, field.firstColumn + fieldWidth - 1};
}

// Why a record line cannot be read as its fields stand, or empty: a tab after
// a text longer than its field shifts every later field (a spreadsheet's
// "-12.4999999"), and a number that runs on past the last field's last column
// would be read cut ("7.1475" as 7.147). Text after a blank stays a comment.
std::string layoutFault(std::string_view text, std::string_view expanded, std::span<const KeywordField> fields)
{
    const KeywordField& last = *std::max_element(
        fields.begin(), fields.end(), [](const KeywordField& a, const KeywordField& b) { return a.firstColumn < b.firstColumn; });
    const common::ColumnRange lastColumns = columnsOf(last);
    if (const std::optional<common::TabOverrun> overrun = common::tabOverrun(text);
        overrun && overrun->columns.first <= lastColumns.last)
        return common::tabOverrunMessage(*overrun);
    if (const std::optional<common::ColumnRange> run = common::numberAcrossEdge(expanded, lastColumns.last))
        return "the " + std::string(last.name) + ": " + common::cutNumberText(expanded, {*run, lastColumns}) +
               " (are the columns shifted?).";
    return {};
}

}  // namespace

bool readKeywordRecords(const std::filesystem::path& path, std::string_view keyword,
                        std::span<const KeywordField> fields, std::vector<KeywordValues>& records,
                        std::string& error, std::vector<std::size_t>* recordLines)
{
    common::LineReader reader(path);
    if (!reader.isOpen()) {
        error = reader.error();
        return false;
    }
    std::vector<KeywordValues> read;
    std::vector<std::size_t> lines;
    std::string text, expanded;
    while (reader.next(text)) {
        if (!namesKeyword(text, keyword) || isComment(text))
            continue;
        // Spelt out for a message only: a table holds thousands of records.
        const auto where = [&] {
            return "\"" + path.string() + "\", line " + std::to_string(reader.lineNumber()) + ": ";
        };
        const bool tabbed = text.find('\t') != std::string::npos;
        if (tabbed)
            expanded = common::expandTabs(text);
        const std::string_view line = tabbed ? expanded : text;
        if (const std::string fault = layoutFault(text, line, fields); !fault.empty()) {
            error = where() + fault;
            return false;
        }
        KeywordValues values{};
        for (std::size_t k = 0; k < fields.size() && k < maxKeywordFields; ++k) {
            const KeywordField& field = fields[k];
            const common::ColumnRange range = columnsOf(field);
            const std::string_view text = common::columns(line, range.first, range.last);
            const std::optional<double> value = common::strictReal(text);
            const char* fault = value ? common::realFault(*value, true) : "is not a number";
            if (fault) {
                const std::string why =
                    common::isBlank(text) ? "is missing." : std::string(fault) + ": " + common::quotedText(text) + ".";
                error = where() + "the " + std::string(field.name) + " (" + common::columnsText(range) + ") " + why;
                return false;
            }
            values[k] = common::toSingle(*value);
        }
        read.push_back(values);
        lines.push_back(reader.lineNumber());
    }
    if (reader.failed()) {
        error = reader.error();
        return false;
    }
    if (read.empty()) {
        error = "\"" + path.string() + "\" has no " + std::string(keyword) + " line.";
        return false;
    }
    records = std::move(read);
    if (recordLines)
        *recordLines = std::move(lines);
    return true;
}

}  // namespace aero
