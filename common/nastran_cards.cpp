#include "common/nastran_cards.h"

#include <algorithm>
#include <cctype>
#include <cstdint>
#include <iterator>
#include <unordered_map>

#include "common/field_types.h"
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

std::vector<std::string_view> splitFreeField(std::string_view line)
{
    std::vector<std::string_view> tokens;
    for (;;) {
        const std::size_t comma = line.find(',');
        tokens.push_back(trim(line.substr(0, comma)));
        if (comma == std::string_view::npos)
            return tokens;
        line.remove_prefix(comma + 1);
    }
}

constexpr std::size_t smallPerLine = 8;
constexpr std::size_t largePerLine = 4;
// Data fields of a fixed-column line stand in columns 9-72.
constexpr std::size_t firstDataColumn = 9;
constexpr std::size_t lastDataColumn = 72;

bool sameLetters(std::string_view a, std::string_view b)
{
    return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(), [](char x, char y) {
               return std::toupper(static_cast<unsigned char>(x)) == std::toupper(static_cast<unsigned char>(y));
           });
}

// A mark without its first column, which says the line's form ("+" or "*")
// on a continuation and which Nastran does not compare in field 10.
std::string_view markName(std::string_view mark)
{
    return mark.empty() ? mark : trim(mark.substr(1));
}

// A field 10 without a leading "+" or "*" only ("C23" whole).
std::string_view markWithoutSign(std::string_view announced)
{
    announced = trim(announced);
    return announced.starts_with('+') || announced.starts_with('*') ? announced.substr(1) : announced;
}

// `count` up to a multiple of `perLine`, 8 or 4.
std::size_t roundUp(std::size_t count, std::size_t perLine)
{
    return (count + perLine - 1) & ~(perLine - 1);
}

// One line of a card as its form lays it out; the views view the line.
struct LineFields {
    std::string_view mark;  // field 1: the card's name or the continuation mark, trimmed
    LineForm form = LineForm::Small;
    std::size_t perLine = smallPerLine;  // data fields a line (or an implied line) holds
    std::vector<std::string> data;
    // The mark that ends the line as its columns hold it: columns 73-80 less
    // trailing blanks (column 73, which Nastran does not compare, may be
    // blank), or a free-field line's last mark.
    std::string_view field10;
    bool announces = false;  // a "+" or "*" in column 73, or starting a free-field line's last mark
};

// `line` without its comment: a comma makes it free field.
bool isFreeField(std::string_view line)
{
    return line.find(',') != std::string_view::npos;
}

LineFields splitLine(std::string_view line)
{
    LineFields fields;
    if (isFreeField(line)) {
        std::vector<std::string_view> tokens = splitFreeField(line);
        fields.mark = tokens[0];
        fields.form = LineForm::Free;
        const bool large = (!fields.mark.empty() && fields.mark.back() == '*') || line.front() == '*';
        fields.perLine = large ? largePerLine : smallPerLine;
        // A comma after a line's last mark ("..., 1.0, +C1,") ends the line:
        // the mark is its field 10, not the marker of a line that begins.
        const auto isMarker = [&fields](std::size_t i) {
            return i > 0 && (i - 1) % (fields.perLine + 1) == fields.perLine;
        };
        if (tokens.size() > 2 && tokens.back().empty() && isMarker(tokens.size() - 2))
            tokens.pop_back();
        // Groups of a marker and its data fields: field 10 of a long line is the
        // marker of an implied continuation.
        for (std::size_t i = 1; i < tokens.size(); ++i) {
            if (!isMarker(i))
                fields.data.emplace_back(tokens[i]);
            else if (i + 1 == tokens.size())
                fields.field10 = tokens[i];
        }
        fields.announces = fields.field10.starts_with('+') || fields.field10.starts_with('*');
        return fields;
    }
    fields.mark = trim(columns(line, 1, 8));
    const bool large = line.front() == '*' || (!fields.mark.empty() && fields.mark.back() == '*');
    fields.form = large ? LineForm::Large : LineForm::Small;
    fields.perLine = large ? largePerLine : smallPerLine;
    const std::size_t width = large ? 16 : 8;
    fields.data.reserve(fields.perLine);
    for (std::size_t first = firstDataColumn; first <= lastDataColumn; first += width)
        fields.data.emplace_back(trim(columns(line, first, first + width - 1)));
    if (line.size() > lastDataColumn) {
        const std::string_view field10 = columns(line, 73, 80);
        const std::string_view text = trim(field10);
        if (!text.empty())
            fields.field10 = field10.substr(0, static_cast<std::size_t>(text.data() - field10.data()) + text.size());
        fields.announces = line[lastDataColumn] == '+' || line[lastDataColumn] == '*';
    }
    return fields;
}

// Field 1 as a name or a mark is read from it: the whole of columns 1-8 with
// the rest of a character that column 8 cuts, or a free-field line's first
// field up to a blank (after which a comma that cut a fixed-field line leaves
// data).
std::string_view nameField(const LineFields& fields, std::string_view line)
{
    if (fields.form == LineForm::Free)
        return fields.mark.substr(0, fields.mark.find_first_of(" \t"));
    std::size_t end = std::min<std::size_t>(line.size(), 8);
    while (end < line.size() && (static_cast<unsigned char>(line[end]) & 0xC0) == 0x80)
        ++end;
    return line.substr(0, end);
}

// spoiledFirstFieldMessage for a field that has such a byte, looked for first.
std::optional<std::string> spoiledFirstField(std::string_view field)
{
    for (const char c : field) {
        const auto byte = static_cast<unsigned char>(c);
        if (byte < 0x20 || byte > 0x7E)
            return spoiledFirstFieldMessage(field);
    }
    return std::nullopt;
}

bool startsCard(std::string_view mark)
{
    return !mark.empty() && std::isalpha(static_cast<unsigned char>(mark[0]));
}

// A first field of printable ASCII that is neither a name (a letter first), a
// continuation mark ("+", "*" or blank) nor a number (refused as a mark in
// its place): a replication ("=") or deletion ("/") line, which no reader of
// ours carries out, or text moved out of its columns. Taken for a
// continuation, its values would join the card above.
std::optional<std::string> unplacedFirstFieldMessage(std::string_view mark)
{
    if (mark.empty() || startsCard(mark) || mark.front() == '+' || mark.front() == '*' || isNumberMark(mark))
        return std::nullopt;
    if (mark.front() == '/')
        return "the deletion line " + quotedText(mark) +
               " deletes cards of an earlier run's sorted deck by their numbers there, which no program here "
               "carries out: delete the cards from the deck.";
    return "field 1 holds " + quotedText(mark) +
           ", which is neither a card's name nor a continuation mark (\"+\", \"*\" or a blank field): the line "
           "cannot be placed, and taken for a continuation its values would join the card above.";
}

// "the card "GRID" begins in column 9; ..." of the name at `start` (0-based).
std::string displacedMessage(std::string_view line, std::size_t start)
{
    const std::string_view name = line.substr(start, line.find(' ', start) - start);
    return "the card " + quotedText(name) + " begins in column " + std::to_string(start + 1) +
           "; a card begins in column 1, else its fields are not where Nastran reads them.";
}

// A name that blanks move out of column 1 (an indented card): its fields
// stand in other columns than Nastran reads them. Where `names` reads them,
// one that column 8 does not cut is the card it names.
std::optional<std::string> displacedNameMessage(const LineFields& fields, std::string_view line,
                                                IndentedNames names)
{
    if (fields.form == LineForm::Free || !startsCard(fields.mark) || line.front() != ' ')
        return std::nullopt;
    const std::size_t indent = line.find_first_not_of(' ');
    const bool cut = line.size() > 8 && line[7] != ' ' && line[8] != ' ';
    if (names == IndentedNames::Read && !cut)
        return std::nullopt;
    return displacedMessage(line, indent);
}

// A GROUP lists its grid points on continuation lines whose field 2 holds
// the word GRID.
bool takesNameAsWord(std::string_view above, std::string_view name)
{
    return above == "GROUP" && name == "GRID";
}

// The blank-parted word of `text` from `at` on, and `at` moved past it.
std::string_view nextWord(std::string_view text, std::size_t& at)
{
    const std::size_t start = std::min(text.find_first_not_of(' ', at), text.size());
    at = std::min(text.find(' ', start), text.size());
    return text.substr(start, at - start);
}

// Whether the text after a card's name begins as that card does: with an
// integer id, or for a DMI with its matrix's name and then an integer (the
// 0 of its header, a column's number). A name a value of the card above
// holds ("conm2" among a RANDVAR's values) is followed by other values.
bool beginsAsCard(std::string_view name, std::string_view after)
{
    std::size_t at = 0;
    std::string_view word = nextWord(after, at);
    if (name == "DMI") {
        if (word.empty() || !std::isalpha(static_cast<unsigned char>(word[0])))
            return false;
        word = nextWord(after, at);
    }
    return isInteger(word);
}

// The name of a card our readers take after a tab or eight blanks or more,
// followed by what that card holds first: field 1 is blank, and the card
// would be taken for a continuation of the card `above` (empty when not
// known), its name for a value. Words that are values (THRU, BY, ALL, UM)
// name no such card.
std::optional<std::string> nameInField2Message(const LineFields& fields, std::string_view line,
                                               std::string_view above)
{
    constexpr std::size_t field3 = 2 * 8;  // 0-based
    if (fields.form == LineForm::Free || !fields.mark.empty())
        return std::nullopt;
    const std::size_t start = line.find_first_not_of(' ');
    if (start >= field3 || !std::isalpha(static_cast<unsigned char>(line[start])))
        return std::nullopt;
    const std::size_t end = std::min(line.find(' ', start), line.size());
    std::string name = upper(line.substr(start, end - start));
    if (name.ends_with('*'))
        name.pop_back();  // a large-field line
    if (!isCardOfOurReaders(name) || takesNameAsWord(above, name) || !beginsAsCard(name, line.substr(end)))
        return std::nullopt;
    return displacedMessage(line, start);
}

// Why a line can be neither a card nor a continuation, by its first field;
// `above` names the card it would continue (empty when not known).
std::optional<std::string> firstFieldFault(const LineFields& fields, std::string_view line, IndentedNames names,
                                           std::string_view above = {})
{
    if (std::optional<std::string> spoiled = spoiledFirstField(nameField(fields, line)))
        return spoiled;
    if (std::optional<std::string> displaced = displacedNameMessage(fields, line, names))
        return displaced;
    if (std::optional<std::string> displaced = nameInField2Message(fields, line, above))
        return displaced;
    return unplacedFirstFieldMessage(fields.mark);
}

// A fixed-field name with text after a blank in columns 1-8 ("GRID 101"):
// the text is in no field.
std::string textAfterNameMessage(std::string_view firstField)
{
    return "field 1 (columns 1-8) holds " + quotedText(firstField) +
           ", a name with text after a blank, which stands in no field that Nastran reads. Write the name alone "
           "in field 1 (a \"*\" after it makes the card large field) and each value in its own field.";
}

// A replication line ("=", "==", "=*1", "=(3)"): the card above again, its
// fields changed as the line says.
bool isReplication(std::string_view mark)
{
    return mark.starts_with('=');
}

std::string replicationMessage(std::string_view mark)
{
    return "the replication line " + quotedText(mark) +
           " repeats the card above with changes, which no program here carries out; write each card in full.";
}

// A continuation line with no card above it: its values would belong to none.
std::string noCardAboveMessage(std::string_view mark)
{
    return "a continuation line (field 1 " + (mark.empty() ? std::string("blank") : "holds " + quotedText(mark)) +
           ") stands before any card, so its values belong to no card.";
}

// Whether a fault of data field i is told after the card's id ("GRID 90001:
// ..."): a field after the id of a card that has one.
bool namesId(const BulkCard& card, const CardLayout* layout, std::size_t i)
{
    return i != 0 && layout && layout->identified && isInteger(card.field(0));
}

BulkCard::LineFault lineFault(std::size_t line, std::string message, bool anyCard = false)
{
    BulkCard::LineFault fault;
    fault.line = line;
    fault.message = std::move(message);
    fault.anyCard = anyCard;
    return fault;
}

BulkCard::LineFault markFault(std::size_t line, std::string_view mark, std::string_view announced,
                              std::size_t announcedLine)
{
    BulkCard::LineFault fault = lineFault(line, {});
    fault.mark = mark;
    fault.announced = trim(announced);
    fault.announcedLine = announcedLine;
    return fault;
}

// A continuation's mark that no card above it announces, and that a card
// before that one announced without getting its line: the line stands away
// from its card.
BulkCard::LineFault awayFault(std::size_t line, std::string_view mark, std::string_view announced,
                              std::size_t announcedLine)
{
    BulkCard::LineFault fault = markFault(line, mark, announced, announcedLine);
    fault.away = true;
    return fault;
}

}  // namespace

// The card being gathered and what its lines so far announce.
class CardGatherer::Lines {
public:
    Lines(Done done, IndentedNames names) : done_(std::move(done)), names_(names) {}

    void take(std::string_view line, std::size_t number)
    {
        line = withoutComment(withoutByteOrderMark(line));
        if (isBlank(line))
            return;
        // An INCLUDE after blanks is told as one in column 1.
        if (const std::string_view include = includeStatement(line); !include.empty())
            line = include;
        std::optional<TabOverrun> overrun;
        std::optional<TabSkip> skip;
        if (line.find('\t') != std::string_view::npos) {
            overrun = tabOverrun(line);
            skip = tabSkip(line);
            expanded_ = expandTabs(line);
            line = expanded_;
        }
        LineFields fields = splitLine(line);
        // A card repeated is passed over as the card is, and refused where it is read.
        if (inCard_ && isReplication(fields.mark) && !spoiledFirstField(nameField(fields, line))) {
            std::string repeated = card_.name;
            begin(fields, number);
            card_.name = std::move(repeated);
            card_.fault = lineFault(number, replicationMessage(fields.mark));
            return;
        }
        const std::string_view above = inCard_ ? std::string_view(card_.name) : std::string_view();
        if (const std::optional<std::string> noCard = firstFieldFault(fields, line, names_, above)) {
            // The line may be a continuation of the card above, which would
            // lack its values: that card is refused for it too.
            if (inCard_ && !card_.fault)
                card_.fault = lineFault(number, *noCard, true);
            begin(fields, number);
            card_.fault = lineFault(number, *noCard, true);
            return;
        }
        if (startsCard(fields.mark)) {
            begin(fields, number);
            const std::size_t blank = card_.name.find(' ');
            if (fields.form == LineForm::Free && !nameCutByComma(fields.mark).empty()) {
                card_.fault = lineFault(number, commaCutMessage(line));
            } else if (blank != std::string::npos) {
                card_.fault = lineFault(number, textAfterNameMessage(fields.mark));
                card_.name.resize(blank);  // refused where that card is read
            } else if (overrun) {
                card_.fault = lineFault(number, tabOverrunMessage(*overrun));
            }
            judgeTypes(line, number, 0, fields.form);
            if (skip)
                card_.tabSkip = BulkCard::TabSkipAt{number, *skip};
            return;
        }
        if (!inCard_) {
            begin(fields, number);
            card_.fault = lineFault(number, noCardAboveMessage(fields.mark), true);
            return;
        }
        if (std::optional<Announcer> announcer = announcerAway(fields.mark)) {
            begin(fields, number);
            card_.name = std::move(announcer->card);
            card_.fault = awayFault(number, fields.mark, announcer->mark, announcer->line);
            return;
        }
        if (!card_.fault)
            card_.fault = continuationFault(fields, line, number, overrun);
        if (skip && !card_.tabSkip)
            card_.tabSkip = BulkCard::TabSkipAt{number, *skip};
        // Its fields continue the card's numbering, a small-field line at a
        // multiple of 8 and a large-field one at a multiple of 4.
        const std::size_t first = roundUp(card_.data.size(), fields.perLine);
        card_.data.resize(first);
        card_.continuations.push_back({number, first, fields.form, fields.perLine});
        append(fields, number);
        judgeTypes(line, number, first, fields.form);
    }

    void finish() { endCard(); }

private:
    void begin(LineFields& fields, std::size_t number)
    {
        endCard();
        card_ = BulkCard();
        std::string_view name = fields.mark;
        if (name.ends_with('*'))
            name = trim(name.substr(0, name.size() - 1));  // older decks write "CONM2  *"
        card_.name = upper(name);
        if (card_.name != layoutName_) {
            layoutName_ = card_.name;
            layout_ = cardLayout(layoutName_);
        }
        card_.line = number;
        card_.form = fields.form;
        card_.perLine = fields.perLine;
        append(fields, number);
        inCard_ = true;
    }

    void append(LineFields& fields, std::size_t number)
    {
        if (card_.data.empty())
            card_.data = std::move(fields.data);
        else
            card_.data.insert(card_.data.end(), std::make_move_iterator(fields.data.begin()),
                              std::make_move_iterator(fields.data.end()));
        card_.reach = roundUp(card_.data.size(), fields.perLine);
        if (fields.field10.empty())
            announced_.clear();
        else
            announced_ = fields.field10;
        announcedLine_ = number;
        announces_ = fields.announces;
    }

    // The card whose last line announced a continuation with the mark that
    // no line gave.
    struct Announcer {
        std::string card;
        std::size_t line = 0;
        std::string mark;
    };

    // The card that announced `mark` of a continuation that the card above
    // does not announce, if a card before that one did and got no line.
    std::optional<Announcer> announcerAway(std::string_view mark)
    {
        if (unmet_.empty() || markName(mark).empty()
            || (!markName(announced_).empty() && !marksDiffer(announced_, mark)))
            return std::nullopt;
        const auto found = unmet_.find(upper(markName(mark)));
        if (found == unmet_.end())
            return std::nullopt;
        Announcer announcer = std::move(found->second);
        unmet_.erase(found);
        return announcer;
    }

    // A field of line `number`, from data field `first` on, whose text is not
    // of the type Nastran reads there: a fault of the card, unless one of its
    // lines already has one (a line read otherwise than written is told first).
    void judgeTypes(std::string_view line, std::size_t number, std::size_t first, LineForm form)
    {
        if (card_.fault || !layout_)
            return;
        if (std::optional<FieldTypeFault> typeFault = fieldTypeFault(card_, *layout_, first, form, line)) {
            card_.fault = lineFault(number, std::move(typeFault->message));
            card_.fault->namesId = namesId(card_, layout_, typeFault->field);
        }
    }

    // Hands the card over, its trailing blank fields dropped.
    void endCard()
    {
        if (!inCard_)
            return;
        if (announces_ && !markName(announced_).empty())
            unmet_.insert_or_assign(upper(markName(announced_)),
                                    Announcer{card_.name, announcedLine_, std::string(trim(announced_))});
        card_.lacksAnnouncedContinuation = announces_;
        while (!card_.data.empty() && card_.data.back().empty())
            card_.data.pop_back();
        inCard_ = announces_ = false;
        done_(card_);
    }

    // What makes a continuation line read otherwise than written, in the
    // order a reader meets them.
    std::optional<BulkCard::LineFault> continuationFault(const LineFields& fields, std::string_view line,
                                                         std::size_t number,
                                                         const std::optional<TabOverrun>& overrun) const
    {
        if (isNumberMark(fields.mark))
            return lineFault(number, numberMarkMessage(fields.mark));
        if (fields.form == LineForm::Free && !nameCutByComma(fields.mark).empty())
            return lineFault(number, commaCutMessage(line));
        if (marksDiffer(announced_, fields.mark))
            return markFault(number, fields.mark, announced_, announcedLine_);
        if (overrun)
            return lineFault(number, tabOverrunMessage(*overrun));
        return std::nullopt;
    }

    Done done_;
    IndentedNames names_;
    BulkCard card_;
    bool inCard_ = false;
    std::string expanded_;
    // The layout of the cards last named so, kept as decks give cards of a
    // name in runs.
    std::string layoutName_;
    const CardLayout* layout_ = nullptr;
    std::string announced_;  // field 10 of the card's last line so far
    std::size_t announcedLine_ = 0;
    bool announces_ = false;
    // By mark without its first column, upper case.
    std::unordered_map<std::string, Announcer> unmet_;
};

CardGatherer::CardGatherer(Done done, IndentedNames names)
    : lines_(std::make_unique<Lines>(std::move(done), names))
{
}

CardGatherer::~CardGatherer() = default;

void CardGatherer::take(std::string_view line, std::size_t number)
{
    lines_->take(line, number);
}

void CardGatherer::finish()
{
    lines_->finish();
}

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

std::size_t BulkCard::lineOf(std::size_t i) const
{
    if (!reaches(i))
        return line;
    std::size_t at = line;
    for (const Continuation& next : continuations) {
        if (next.field > i)
            break;
        at = next.line;
    }
    return at;
}

std::string BulkCard::fieldPlace(std::size_t i) const
{
    std::size_t first = 0;
    LineForm lineForm = form;
    for (const Continuation& next : continuations) {
        if (next.field > i)
            break;
        first = next.field;
        lineForm = next.form;
    }
    const std::size_t k = i - first;  // on its line
    if (lineForm == LineForm::Free)
        return "its free-field line's data field " + std::to_string(k + 1);
    const std::size_t width = lineForm == LineForm::Large ? 16 : 8;
    const std::size_t from = firstDataColumn + width * k;
    return "field " + std::to_string(k + 2) + " (columns " + std::to_string(from) + "-" +
           std::to_string(from + width - 1) + ")";
}

void BulkCard::shiftLines(std::size_t lines)
{
    line += lines;
    for (Continuation& next : continuations)
        next.line += lines;
    if (fault) {
        fault->line += lines;
        if (fault->announcedLine != 0)
            fault->announcedLine += lines;
    }
    if (tabSkip)
        tabSkip->line += lines;
}

std::vector<BulkCard> parseBulkCards(const std::vector<std::string>& lines, IndentedNames names)
{
    const std::vector<std::string_view> views(lines.begin(), lines.end());
    return parseBulkCards(views, names);
}

std::vector<BulkCard> parseBulkCards(std::span<const std::string_view> lines, IndentedNames names)
{
    std::vector<BulkCard> cards;
    cards.reserve(lines.size());
    CardGatherer gatherer([&cards](BulkCard& card) { cards.push_back(std::move(card)); }, names);
    for (std::size_t n = 0; n < lines.size(); ++n)
        gatherer.take(lines[n], n + 1);
    gatherer.finish();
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

// Field i of the card's layout read as a field of `type`: its name, and the
// lowest id it takes.
TypedField typedAs(const BulkCard& card, std::size_t i, FieldType type)
{
    const CardLayout* layout = cardLayout(card.name);
    const TypedField* field = layout ? layout->at(i) : nullptr;
    TypedField typed = field ? *field : TypedField{};
    typed.type = type;
    return typed;
}

// `message` of data field i as the gathering tells a field's fault: after
// the card's name, and its id where the field is another.
std::string fieldMessage(const BulkCard& card, std::size_t i, std::string message)
{
    BulkCard::LineFault fault = lineFault(card.lineOf(i), std::move(message));
    fault.namesId = namesId(card, cardLayout(card.name), i);
    return cardFaultMessage(card, fault);
}

std::optional<int> idFrom(const BulkCard& card, std::size_t i, bool blankIsZero, std::string& error)
{
    const TypedField field = typedAs(card, i, FieldType::Id);
    if (card.field(i).empty()) {
        if (blankIsZero)
            return 0;
        error = fieldMessage(card, i, blankIdMessage(card, field, i));
        return std::nullopt;
    }
    // Parsed once; the message is made only for a fault.
    const std::optional<std::int64_t> id = card.integer(i);
    if (id && *id >= field.lowest && *id <= highestCardId)
        return static_cast<int>(*id);
    if (std::optional<std::string> fault = fieldValueFault(card, field, i, false))
        error = fieldMessage(card, i, std::move(*fault));
    return std::nullopt;
}

}  // namespace

std::optional<int> cardId(const BulkCard& card, std::size_t i, std::string& error)
{
    return idFrom(card, i, false, error);
}

std::optional<int> optionalCardId(const BulkCard& card, std::size_t i, std::string& error)
{
    return idFrom(card, i, true, error);
}

std::optional<double> cardReal(const BulkCard& card, std::size_t i, std::string& error, bool single)
{
    const std::string_view text = card.field(i);
    if (text.empty())
        return 0.0;
    const std::optional<double> value = card.real(i);
    if (value && !realFault(text, *value, single))
        return value;
    if (std::optional<std::string> fault = fieldValueFault(card, typedAs(card, i, FieldType::Real), i, single))
        error = fieldMessage(card, i, std::move(*fault));
    return std::nullopt;
}

std::optional<BulkCard::LineFault> refusedFault(const BulkCard& card, bool (*reads)(std::string_view name))
{
    if (card.fault) {
        if (card.fault->anyCard || reads(card.name))
            return card.fault;
        return std::nullopt;
    }
    std::optional<BulkCard::LineFault> past = valuePastLastField(card);
    if (past && !reads(card.name))
        past.reset();
    return past;
}

std::string cardFaultMessage(const BulkCard& card, const BulkCard::LineFault& fault, const LinePlace& place)
{
    if (fault.anyCard)
        return fault.message;
    if (fault.announcedLine == 0)
        return card.name + (fault.namesId ? " " + std::string(card.field(0)) : std::string()) + ": " + fault.message;
    const std::string where = place ? place(fault.announcedLine) : "line " + std::to_string(fault.announcedLine);
    if (fault.away)
        return card.name + ": the continuation line " + quotedText(fault.mark) + " stands away from its card, the " +
               card.name + " whose field 10 announces it (" + where +
               "): these programs take a card's continuation lines right below it (Nastran sorts the deck "
               "first). Move the line below its card.";
    return card.name + ": " + markMismatchMessage(fault.mark, fault.announced, where);
}

const BulkCard* continuationAwayFrom(const BulkCard& card, std::span<const BulkCard> later)
{
    const auto away = std::find_if(later.begin(), later.end(), [&card](const BulkCard& record) {
        return record.fault && record.fault->away && record.fault->announcedLine == card.lastLine();
    });
    return away == later.end() ? nullptr : &*away;
}

std::string cardFaultMessage(const BulkCard& card)
{
    return card.fault ? cardFaultMessage(card, *card.fault) : std::string();
}

bool isCardOfOurReaders(std::string_view name)
{
    return cardLayout(name) || name == "DMI";
}

std::optional<std::size_t> dataFieldCount(std::string_view name)
{
    const CardLayout* layout = cardLayout(name);
    if (!layout || layout->count == 0)
        return std::nullopt;
    return layout->count;
}

std::optional<BulkCard::LineFault> valuePastLastField(const BulkCard& card)
{
    constexpr std::size_t fewestFields = 4;  // of the cards dataFieldCount knows
    if (card.data.size() <= fewestFields)
        return std::nullopt;
    const std::optional<std::size_t> count = dataFieldCount(card.name);
    if (!count || card.data.size() <= *count)
        return std::nullopt;
    std::size_t i = *count;
    while (card.data[i].empty())
        ++i;  // the last field is not blank
    return lineFault(
        card.lineOf(i),
        cformat("%s holds %s, past the last of the card's %zu data fields, where nothing is read. A line "
                "takes the form its first character gives (\"*\": 4 fields of 16 columns, else 8 fields of 8), "
                "so a card that mixes large-field and small-field lines moves its values on: write its lines "
                "in one form.",
                card.fieldPlace(i).c_str(), quotedText(card.data[i]).c_str(), *count));
}

namespace {

// The character that starts `text`, a UTF-8 sequence, as a message names it.
std::string characterName(std::string_view text)
{
    const auto byte = [&](std::size_t k) { return static_cast<unsigned char>(text[k]); };
    const unsigned char lead = byte(0);
    std::size_t length = lead >= 0xF0 ? 4 : lead >= 0xE0 ? 3 : lead >= 0xC0 ? 2 : 1;
    std::uint32_t code = length == 4 ? lead & 0x07u : length == 3 ? lead & 0x0Fu : lead & 0x1Fu;
    bool whole = length > 1 && length <= text.size();
    for (std::size_t k = 1; whole && k < length; ++k) {
        whole = (byte(k) & 0xC0) == 0x80;
        code = code << 6 | (byte(k) & 0x3Fu);
    }
    if (!whole)
        return cformat("the byte 0x%02X", lead);
    std::string name = cformat("the character U+%04X", code);
    if (code == 0xA0)
        name += " (a no-break space)";
    else if (code >= 0x2000 && code <= 0x200D)
        name += " (a space of typography, zero-width or other)";
    else if (code == 0xFEFF)
        name += " (a byte-order mark: files joined byte for byte?)";
    else if (code >= 0xFF01 && code <= 0xFF5E)
        name += " (a full-width form)";
    return name;
}

}  // namespace

std::optional<std::string> spoiledFirstFieldMessage(std::string_view firstField)
{
    const auto spoiled = std::find_if(firstField.begin(), firstField.end(), [](char c) {
        const auto byte = static_cast<unsigned char>(c);
        return byte < 0x20 || byte > 0x7E;
    });
    if (spoiled == firstField.end())
        return std::nullopt;
    const auto at = static_cast<std::size_t>(spoiled - firstField.begin());
    const std::string before = at == 0 ? std::string("starts with ")
                                       : "holds " + quotedText(firstField.substr(0, at)) + " and then ";
    return "field 1 " + before + characterName(firstField.substr(at)) +
           ", which no card name or continuation mark holds: the line would be taken for an unknown "
           "card and dropped. Write the name in ASCII letters and digits, and plain blanks after it.";
}

std::optional<std::string> lineOfNoCardMessage(std::string_view line)
{
    line = withoutComment(withoutByteOrderMark(line));
    if (isBlank(line) || !includeStatement(line).empty())
        return std::nullopt;
    std::string expanded;
    if (line.find('\t') != std::string_view::npos) {
        expanded = expandTabs(line);
        line = expanded;
    }
    return firstFieldFault(splitLine(line), line, IndentedNames::Refused);
}

std::string_view includeStatement(std::string_view line)
{
    const std::string_view statement = line.substr(std::min(line.find_first_not_of(" \t"), line.size()));
    constexpr std::string_view include = "INCLUDE";
    const auto sameLetter = [](char upperCase, char c) {
        return upperCase == std::toupper(static_cast<unsigned char>(c));
    };
    if (statement.size() < include.size() ||
        !std::equal(include.begin(), include.end(), statement.begin(), sameLetter))
        return {};
    if (statement.size() == include.size())
        return statement;
    const char after = statement[include.size()];
    return after == ' ' || after == '\t' || after == '\'' ? statement : std::string_view();
}

std::string_view withoutComment(std::string_view line)
{
    return line.substr(0, line.find('$'));
}

std::string_view withoutByteOrderMark(std::string_view line)
{
    if (line.starts_with("\xEF\xBB\xBF"))
        line.remove_prefix(3);
    return line;
}

bool marksDiffer(std::string_view announced, std::string_view mark)
{
    const std::string_view a = markName(announced);
    const std::string_view b = markName(mark);
    // Decks that leave out the "+" in field 10 ("C23" above "+C23") mean the
    // same mark.
    return !a.empty() && !b.empty() && !sameLetters(a, b) && !sameLetters(markWithoutSign(announced), b);
}

std::string markMismatchMessage(std::string_view mark, std::string_view announced, const std::string& where)
{
    return "the continuation line's mark " + quotedText(mark) + " is not " + quotedText(announced) +
           ", the mark that field 10 of the line before it announces (" + where +
           "): the line continues another card. Put each continuation line right below its card, or make "
           "the marks agree.";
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

std::string_view nameOfCardCutByComma(const BulkCard& card)
{
    return card.form == LineForm::Free ? nameCutByComma(card.name) : std::string_view();
}

std::string_view nameCutByComma(std::string_view firstField)
{
    const std::size_t blank = firstField.find_first_of(" \t");
    if (blank == std::string_view::npos || trim(firstField.substr(blank)) == "*")
        return {};
    std::string_view name = firstField.substr(0, blank);
    if (name.ends_with('*'))
        name.remove_suffix(1);  // a large-field line
    return name;
}

std::string cardCutByCommaMessage(const BulkCard& card, std::string_view firstLine)
{
    return std::string(nameOfCardCutByComma(card)) + ": " + commaCutMessage(firstLine);
}

namespace {

// A comma between digits, the only one of its blank-parted word ("12,31"):
// a number's decimal comma, not a comma that parts values.
bool isDecimalComma(std::string_view around, std::size_t comma)
{
    const auto digit = [](char c) { return std::isdigit(static_cast<unsigned char>(c)) != 0; };
    return comma > 0 && comma + 1 < around.size() && digit(around[comma - 1]) && digit(around[comma + 1]) &&
           around.find(',', comma + 1) == std::string_view::npos;
}

}  // namespace

std::string commaCutMessage(std::string_view line)
{
    const std::size_t comma = std::min(line.find(','), line.size());
    const std::size_t start = line.find_last_of(" \t", comma);
    const std::size_t from = start == std::string_view::npos ? 0 : start + 1;
    const std::string_view around = line.substr(from, line.find_first_of(" \t", comma) - from);
    if (isDecimalComma(around, comma - from))
        return "the fixed-field line holds a comma (" + quotedText(around) +
               "), which makes it free field and shifts every field; write a decimal point.";
    // Commas that part values after a name and a value in fixed columns.
    const std::string_view first = trim(line.substr(0, comma));
    const std::size_t blank = first.find_first_of(" \t");
    const std::string freeField = std::string(first.substr(0, blank)) + "," +
                                  std::string(trim(first.substr(std::min(blank, first.size())))) +
                                  std::string(line.substr(comma));
    return "the line holds a comma, so Nastran reads it as free field, whose fields the commas part: its first "
           "field, " + quotedText(first) + ", holds text after blanks, which no card's name or continuation mark "
           "holds. Write the line in free field throughout (" + quotedText(trim(freeField)) +
           ") or in fixed columns without commas.";
}

}  // namespace common
