#pragma once
// Fixed-column access to text lines. Columns are counted from 1; a line shorter
// than the columns asked for reads as if padded with blanks.

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>

namespace common {

// Columns first..last (1-based, inclusive). Only the part present in the line is
// returned, which reads the same as blank padding for every parse and trim.
std::string_view columns(std::string_view line, std::size_t first, std::size_t last);

struct ColumnRange {
    std::size_t first = 0;
    std::size_t last = 0;
};

// The columns of a number that runs on across the edge after column `column`:
// the whole run of non-blank characters around the edge, when the character
// before it and the one after it belong to one number (a digit, point or sign
// before a digit or point, or an exponent after a digit). Columns that cut
// such a number would read another number than the one written.
std::optional<ColumnRange> numberAcrossEdge(std::string_view line, std::size_t column);

// Field k (1-based) of a small-field line: columns 8(k-1)+1 .. 8k.
std::string_view smallField(std::string_view line, std::size_t k);

// The same columns, padded with blanks to exactly 8 characters.
std::string paddedSmallField(std::string_view line, std::size_t k);

// The line with each tab replaced by the blanks up to the next 8-column field
// boundary, as Nastran reads a tab in a card.
std::string expandTabs(std::string_view line);

// A tab that ends a field whose text is longer than the field. The tab moves
// on to the field boundary after the text, a field further than written, and
// every later field of the line would be read one place off.
struct TabOverrun {
    std::size_t field = 0;  // 1-based field of the line where the text starts
    ColumnRange columns;    // that field's columns
    std::string text;       // the text, as written
};

// The first such tab of a fixed-field card line, whose data fields are 8
// columns wide, or 16 on a large-field line (its name ends in "*", or it
// starts with "*"). Comment lines, free-field lines, the text after an inline
// "$" and the continuation mark in columns 73-80 give none.
std::optional<TabOverrun> tabOverrun(std::string_view line);

// "field 4 (columns 25-32) holds \"11.750000\", longer than its 8 columns: ..."
std::string tabOverrunMessage(const TabOverrun& overrun);

// A tab right after a text that fills its field to the last column: it moves
// on to the boundary after the next field, which is left blank. The value
// after the tab was almost always meant for that field ("GRID<TAB>103<TAB>
// <TAB>1234.567<TAB>50.0" gives Z = 50.0 and Y blank).
struct TabSkip {
    std::size_t field = 0;  // 1-based field of the line left blank
    ColumnRange columns;    // its columns
};

// The first such tab of a small-field card line that text follows (free-field,
// large-field and comment lines, and the text after an inline "$", give none).
std::optional<TabSkip> tabSkip(std::string_view line);

// "a tab right after the full field 4 (columns 25-32) leaves field 5 (columns
// 33-40) blank: ..."
std::string tabSkipMessage(const TabSkip& skip);

// `line` cut or padded with blanks to exactly `width` characters.
std::string fitLine(std::string_view line, std::size_t width);

std::string_view trim(std::string_view text);
bool isBlank(std::string_view text);

}  // namespace common
