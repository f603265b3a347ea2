#include "common/deck_text.h"

#include <algorithm>
#include <cctype>

#include "common/file_names.h"
#include "common/fixed_fields.h"
#include "common/huge_pages.h"
#include "common/nastran_cards.h"
#include "common/text_format.h"
#include "common/text_lines.h"

namespace common {

namespace {

class DeckAssembler {
public:
    explicit DeckAssembler(DeckText& text) : text_(text) {}

    bool read(const std::filesystem::path& path, std::string& error);
    // After the deck's last line: false, with the reason, for a deck whose
    // executive control never reaches BEGIN BULK; the note of what an ENDDATA
    // left unread goes to the text.
    bool finish(std::string& error);

private:
    // Where the lines met so far stand in a deck.
    enum class Section {
        Opening,    // comments alone so far
        Unsettled,  // statements or cards none of whose names tells which: kept
                    // until a known statement, a known card or BEGIN BULK settles them
        Control,    // executive and case control, up to BEGIN BULK
        Bulk,       // bulk data, from BEGIN BULK or from the deck's first card
    };

    bool takeStatementOrCard(std::string_view line, const std::filesystem::path& path,
                             std::size_t fileIndex, std::size_t number, std::string& error);
    void findUnreadAfterEnd(LineCursor& cursor, const std::filesystem::path& path);
    static bool readIncludeName(std::string_view line, LineCursor& cursor, std::string& name,
                                std::string& error);
    std::string locate(const std::filesystem::path& file, std::size_t line) const;

    DeckText& text_;
    std::vector<std::filesystem::path> open_;  // files being read, outermost first
    Section section_ = Section::Opening;
    std::string sectionBegan_;    // "<file>, line n" of the line that opened the section
    bool bulkBegan_ = false;      // the bulk data opened with BEGIN BULK
    std::string endedAt_;         // where ENDDATA stands
    std::string firstUnread_;     // the place and text of the first card or INCLUDE after it
};

// Room for `more` elements, grown at least twofold, so that many small
// INCLUDE files cost no copy each; a million lines' views and origins are
// 32 MB, first touched in huge pages.
template <class T>
void reserveMore(std::vector<T>& items, std::size_t more)
{
    const std::size_t needed = items.size() + more;
    if (needed > items.capacity())
        reserveInHugePages(items, std::max(needed, 2 * items.capacity()));
}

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

bool isBeginBulk(std::string_view line)
{
    const std::string_view text = trim(line);
    return startsWord(text, "BEGIN") && startsWithUpper(trim(text.substr(5)), "BULK");
}

bool isEndData(std::string_view line)
{
    return startsWithUpper(trim(line), "ENDDATA");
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

std::string nameOf(const std::filesystem::path& file, FileNaming naming)
{
    return naming == FileNaming::Name ? file.filename().string() : file.string();
}

std::string DeckAssembler::locate(const std::filesystem::path& file, std::size_t line) const
{
    return cformat("%s, line %zu", nameOf(file, text_.naming).c_str(), line);
}

bool DeckAssembler::read(const std::filesystem::path& path, std::string& error)
{
    std::error_code ec;
    std::filesystem::path identity = std::filesystem::weakly_canonical(path, ec);
    if (ec)
        identity = path;
    for (const std::filesystem::path& reading : open_) {
        if (reading == identity) {
            error = "\"" + nameOf(path, text_.naming) + "\" includes itself.";
            return false;
        }
    }
    auto bytes = std::make_shared<FileBytes>();
    if (!readTextFile(path, *bytes, error))
        return false;
    text_.contents.push_back(bytes);
    open_.push_back(identity);
    const std::size_t fileIndex = text_.files.size();
    text_.files.push_back(path);
    // Lines of a card deck hold some 50 bytes.
    reserveMore(text_.lines, bytes->size / 48);
    reserveMore(text_.origins, bytes->size / 48);
    LineCursor cursor(bytes->text());
    std::string_view line;
    while (!text_.ended && cursor.next(line)) {
        // Files joined byte for byte keep the second one's byte-order mark.
        line = withoutByteOrderMark(line);
        if (const std::string_view statement = includeStatement(line); !statement.empty()) {
            const std::size_t firstLine = cursor.number();
            std::string name;
            if (!readIncludeName(statement, cursor, name, error)) {
                error = locate(path, firstLine) + ": " + error;
                return false;
            }
            // Longer than any path: a quote left open and closed lines later.
            constexpr std::size_t longestPath = 4096;
            if (name.size() > longestPath) {
                error = locate(path, firstLine) + ": INCLUDE " + quotedText(name) + ": a file name of "
                        + std::to_string(name.size()) + " characters; is its closing quote missing?";
                return false;
            }
            const std::filesystem::path included = namedFile(path.parent_path(), name);
            std::string includeError;
            if (!read(included, includeError)) {
                error = locate(path, firstLine) + ": INCLUDE \"" + name + "\": " + includeError;
                return false;
            }
        } else if (!takeStatementOrCard(line, path, fileIndex, cursor.number(), error)) {
            return false;
        }
    }
    findUnreadAfterEnd(cursor, path);
    open_.pop_back();
    return true;
}

// One line that is not an INCLUDE: kept, or taken as the statement it is.
// Lines before BEGIN BULK are dropped with it only while they are comments
// or control; a second BEGIN BULK, or control met in the bulk data, would
// drop or misread cards, and refuses the deck.
bool DeckAssembler::takeStatementOrCard(std::string_view line, const std::filesystem::path& path,
                                        std::size_t fileIndex, std::size_t number,
                                        std::string& error)
{
    // Only a line that starts with B, E or white space can be one of the
    // first two statements: most lines are passed at their first character.
    const auto first = static_cast<unsigned char>(line.empty() ? ' ' : line[0]);
    const int letter = std::toupper(first);
    const bool mayBeStatement = letter == 'B' || letter == 'E' || !std::isgraph(first);
    if (mayBeStatement && isEndData(line)) {
        text_.ended = true;
        endedAt_ = locate(path, number);
        return true;
    }
    if (mayBeStatement && isBeginBulk(line)) {
        if (section_ == Section::Bulk) {
            error = locate(path, number)
                    + (bulkBegan_ ? ": a second BEGIN BULK, after the one at "
                                  : ": BEGIN BULK after bulk data cards, the first at ")
                    + sectionBegan_ + "; it would drop the cards before it.";
            return false;
        }
        text_.lines.clear();
        text_.origins.clear();
        section_ = Section::Bulk;
        sectionBegan_ = locate(path, number);
        bulkBegan_ = true;
        return true;
    }
    if (section_ == Section::Opening && !isCommentOrBlank(line)) {
        section_ = Section::Unsettled;
        sectionBegan_ = locate(path, number);
    }
    // An executive statement of a name no list holds (CHKPNT) is known for
    // one by the statements after it; a deck's first card by its name.
    if (section_ == Section::Unsettled) {
        if (opensControl(line) || isControlInBulk(line))
            section_ = Section::Control;
        else if (isSurelyBulkData(line))
            section_ = Section::Bulk;
    } else if (section_ == Section::Bulk && isControlInBulk(line)) {
        error = locate(path, number) + ": " + quotedText(line)
                + " is executive or case control, which has no place in the bulk data begun "
                + (bulkBegan_ ? "by BEGIN BULK at " : "by the card at ") + sectionBegan_ + ".";
        return false;
    }
    text_.lines.push_back(line);
    text_.origins.push_back({fileIndex, number});
    return true;
}

// Past an ENDDATA, the first card or INCLUDE left unread in deck order: the
// rest of the innermost file comes before the rest of the files around it.
void DeckAssembler::findUnreadAfterEnd(LineCursor& cursor, const std::filesystem::path& path)
{
    if (!text_.ended || !firstUnread_.empty())
        return;
    std::string_view line;
    while (cursor.next(line)) {
        if (!isCommentOrBlank(line)) {
            firstUnread_ = locate(path, cursor.number()) + " (" + quotedText(line) + ")";
            return;
        }
    }
}

bool DeckAssembler::finish(std::string& error)
{
    // Lines that no statement or card settled are bulk data: a deck
    // without BEGIN BULK holds nothing else.
    if (section_ == Section::Control) {
        error = sectionBegan_
                + ": the deck opens with executive control but holds no BEGIN BULK, so none of "
                  "its lines is bulk data.";
        return false;
    }
    if (!firstUnread_.empty()) {
        text_.notes.push_back(endedAt_ + ": ENDDATA ends the deck; nothing after it is read, from "
                              + firstUnread_ + " on.");
    }
    return true;
}

// The file name after INCLUDE: a quoted name may run on over the next lines,
// whose pieces are joined; `cursor` moves to the name's last line.
bool DeckAssembler::readIncludeName(std::string_view line, LineCursor& cursor, std::string& name,
                                    std::string& error)
{
    std::string_view rest = trim(line.substr(7));
    if (rest.empty() || rest.front() != '\'') {
        name = std::string(rest.substr(0, rest.find_first_of(" \t$")));
        if (name.empty()) {
            error = "INCLUDE names no file.";
            return false;
        }
        return true;
    }
    rest.remove_prefix(1);
    for (;;) {
        const std::size_t quote = rest.find('\'');
        name.append(rest.substr(0, quote));
        if (quote != std::string_view::npos)
            break;
        std::string_view next;
        if (!cursor.next(next)) {
            error = "the INCLUDE file name has no closing quote.";
            return false;
        }
        // A statement on the next line: the quote was left open, not the
        // name continued.
        rest = trim(next);
        if (startsWord(rest, "INCLUDE") || isBeginBulk(rest) || isEndData(rest)) {
            error = cformat("the INCLUDE file name has no closing quote; line %zu holds %s.",
                            cursor.number(), quotedText(rest).c_str());
            return false;
        }
    }
    if (isBlank(name)) {
        error = "INCLUDE names no file.";
        return false;
    }
    return true;
}

}  // namespace

std::string DeckText::where(std::size_t index) const
{
    return cformat("%s, line %zu", fileOf(index).c_str(), origins.at(index).line);
}

std::string DeckText::fileOf(std::size_t index) const
{
    return nameOf(files.at(origins.at(index).file), naming);
}

bool readDeckText(const std::filesystem::path& deck, DeckText& text, std::string& error,
                  FileNaming naming)
{
    DeckText read;
    read.naming = naming;
    DeckAssembler assembler(read);
    if (!assembler.read(deck, error) || !assembler.finish(error))
        return false;
    text = std::move(read);
    return true;
}

}  // namespace common
