#include "nodehub3/core/spider_cards.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "common/numbers.h"
#include "common/text_format.h"

namespace nodehub3 {

namespace {

constexpr int smallWidth = 8;
constexpr int largeWidth = 16;
constexpr int fieldsPerLine = 8;

std::string rightJustified(const std::string& text, int width)
{
    return std::string(static_cast<std::size_t>(std::max(0, width - static_cast<int>(text.size()))),
                       ' ')
           + text;
}

// The closest to `value` of the fixed and exponent forms that fit `width`.
std::string closestReal(double value, int width)
{
    const std::string fixed = common::fitReal(value, width, width - 2);
    std::string exponent;
    for (int digits = width - 5; digits >= 0 && exponent.empty(); --digits) {
        std::string candidate = common::cformat("%.*E", digits, value);
        if (static_cast<int>(candidate.size()) <= width)
            exponent = rightJustified(candidate, width);
    }
    const auto error = [value](const std::string& text) {
        const std::optional<double> read = common::strictReal(text);
        return read ? std::fabs(*read - value) : std::numeric_limits<double>::infinity();
    };
    return !exponent.empty() && error(exponent) < error(fixed) ? exponent : fixed;
}

void appendSmallFieldLines(std::string& out, const std::string& name,
                           const std::vector<std::string>& fields)
{
    for (std::size_t i = 0; i < fields.size(); ++i) {
        if (i % fieldsPerLine == 0)
            out += i == 0 ? name + std::string(smallWidth - name.size(), ' ')
                          : std::string(smallWidth, ' ');
        out += rightJustified(fields[i], smallWidth);
        if (i % fieldsPerLine == fieldsPerLine - 1 || i + 1 == fields.size())
            out += '\n';
    }
}

}  // namespace

std::string largeFieldReal(double value)
{
    return " " + closestReal(value, largeWidth - 1);
}

std::string gridCard(int id, double x, double y, double z, common::GridFieldDefaults defaults)
{
    std::string out = "GRID*   ";
    out += rightJustified(common::cformat("%d", id), largeWidth);
    out += common::basicSystemField(defaults.cp, largeWidth);
    out += largeFieldReal(x);
    out += largeFieldReal(y);
    out += "\n*       ";
    out += largeFieldReal(z);
    out += common::basicUnconstrainedTail(defaults, largeWidth);
    out += '\n';
    return out;
}

std::string rbe3Card(const Rbe3Card& card)
{
    std::vector<std::string> fields = {
        common::cformat("%d", card.id),
        "",
        common::cformat("%d", card.referenceNode),
        card.referenceComponents,
    };
    for (std::size_t i = 0; i < card.entries.size(); ++i) {
        const Rbe3Entry& entry = card.entries[i];
        const bool newGroup = i == 0 || entry.weight != card.entries[i - 1].weight
                              || entry.components != card.entries[i - 1].components;
        if (newGroup) {
            fields.push_back(" " + closestReal(entry.weight, smallWidth - 1));
            fields.push_back(entry.components);
        }
        fields.push_back(common::cformat("%d", entry.node));
    }
    std::string out;
    appendSmallFieldLines(out, "RBE3", fields);
    return out;
}

}  // namespace nodehub3
