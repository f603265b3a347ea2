#pragma once
// The card layout shared by every DMI writer: the small-field header card and
// the column cards, small field (8-column fields, "+" continuations) or large
// field (16-column fields, "*" continuations), and the cards of a whole
// matrix, formatted a column at a time on all processors.

#include <cstddef>
#include <cstdint>
#include <functional>
#include <span>
#include <string>
#include <string_view>

#include <libalglib/ap.h>

namespace common {
class AtomicFile;
class CoreUi;
}  // namespace common

namespace aero {

// The header card up to its column count, without the newline: "DMI", the
// name right-aligned in field 2, "0", form, input type, output type, a blank
// field 7, and `size` as both the row and the column count.
std::string dmiHeader(std::string_view name, int form, int inputType, int outputType, std::int64_t size);

enum class DmiField { Small, Large };

// Whether every entry carries its row index, or only the first of each run
// of consecutive rows.
enum class DmiRowIndex { EveryEntry, RunStart };

// One column card, written at the end of `out`: "DMI" (or "DMI*"), the name,
// the column index, then row indices and values, continued whenever a line
// holds its last data field.
class DmiColumnCard {
public:
    DmiColumnCard(std::string& out, DmiField field, std::string_view name, std::int64_t column,
                  DmiRowIndex rowIndex);

    // The entry of 1-based `row`; `value` is exactly one field wide.
    void add(std::int64_t row, std::string_view value)
    {
        addField(row, [value](std::string& out) { out += value; });
    }

    // The entry of 1-based `row`, whose field `appendField(out)` appends,
    // exactly one field wide: formatted straight into the card, without a
    // copy. Inline: whole matrices of entries pass through here.
    template <typename AppendField>
    void addField(std::int64_t row, const AppendField& appendField)
    {
        if (rowIndex_ == DmiRowIndex::EveryEntry || row != lastRow_ + 1) {
            continueWhenFull();
            appendIndex(row);
            ++fields_;
        }
        continueWhenFull();
        appendField(out_);
        ++fields_;
        lastRow_ = row;
        empty_ = false;
    }

    // Ends the card with its newline. A column without entries gets no card
    // (a column card needs at least one, and an absent column reads as zero):
    // what the card began in `out` is taken back.
    void finish();

private:
    // Fields 2 to 9 hold data; field 10 carries the continuation mark. A large
    // field is two small ones, so a large-field line holds fields 2 to 5.
    void continueWhenFull()
    {
        if (fields_ == (size_ == DmiField::Small ? 9 : 5))
            continueLine();
    }
    void continueLine();
    void appendIndex(std::int64_t row);

    std::string& out_;
    std::size_t start_;
    DmiField size_;
    DmiRowIndex rowIndex_;
    int fields_ = 3;  // on the current line, field 1 included
    std::int64_t lastRow_ = -1;
    bool empty_ = true;
};

// The cards of a matrix: its header line and, for each column, its card or
// cards, which `appendColumn` writes from the column's entries. The matrix
// must outlive the cards.
struct DmiMatrixCards {
    std::string header;  // with its newline
    const alglib::real_2d_array* matrix = nullptr;
    std::size_t columnBytes = 0;  // about the text of one column
    std::function<void(std::int64_t column, std::span<const double> entries, std::string& out)> appendColumn;
};

void appendCards(const DmiMatrixCards& cards, std::string& out);

// The cards written on into `file`. With `ui`, its progress runs over the
// columns, and the writing stops once the user asks it to: false then, and
// the file is to be abandoned.
bool writeCards(const DmiMatrixCards& cards, common::AtomicFile& file, common::CoreUi* ui);

}  // namespace aero
