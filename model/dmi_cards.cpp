#include "model/dmi_cards.h"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <functional>
#include <optional>
#include <unordered_map>
#include <utility>
#include <vector>

#include "common/nastran_cards.h"
#include "common/numbers.h"
#include "common/text_format.h"
#include "common/text_lines.h"
#include "model/aero_model_data.h"
#include "model/dmi_card_layout.h"
#include "model/matrix_shape.h"

namespace aero {

namespace {

const char* const caption = "Problema";

struct DmiHeader {
    std::string name;
    std::int64_t rows = 0;  // M
};

using EntrySink = std::function<void(std::int64_t row, std::int64_t column, double value)>;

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

// Reads the header card and every column card of a DMI matrix, small, large
// or free field, with names in any case, handing each entry (0-based row and
// column) to `sink`. The cards are gathered as every deck's are; cards of
// other names are passed over.
class DmiParser {
public:
    DmiParser(const std::filesystem::path& path, DmiHeader& header, const EntrySink& sink, std::string& error)
        : path_(path), header_(header), sink_(sink), error_(error)
    {
    }

    bool parse(std::string_view text)
    {
        common::CardGatherer gatherer([this](common::BulkCard& card) {
            if (!failed_)
                take(card);
        });
        common::LineCursor cursor(text);
        std::string_view line;
        while (!failed_ && cursor.next(line))
            gatherer.take(line, cursor.number());
        if (!failed_)
            gatherer.finish();
        if (failed_)
            return false;
        if (headerLine_ == 0)
            return fail(std::nullopt, "no DMI card (a line whose first field is DMI).");
        return true;
    }

private:
    bool take(const common::BulkCard& card)
    {
        if (const std::optional<common::BulkCard::LineFault> fault = common::refusedFault(card, isDmi))
            return fail(fault->line, common::cardFaultMessage(card, *fault));
        if (isDmi(common::nameOfCardCutByComma(card)) && card.fault)
            return fail(card.fault->line, "DMI: " + card.fault->message);
        // Its cards would be missing.
        if (card.name == "INCLUDE")
            return fail(card.line, "INCLUDE: the matrix is read from this file alone, and the file INCLUDE "
                                   "names would be left out; put its cards in this file.");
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
        // A card that announces a continuation the file lacks, or ends on a
        // row index without its value, was cut short.
        if (card.lacksAnnouncedContinuation)
            return fail(card.line, "the continuation line the column card announces is missing (is the file cut?).");
        if (rowWithoutValue_)
            return fail(card.line, "the column card ends on a row index without its value (is the file cut?).");
        return true;
    }

    bool readHeader(const common::BulkCard& card)
    {
        if (card.perLine != 8)
            return fail(card.line, "large-field DMI header cards are not read; write the header in small field.");
        header_.name = upperCase(card.field(0));
        headerLine_ = card.line;
        const auto rows = common::strictInt(card.field(6));
        if (!rows)
            return fail(card.line, "the header card has no number of rows M (its field 8, columns 57-64).");
        header_.rows = *rows;
        if (!card.continuations.empty())
            return fail(card.continuations.front().line, "a continuation line outside any column card.");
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
                                       ", after the cards of " + common::quotedText(header_.name) + " (line " +
                                       std::to_string(headerLine_) +
                                       "): the file holds more than one matrix, and one is read from it.");
        if (name != header_.name)
            return fail(card.line, "a column card of the matrix " + common::quotedText(name) + " among the cards of " +
                                       common::quotedText(header_.name) + " (header on line " +
                                       std::to_string(headerLine_) + ").");
        if (!column || *column < 1 || *column > maxIndex)
            return fail(card.line,
                        "the column card has no column number J (its field 3): " + common::quotedText(field) + ".");
        const auto [first, isNew] = columnLines_.try_emplace(*column, card.line);
        if (!isNew)
            return fail(card.line, "column " + std::to_string(*column) + " is given again (first on line " +
                                       std::to_string(first->second) + "): which of the two would hold?");
        column_ = *column - 1;
        row_ = -1;
        rowWithoutValue_ = false;
        return true;
    }

    // The entries of a line: a field with a decimal point is a value at the
    // current row, an integer sets the row; a blank field ends the line, and an
    // entry after it, which would be lost, refuses the file.
    bool walk(const common::BulkCard& card, const CardLine& line)
    {
        for (std::size_t k = line.first; k < line.end; ++k) {
            const std::string_view field = card.data[k];
            if (field.empty())
                return entriesAfterBlank(card, line, k);
            if (field.find('.') != std::string_view::npos) {
                const auto value = common::strictReal(field);
                if (!value)
                    return fail(line.line, common::quotedText(field) + " is not a number.");
                if (!std::isfinite(*value))
                    return fail(line.line, common::quotedText(field) + " is not a finite number.");
                if (row_ < 0)
                    return fail(line.line, "a value before the first row index of the column.");
                if (row_ >= header_.rows)
                    return fail(line.line, "the column's entries run past row " + std::to_string(header_.rows) +
                                               ", the last of the matrix (the header's M, line " +
                                               std::to_string(headerLine_) + ").");
                sink_(row_, column_, *value);
                ++row_;
                rowWithoutValue_ = false;
            } else {
                const auto row = common::strictInt(field);
                if (!row || *row < 1 || *row > maxIndex)
                    return fail(line.line, common::quotedText(field) + " is neither a value nor a row index.");
                if (*row > header_.rows)
                    return fail(line.line, "row index " + std::to_string(*row) + " lies past row " +
                                               std::to_string(header_.rows) +
                                               ", the last of the matrix (the header's M, line " +
                                               std::to_string(headerLine_) + ").");
                row_ = *row - 1;
                rowWithoutValue_ = true;
            }
        }
        return true;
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

    // `line`: 1-based, of the fault; none for the file as a whole.
    bool fail(std::optional<std::size_t> line, const std::string& what)
    {
        error_ = "\"" + path_.string() + "\"" + (line ? ", line " + std::to_string(*line) : std::string()) +
                 ": " + what;
        failed_ = true;
        return false;
    }

    std::filesystem::path path_;
    DmiHeader& header_;
    const EntrySink& sink_;
    std::string& error_;
    bool failed_ = false;
    std::unordered_map<std::int64_t, std::size_t> columnLines_;  // the first line of each column's card
    std::int64_t column_ = 0;
    std::int64_t row_ = -1;
    std::size_t headerLine_ = 0;  // 1-based; 0 before the header
    bool rowWithoutValue_ = false;
};

bool readDmi(AeroModelData& model, const std::filesystem::path& path, DmiHeader& header,
             const EntrySink& sink)
{
    common::FileBytes bytes;
    std::string error;
    if (!common::readTextFile(path, bytes, error) || !DmiParser(path, header, sink, error).parse(bytes.text())) {
        model.ui->message(error, caption, common::MessageIcon::Error);
        return false;
    }
    return true;
}

// The matrix of `header`, `rowsPerBox` rows a box, does not fit the model's boxes.
bool sizeMismatch(AeroModelData& model, const std::filesystem::path& path, const DmiHeader& header,
                  std::int64_t rowsPerBox)
{
    model.ui->message(common::cformat("\"%s\" holds a %s matrix of %lld rows, for %lld boxes (%lld row%s a box); the "
                                      "model has %zu boxes.",
                                      path.string().c_str(), header.name.c_str(), static_cast<long long>(header.rows),
                                      static_cast<long long>(header.rows / rowsPerBox),
                                      static_cast<long long>(rowsPerBox), rowsPerBox == 1 ? "" : "s",
                                      model.boxes.size()),
                      caption, common::MessageIcon::Error);
    return false;
}

}  // namespace

DmiMatrixCards dmiWdownjjCards(const alglib::real_2d_array& wkk)
{
    DmiMatrixCards cards;
    cards.header = dmiHeader("WDOWNJJ", 1, 1, 1, wkk.rows()) + "\n";
    cards.matrix = &wkk;
    cards.columnBytes = static_cast<std::size_t>(wkk.rows()) * 10;
    cards.appendColumn = [](std::int64_t j, std::span<const double> column, std::string& out) {
        DmiColumnCard card(out, DmiField::Small, "WDOWNJJ", j + 1, DmiRowIndex::RunStart);
        for (std::size_t i = 0; i < column.size(); ++i) {
            const double v = column[i];
            if (std::fabs(v) > 1e-5)
                card.addField(static_cast<std::int64_t>(i) + 1,
                              [v](std::string& field) { common::appendFitReal(field, v, 8, v > -10.0 ? 5 : 4); });
        }
        card.finish();
    };
    return cards;
}

void appendDmiWdownjj(const alglib::real_2d_array& wkk, std::string& out)
{
    appendCards(dmiWdownjjCards(wkk), out);
}

void appendReportRow(float adjusted, std::optional<float> reference, std::string& out)
{
    const auto appendValue = [&out](std::optional<float> value) {
        if (value)
            common::appendTableNumber(out, "%14.3f", static_cast<double>(*value));
        else
            out += common::cformat("%14s", "-");
    };
    std::optional<float> error;
    if (reference && *reference != 0.0f)
        error = 100.0f * (adjusted - *reference) / *reference;
    appendValue(adjusted);
    appendValue(reference);
    appendValue(error);
    out += '\n';
}

bool readDmiFactors(AeroModelData& model, const std::filesystem::path& path)
{
    constexpr alglib::ae_int_t factorColumns = 17;
    const auto n = static_cast<std::int64_t>(model.boxes.size());
    alglib::real_2d_array factors = model.correctionFactors;
    // As in Nastran's DMI, an entry the file does not give is zero: nothing of
    // an earlier file stays behind.
    for (alglib::ae_int_t r = 0; r < factors.rows(); ++r)
        for (alglib::ae_int_t c = 0; c < factors.cols() && c < factorColumns; ++c)
            factors[r][c] = 0.0;
    std::vector<bool> given(static_cast<std::size_t>(factors.rows()), false);
    // Factors are kept in single precision: a value beyond it would be an infinite factor.
    std::optional<std::pair<std::int64_t, double>> beyondSingle;
    DmiHeader header;
    // Box k's factor stands on the diagonal at rows 2k and 2k + 1 (0-based);
    // the second of the two is taken.
    const bool read = readDmi(model, path, header, [&](std::int64_t row, std::int64_t column, double v) {
        if (row != column || row % 2 != 1 || row / 2 >= n || row / 2 >= factors.rows())
            return;
        const double factor = common::toSingle(v);
        if (!std::isfinite(factor) && !beyondSingle)
            beyondSingle = {row, v};
        for (alglib::ae_int_t c = 0; c < factors.cols() && c < factorColumns; ++c)
            factors[row / 2][c] = factor;
        given[static_cast<std::size_t>(row / 2)] = true;
    });
    if (!read)
        return false;
    if (header.name != "WKK") {
        model.ui->message(common::cformat("\"%s\" holds the matrix %s of %lld rows, not WKK factors: a factor file "
                                          "holds a WKK matrix of 2 rows a box, %lld for the model's %lld boxes.",
                                          path.string().c_str(), common::quotedText(header.name).c_str(),
                                          static_cast<long long>(header.rows), static_cast<long long>(2 * n),
                                          static_cast<long long>(n)),
                          caption, common::MessageIcon::Error);
        return false;
    }
    if (header.rows / 2 != n)
        return sizeMismatch(model, path, header, 2);
    if (beyondSingle) {
        model.ui->message("\"" + path.string() + "\": the factor at row " + std::to_string(beyondSingle->first + 1) +
                              ", " + common::cformat("%g", beyondSingle->second) +
                              ", is beyond single precision.",
                          caption, common::MessageIcon::Error);
        return false;
    }
    exchangeStorage(model.correctionFactors, factors);
    const auto missing = std::count(given.begin(), given.end(), false);
    if (missing > 0)
        model.ui->message("\"" + path.string() + "\" gives no factor for " + std::to_string(missing) +
                              " of the " + std::to_string(given.size()) + " boxes: their factor is 0.",
                          caption, common::MessageIcon::Warning);
    return true;
}

bool readDmiMatrix(AeroModelData& model, const std::filesystem::path& path)
{
    const auto n = static_cast<std::int64_t>(model.boxes.size());
    alglib::complex_2d_array staging;
    resizeZeroed(staging, n, n);
    DmiHeader header;  // filled before the first entry arrives
    const bool read = readDmi(model, path, header, [&](std::int64_t row, std::int64_t column, double v) {
        if (header.name == "WKK") {
            // Only the odd 1-based columns, folded onto the box numbering.
            if (column % 2 != 0)
                return;
            row /= 2;
            column /= 2;
        } else if (header.name != "WDOWNJJ") {
            return;
        }
        if (row < n && column < n)
            staging[row][column] = alglib::complex(v, 0.0);
    });
    if (!read)
        return false;
    if (header.name != "WKK" && header.name != "WDOWNJJ") {
        model.ui->message("\"" + path.string() + "\" holds the matrix " + common::quotedText(header.name) +
                              ", neither WKK nor WDOWNJJ: nothing was read.",
                          caption, common::MessageIcon::Error);
        return false;
    }
    const std::int64_t rowsPerBox = header.name == "WKK" ? 2 : 1;
    if (header.rows / rowsPerBox != n)
        return sizeMismatch(model, path, header, rowsPerBox);
    exchangeStorage(model.complexFactors, staging);
    model.complexFactorsFile = path;
    return true;
}

}  // namespace aero
