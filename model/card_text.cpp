#include "model/card_text.h"

#include <cctype>
#include <cmath>
#include <limits>
#include <optional>

#include "common/fixed_fields.h"
#include "common/nastran_cards.h"
#include "common/numbers.h"
#include "common/text_format.h"

namespace aero {

namespace {

constexpr std::size_t smallPerLine = 8;
constexpr std::size_t largePerLine = 4;
// Data fields of a fixed-column line stand in columns 9-72.
constexpr std::size_t firstDataColumn = 9;
constexpr std::size_t lastDataColumn = 72;

bool isLetter(char c)
{
    return std::isalpha(static_cast<unsigned char>(c)) != 0;
}

// The part of a line before an inline "$" comment.
std::string_view withoutComment(std::string_view line)
{
    return line.substr(0, line.find('$'));
}

bool isFreeField(std::string_view line)
{
    return withoutComment(line).find(',') != std::string_view::npos;
}

std::vector<std::string_view> freeFieldTokens(std::string_view line)
{
    line = withoutComment(line);
    std::vector<std::string_view> tokens;
    for (;;) {
        const std::size_t comma = line.find(',');
        tokens.push_back(common::trim(line.substr(0, comma)));
        if (comma == std::string_view::npos)
            return tokens;
        line.remove_prefix(comma + 1);
    }
}

// Field 1: the card name or the continuation mark.
std::string_view lineMark(std::string_view line)
{
    if (isFreeField(line))
        return freeFieldTokens(line).front();
    return common::trim(common::columns(line, 1, 8));
}

bool isContinuation(std::string_view line)
{
    if (common::isBlank(line) || isCommentLine(line))
        return false;
    const std::string_view mark = lineMark(line);
    return mark.empty() || mark.front() == '+' || mark.front() == '*';
}

bool announcesContinuation(std::string_view line)
{
    if (isFreeField(line))
        return false;
    const std::string_view mark = common::columns(line, 73, 73);
    return mark == "+" || mark == "*";
}

void padTo(CardText& card, std::size_t multiple, std::size_t lineNumber)
{
    while (card.data.size() % multiple != 0) {
        card.data.emplace_back();
        card.fieldLines.push_back(lineNumber);
    }
}

void appendField(CardText& card, std::string_view text, std::size_t lineNumber)
{
    card.data.emplace_back(text);
    card.fieldLines.push_back(lineNumber);
}

void appendFreeFieldLine(CardText& card, std::string_view line, std::size_t lineNumber)
{
    const std::vector<std::string_view> tokens = freeFieldTokens(line);
    const bool large = !tokens.front().empty() && tokens.front().back() == '*';
    const std::size_t perLine = large ? largePerLine : smallPerLine;
    padTo(card, perLine, lineNumber);
    // Past a full line of data fields comes the mark of an implied continuation.
    for (std::size_t i = 1; i < tokens.size(); ++i) {
        if ((i - 1) % (perLine + 1) != perLine)
            appendField(card, tokens[i], lineNumber);
    }
    padTo(card, perLine, lineNumber);
}

// Fields that each fill their columns may touch, as Nastran writes them
// ("12345.67234.5678"); a number standing inside two fields is one number
// cut in two.
void recordCutNumbers(CardText& card, std::string_view line, std::size_t firstField, std::size_t width)
{
    for (std::size_t edge = firstDataColumn + width - 1; edge + width <= lastDataColumn; edge += width) {
        const std::optional<common::ColumnRange> run = common::numberAcrossEdge(line, edge);
        if (!run || run->first <= edge + 1 - width || run->last >= edge + width)
            continue;
        const std::size_t left = firstField + (edge + 1 - firstDataColumn) / width - 1;
        const std::string text(common::columns(line, run->first, run->last));
        card.cutNumbers.push_back({left, text, *run, {edge + 1 - width, edge}});
        card.cutNumbers.push_back({left + 1, text, *run, {edge + 1, edge + width}});
    }
}

void appendFixedFieldLine(CardText& card, std::string_view line, std::size_t lineNumber)
{
    const std::string_view mark = lineMark(line);
    const bool large = line.front() == '*' || (!mark.empty() && mark.back() == '*');
    const std::size_t perLine = large ? largePerLine : smallPerLine;
    const std::size_t width = large ? 16 : 8;
    padTo(card, perLine, lineNumber);
    recordCutNumbers(card, line, card.data.size(), width);
    for (std::size_t first = firstDataColumn; first <= lastDataColumn; first += width)
        appendField(card, common::trim(common::columns(line, first, first + width - 1)), lineNumber);
}

void appendLine(CardText& card, std::string_view line, std::size_t lineNumber)
{
    if (isFreeField(line))
        appendFreeFieldLine(card, line, lineNumber);
    else
        appendFixedFieldLine(card, line, lineNumber);
}

[[noreturn]] void throwField(const CardText& card, std::size_t i, std::string_view name,
                             std::string_view problem)
{
    throw CardError(card.lineOf(i), card.name + " field " + std::string(name) + ": " +
                                        common::quotedText(card.field(i)) + " " + std::string(problem));
}

[[noreturn]] void throwCut(const CardText& card, const CardText::CutNumber& cut, const std::string& what)
{
    throw cutNumberError(card.lineOf(cut.field), what, cut.text, cut.number, cut.fieldColumns);
}

// A line of the card read otherwise than written. The reader ends every
// refusal with its own full stop.
[[noreturn]] void refuseLine(const CardText& card, std::size_t lineNumber, std::string why)
{
    if (why.back() == '.')
        why.pop_back();
    throw CardError(lineNumber, card.name + ": " + why);
}

// A tab after a text too long for its field shifts every later field.
void refuseTabOverrun(const CardText& card, std::string_view line, std::size_t lineNumber)
{
    if (const std::optional<common::TabOverrun> overrun = common::tabOverrun(line))
        refuseLine(card, lineNumber, common::tabOverrunMessage(*overrun));
}

// The first tab of the card that leaves a field blank after a full one.
void noteTabSkip(CardText& card, std::string_view line, std::size_t lineNumber)
{
    if (card.tabSkip)
        return;
    if (const std::optional<common::TabSkip> skip = common::tabSkip(line))
        card.tabSkip = common::BulkCard::TabSkipAt{lineNumber, *skip};
}

void refuseCut(const CardText& card, std::size_t i, std::string_view name)
{
    for (const CardText::CutNumber& cut : card.cutNumbers)
        if (cut.field == i)
            throwCut(card, cut, card.name + " field " + std::string(name));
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

bool startsCard(std::string_view line)
{
    if (common::isBlank(line) || isCommentLine(line))
        return false;
    const std::string expanded = common::expandTabs(line);
    const std::string_view mark = lineMark(expanded);
    return !mark.empty() && isLetter(mark.front());
}

std::string cardName(std::string_view line)
{
    if (!startsCard(line))
        return {};
    const std::string expanded = common::expandTabs(line);
    std::string name(lineMark(expanded));
    if (name.back() == '*')
        name.pop_back();
    for (char& c : name)
        c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    return name;
}

std::string_view CardText::field(std::size_t i) const
{
    return reaches(i) ? std::string_view(data[i]) : std::string_view();
}

std::size_t CardText::lineOf(std::size_t i) const
{
    return reaches(i) ? fieldLines[i] : firstLine;
}

CardText gatherCard(const std::vector<std::string>& lines, std::size_t first)
{
    CardText card;
    card.firstLine = first + 1;
    std::string lastLine = common::expandTabs(lines[first]);
    card.name = std::string(lineMark(lastLine));
    if (card.name.back() == '*')
        card.name.pop_back();
    refuseTabOverrun(card, lines[first], first + 1);
    noteTabSkip(card, lines[first], first + 1);
    appendLine(card, lastLine, first + 1);
    std::size_t last = first;
    for (std::size_t j = first + 1; j < lines.size(); ++j) {
        if (common::isBlank(lines[j]) || isCommentLine(lines[j]))
            continue;
        std::string line = common::expandTabs(lines[j]);
        // A number where the mark belongs is the data of a free-field line
        // continued after a trailing comma: taken for the mark, it would be lost.
        if (const std::string_view mark = lineMark(line); common::isNumberMark(mark))
            refuseLine(card, j + 1, common::numberMarkMessage(mark));
        if (!isContinuation(line))
            break;
        refuseTabOverrun(card, lines[j], j + 1);
        noteTabSkip(card, lines[j], j + 1);
        appendLine(card, line, j + 1);
        last = j;
        lastLine = std::move(line);
    }
    if (announcesContinuation(lastLine))
        throw CardError(last + 1, card.name +
                                      ": the continuation line announced in column 73 is missing");
    card.end = last + 1;
    return card;
}

void refuseCutNumbers(const CardText& card)
{
    if (!card.cutNumbers.empty())
        throwCut(card, card.cutNumbers.front(), card.name);
}

std::int32_t intField(const CardText& card, std::size_t i, std::string_view name)
{
    refuseCut(card, i, name);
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

double realField(const CardText& card, std::size_t i, std::string_view name)
{
    return common::toSingle(realFieldAsWritten(card, i, name));
}

double realFieldAsWritten(const CardText& card, std::size_t i, std::string_view name)
{
    refuseCut(card, i, name);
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
