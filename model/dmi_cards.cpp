#include "model/dmi_cards.h"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <functional>
#include <optional>
#include <unordered_map>
#include <utility>
#include <vector>

#include "common/fixed_fields.h"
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

// The fields of one line of a card, small field (8 columns), large field (16
// columns, "*" in the first field) or free field (commas).
struct DmiLine {
    std::string first;                   // field 1, upper case
    std::vector<std::string_view> data;  // the data fields, trimmed
    std::string_view mark;  // field 10, trimmed: the continuation mark that ends the line
    bool large = false;
    bool continues = false;  // a continuation mark ends the line
    bool free = false;
};

DmiLine splitLine(std::string_view line)
{
    DmiLine split;
    if (line.find(',') != std::string_view::npos) {
        std::vector<std::string_view> tokens;
        for (std::size_t start = 0;;) {
            const std::size_t comma = line.find(',', start);
            tokens.push_back(common::trim(line.substr(start, comma == std::string_view::npos ? line.npos : comma - start)));
            if (comma == std::string_view::npos)
                break;
            start = comma + 1;
        }
        split.first = upperCase(tokens[0]);
        split.large = !split.first.empty() && split.first.back() == '*';
        // Every line of fields ends with a field for the continuation mark.
        const std::size_t perLine = split.large ? 4 : 8;
        for (std::size_t i = 1; i < tokens.size(); ++i) {
            if (i % (perLine + 1) != 0) {
                split.data.push_back(tokens[i]);
            } else if (i + 1 == tokens.size()) {
                split.mark = tokens[i];
                split.continues = tokens[i].starts_with('+') || tokens[i].starts_with('*');
            }
        }
        split.free = true;
        return split;
    }
    split.first = upperCase(common::trim(common::columns(line, 1, 8)));
    split.large = split.first.find('*') != std::string::npos;
    const std::size_t width = split.large ? 16 : 8;
    for (std::size_t from = 9; from < 73; from += width)
        split.data.push_back(common::trim(common::columns(line, from, from + width - 1)));
    split.mark = common::trim(common::columns(line, 73, 80));
    split.continues = split.mark.starts_with('+') || split.mark.starts_with('*');
    return split;
}

// Why the line's first field can be neither a card's name nor a continuation
// mark: a character no name holds, or a decimal comma that cut the fixed-field
// line into free-field pieces; nothing for a sound line.
std::optional<std::string> firstFieldFault(const DmiLine& line, std::string_view text)
{
    std::string_view first = line.first;
    if (line.free) {
        if (!common::nameCutByComma(first).empty())
            return "DMI: " + common::commaCutMessage(text);
        first = first.substr(0, first.find(' '));
    }
    return common::spoiledFirstFieldMessage(first);
}

bool isDmiCard(const DmiLine& line)
{
    return line.first == "DMI" || line.first == "DMI*";
}

std::string_view dataField(const DmiLine& line, std::size_t i)
{
    return i < line.data.size() ? line.data[i] : std::string_view();
}

// Reads the header card and every column card of a DMI matrix, small, large
// or free field, with names in any case, handing each entry (0-based row and
// column) to `sink`.
class DmiParser {
public:
    DmiParser(const std::filesystem::path& path, std::string& error) : path_(path), error_(error) {}

    bool parse(const std::vector<std::string>& lines, DmiHeader& header, const EntrySink& sink)
    {
        std::size_t n = 0;
        std::string first;  // the header, which `card` views
        DmiLine card;
        for (; n < lines.size(); ++n) {
            const std::string_view text = common::withoutComment(common::withoutByteOrderMark(lines[n]));
            if (common::isBlank(text))
                continue;
            first = common::expandTabs(text);
            card = splitLine(first);
            if (const std::optional<std::string> fault = firstFieldFault(card, first))
                return fail(n, *fault);
            if (isDmiCard(card)) {
                if (const auto overrun = common::tabOverrun(text))
                    return fail(n, "DMI: " + common::tabOverrunMessage(*overrun));
                break;
            }
        }
        if (n == lines.size())
            return fail(std::nullopt, "no DMI card (a line whose first field is DMI).");
        if (card.large)
            return fail(n, "large-field DMI header cards are not read; write the header in small field.");
        header.name = upperCase(dataField(card, 0));
        headerLine_ = n;
        const auto rows = common::strictInt(dataField(card, 6));
        if (!rows)
            return fail(n, "the header card has no number of rows M (its field 8, columns 57-64).");
        header.rows = *rows;
        rows_ = *rows;

        bool inCard = false;
        std::string announced;  // field 10 of the line before, and its index
        std::size_t announcedLine = 0;
        for (++n; n < lines.size(); ++n) {
            const std::string_view text = common::withoutComment(common::withoutByteOrderMark(lines[n]));
            if (common::isBlank(text))
                continue;
            const std::string expanded = common::expandTabs(text);
            if (const auto overrun = common::tabOverrun(text))
                return fail(n, "DMI: " + common::tabOverrunMessage(*overrun));
            const DmiLine line = splitLine(expanded);
            if (const std::optional<std::string> fault = firstFieldFault(line, expanded))
                return fail(n, *fault);
            // The data of a free-field line continued after a trailing comma:
            // its first value would be taken for the mark and lost.
            if (common::isNumberMark(line.first))
                return fail(n, common::numberMarkMessage(line.first));
            if (isDmiCard(line)) {
                if (inCard && !endCard())
                    return false;
                if (!startColumn(n, line, header))
                    return false;
                inCard = true;
                cardLine_ = n;
                if (!walk(n, text, line, 2, line.large ? 2 : 6, sink))
                    return false;
            } else {
                if (!inCard)
                    return fail(n, "a continuation line outside any column card.");
                if (common::marksDiffer(announced, line.first))
                    return fail(n, "DMI: " + common::markMismatchMessage(line.first, announced,
                                                                         "line " + std::to_string(announcedLine + 1)));
                if (!walk(n, text, line, 0, line.large ? 4 : 8, sink))
                    return false;
            }
            continues_ = line.continues;
            announced = line.mark;
            announcedLine = n;
        }
        return !inCard || endCard();
    }

private:
    // The column of a column card: one of the header's matrix, given once.
    bool startColumn(std::size_t n, const DmiLine& line, const DmiHeader& header)
    {
        const std::string name = upperCase(dataField(line, 0));
        const std::string_view field = dataField(line, 1);
        const auto column = common::strictInt(field);
        if (column == 0)
            return fail(n, "a second DMI header card, of the matrix " + common::quotedText(name) +
                               ", after the cards of " + common::quotedText(header.name) + " (line " +
                               std::to_string(headerLine_ + 1) +
                               "): the file holds more than one matrix, and one is read from it.");
        if (name != header.name)
            return fail(n, "a column card of the matrix " + common::quotedText(name) + " among the cards of " +
                               common::quotedText(header.name) + " (header on line " +
                               std::to_string(headerLine_ + 1) + ").");
        if (!column || *column < 1 || *column > maxIndex)
            return fail(n, "the column card has no column number J (its field 3): " + common::quotedText(field) + ".");
        const auto [first, isNew] = columnLines_.try_emplace(*column, n);
        if (!isNew)
            return fail(n, "column " + std::to_string(*column) + " is given again (first on line " +
                               std::to_string(first->second + 1) + "): which of the two would hold?");
        column_ = *column - 1;
        row_ = -1;
        return true;
    }

    // `count` data fields from `first`: a field with a decimal point is a value
    // at the current row, an integer sets the row; a blank field ends the line,
    // and an entry after it, which would be lost, refuses the file.
    bool walk(std::size_t n, std::string_view text, const DmiLine& line, std::size_t first, std::size_t count,
              const EntrySink& sink)
    {
        const std::size_t end = std::min(first + count, line.data.size());
        for (std::size_t k = first; k < end; ++k) {
            const std::string_view field = line.data[k];
            if (field.empty())
                return entriesAfterBlank(n, text, line, k, end);
            if (field.find('.') != std::string_view::npos) {
                const auto value = common::strictReal(field);
                if (!value)
                    return fail(n, common::quotedText(field) + " is not a number.");
                if (!std::isfinite(*value))
                    return fail(n, common::quotedText(field) + " is not a finite number.");
                if (row_ < 0)
                    return fail(n, "a value before the first row index of the column.");
                if (row_ >= rows_)
                    return fail(n, "the column's entries run past row " + std::to_string(rows_) +
                                       ", the last of the matrix (the header's M, line " +
                                       std::to_string(headerLine_ + 1) + ").");
                sink(row_, column_, *value);
                ++row_;
                rowWithoutValue_ = false;
            } else {
                const auto row = common::strictInt(field);
                if (!row || *row < 1 || *row > maxIndex)
                    return fail(n, common::quotedText(field) + " is neither a value nor a row index.");
                if (*row > rows_)
                    return fail(n, "row index " + std::to_string(*row) + " lies past row " + std::to_string(rows_) +
                                       ", the last of the matrix (the header's M, line " +
                                       std::to_string(headerLine_ + 1) + ").");
                row_ = *row - 1;
                rowWithoutValue_ = true;
            }
        }
        return true;
    }

    // Data field `blank` ends the line: true when no entry follows it before
    // `end`, else a refusal naming the blank field, the entry and, when a tab
    // made the field blank, the tab.
    bool entriesAfterBlank(std::size_t n, std::string_view text, const DmiLine& line, std::size_t blank,
                           std::size_t end)
    {
        std::size_t k = blank + 1;
        while (k < end && line.data[k].empty())
            ++k;
        if (k == end)
            return true;
        const std::size_t width = line.large ? 16 : 8;
        const auto fieldText = [&](std::size_t i) {
            return "field " + std::to_string(i + 2) + " (columns " + std::to_string(9 + width * i) + "-" +
                   std::to_string(8 + width * (i + 1)) + ")";
        };
        std::optional<common::TabSkip> tab = common::tabSkip(text);
        if (tab && tab->field != blank + 2)
            tab.reset();  // a tab elsewhere on the line did not blank this field
        std::string why = (tab ? "a tab right after the full " + fieldText(blank - 1) + " leaves " + fieldText(blank) +
                                     " blank"
                               : fieldText(blank) + " is blank") +
                          ", which ends the column's entries on the line, but field " + std::to_string(k + 2) +
                          " holds " + common::quotedText(line.data[k]) + ", which would be lost." +
                          (tab ? " Put a blank before the tab." : "");
        return fail(n, why);
    }

    // A card that announces a continuation the file lacks, or ends on a row
    // index without its value, was cut short.
    bool endCard()
    {
        if (continues_)
            return fail(cardLine_, "the continuation line the column card announces is missing (is the file cut?).");
        if (rowWithoutValue_)
            return fail(cardLine_, "the column card ends on a row index without its value (is the file cut?).");
        return true;
    }

    // `n`: the index of the line at fault; none for the file as a whole.
    bool fail(std::optional<std::size_t> n, const std::string& what)
    {
        error_ = "\"" + path_.string() + "\"" + (n ? ", line " + std::to_string(*n + 1) : std::string()) +
                 ": " + what;
        return false;
    }

    std::filesystem::path path_;
    std::string& error_;
    std::unordered_map<std::int64_t, std::size_t> columnLines_;  // the card line of each column
    std::int64_t column_ = 0;
    std::int64_t row_ = -1;
    std::int64_t rows_ = 0;  // the header's M
    std::size_t headerLine_ = 0;
    std::size_t cardLine_ = 0;
    bool continues_ = false;
    bool rowWithoutValue_ = false;
};

bool readDmi(AeroModelData& model, const std::filesystem::path& path, DmiHeader& header,
             const EntrySink& sink)
{
    std::vector<std::string> lines;
    std::string error;
    if (!common::readTextLines(path, lines, error) || !DmiParser(path, error).parse(lines, header, sink)) {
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
    std::swap(model.correctionFactors, factors);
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
    std::swap(model.complexFactors, staging);
    model.complexFactorsFile = path;
    return true;
}

}  // namespace aero
