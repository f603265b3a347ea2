#include "model/card_text.h"

#include <limits>
#include <optional>
#include <utility>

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

std::string withoutFullStop(std::string why)
{
    if (!why.empty() && why.back() == '.')
        why.pop_back();
    return why;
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

std::int32_t idField(const BulkCard& card, std::size_t i)
{
    std::string error;
    const std::optional<int> id = common::cardId(card, i, error);
    if (!id)
        throw CardError(card.lineOf(i), withoutFullStop(std::move(error)));
    return *id;
}

double realField(const BulkCard& card, std::size_t i)
{
    return common::toSingle(realFieldAsWritten(card, i));
}

double realFieldAsWritten(const BulkCard& card, std::size_t i)
{
    std::string error;
    const std::optional<double> value = common::cardReal(card, i, error, true);
    if (!value)
        throw CardError(card.lineOf(i), withoutFullStop(std::move(error)));
    return *value;
}

}  // namespace aero
