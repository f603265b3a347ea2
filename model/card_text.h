#pragma once
// The fields of the aerodynamic model file's cards as its readers take them:
// the cards are gathered by the shared card reader (common/nastran_cards),
// and this module decodes their fields, refusing what they cannot hold.
//
// Decoding failures throw CardError. The model-file readers catch it and report
// it; it never leaves them.

#include <cstddef>
#include <cstdint>
#include <stdexcept>
#include <string>
#include <string_view>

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

// The error of a number that columns cut: `what` ("AREA_REF"), the number as
// written and its columns, and the columns that cut it.
CardError cutNumberError(std::size_t line, const std::string& what, std::string_view number,
                         common::ColumnRange numberColumns, common::ColumnRange cutting);

// A line whose first non-blank character is "$".
bool isCommentLine(std::string_view line);

// A refusal of the shared card code without its closing full stop: the
// readers end every refusal with their own.
std::string withoutFullStop(std::string why);

// Data field i as an integer; blank gives 0. Anything but a whole number that
// fits 32 bits throws, naming the field by `name`.
std::int32_t intField(const common::BulkCard& card, std::size_t i, std::string_view name);

// Data field i as the id the card's layout makes it (common::cardId): a blank
// field, or an id outside Nastran's range, throws as every reader tells it.
std::int32_t idField(const common::BulkCard& card, std::size_t i);

// Data field i as a real rounded to single precision, as the model stores file
// reals; blank gives 0.0. Nastran's exponent without E ("1.5-3") is read as
// such. A value that is not finite in single precision throws as every
// reader tells it (common::cardReal).
double realField(const common::BulkCard& card, std::size_t i);

// The same at the precision written, for a value the reader places before it
// keeps it.
double realFieldAsWritten(const common::BulkCard& card, std::size_t i);

}  // namespace aero
