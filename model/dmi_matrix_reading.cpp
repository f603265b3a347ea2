#include "model/dmi_matrix_reading.h"

#include <algorithm>
#include <cctype>
#include <unordered_map>
#include <utility>

#include "common/deck_sections.h"
#include "common/deck_text.h"
#include "common/field_types.h"
#include "common/nastran_cards.h"
#include "common/numbers.h"
#include "common/text_format.h"

namespace aero {

namespace {

// Far beyond any box model; keeps the row and column arithmetic in range.
constexpr std::int64_t maxIndex = 1000000000;

std::string upperCase(std::string_view text)
{
    std::string upper(text);
    for (char& c : upper)
        c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    return upper;
}

bool isDmi(std::string_view name)
{
    return name == "DMI";
}

// What Nastran calls the forms of DMI matrices no file here holds.
std::string unreadFormName(std::int64_t form)
{
    switch (form) {
    case 4:
        return " (a lower triangular factor)";
    case 5:
        return " (an upper triangular factor)";
    case 7:
        return " (a row vector)";
    case 8:
        return " (an identity matrix)";
    default:
        return "";
    }
}

const char* formName(DmiForm form)
{
    switch (form) {
    case DmiForm::Square:
        return "square";
    case DmiForm::Rectangular:
        return "rectangular";
    case DmiForm::Diagonal:
        return "diagonal";
    case DmiForm::Symmetric:
        return "symmetric";
    }
    return "";
}

// The data fields of one line of a card, or of one of the lines a long
// free-field line stands for: [first, end) of the card's data, the line's
// data fields counted from `start`.
struct CardLine {
    std::size_t line = 0;  // 1-based
    std::size_t start = 0;
    std::size_t first = 0;
    std::size_t end = 0;
    std::size_t width = 8;  // columns of a field
};

// Each line of `card` in turn, its first two data fields (name and column)
// left out.
std::vector<CardLine> columnCardLines(const common::BulkCard& card)
{
    std::vector<CardLine> lines;
    const auto add = [&](std::size_t line, std::size_t from, std::size_t to, std::size_t perLine) {
        to = std::min(to, card.data.size());
        for (std::size_t start = from; start < to; start += perLine)
            lines.push_back({line, start, std::max<std::size_t>(start, 2), std::min(start + perLine, to),
                             perLine == 4 ? 16u : 8u});
    };
    const auto& next = card.continuations;
    add(card.line, 0, next.empty() ? card.data.size() : next.front().field, card.perLine);
    for (std::size_t k = 0; k < next.size(); ++k)
        add(next[k].line, next[k].field, k + 1 < next.size() ? next[k + 1].field : card.data.size(),
            next[k].perLine);
    return lines;
}

// Reads the header card and every column card of a DMI matrix from the
// deck's lines, handing each entry to `sink`. The cards are gathered as
// every deck's are; cards of other names are passed over. Lines are
// numbered by their place in the deck and named by their file and line.
class DmiParser {
public:
    DmiParser(const common::DeckText& deck, DmiHeader& header, const DmiHeaderCheck& check, const DmiEntrySink& sink,
              std::string& error)
        : deck_(deck), header_(header), check_(check), sink_(sink), error_(error)
    {
    }

    bool parse()
    {
        common::CardGatherer gatherer([this](common::BulkCard& card) {
            if (!failed_)
                take(card);
        });
        for (std::size_t k = 0; k < deck_.lines.size() && !failed_; ++k)
            gatherer.take(deck_.lines[k], k + 1);
        if (!failed_)
            gatherer.finish();
        if (failed_)
            return false;
        if (headerLine_ == 0)
            return fail(std::nullopt, common::withPartitionRemark("no DMI card (a line whose first field is DMI).",
                                                                   deck_.partitionRemark));
        return true;
    }

private:
    bool take(const common::BulkCard& card)
    {
        if (const std::optional<common::BulkCard::LineFault> fault = common::refusedFault(card, isDmi))
            return fail(fault->line, common::cardFaultMessage(card, *fault, [&](std::size_t line) {
                            return lineName(line, fault->line);
                        }));
        if (isDmi(common::nameOfCardCutByComma(card)) && card.fault)
            return fail(card.fault->line, "DMI: " + card.fault->message);
        if (!isDmi(card.name))
            return true;
        if (headerLine_ == 0)
            return readHeader(card);
        if (!startColumn(card))
            return false;
        for (const CardLine& line : columnCardLines(card)) {
            if (!walk(card, line))
                return false;
        }
        // A card that announces a continuation the file lacks, or ends
        // within an entry, was cut short.
        if (card.lacksAnnouncedContinuation)
            return fail(card.line, "the continuation line the column card announces is missing (is the file cut?).");
        if (realPart_)
            return fail(card.line, "the column card ends on the real part of row " + std::to_string(row_ + 1) +
                                       " without its imaginary part (is the file cut?).");
        if (thru_)
            return fail(card.line, "the column card ends on THRU without the last row of its run (is the file cut?).");
        if (rowWithoutValue_)
            return fail(card.line, "the column card ends on a row index without its value (is the file cut?).");
        return true;
    }

    bool readHeader(const common::BulkCard& card)
    {
        if (card.perLine != 8)
            return fail(card.line, "large-field DMI header cards are not read; write the header in small field.");
        header_.name = upperCase(card.field(0));
        if (const std::string_view zero = card.field(1); zero != "0") {
            // Nastran sorts the bulk data; a file here gives the header first.
            if (const auto column = common::strictInt(zero); column && *column > 0)
                return fail(card.line, "a column card of the matrix " + common::quotedText(header_.name) +
                                           " (column " + std::to_string(*column) +
                                           ") before its header card (whose field 3 holds 0); put the header card "
                                           "first.");
            return fail(card.line, "the header card's field 3 holds " + common::quotedText(zero) + ", not 0.");
        }
        headerLine_ = card.line;
        header_.place = place(card.line);
        const auto form = headerInteger(card, 2, "FORM");
        if (!form)
            return false;
        if (*form != 1 && *form != 2 && *form != 3 && *form != 6)
            return fail(card.line, "the header card's FORM " + std::to_string(*form) + unreadFormName(*form) +
                                       " is not read: a DMI file here holds a square (FORM 1), rectangular (2), "
                                       "diagonal (3) or symmetric (6) matrix.");
        header_.form = static_cast<DmiForm>(*form);
        const auto type = headerInteger(card, 3, "TIN");
        if (!type)
            return false;
        if (*type < 1 || *type > 4)
            return fail(card.line, "the header card's TIN " + std::to_string(*type) +
                                       " is no type of values: TIN 1 or 2 gives real values, 3 or 4 complex ones "
                                       "(a real and an imaginary part).");
        header_.type = static_cast<int>(*type);
        const auto rows = headerInteger(card, 6, "number of rows M");
        const auto columns = rows ? headerInteger(card, 7, "number of columns N") : std::nullopt;
        if (!columns)
            return false;
        header_.rows = *rows;
        header_.columns = *columns;
        if (!shapeFitsForm(card.line))
            return false;
        if (!card.continuations.empty())
            return fail(card.continuations.front().line, "a continuation line outside any column card.");
        if (const std::optional<std::string> refusal = check_(header_)) {
            error_ = *refusal;
            failed_ = true;
            return false;
        }
        return true;
    }

    // Data field `index` of the small-field header card as an integer;
    // nothing, the file refused, when it holds none.
    std::optional<std::int64_t> headerInteger(const common::BulkCard& card, std::size_t index, const char* what)
    {
        const std::string_view field = card.field(index);
        if (const auto value = common::strictInt(field))
            return value;
        const std::size_t first = 9 + 8 * index;
        fail(card.line, std::string("the header card has no ") + what + " (its field " + std::to_string(index + 2) +
                            ", columns " + std::to_string(first) + "-" + std::to_string(first + 7) + ")" +
                            (field.empty() ? "." : ": " + common::quotedText(field) + "."));
        return std::nullopt;
    }

    // A square or symmetric matrix has as many columns as rows; a diagonal
    // one, its diagonal, one.
    bool shapeFitsForm(std::size_t line)
    {
        const std::string shape = "the header card gives a " + std::string(formName(header_.form)) + " matrix (FORM " +
                                  std::to_string(static_cast<int>(header_.form)) + ") of " +
                                  std::to_string(header_.rows) + " rows (M) and " + std::to_string(header_.columns) +
                                  " columns (N)";
        const bool square = header_.form == DmiForm::Square || header_.form == DmiForm::Symmetric;
        if (square && header_.columns != header_.rows)
            return fail(line, shape + ".");
        if (header_.form == DmiForm::Diagonal && header_.columns != 1 && header_.columns != header_.rows)
            return fail(line, shape + ": its one column, the diagonal, makes N 1.");
        return true;
    }

    // The column of a column card: one of the header's matrix, given once.
    bool startColumn(const common::BulkCard& card)
    {
        const std::string name = upperCase(card.field(0));
        const std::string_view field = card.field(1);
        const auto column = common::strictInt(field);
        if (column == 0)
            return fail(card.line, "a second DMI header card, of the matrix " + common::quotedText(name) +
                                       ", after the cards of " + common::quotedText(header_.name) + " (" +
                                       lineName(headerLine_, card.line) +
                                       "): the file holds more than one matrix, and the program reads a file "
                                       "of one, so nothing was read; it would read " +
                                       common::quotedText(header_.name) +
                                       ", the first. Put each matrix in a file of its own.");
        if (name != header_.name)
            return fail(card.line, "a column card of the matrix " + common::quotedText(name) + " among the cards of " +
                                       common::quotedText(header_.name) + " (header on " +
                                       lineName(headerLine_, card.line) + ").");
        if (!column || *column < 1 || *column > maxIndex)
            return fail(card.line,
                        "the column card has no column number J (its field 3): " + common::quotedText(field) + ".");
        if (header_.form == DmiForm::Diagonal && *column != 1)
            return fail(card.line, "the matrix is diagonal (FORM 3, header on " + lineName(headerLine_, card.line) +
                                       "): its one column, column 1, holds the diagonal, and this card gives column " +
                                       std::to_string(*column) + ".");
        if (*column > header_.columns)
            return fail(card.line, "column " + std::to_string(*column) + " lies past column " +
                                       std::to_string(header_.columns) + ", the last of the matrix (the header's N, " +
                                       lineName(headerLine_, card.line) + ").");
        const auto [first, isNew] = columnLines_.try_emplace(*column, card.line);
        if (!isNew)
            return fail(card.line, "column " + std::to_string(*column) + " is given again (first on " +
                                       lineName(first->second, card.line) + "): which of the two would hold?");
        column_ = *column - 1;
        row_ = -1;
        realPart_.reset();
        thru_ = false;
        afterEntry_ = false;
        rowWithoutValue_ = false;
        return true;
    }

    // The entries of a line: a field with a decimal point is a value (a
    // complex entry takes two, real and imaginary part) at the current row,
    // an integer sets the row, THRU repeats the entry before it through the
    // row after it; a blank field ends the line, and an entry after it, which
    // would be lost, refuses the file.
    bool walk(const common::BulkCard& card, const CardLine& line)
    {
        for (std::size_t k = line.first; k < line.end; ++k) {
            const std::string_view field = card.data[k];
            if (field.empty())
                return entriesAfterBlank(card, line, k);
            const bool taken = field.find('.') != std::string_view::npos ? takeValue(field, line.line)
                               : common::isThru(field)                           ? takeThru(line.line)
                                                                         : takeRow(field, line.line);
            if (!taken)
                return false;
        }
        return true;
    }

    bool takeValue(std::string_view field, std::size_t line)
    {
        const auto value = common::strictReal(field);
        if (!value)
            return fail(line, common::quotedText(field) + " is not a number.");
        if (const char* why = common::realFault(field, *value, false))
            return fail(line, common::quotedText(field) + " " + why + ".");
        if (thru_)
            return fail(line, "THRU is followed by the value " + common::quotedText(field) +
                                  ": it takes the last row of its run, a row index.");
        if (row_ < 0)
            return fail(line, "a value before the first row index of the column.");
        if (row_ >= header_.rows)
            return fail(line, "the column's entries run past row " + std::to_string(header_.rows) +
                                  ", the last of the matrix (the header's M, " + lineName(headerLine_, line) + ").");
        rowWithoutValue_ = false;
        if (header_.isComplex() && !realPart_) {
            realPart_ = *value;
            return true;
        }
        entry_ = header_.isComplex() ? std::complex<double>(*realPart_, *value) : std::complex<double>(*value, 0.0);
        realPart_.reset();
        store(row_++);
        afterEntry_ = true;
        return true;
    }

    bool takeThru(std::size_t line)
    {
        if (!afterEntry_)
            return fail(line, "THRU follows no value: it repeats the value before it through the row after it.");
        thru_ = true;
        afterEntry_ = false;
        return true;
    }

    bool takeRow(std::string_view field, std::size_t line)
    {
        const auto row = common::strictInt(field);
        if (!row || *row < 1 || *row > maxIndex)
            return fail(line, common::quotedText(field) + " is neither a value nor a row index.");
        if (*row > header_.rows)
            return fail(line, "row index " + std::to_string(*row) + " lies past row " + std::to_string(header_.rows) +
                                  ", the last of the matrix (the header's M, " + lineName(headerLine_, line) + ").");
        if (realPart_)
            return fail(line, "row index " + std::to_string(*row) + " stands between the real and the imaginary part "
                              "of row " + std::to_string(row_ + 1) +
                              ": a complex matrix (TIN " + std::to_string(header_.type) +
                              ") gives each entry in two fields.");
        afterEntry_ = false;
        if (thru_) {
            // row_ is the row after the entry repeated.
            if (*row < row_)
                return fail(line, "THRU " + std::to_string(*row) + " runs back from row " + std::to_string(row_) +
                                      ": a run goes down the column.");
            while (row_ < *row)
                store(row_++);
            thru_ = false;
            return true;
        }
        row_ = *row - 1;
        rowWithoutValue_ = true;
        return true;
    }

    // The entry read last, at `row` of the column: on the diagonal of a
    // diagonal matrix.
    void store(std::int64_t row)
    {
        sink_(row, header_.form == DmiForm::Diagonal ? row : column_, entry_);
    }

    // Data field `blank` ends the line: true when no entry follows it on the
    // line, else a refusal naming the blank field, the entry and, when a tab
    // made the field blank, the tab.
    bool entriesAfterBlank(const common::BulkCard& card, const CardLine& line, std::size_t blank)
    {
        std::size_t k = blank + 1;
        while (k < line.end && card.data[k].empty())
            ++k;
        if (k == line.end)
            return true;
        const auto fieldText = [&](std::size_t i) {
            const std::size_t onLine = i - line.start;
            return "field " + std::to_string(onLine + 2) + " (columns " + std::to_string(9 + line.width * onLine) +
                   "-" + std::to_string(8 + line.width * (onLine + 1)) + ")";
        };
        const bool tab = card.tabSkip && card.tabSkip->line == line.line &&
                         card.tabSkip->skip.field == blank - line.start + 2;
        std::string why = (tab ? "a tab right after the full " + fieldText(blank - 1) + " leaves " + fieldText(blank) +
                                     " blank"
                               : fieldText(blank) + " is blank") +
                          ", which ends the column's entries on the line, but field " +
                          std::to_string(k - line.start + 2) + " holds " + common::quotedText(card.data[k]) +
                          ", which would be lost." + (tab ? " Put a blank before the tab." : "");
        return fail(line.line, why);
    }

    // "\"<file>\", line 12" of deck line `number` (1-based).
    std::string place(std::size_t number) const
    {
        return "\"" + deck_.fileOf(number - 1) + "\", line " + std::to_string(deck_.origins[number - 1].line);
    }

    // Deck line `number` named in a message about line `from`: "line 12" in
    // the same file, with its file in another.
    std::string lineName(std::size_t number, std::size_t from) const
    {
        const common::LineOrigin& origin = deck_.origins[number - 1];
        const std::string line = "line " + std::to_string(origin.line);
        return origin.file == deck_.origins[from - 1].file ? line : line + " of \"" + deck_.fileOf(number - 1) + "\"";
    }

    // `line`: of the deck, 1-based, of the fault; none for the file as a whole.
    bool fail(std::optional<std::size_t> line, const std::string& what)
    {
        error_ = (line ? place(*line) : "\"" + deck_.files.front().string() + "\"") + ": " + what;
        failed_ = true;
        return false;
    }

    const common::DeckText& deck_;
    DmiHeader& header_;
    const DmiHeaderCheck& check_;
    const DmiEntrySink& sink_;
    std::string& error_;
    bool failed_ = false;
    std::unordered_map<std::int64_t, std::size_t> columnLines_;  // the first line of each column's card
    std::int64_t column_ = 0;
    std::int64_t row_ = -1;  // of the next value
    std::size_t headerLine_ = 0;  // 1-based; 0 before the header
    std::complex<double> entry_;  // the entry read last
    std::optional<double> realPart_;  // of a complex entry whose imaginary part is to come
    bool afterEntry_ = false;  // the field before was an entry's last: THRU may follow
    bool thru_ = false;  // THRU read, the last row of its run to come
    bool rowWithoutValue_ = false;
};

}  // namespace

bool readDmiCards(const std::filesystem::path& path, const DmiHeaderCheck& check, const DmiEntrySink& sink,
                  DmiHeader& header, std::vector<std::string>& notes, std::string& error)
{
    common::DeckText deck;
    if (!common::readDeckText(path, deck, error) || !DmiParser(deck, header, check, sink, error).parse())
        return false;
    notes = std::move(deck.notes);
    return true;
}

}  // namespace aero
