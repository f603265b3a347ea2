#pragma once
// One bulk-data card of the aerodynamic model file as its readers see it: the
// line it starts on, the continuation lines that follow, and its data fields in
// any of Nastran's three forms (small field, large field "NAME*" with 16-column
// fields, free field with commas; a tab moves to the next 8-column boundary).
// The readers find a card by its keyword; this module gathers and decodes it.
//
// Decoding failures throw CardError. The model-file readers catch it and report
// it; it never leaves them.

#include <cstddef>
#include <cstdint>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

#include "common/fixed_fields.h"
#include "common/nastran_cards.h"

namespace aero {

// Malformed input at a 1-based line of the file.
class CardError : public std::runtime_error {
public:
    CardError(std::size_t line, const std::string& what) : std::runtime_error(what), line_(line) {}
    std::size_t line() const { return line_; }

private:
    std::size_t line_;
};

// The error of a number that columns cut: `what` ("AREA_REF", "CAERO1 field
// X1"), the number as written and its columns, and the columns that cut it.
CardError cutNumberError(std::size_t line, const std::string& what, std::string_view number,
                         common::ColumnRange numberColumns, common::ColumnRange cutting);

// A line whose first non-blank character is "$".
bool isCommentLine(std::string_view line);

// A line whose first field begins with a letter: the first line of a card, not
// a continuation.
bool startsCard(std::string_view line);

// The name in field 1 of a line that starts a card, in upper case and without
// a large-field "*"; empty for any other line.
std::string cardName(std::string_view line);

struct CardText {
    std::string name;           // as written in field 1, without a large-field "*"
    std::size_t firstLine = 0;  // 1-based
    std::size_t end = 0;       // index of the first line after the card
    // Trimmed data fields in order: data[i] is the card's field i + 2. Every
    // field its lines have room for is present, blank or not, so the size tells
    // how far the card reaches.
    std::vector<std::string> data;
    std::vector<std::size_t> fieldLines;  // 1-based line of each data field

    // A number that runs across the edge between two fixed-column data fields
    // without filling either, recorded for both: the fields would read two
    // other numbers. Read as a number, such a field throws.
    struct CutNumber {
        std::size_t field;  // data index
        std::string text;   // the number as written
        common::ColumnRange number, fieldColumns;
    };
    std::vector<CutNumber> cutNumbers;
    // The first of its lines where a tab right after a full field leaves the
    // next one blank: read as written, but seldom meant, so the reader tells it.
    std::optional<common::BulkCard::TabSkipAt> tabSkip;

    bool reaches(std::size_t i) const { return i < data.size(); }
    std::string_view field(std::size_t i) const;
    std::size_t lineOf(std::size_t i) const;
};

// The card whose first line is lines[first] (a line that starts a card), with
// the continuation lines that follow it; comment and blank lines between them
// are passed over. A line whose column 73 announces a continuation that does
// not follow, or a line after it whose first field holds a number where the
// continuation mark belongs, throws.
CardText gatherCard(const std::vector<std::string>& lines, std::size_t first);

// Throws for the first cut number of the card, naming the field by its
// columns: for a card whose fields are read elsewhere.
void refuseCutNumbers(const CardText& card);

// Data field i as an integer; blank gives 0. Anything but a whole number that
// fits 32 bits, or a cut number, throws, naming the field by `name`.
std::int32_t intField(const CardText& card, std::size_t i, std::string_view name);

// Data field i as a real rounded to single precision, as the model stores file
// reals; blank gives 0.0. Nastran's exponent without E ("1.5-3") is read as
// such. Text, a cut number, or a value that is not finite in single
// precision, throws.
double realField(const CardText& card, std::size_t i, std::string_view name);

// The same at the precision written, for a value the reader places before it
// keeps it.
double realFieldAsWritten(const CardText& card, std::size_t i, std::string_view name);

}  // namespace aero
