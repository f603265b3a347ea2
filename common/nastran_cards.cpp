#include "common/nastran_cards.h"

#include <cctype>
#include <cmath>
#include <unordered_set>

#include "common/fixed_fields.h"
#include "common/numbers.h"
#include "common/text_format.h"
#include "common/text_lines.h"

namespace common {

namespace {

std::string upper(std::string_view text)
{
    std::string out(text);
    for (char& c : out)
        c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    return out;
}

std::vector<std::string> splitFreeField(std::string_view line)
{
    const std::size_t comment = line.find('$');
    if (comment != std::string_view::npos)
        line = line.substr(0, comment);
    std::vector<std::string> tokens;
    std::size_t start = 0;
    for (;;) {
        const std::size_t comma = line.find(',', start);
        tokens.emplace_back(trim(line.substr(start, comma == std::string_view::npos ? line.npos
                                                                                     : comma - start)));
        if (comma == std::string_view::npos)
            break;
        start = comma + 1;
    }
    return tokens;
}

// Data fields of one line, by its form; `mark` receives its first field and
// `large` whether the line holds 16-column (4 a line) fields.
std::vector<std::string> lineData(std::string_view line, bool largeContinuation, std::string& mark,
                                  bool& large)
{
    std::vector<std::string> data;
    if (line.find(',') != std::string_view::npos) {
        std::vector<std::string> tokens = splitFreeField(line);
        mark = tokens[0];
        large = (!mark.empty() && mark.back() == '*') || largeContinuation;
        const std::size_t perLine = large ? 4 : 8;
        // Groups of a marker and its data fields: field 10 of a long line is the
        // marker of an implied continuation.
        for (std::size_t i = 1; i < tokens.size(); ++i) {
            if ((i - 1) % (perLine + 1) == perLine)
                continue;
            data.push_back(tokens[i]);
        }
        return data;
    }
    mark = std::string(trim(columns(line, 1, 8)));
    large = (!mark.empty() && mark.back() == '*') || largeContinuation;
    data.reserve(large ? 4 : 8);
    if (large) {
        for (std::size_t first = 9; first <= 57; first += 16)
            data.emplace_back(trim(columns(line, first, first + 15)));
    } else {
        for (std::size_t k = 2; k <= 9; ++k)
            data.emplace_back(trim(smallField(line, k)));
    }
    return data;
}

bool startsCard(std::string_view mark)
{
    return !mark.empty() && std::isalpha(static_cast<unsigned char>(mark[0]));
}

}  // namespace

std::string_view BulkCard::field(std::size_t i) const
{
    return i < data.size() ? std::string_view(data[i]) : std::string_view();
}

std::optional<double> BulkCard::real(std::size_t i) const
{
    return strictReal(field(i));
}

std::optional<std::int64_t> BulkCard::integer(std::size_t i) const
{
    return strictInt(field(i));
}

std::vector<BulkCard> parseBulkCards(const std::vector<std::string>& lines)
{
    const std::vector<std::string_view> views(lines.begin(), lines.end());
    return parseBulkCards(views);
}

std::vector<BulkCard> parseBulkCards(std::span<const std::string_view> lines)
{
    std::vector<BulkCard> cards;
    cards.reserve(lines.size());
    bool inCard = false;
    std::string expanded;
    for (std::size_t n = 0; n < lines.size(); ++n) {
        std::string_view line = lines[n];
        std::optional<TabOverrun> overrun;
        std::optional<TabSkip> skip;
        if (line.find('\t') != std::string_view::npos) {
            overrun = tabOverrun(line);
            skip = tabSkip(line);
            expanded = expandTabs(line);
            line = expanded;
        }
        if (line.empty() || line[0] == '$' || isBlank(line))
            continue;
        const bool starMark = line[0] == '*';
        std::string mark;
        bool large = false;
        std::vector<std::string> data = lineData(line, starMark, mark, large);
        if (startsCard(mark)) {
            BulkCard card;
            card.name = upper(mark);
            if (!card.name.empty() && card.name.back() == '*')
                card.name.pop_back();
            card.data = std::move(data);
            card.line = n + 1;
            if (overrun)
                card.fault = BulkCard::LineFault{n + 1, tabOverrunMessage(*overrun)};
            if (skip)
                card.tabSkip = BulkCard::TabSkipAt{n + 1, *skip};
            cards.push_back(std::move(card));
            inCard = true;
            continue;
        }
        if (!inCard)
            continue;
        BulkCard& card = cards.back();
        if (!card.fault && isNumberMark(mark))
            card.fault = BulkCard::LineFault{n + 1, numberMarkMessage(mark)};
        if (overrun && !card.fault)
            card.fault = BulkCard::LineFault{n + 1, tabOverrunMessage(*overrun)};
        if (skip && !card.tabSkip)
            card.tabSkip = BulkCard::TabSkipAt{n + 1, *skip};
        // A continuation: its fields continue the card's numbering, a small-field
        // line at a multiple of 8 and a large-field one at a multiple of 4.
        std::vector<std::string>& target = card.data;
        const std::size_t step = large ? 4 : 8;
        target.resize((target.size() + step - 1) / step * step);
        target.insert(target.end(), data.begin(), data.end());
    }
    for (BulkCard& card : cards) {
        while (!card.data.empty() && card.data.back().empty())
            card.data.pop_back();
    }
    return cards;
}

bool readBulkCards(const std::filesystem::path& path, std::vector<BulkCard>& cards,
                   std::string& error)
{
    std::vector<std::string> lines;
    if (!readTextLines(path, lines, error))
        return false;
    cards = parseBulkCards(lines);
    return true;
}

namespace {

std::optional<int> idFrom(const BulkCard& card, std::size_t i, int lowest, const char* what,
                          std::string& error)
{
    const std::optional<std::int64_t> value = card.integer(i);
    if (!value || *value < lowest || *value > highestCardId) {
        error = cformat("%s %s is not an id from %d to %d.", what, quotedText(card.field(i)).c_str(),
                        lowest, highestCardId);
        return std::nullopt;
    }
    return static_cast<int>(*value);
}

}  // namespace

std::optional<int> cardId(const BulkCard& card, std::size_t i, const char* what,
                          std::string& error)
{
    return idFrom(card, i, 1, what, error);
}

std::optional<int> optionalCardId(const BulkCard& card, std::size_t i, const char* what,
                                  std::string& error)
{
    if (card.field(i).empty())
        return 0;
    return idFrom(card, i, 0, what, error);
}

std::optional<double> cardReal(const BulkCard& card, std::size_t i, const char* what,
                               std::string& error)
{
    if (card.field(i).empty())
        return 0.0;
    const std::optional<double> value = card.real(i);
    if (!value || !std::isfinite(*value)) {
        error = cformat("%s %s is not a number.", what, quotedText(card.field(i)).c_str());
        return std::nullopt;
    }
    return value;
}

std::string cardFaultMessage(const BulkCard& card)
{
    if (!card.fault)
        return {};
    return card.name + ": " + card.fault->message;
}

bool isNumberMark(std::string_view firstField)
{
    std::size_t digit = firstField.starts_with('-') || firstField.starts_with('.') ? 1 : 0;
    if (firstField.starts_with("-."))
        digit = 2;
    return digit < firstField.size() && std::isdigit(static_cast<unsigned char>(firstField[digit]));
}

std::string numberMarkMessage(std::string_view mark)
{
    return "the line starts with the number " + quotedText(mark)
           + " where a continuation mark belongs (\"+\", \"*\" or a blank field); it would be taken "
             "for the mark and lost. A free-field card continued after a trailing comma needs the next "
             "line to start with \",\" or \"+\".";
}

std::string_view elementCardName(std::string_view name)
{
    static const std::unordered_set<std::string_view> names = {
        "CAABSF", "CAXIF2",  "CAXIF3",  "CAXIF4",  "CAXISYM", "CBAR",    "CBEAM",   "CBEAM3",
        "CBEND",  "CBUSH",   "CBUSH1D", "CBUSH2D", "CCONEAX", "CDAMP1",  "CDAMP2",  "CDAMP3",
        "CDAMP4", "CDAMP5",  "CELAS1",  "CELAS2",  "CELAS3",  "CELAS4",  "CFAST",   "CFLUID2",
        "CFLUID3", "CFLUID4", "CGAP",   "CHACAB",  "CHACBR",  "CHBDYE",  "CHBDYG",  "CHBDYP",
        "CHEXA",  "CMASS1",  "CMASS2",  "CMASS3",  "CMASS4",  "CONM1",   "CONM2",   "CONROD",
        "CPENTA", "CPYRAM",  "CQUAD",   "CQUAD4",  "CQUAD8",  "CQUADR",  "CQUADX",  "CRAC2D",
        "CRAC3D", "CROD",    "CSEAM",   "CSHEAR",  "CSLOT3",  "CSLOT4",  "CTETRA",  "CTRIA3",
        "CTRIA6", "CTRIAR",  "CTRIAX",  "CTRIAX6", "CTUBE",   "CVISC",   "CWELD",   "GENEL",
        "PLOTEL", "RBAR",    "RBAR1",   "RBE1",    "RBE2",    "RBE2GS",  "RBE3",    "RJOINT",
        "RROD",   "RSPLINE", "RSSCON",  "RTRPLT",  "RTRPLT1",
    };
    const auto found = names.find(name);
    return found == names.end() ? std::string_view() : *found;
}

std::string_view nameOfCardCutByComma(const BulkCard& card)
{
    const std::size_t blank = card.name.find_first_of(" \t");
    if (blank == std::string::npos)
        return {};
    std::string_view name = std::string_view(card.name).substr(0, blank);
    if (name.ends_with('*'))
        name.remove_suffix(1);  // a large-field line
    return name;
}

std::string cardCutByCommaMessage(const BulkCard& card, std::string_view firstLine)
{
    std::string_view around;
    const std::size_t comma = firstLine.find(',');
    if (comma != std::string_view::npos) {
        const std::size_t start = firstLine.find_last_of(" \t", comma);
        const std::size_t end = firstLine.find_first_of(" \t", comma);
        const std::size_t from = start == std::string_view::npos ? 0 : start + 1;
        around = firstLine.substr(from, end == std::string_view::npos ? end : end - from);
    }
    return std::string(nameOfCardCutByComma(card)) + ": the fixed-field line holds a comma (" +
           quotedText(around) + "), which makes it free field and shifts every field; write a decimal point.";
}

}  // namespace common
