#include "model/keyword_lines.h"

#include <cctype>
#include <cmath>

#include "common/fixed_fields.h"
#include "common/numbers.h"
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

std::string columnsText(const KeywordField& field)
{
    return "columns " + std::to_string(field.firstColumn) + "-" +
           std::to_string(field.firstColumn + fieldWidth - 1);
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
    std::string text;
    while (reader.next(text)) {
        if (!namesKeyword(text, keyword) || isComment(text))
            continue;
        const std::string line = common::expandTabs(text);
        KeywordValues values{};
        for (std::size_t k = 0; k < fields.size() && k < maxKeywordFields; ++k) {
            const KeywordField& field = fields[k];
            const std::string_view text =
                common::columns(line, field.firstColumn, field.firstColumn + fieldWidth - 1);
            const std::optional<double> value = common::strictReal(text);
            const char* fault = value ? common::realFault(*value, true) : "is not a number";
            if (fault) {
                std::string why = std::string(fault) + ": \"" + std::string(common::trim(text)) + "\".";
                if (common::isBlank(text))
                    why = "is missing.";
                error = "\"" + path.string() + "\", line " + std::to_string(reader.lineNumber()) +
                        ": the " + std::string(field.name) + " (" + columnsText(field) + ") " + why;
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
