#include "model/dmi_card_layout.h"

#include <charconv>

#include "common/atomic_file.h"
#include "common/ordered_text.h"
#include "common/text_format.h"

namespace aero {

namespace {

constexpr std::size_t fieldWidth(DmiField field)
{
    return field == DmiField::Small ? 8 : 16;
}

// An index right-aligned in its field, as "%8lld" or "%16lld" writes it.
void appendRightAligned(std::string& out, std::int64_t index, std::size_t width)
{
    char digits[24];
    const auto end = std::to_chars(digits, digits + sizeof digits, index).ptr;
    const auto size = static_cast<std::size_t>(end - digits);
    if (size < width)
        out.append(width - size, ' ');
    out.append(digits, size);
}

}  // namespace

std::string dmiHeader(std::string_view name, int form, int inputType, int outputType, std::int64_t size)
{
    const std::string text(name);
    return common::cformat("DMI     %8s       0%8d%8d%8d        %8lld%8lld", text.c_str(), form, inputType,
                           outputType, static_cast<long long>(size), static_cast<long long>(size));
}

DmiColumnCard::DmiColumnCard(std::string& out, DmiField field, std::string_view name, std::int64_t column,
                             DmiRowIndex rowIndex)
    : out_(out), start_(out.size()), size_(field), rowIndex_(rowIndex)
{
    out_ += field == DmiField::Small ? "DMI     " : "DMI*    ";
    out_.append(fieldWidth(field) > name.size() ? fieldWidth(field) - name.size() : 0, ' ');
    out_ += name;
    appendRightAligned(out_, column, fieldWidth(field));
}

void DmiColumnCard::finish()
{
    if (empty_)
        out_.resize(start_);
    else
        out_ += '\n';
}

void DmiColumnCard::continueLine()
{
    out_ += size_ == DmiField::Small ? "+       \n+       " : "*       \n*       ";
    fields_ = 1;
}

void DmiColumnCard::appendIndex(std::int64_t row)
{
    appendRightAligned(out_, row, fieldWidth(size_));
}

void appendCards(const DmiMatrixCards& cards, std::string& out)
{
    out += cards.header;
    common::formatInOrder(cards.columns, cards.columnBytes, cards.appendColumn,
                          [&](const std::string& text) { out += text; });
}

bool writeCards(const DmiMatrixCards& cards, common::AtomicFile& file, common::CoreUi* ui)
{
    file.write(cards.header);
    return common::formatInOrder(cards.columns, cards.columnBytes, cards.appendColumn,
                                 [&](const std::string& text) { file.write(text); }, ui);
}

}  // namespace aero
