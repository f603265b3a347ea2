#include "common/deck_sections.h"

#include <algorithm>
#include <cctype>
#include <utility>

#include "common/fixed_fields.h"
#include "common/nastran_cards.h"
#include "common/text_format.h"

namespace common {

namespace {

// `text` begins with `prefix` (upper case) in any case.
bool startsWithUpper(std::string_view text, std::string_view prefix)
{
    if (text.size() < prefix.size())
        return false;
    for (std::size_t k = 0; k < prefix.size(); ++k) {
        if (std::toupper(static_cast<unsigned char>(text[k])) != prefix[k])
            return false;
    }
    return true;
}

// `line` begins with `word` in any case, followed by its end, a blank or a quote.
bool startsWord(std::string_view line, std::string_view word)
{
    if (!startsWithUpper(line, word))
        return false;
    return line.size() == word.size() || line[word.size()] == ' ' || line[word.size()] == '\t'
           || line[word.size()] == '\'';
}

// What parts the words of a BEGIN statement after its first: "BEGIN BULK
// SUPER = 1", "BEGIN SUPER     111" (a punch file's fixed fields).
bool partsWords(char c)
{
    return c == ' ' || c == '\t' || c == ',' || c == '=';
}

std::string_view afterParting(std::string_view text)
{
    std::size_t k = 0;
    while (k < text.size() && partsWords(text[k]))
        ++k;
    return text.substr(k);
}

// `text` begins with `word` in any case, followed by its end or what parts words.
bool startsPartedWord(std::string_view text, std::string_view word)
{
    return startsWithUpper(text, word) && (text.size() == word.size() || partsWords(text[word.size()]));
}

// The sections of the bulk data that BEGIN opens beside the main one, by the
// word that names them, and what they hold.
struct PartitionKind {
    std::string_view word;
    const char* holds;
};
constexpr PartitionKind partitionKinds[] = {
    {"SUPER", "part superelement"},
    {"AUXMODEL", "auxiliary model"},
    {"AFPM", "acoustic field point mesh"},
    {"ARBMODEL", "beam cross-section model"},
    {"FLXBDY", "flexible body"},
    {"MASSID", "incremental mass case"},
    {"MODULE", "module"},
    {"TRMC", "trim component"},
    {"UDS", "user-defined subroutines"},
};

// What a BEGIN statement opens.
struct Opened {
    enum class Kind { Nothing, MainBulkData, Partition } kind = Kind::Nothing;
    std::string partition;  // "part superelement 1"
};

Opened openedBy(std::string_view line)
{
    const std::string_view text = trim(line);
    if (!startsWord(text, "BEGIN"))
        return {};
    // As Nastran's own delimiter, BEGIN then BULK after blanks: a text that
    // follows BULK and names no partition (a sequence number) is no matter.
    std::string_view rest = afterParting(text.substr(5));
    const bool bulk = startsWithUpper(rest, "BULK");
    if (startsPartedWord(rest, "BULK"))
        rest = afterParting(rest.substr(4));
    for (const PartitionKind& kind : partitionKinds) {
        if (!startsPartedWord(rest, kind.word))
            continue;
        const std::string_view after = afterParting(rest.substr(kind.word.size()));
        const std::string_view id = after.substr(0, std::min(after.find_first_of(" \t,=$"), after.size()));
        // An id of a card's width, else quoted, which keeps a message short.
        constexpr std::size_t widestId = 16;
        std::string holds(kind.holds);
        if (!id.empty())
            holds += " " + (id.size() <= widestId ? std::string(id) : quotedText(id));
        return {Opened::Kind::Partition, holds};
    }
    return {bulk ? Opened::Kind::MainBulkData : Opened::Kind::Nothing, {}};
}

bool isCommentOrBlank(std::string_view line)
{
    const std::string_view text = trim(line);
    return text.empty() || text.front() == '$';
}

// The line's first word in upper case: letters, digits and underscores.
std::string firstWord(std::string_view line)
{
    const std::string_view text = trim(line);
    std::string word;
    for (const char c : text) {
        if (!std::isalnum(static_cast<unsigned char>(c)) && c != '_')
            break;
        word += static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    }
    return word;
}

// Statements that open a deck's NASTRAN, file management or executive
// control section; none is the name of a bulk data card.
bool opensControl(std::string_view line)
{
    static const char* const words[] = {
        "NASTRAN", "ASSIGN",  "INIT",    "RESTART",  "DBLOCATE", "DBSETDEL", "DBCLEAN",
        "DBDICT",  "DBDIR",   "DBFIX",   "DBLOAD",   "DBUNLOAD", "DBUPDATE", "ACQUIRE",
        "ENDJOB",  "PROJ",    "CONNECT", "ID",       "SOL",      "TIME",     "DIAG",
        "CEND",    "COMPILE", "COMPILER", "ALTER",   "MALTER",   "GEOMCHECK", "ECHOOFF",
        "ECHOON",  "DOMAINSOLVER",
    };
    const std::string word = firstWord(line);
    return std::any_of(std::begin(words), std::end(words),
                       [&](const char* control) { return word == control; });
}

// A line of bulk data that no statement of executive or case control can be
// taken for: a card a reader of ours takes up, or a continuation line.
bool isSurelyBulkData(std::string_view line)
{
    const auto first = static_cast<unsigned char>(line.empty() ? ' ' : line[0]);
    if (first == '+' || first == '*')
        return true;
    if (std::isalpha(first))
        return isCardOfOurReaders(firstWord(line));
    const std::string_view text = trim(line);
    return !text.empty() && (std::isdigit(static_cast<unsigned char>(text[0])) || text[0] == '.' || text[0] == '-');
}

// A line of executive or case control that no bulk data card can be taken
// for: in the bulk data it is the mark of a control section pasted in.
bool isControlInBulk(std::string_view line)
{
    // Most cards are passed at their first letter.
    const int letter = std::toupper(static_cast<unsigned char>(line.empty() ? ' ' : line[0]));
    if (letter != 'S' && letter != 'C' && letter != 'B' && letter != 'T')
        return false;
    const std::string word = firstWord(line);
    return word == "SOL" || word == "CEND" || word == "SUBCASE" || word == "BEGIN"
           || word == "TITLE" || word == "SUBTITLE";
}

}  // namespace

DeckSections::DeckSections(Locate locate) : locate_(std::move(locate)) {}

// Lines before BEGIN BULK are dropped with it only while they are comments
// or control; a second BEGIN BULK, or control met in the bulk data, would
// drop or misread cards, and refuses the deck.
DeckSections::Verdict DeckSections::take(std::string_view line, const std::filesystem::path& file,
                                         std::size_t number, std::string& error)
{
    // Files joined byte for byte keep the second one's byte-order mark.
    line = withoutByteOrderMark(line);
    // Only a line that starts with B, E or white space can be a statement
    // that ends or opens a section: most lines are passed at their first
    // character.
    const auto first = static_cast<unsigned char>(line.empty() ? ' ' : line[0]);
    const int letter = std::toupper(first);
    const bool mayBeStatement = letter == 'B' || letter == 'E' || !std::isgraph(first);
    if (mayBeStatement && isEndData(line)) {
        endedAt_ = locate_(file, number);
        return Verdict::End;
    }
    const Opened opened = mayBeStatement ? openedBy(line) : Opened();
    if (section_ == Section::Partition) {
        partitions_ += opened.kind == Opened::Kind::Partition;
        if (opened.kind == Opened::Kind::MainBulkData && bulkAfterPartition_.empty())
            bulkAfterPartition_ = locate_(file, number);
        return Verdict::LeaveOut;
    }
    if (opened.kind == Opened::Kind::Partition)
        return beginPartition(line, opened.partition, locate_(file, number), error);
    if (opened.kind == Opened::Kind::MainBulkData) {
        if (section_ == Section::Bulk) {
            error = locate_(file, number)
                    + (bulkBegan_ ? ": a second BEGIN BULK, after the one at "
                                  : ": BEGIN BULK after bulk data cards, the first at ")
                    + sectionBegan_ + "; it would drop the cards before it.";
            return Verdict::Refuse;
        }
        section_ = Section::Bulk;
        sectionBegan_ = locate_(file, number);
        bulkBegan_ = true;
        noteMissingControl();
        return Verdict::BeginBulk;
    }
    if (section_ == Section::Opening && !isCommentOrBlank(line)) {
        section_ = Section::Unsettled;
        sectionBegan_ = locate_(file, number);
    }
    // An executive statement of a name no list holds (CHKPNT) is known for
    // one by the statements after it; a deck's first card by its name.
    if (section_ == Section::Unsettled) {
        if (opensControl(line) || isControlInBulk(line))
            section_ = Section::Control;
        else if (isSurelyBulkData(line))
            section_ = Section::Bulk;
    } else if (section_ == Section::Bulk && isControlInBulk(line)) {
        error = locate_(file, number) + ": " + quotedText(line)
                + " is executive or case control, which has no place in the bulk data begun "
                + (bulkBegan_ ? "by BEGIN BULK at " : "by the card at ") + sectionBegan_ + ".";
        return Verdict::Refuse;
    }
    if (section_ == Section::Bulk && !bulkHoldsCards_)
        bulkHoldsCards_ = !isCommentOrBlank(line);
    return Verdict::Keep;
}

// A partition after the main bulk data is left out with what follows it; one
// that no bulk data precedes leaves the deck without a model to read.
DeckSections::Verdict DeckSections::beginPartition(std::string_view line, std::string_view what,
                                                   const std::string& where, std::string& error)
{
    std::string opens =
        quotedText(line) + " opens the bulk data of " + std::string(what) + ", a partition that is not read";
    if (section_ == Section::Opening || section_ == Section::Control) {
        error = where + ": " + opens + ", and no main bulk data stands before it.";
        return Verdict::Refuse;
    }
    partitionAt_ = where;
    partitionOpens_ = std::move(opens);
    partitions_ = 1;
    section_ = Section::Partition;
    return Verdict::LeaveOut;
}

bool DeckSections::takeAfterEnd(std::string_view line, const std::filesystem::path& file, std::size_t number)
{
    if (!firstUnread_.empty())
        return false;
    if (isCommentOrBlank(line))
        return true;
    firstUnread_ = locate_(file, number) + " (" + quotedText(line) + ")";
    return false;
}

void DeckSections::takeMissingInclude(const std::string& place, const std::string& name, const std::string& remark)
{
    missingIncludes_.push_back({place, name, remark});
}

// What stands before BEGIN BULK can only be control, which is not read.
void DeckSections::noteMissingControl()
{
    for (const MissingInclude& include : missingIncludes_) {
        controlNotes_.push_back(include.place + ": the file of INCLUDE \"" + include.name
                                + "\" is not there; as it stands before BEGIN BULK (" + sectionBegan_
                                + "), it can hold only executive or case control, which is not read, and it is "
                                  "passed over."
                                + (include.remark.empty() ? "" : " " + include.remark));
    }
    missingIncludes_.clear();
}

bool DeckSections::beforeBulkData() const
{
    return section_ == Section::Opening || section_ == Section::Unsettled || section_ == Section::Control;
}

bool DeckSections::finish(std::vector<std::string>& notes, std::string& error) const
{
    // Lines that no statement or card settled are bulk data: a deck
    // without BEGIN BULK holds nothing else.
    if (section_ == Section::Control) {
        error = sectionBegan_
                + ": the deck opens with executive control but holds no BEGIN BULK, so none of "
                  "its lines is bulk data.";
        return false;
    }
    notes.insert(notes.end(), controlNotes_.begin(), controlNotes_.end());
    if (!partitionAt_.empty()) {
        const std::string leftOut =
            partitions_ == 1   ? std::string(": its cards are left out")
            : partitions_ == 2 ? std::string(": its cards and those of the partition after it are left out")
                               : cformat(": its cards and those of the %zu partitions after it are left out",
                                         partitions_ - 1);
        // A BEGIN BULK there may have been meant to open the main bulk data
        // again: it is told as left out too.
        const std::string read = bulkAfterPartition_.empty()
                                     ? ", and the main bulk data before it is read."
                                     : ", and so are the BEGIN BULK at " + bulkAfterPartition_
                                           + " and the cards that follow it; the main bulk data before the "
                                             "partition is read.";
        notes.push_back(partitionAt_ + ": " + partitionOpens_ + leftOut + read);
    }
    if (!firstUnread_.empty()) {
        notes.push_back(endedAt_ + ": ENDDATA ends the deck; nothing after it is read, from " + firstUnread_
                        + " on.");
    }
    return true;
}

std::string DeckSections::partitionRemark() const
{
    if (partitionAt_.empty())
        return {};
    if (bulkBegan_ && !bulkHoldsCards_)
        return "The main bulk data, from BEGIN BULK at " + sectionBegan_ + ", holds no card: at " + partitionAt_
               + ", " + partitionOpens_ + ".";
    return "The main bulk data ends at " + partitionAt_ + ", where " + partitionOpens_ + ".";
}

std::string withPartitionRemark(std::string refusal, const std::string& remark)
{
    if (remark.empty())
        return refusal;
    if (!refusal.ends_with('.'))
        refusal += '.';
    return refusal + " " + remark;
}

bool isEndData(std::string_view line)
{
    return startsWithUpper(trim(line), "ENDDATA");
}

bool isBeginBulk(std::string_view line)
{
    return openedBy(line).kind == Opened::Kind::MainBulkData;
}

bool isSectionStatement(std::string_view line)
{
    return isEndData(line) || openedBy(line).kind != Opened::Kind::Nothing;
}

}  // namespace common
