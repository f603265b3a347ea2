#include "common/cut_numbers.h"

#include "common/text_format.h"

namespace common {

std::optional<CutNumber> numberCutByField(std::string_view line, ColumnRange field)
{
    for (const std::size_t edge : {field.first - 1, field.last}) {
        if (const std::optional<ColumnRange> run = numberAcrossEdge(line, edge))
            return CutNumber{*run, field};
    }
    return std::nullopt;
}

std::string columnsText(ColumnRange columns)
{
    return "columns " + std::to_string(columns.first) + "-" + std::to_string(columns.last);
}

std::string cutNumberText(std::string_view line, const CutNumber& cut)
{
    return "the number " + quotedText(columns(line, cut.number.first, cut.number.last)) + " in " +
           columnsText(cut.number) + " is cut by " + columnsText(cut.field);
}

}  // namespace common
