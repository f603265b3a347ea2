#pragma once
// The card layout shared by every DMI writer: the small-field header card and
// the column cards, small field (8-column fields, "+" continuations) or large
// field (16-column fields, "*" continuations).

#include <cstdint>
#include <string>
#include <string_view>

namespace aero {

// The header card up to its column count, without the newline: "DMI", the
// name right-aligned in field 2, "0", form, input type, output type, a blank
// field 7, and `size` as both the row and the column count.
std::string dmiHeader(std::string_view name, int form, int inputType, int outputType, std::int64_t size);

enum class DmiField { Small, Large };

// Whether every entry carries its row index, or only the first of each run
// of consecutive rows.
enum class DmiRowIndex { EveryEntry, RunStart };

// One column card: "DMI" (or "DMI*"), the name, the column index, then row
// indices and values, continued whenever a line holds its last data field.
class DmiColumnCard {
public:
    DmiColumnCard(DmiField field, std::string_view name, std::int64_t column, DmiRowIndex rowIndex);

    // The entry of 1-based `row`; `value` is exactly one field wide.
    void add(std::int64_t row, std::string_view value);

    // The card and its newline. A column without entries gets no card: a
    // column card needs at least one, and an absent column reads as zero.
    void appendTo(std::string& out) const;

private:
    void field(std::string_view text);

    DmiField size_;
    DmiRowIndex rowIndex_;
    std::string text_;
    int fields_ = 3;  // on the current line, field 1 included
    std::int64_t lastRow_ = -1;
    bool empty_ = true;
};

}  // namespace aero
