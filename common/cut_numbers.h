#pragma once
// Numbers that the columns of a fixed field cut: text that runs on across an
// edge of the field reads, within the field, as another number ("6.250000E-02"
// one column to the left of its field reads as 0.0025).

#include <optional>
#include <string>
#include <string_view>

#include "common/fixed_fields.h"

namespace common {

struct CutNumber {
    ColumnRange number;  // the whole run of the number
    ColumnRange field;   // the columns that cut it
};

// The number that runs on across the first or the last column of `field`, if any.
std::optional<CutNumber> numberCutByField(std::string_view line, ColumnRange field);

// "the number "6.250000E-02" in columns 56-67 is cut by columns 57-72".
std::string cutNumberText(std::string_view line, const CutNumber& cut);

// "columns 57-72".
std::string columnsText(ColumnRange columns);

}  // namespace common
