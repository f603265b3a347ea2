#include "model/dmi_card_layout.h"

#include "common/text_format.h"

namespace aero {

namespace {

// Fields 2 to 9 hold data; field 10 carries the continuation mark. A large
// field is two small ones, so a large-field line holds fields 2 to 5.
constexpr int lastDataField(DmiField field)
{
    return field == DmiField::Small ? 9 : 5;
}

}  // namespace

std::string dmiHeader(std::string_view name, int form, int inputType, int outputType, std::int64_t size)
{
    const std::string text(name);
    return common::cformat("DMI     %8s       0%8d%8d%8d        %8lld%8lld", text.c_str(), form, inputType,
                           outputType, static_cast<long long>(size), static_cast<long long>(size));
}

DmiColumnCard::DmiColumnCard(DmiField field, std::string_view name, std::int64_t column, DmiRowIndex rowIndex)
    : size_(field), rowIndex_(rowIndex)
{
    const std::string text(name);
    text_ = field == DmiField::Small
                ? common::cformat("DMI     %8s%8lld", text.c_str(), static_cast<long long>(column))
                : common::cformat("DMI*    %16s%16lld", text.c_str(), static_cast<long long>(column));
}

void DmiColumnCard::add(std::int64_t row, std::string_view value)
{
    if (rowIndex_ == DmiRowIndex::EveryEntry || row != lastRow_ + 1)
        field(size_ == DmiField::Small ? common::cformat("%8lld", static_cast<long long>(row))
                                       : common::cformat("%16lld", static_cast<long long>(row)));
    field(value);
    lastRow_ = row;
    empty_ = false;
}

void DmiColumnCard::appendTo(std::string& out) const
{
    if (empty_)
        return;
    out += text_;
    out += '\n';
}

void DmiColumnCard::field(std::string_view text)
{
    if (fields_ == lastDataField(size_)) {
        text_ += size_ == DmiField::Small ? "+       \n+       " : "*       \n*       ";
        fields_ = 1;
    }
    text_ += text;
    ++fields_;
}

}  // namespace aero
