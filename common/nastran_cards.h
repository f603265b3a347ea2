#pragma once
// Nastran bulk-data cards in any of the three forms: small field (8 columns),
// large field ("GRID*", 16 columns, "*" continuation lines) and free field
// (comma-separated). Continuation lines start with "+" or "*", or have a blank
// first field ("," on a free-field line); one that starts with a number is
// refused.

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "common/fixed_fields.h"

namespace common {

// Ids above this do not fit a small-field card.
constexpr int highestCardId = 99999999;

struct BulkCard {
    std::string name;               // upper case, without the large-field "*"
    std::vector<std::string> data;  // data fields in order, trimmed: 8 per line of small field
    std::size_t line = 0;           // 1-based line of the card's first line
    // A line of the card read otherwise than written: a reader refuses the
    // card. A tab that ends a field whose text is longer than the field (it
    // shifts every field after it), or a number where the continuation mark
    // belongs (the data of a free-field line continued after a trailing
    // comma, whose first value would be taken for the mark).
    struct LineFault {
        std::size_t line = 0;  // 1-based, numbered as `line`
        std::string message;   // without the card's name
    };
    std::optional<LineFault> fault;
    // The first of its lines where a tab right after a full field leaves the
    // next field blank: a reader tells it.
    struct TabSkipAt {
        std::size_t line = 0;  // 1-based, numbered as `line`
        TabSkip skip;
    };
    std::optional<TabSkipAt> tabSkip;

    // Data field i (0-based: data field 0 is the card's field 2), blank when absent.
    std::string_view field(std::size_t i) const;
    std::optional<double> real(std::size_t i) const;  // strict; nullopt when blank or not a number
    std::optional<std::int64_t> integer(std::size_t i) const;
};

// Splits text lines into cards. Comment lines ("$" first) and blank lines are
// skipped; a continuation line that follows no card is ignored. A tab moves to
// the next 8-column field boundary (expandTabs). A card's `fault` tells where a
// tab ends a field whose text is longer than the field, or where a line after
// it starts with a number; its `tabSkip` where a tab after a full field leaves
// the next one blank.
std::vector<BulkCard> parseBulkCards(const std::vector<std::string>& lines);
std::vector<BulkCard> parseBulkCards(std::span<const std::string_view> lines);

bool readBulkCards(const std::filesystem::path& path, std::vector<BulkCard>& cards,
                   std::string& error);

// Data field i as an id from 1 to highestCardId; nothing, with the refusal in
// `error` ("<what> \"x\" is not an id from 1 to 99999999."), otherwise.
std::optional<int> cardId(const BulkCard& card, std::size_t i, const char* what,
                          std::string& error);
// The same from 0, a blank field reading as 0.
std::optional<int> optionalCardId(const BulkCard& card, std::size_t i, const char* what,
                                  std::string& error);
// Data field i as a finite real, a blank field reading as 0.0.
std::optional<double> cardReal(const BulkCard& card, std::size_t i, const char* what,
                               std::string& error);

// What to tell the user of a card with a fault: its name and what is wrong;
// empty for any other card.
std::string cardFaultMessage(const BulkCard& card);

// A first field that holds a number: neither a card's name, which starts with
// a letter, nor a continuation mark ("+", "*" or a blank field).
bool isNumberMark(std::string_view firstField);

// Why a line whose first field is the number `mark` is refused.
std::string numberMarkMessage(std::string_view mark);

// The name of an element card as the list of them keeps it: every card whose
// first data field is an id of the one element range, rigid elements and mass
// elements included. Empty for any other card; the view lives as long as the
// program.
std::string_view elementCardName(std::string_view name);

// A small- or large-field line with a comma in it (a decimal comma, "1,0",
// mostly) reads as free field: its fields fall apart and its first one, the
// card's name, takes in the columns after the name. For such a card, the name
// it was meant to have ("GRID"); empty for any other card.
std::string_view nameOfCardCutByComma(const BulkCard& card);

// What to tell the user of a card cut by a comma, from its first line: the
// name and the text around the first comma.
std::string cardCutByCommaMessage(const BulkCard& card, std::string_view firstLine);

}  // namespace common
