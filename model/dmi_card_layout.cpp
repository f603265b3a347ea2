#include "model/dmi_card_layout.h"

#include <algorithm>
#include <charconv>
#include <vector>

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

// The columns of the cards formatted on all threads, eight adjacent ones by
// one thread, copied out of the row-major matrix first: a cache line (and a
// page) of each row then serves all eight, where reading the columns one by
// one would fetch it eight times.
bool formatColumns(const DmiMatrixCards& cards, const common::TakeText& take, common::CoreUi* ui)
{
    constexpr std::int64_t together = 8;
    const alglib::real_2d_array& m = *cards.matrix;
    const std::int64_t rows = m.rows();
    const std::int64_t columns = m.cols();
    return common::formatInOrder(
        (columns + together - 1) / together, cards.columnBytes * together,
        [&](std::int64_t group, std::string& text) {
            const std::int64_t first = group * together;
            const std::int64_t count = std::min(together, columns - first);
            std::vector<double> entries(static_cast<std::size_t>(rows * count));
            for (std::int64_t i = 0; i < rows; ++i) {
                const double* row = &m[i][first];
                for (std::int64_t k = 0; k < count; ++k)
                    entries[static_cast<std::size_t>(k * rows + i)] = row[k];
            }
            for (std::int64_t k = 0; k < count; ++k)
                cards.appendColumn(first + k,
                                   std::span<const double>(entries).subspan(static_cast<std::size_t>(k * rows),
                                                                            static_cast<std::size_t>(rows)),
                                   text);
        },
        take, ui);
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
    formatColumns(cards, [&](const std::string& text) { out += text; }, nullptr);
}

bool writeCards(const DmiMatrixCards& cards, common::AtomicFile& file, common::CoreUi* ui)
{
    file.write(cards.header);
    return formatColumns(cards, [&](const std::string& text) { file.write(text); }, ui);
}

}  // namespace aero
