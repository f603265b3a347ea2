#include "model/card_text.h"

#include <cmath>
#include <limits>
#include <optional>

#include "common/numbers.h"
#include "common/text_format.h"

namespace aero {

namespace {

using common::BulkCard;

[[noreturn]] void throwField(const BulkCard& card, std::size_t i, std::string_view name, std::string_view problem)
{
    throw CardError(card.lineOf(i), card.name + " field " + std::string(name) + ": " +
                                        common::quotedText(card.field(i)) + " " + std::string(problem));
}

}  // namespace

CardError cutNumberError(std::size_t line, const std::string& what, std::string_view number,
                         common::ColumnRange numberColumns, common::ColumnRange cutting)
{
    const auto text = [](common::ColumnRange c) { return std::to_string(c.first) + "-" + std::to_string(c.last); };
    return CardError(line, what + ": the number " + common::quotedText(number) + " in columns " +
                               text(numberColumns) + " is cut by columns " + text(cutting));
}

bool isCommentLine(std::string_view line)
{
    const std::string_view text = common::trim(line);
    return !text.empty() && text.front() == '$';
}

std::int32_t intField(const BulkCard& card, std::size_t i, std::string_view name)
{
    if (common::isBlank(card.field(i)))
        return 0;
    const std::optional<std::int64_t> value = common::strictInt(card.field(i));
    if (!value)
        throwField(card, i, name, "is not an integer");
    if (*value < std::numeric_limits<std::int32_t>::min() ||
        *value > std::numeric_limits<std::int32_t>::max())
        throwField(card, i, name, "is out of range");
    return static_cast<std::int32_t>(*value);
}

double realField(const BulkCard& card, std::size_t i, std::string_view name)
{
    return common::toSingle(realFieldAsWritten(card, i, name));
}

double realFieldAsWritten(const BulkCard& card, std::size_t i, std::string_view name)
{
    if (common::isBlank(card.field(i)))
        return 0.0;
    const std::optional<double> value = common::strictReal(card.field(i));
    if (!value)
        throwField(card, i, name, "is not a number");
    if (!std::isfinite(common::toSingle(*value)))
        throwField(card, i, name, "is out of range");
    return *value;
}

}  // namespace aero
