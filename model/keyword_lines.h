#pragma once
// The records of the reference data files (spanwise CL and XCP, wind-tunnel
// pressures): every line that contains the file's keyword anywhere, or whose
// first word is the keyword in any case ("tunel"), except comment lines
// (first non-blank character "$"), carries numbers in 8-column fields; a tab
// moves to the next field boundary. A line is refused where a tab follows a
// text longer than its field (every later field would be read a field off),
// or where a number runs on past the last field's last column.

#include <array>
#include <cstddef>
#include <filesystem>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace aero {

// An 8-column field: its first column (1-based) and what it holds, for messages.
struct KeywordField {
    std::size_t firstColumn;
    std::string_view name;
};

inline constexpr std::size_t maxKeywordFields = 5;
using KeywordValues = std::array<double, maxKeywordFields>;

// The values of `fields`, in their order, of every record line of the file,
// each rounded to single precision. False, with `error` naming the file and
// the line, when the file cannot be read, a record line is laid out otherwise
// than its fields (see above), a field is blank or not a number, or no line
// names the keyword; `records` is then left as it was.
// `recordLines`, when given, receives the 1-based line of each record.
bool readKeywordRecords(const std::filesystem::path& path, std::string_view keyword,
                        std::span<const KeywordField> fields, std::vector<KeywordValues>& records,
                        std::string& error, std::vector<std::size_t>* recordLines = nullptr);

}  // namespace aero
