#pragma once
// Nastran bulk-data cards in any of the three forms: small field (8 columns),
// large field ("GRID*", 16 columns, "*" continuation lines) and free field
// (comma-separated). Continuation lines start with "+" or "*", or have a blank
// first field ("," on a free-field line); one that starts with a number is
// refused.

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "common/fixed_fields.h"

namespace common {

// Ids above this do not fit a small-field card.
constexpr int highestCardId = 99999999;

// How one line of a card lays out its data fields: by its own first field,
// as Nastran reads it ("*" large field, else small field), or by commas.
enum class LineForm : unsigned char { Small, Large, Free };

struct BulkCard {
    // Upper case, without the large-field "*" and the blanks that older decks
    // write before it ("CONM2  *").
    std::string name;
    std::vector<std::string> data;  // data fields in order, trimmed, trailing blanks dropped
    std::size_t line = 0;           // 1-based line of the card's first line
    LineForm form = LineForm::Small;  // of its first line
    // Data fields a line of its first line's form holds: 8, or 4 in large
    // field; a free-field line holds such groups one after another.
    std::size_t perLine = 8;
    // Each line after the first, with the index in `data` of its first data
    // field: a small-field line starts at a multiple of 8, a large-field one
    // at a multiple of 4. Empty for a card of one line.
    struct Continuation {
        std::size_t line = 0;  // 1-based, numbered as `line`
        std::size_t field = 0;
        LineForm form = LineForm::Small;
        std::size_t perLine = 8;
    };
    std::vector<Continuation> continuations;
    // Data fields its lines have room for, blank or not: a continuation line
    // of blank fields still gives the card its fields.
    std::size_t reach = 0;
    // Its last line announces a continuation ("+" or "*" in column 73, a
    // free-field line's last mark) that no line gives: a file cut short, mostly.
    bool lacksAnnouncedContinuation = false;
    // A line of the card read otherwise than written: a tab that ends a field
    // whose text is longer than the field (it shifts every field after it), a
    // number where the continuation mark belongs (the data of a free-field
    // line continued after a trailing comma, whose first value would be taken
    // for the mark), a continuation whose mark names another card's, a comma
    // that cuts a fixed-field line (of a card whose name then holds the
    // columns after it: nameOfCardCutByComma), text after a blank behind a
    // fixed-field name ("GRID 101", a card named by the name). A reader
    // refuses a card it reads for it. A replication line is a record of its
    // own named as the card it repeats, with such a fault: passed over with
    // that card, refused where it is read. A line that is neither a card nor
    // a continuation (its
    // first field holds a character no name or mark holds, or that holds
    // blanks and then a name, in field 1 or field 2), and a continuation
    // before the first card, are records of their own whose fault every
    // reader refuses. A continuation line that stands away from its card
    // (below another card, as in a deck Nastran would sort) is a record of
    // its own named as the card whose field 10 announced its mark: passed
    // over with that card, refused where it is read. A field whose text is
    // not of the type Nastran reads there (common/field_types) is such a
    // fault of its line.
    struct LineFault {
        std::size_t line = 0;  // 1-based, numbered as `line`
        std::string message;   // without the card's name
        bool anyCard = false;  // refused whatever card the reader reads
        // A continuation mark that is not the one announced, or that stands
        // away from the card that announced it: the marks and the line that
        // announced it, told by cardFaultMessage.
        std::string mark, announced;
        std::size_t announcedLine = 0;
        bool away = false;
        // Told after the card's name and id ("GRID 90001: ..."): a field
        // after the id.
        bool namesId = false;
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
    bool reaches(std::size_t i) const { return i < reach; }
    // The line of data field i; the first line for a field the card does not reach.
    std::size_t lineOf(std::size_t i) const;
    std::size_t lastLine() const { return continuations.empty() ? line : continuations.back().line; }
    // "field 4 (columns 25-32)" of data field i, counted on its line.
    std::string fieldPlace(std::size_t i) const;
    // Adds `lines` to every line number it holds.
    void shiftLines(std::size_t lines);
};

// A card's name begins in column 1, else its fields are not where Nastran
// reads them: a line whose first field holds blanks and then a name is a
// record of no card. A format of our own whose names may stand after blanks
// (the panel mesh) reads one that column 8 does not cut.
enum class IndentedNames { Refused, Read };

// Gathers text lines into cards one line at a time, as parseBulkCards does,
// and hands each card to `done` once its last line is taken (when the next
// card begins, or at finish()): for a reader that holds one card at a time.
class CardGatherer {
public:
    using Done = std::function<void(BulkCard& card)>;

    explicit CardGatherer(Done done, IndentedNames names = IndentedNames::Refused);
    ~CardGatherer();
    CardGatherer(const CardGatherer&) = delete;
    CardGatherer& operator=(const CardGatherer&) = delete;

    // Line `number` (1-based) of the text.
    void take(std::string_view line, std::size_t number);
    // After the last line.
    void finish();

private:
    class Lines;
    std::unique_ptr<Lines> lines_;
};

// Splits text lines into cards. A "$" ends a line's data (withoutComment);
// comment lines and blank lines are skipped, and so is a UTF-8 byte-order
// mark that starts a line (files joined byte for byte); a continuation line
// that follows no card is a record of no card. A tab moves to the next
// 8-column field boundary (expandTabs). A card's `fault` tells where a line
// of it is read otherwise than written, or holds a field of another type than
// Nastran reads there; its `tabSkip` where a tab after a full field leaves the
// next one blank.
std::vector<BulkCard> parseBulkCards(const std::vector<std::string>& lines,
                                     IndentedNames names = IndentedNames::Refused);
std::vector<BulkCard> parseBulkCards(std::span<const std::string_view> lines,
                                     IndentedNames names = IndentedNames::Refused);

bool readBulkCards(const std::filesystem::path& path, std::vector<BulkCard>& cards,
                   std::string& error);

// Data field i as the id the card's layout (common/field_types) makes it:
// an integer from the field's lowest (1; 0 for a coordinate system, 0 being
// the basic one; -1 where Nastran takes it) to highestCardId. Nothing
// otherwise, with the refusal in `error` as every reader tells it: the card
// and its id, the field, its columns and the range Nastran wants ("GRID
// 90001: field 7 (columns 49-56) holds \"4294967296\", where Nastran wants an
// integer from -1 to 99999999 (CD).").
std::optional<int> cardId(const BulkCard& card, std::size_t i, std::string& error);
// The same where a blank field reads as 0.
std::optional<int> optionalCardId(const BulkCard& card, std::size_t i, std::string& error);
// Data field i as a real a reader can keep, in single precision where
// `single`, a blank field reading as 0.0. Nothing otherwise, with the refusal
// in `error` as every reader tells it ("GRID 90001: field 4 (columns 25-32)
// holds \"1.E400\" (X1), which is too large for a real.").
std::optional<double> cardReal(const BulkCard& card, std::size_t i, std::string& error, bool single = false);

// Names a line of the cards parsed (1-based, numbered as BulkCard::line) as
// a message does: "line 12" by default.
using LinePlace = std::function<std::string(std::size_t)>;

// The fault a reader refuses `card` for: any of a card whose fields it reads
// (`reads` of its name), a value past the last data field of such a card
// included (valuePastLastField); a line that is no card at all whatever it
// reads. `reads` is asked only of a card with such a fault.
std::optional<BulkCard::LineFault> refusedFault(const BulkCard& card, bool (*reads)(std::string_view name));

// The record of a continuation line of `card` that stands away from it among
// `later`, the cards after it: why `card` lacks the continuation its last line
// announces, when one is there. Nothing otherwise.
const BulkCard* continuationAwayFrom(const BulkCard& card, std::span<const BulkCard> later);

// What to tell the user of a card refused for `fault`: the card's name and what
// is wrong, lines other than the fault's own named by `place`.
std::string cardFaultMessage(const BulkCard& card, const BulkCard::LineFault& fault,
                             const LinePlace& place = {});
// The same for the card's own fault; empty for a card without one.
std::string cardFaultMessage(const BulkCard& card);

// Whether `name` (upper case) is a card a reader of ours takes up: a GRID,
// an element, a coordinate system, a card of the aerodynamic model, a DMI.
// No statement of executive or case control has such a name.
bool isCardOfOurReaders(std::string_view name);

// The number of data fields of a card of fixed layout that a reader of ours
// reads (GRID 8, CORD2R 11, CAERO1 16, ...: its layout's, common/field_types);
// nothing for a list card or a card none reads.
std::optional<std::size_t> dataFieldCount(std::string_view name);

// The first value of `card` past its last data field (dataFieldCount), which
// no reader would take: a large-field card continued by a small-field line,
// mostly.
std::optional<BulkCard::LineFault> valuePastLastField(const BulkCard& card);

// Why a line whose first field holds a byte that no card name or continuation
// mark holds (a no-break space, a zero-width space, a full-width letter, a
// byte-order mark inside the line, a control byte) is refused; nothing for a
// first field of printable ASCII.
std::optional<std::string> spoiledFirstFieldMessage(std::string_view firstField);

// Why `line` can be neither a card nor a continuation line, whatever stands
// around it: its first field holds a byte no name or mark holds
// (spoiledFirstFieldMessage), blanks before a name, or it is neither a name,
// a mark nor a number (a replication or deletion line). Nothing for a comment
// or blank line, an INCLUDE and any other line: for a reader that takes a
// file's lines one at a time.
std::optional<std::string> lineOfNoCardMessage(std::string_view line);

// The INCLUDE statement of `line`, in column 1 or after blanks or a tab, the
// word in any case; empty for any other line.
std::string_view includeStatement(std::string_view line);

// `line` up to its first "$": a comment runs from there to the line's end, in
// every form of card, as Nastran reads it.
std::string_view withoutComment(std::string_view line);

// `line` without a UTF-8 byte-order mark at its start.
std::string_view withoutByteOrderMark(std::string_view line);

// Whether a continuation's mark (its field 1) names another card than the one
// that field 10 of the line before it announces (as its columns hold it, or
// a free-field line's last mark). Nastran compares columns 2-8 of the two:
// column 1 of the mark says the line's form ("+" or "*"), and column 73
// ("+", "*", blank or another character) is not compared. They differ when
// both hold more than that first column and what follows it differs (in
// any case), and a field 10 that leaves out the "+" ("C23" above "+C23") is
// not the other mark either.
bool marksDiffer(std::string_view announced, std::string_view mark);

// Why such a continuation is refused: `where` names the line that announced
// the other mark.
std::string markMismatchMessage(std::string_view mark, std::string_view announced, const std::string& where);

// A first field that holds a number: neither a card's name, which starts with
// a letter, nor a continuation mark ("+", "*" or a blank field).
bool isNumberMark(std::string_view firstField);

// Why a line whose first field is the number `mark` is refused.
std::string numberMarkMessage(std::string_view mark);

// A small- or large-field line with a comma in it (a decimal comma, "1,0",
// or values parted by commas after a fixed-field name and id, "CBUSH
// 10211,  10010") reads as free field: its fields fall apart and its first
// one, the card's name, takes in the columns after the name. For such a card, the name
// it was meant to have ("GRID"); empty for any other card, a card whose
// first line is fixed field among them.
std::string_view nameOfCardCutByComma(const BulkCard& card);
// The same from a free-field line's first field: the name before the blank
// that a name never holds ("GRID" of "GRID    10005   12"); empty for a
// field without such a blank, or whose blank is followed by the "*" of a
// large-field name alone ("CONM2  *", as older decks write it).
std::string_view nameCutByComma(std::string_view firstField);

// What to tell the user of a card cut by a comma, from its first line: the
// name and the text around the first comma.
std::string cardCutByCommaMessage(const BulkCard& card, std::string_view firstLine);
// "the fixed-field line holds a comma ("0,505"), which makes it free field
// ...; write a decimal point." of a decimal comma; of other commas, what
// free field makes of the line's first field and how to write the line.
std::string commaCutMessage(std::string_view line);

}  // namespace common
