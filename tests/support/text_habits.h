#pragma once
// A text file as other tools write it: old Mac editors' lone CR line ends,
// Windows' CR LF and code page, a spreadsheet's "Unicode text" (UTF-16),
// DOS's end-of-file byte. Readers are tested with their own files written
// each way.

#include <algorithm>
#include <cctype>
#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "common/code_page.h"
#include "common/utf8_text.h"
#include "tests/support/temp_folder.h"

namespace testing_support {

// `text` (LF line ends) with each LF turned into `lineEnd`.
inline std::string withLineEnds(std::string_view text, std::string_view lineEnd)
{
    std::string out;
    out.reserve(text.size() + text.size() / 16);
    for (const char c : text) {
        if (c == '\n')
            out += lineEnd;
        else
            out += c;
    }
    return out;
}

inline std::string withLoneCr(std::string_view text)
{
    return withLineEnds(text, "\r");
}

inline std::string withCrLf(std::string_view text)
{
    return withLineEnds(text, "\r\n");
}

// Line ends taken in turn from LF, CR and CR LF. A lone CR is never followed
// by the LF of an empty line, which would make the two one CR LF.
inline std::string withMixedLineEnds(std::string_view text)
{
    static constexpr std::string_view ends[] = {"\n", "\r", "\r\n"};
    std::string out;
    std::size_t line = 0;
    for (const char c : text) {
        if (c == '\n')
            out += ends[line++ % 3];
        else
            out += c;
    }
    return out;
}

// `text` after its last line, as DOS editors end a file.
inline std::string withDosEnd(std::string_view text)
{
    return std::string(text) + '\x1A';
}

// The UTF-16 units of the characters of UTF-8 `text`.
inline std::u16string utf16Units(std::string_view text)
{
    std::u16string units;
    units.reserve(text.size());
    for (std::size_t at = 0; at < text.size();) {
        const auto lead = static_cast<unsigned char>(text[at]);
        const std::size_t length = lead < 0x80 ? 1 : lead < 0xE0 ? 2 : lead < 0xF0 ? 3 : 4;
        char32_t c = length == 1 ? lead : length == 2 ? lead & 0x1Fu : length == 3 ? lead & 0x0Fu : lead & 0x07u;
        for (std::size_t k = 1; k < length; ++k)
            c = c << 6 | (static_cast<unsigned char>(text[at + k]) & 0x3Fu);
        at += length;
        if (c < 0x10000) {
            units += char16_t(c);
        } else {
            units += char16_t(0xD800 + ((c - 0x10000) >> 10));
            units += char16_t(0xDC00 + ((c - 0x10000) & 0x3FF));
        }
    }
    return units;
}

// The UTF-16 little-endian bytes of UTF-8 `text`, with the byte-order mark
// a spreadsheet's "Unicode text" starts with, or without.
inline std::string asUtf16Le(std::string_view text, bool byteOrderMark = true)
{
    std::string out = byteOrderMark ? std::string("\xFF\xFE") : std::string();
    out.reserve(out.size() + 2 * text.size());
    for (const char16_t unit : utf16Units(text)) {
        out += char(unit & 0xFF);
        out += char(unit >> 8);
    }
    return out;
}

// The UTF-16 big-endian bytes of UTF-8 `text`, with the byte-order mark.
inline std::string asUtf16BeWithMark(std::string_view text)
{
    std::string out("\xFE\xFF");
    out.reserve(2 * text.size() + 2);
    for (const char16_t unit : utf16Units(text)) {
        out += char(unit >> 8);
        out += char(unit & 0xFF);
    }
    return out;
}

// UTF-8 `text` as a Windows editor saves it: in the code page 1252, a byte a
// character, with CR LF line ends. Every character must have its byte there.
inline std::string inCodePage(std::string_view text)
{
    return common::codePageBytes(withCrLf(text)).value();
}

// UTF-8 `text` with CR LF line ends as a Windows editor leaves it after a
// character was typed into it: that character, the first beyond ASCII that
// the code page holds, in the code page, every other one in UTF-8.
inline std::string withOneCodePageCharacter(std::string_view text)
{
    std::string out = withCrLf(text);
    for (std::size_t at = 0; at < out.size();) {
        const std::size_t length = std::max<std::size_t>(common::utf8SequenceLength(std::string_view(out).substr(at)), 1);
        if (length > 1) {
            if (const std::optional<std::string> byte = common::codePageBytes(out.substr(at, length))) {
                out.replace(at, length, *byte);
                break;
            }
        }
        at += length;
    }
    return out;
}

// Each way of writing a text that a reader takes as the text itself.
struct TextHabit {
    const char* name;
    std::string (*written)(std::string_view text);
};

inline std::string asUtf16LeWithMark(std::string_view text)
{
    return asUtf16Le(text);
}

inline std::string asUtf16LeWithoutMark(std::string_view text)
{
    return asUtf16Le(text, false);
}

inline constexpr TextHabit readableHabits[] = {
    {"lone CR", withLoneCr},
    {"CR LF", withCrLf},
    {"mixed line ends", withMixedLineEnds},
    {"UTF-16 with its byte-order mark", asUtf16LeWithMark},
    {"UTF-16 without a byte-order mark", asUtf16LeWithoutMark},
    {"DOS end-of-file byte", withDosEnd},
    {"Windows code page", inCodePage},
};

inline std::string asWritten(std::string_view text)
{
    return std::string(text);
}

// Each line-end habit and character form once, the text as written first:
// the habits whose cost a reader of large files must not let grow faster
// than the file.
inline constexpr TextHabit lineEndHabits[] = {
    {"LF", asWritten},
    {"CR LF", withCrLf},
    {"lone CR", withLoneCr},
    {"mixed line ends", withMixedLineEnds},
    {"UTF-16 LE", asUtf16LeWithMark},
    {"UTF-16 BE", asUtf16BeWithMark},
};

// Each line of `text` changed by `change`, its line end (LF, or CR LF) kept.
inline std::string withEachLine(std::string_view text, std::string (*change)(std::string_view line))
{
    std::string out;
    while (!text.empty()) {
        const std::size_t end = text.find('\n');
        std::string_view line = text.substr(0, end);
        const bool crLf = line.ends_with('\r');
        if (crLf)
            line.remove_suffix(1);
        out += change(line);
        if (crLf)
            out += '\r';
        if (end == std::string_view::npos)
            break;
        out += '\n';
        text.remove_prefix(end + 1);
    }
    return out;
}

// The column after `line`, its tabs moved on to the next 8-column boundary.
inline std::size_t columnsOf(std::string_view line)
{
    std::size_t column = 0;
    for (const char c : line)
        column = c == '\t' ? (column / 8 + 1) * 8 : column + 1;
    return column;
}

// A statement or card line with a "$" comment after its data, as a hand
// annotates a deck. What the comment holds would break the line's data if it
// were read: commas (free field, a decimal comma), a tab after a full field,
// a number across a field's edge and, on a fixed-field line, a "*" in column
// 73 (a continuation announced). Comment and blank lines, and lines that
// hold a "$" already, stay as they are.
inline std::string withCommentAfterData(std::string_view line)
{
    const std::size_t first = line.find_first_not_of(" \t");
    if (first == std::string_view::npos || line[first] == '$' || line.find('$') != std::string_view::npos)
        return std::string(line);
    std::string annotated = std::string(line) + " $ kink, 1,5 at\t12345678.9";
    if (line.find(',') == std::string_view::npos && columnsOf(annotated) < 72)
        annotated += std::string(72 - columnsOf(annotated), ' ') + "*C9 LH";
    return annotated;
}

inline std::string withCommentsAfterData(std::string_view text)
{
    return withEachLine(text, withCommentAfterData);
}

// `deck` with property cards that no program reads, repeated by replication
// lines as older pre-processors write them: first in the bulk data.
inline std::string withUnreadCardsReplicated(std::string_view deck)
{
    const std::string cards = "PSHELL  1       1       0.002   1\n=*1\n==\n"
                              "PBAR    7       1       0.5     0.02    0.02    0.04\n"
                              "=       *1      =       *(0.1)  ==\n=(2),*1,,*(0.1)\n";
    const std::size_t begin = deck.starts_with("BEGIN BULK") ? 0 : deck.find("\nBEGIN BULK");
    if (begin == std::string_view::npos)
        return cards + std::string(deck);
    const std::size_t at = deck.find('\n', begin == 0 ? 0 : begin + 1);
    return std::string(deck.substr(0, at + 1)) + cards + std::string(deck.substr(at + 1));
}

// `deck` with each INCLUDE line after `indent`, as an editor indents it.
inline std::string withIncludesAfter(std::string_view deck, std::string_view indent)
{
    std::string out;
    for (std::size_t at = 0; at < deck.size();) {
        const std::size_t end = std::min(deck.find('\n', at), deck.size());
        const std::string_view line = deck.substr(at, end - at);
        const bool include = line.size() >= 7 && std::equal(line.begin(), line.begin() + 7, "INCLUDE", [](char a, char b) {
                                 return std::toupper(static_cast<unsigned char>(a)) == b;
                             });
        out += (include ? std::string(indent) : std::string()) + std::string(deck.substr(at, end + 1 - at));
        at = end + 1;
    }
    return out;
}

inline std::string withIncludesAfterBlanks(std::string_view deck)
{
    return withIncludesAfter(deck, "   ");
}

inline std::string withIncludesAfterATab(std::string_view deck)
{
    return withIncludesAfter(deck, "\t");
}

// A deck as Nastran reads it, written as people and pre-processors write
// one: every deck reader reads it as the deck itself.
inline constexpr TextHabit readableDeckHabits[] = {
    {"a comment after the data of every line", withCommentsAfterData},
    {"cards no program reads, replicated", withUnreadCardsReplicated},
    {"INCLUDE after blanks", withIncludesAfterBlanks},
    {"INCLUDE after a tab", withIncludesAfterATab},
};

// `deck` with `control` before its BEGIN BULK, or before it and a BEGIN BULK.
inline std::string withControl(std::string_view deck, std::string_view control)
{
    const std::size_t begin = deck.starts_with("BEGIN BULK") ? 0 : deck.find("\nBEGIN BULK");
    if (begin == std::string_view::npos)
        return std::string(control) + "BEGIN BULK\n" + std::string(deck);
    const std::size_t at = begin == 0 ? 0 : begin + 1;
    return std::string(deck.substr(0, at)) + std::string(control) + std::string(deck.substr(at));
}

// `deck` as a whole input: executive control opened by a statement that
// the readers know no name of (CHKPNT), case control, then BEGIN BULK.
inline std::string asWholeInput(std::string_view deck)
{
    return withControl(deck, "CHKPNT YES\nSOL 103\nCEND\nTITLE = A WHOLE INPUT\nSUBCASE 1\n  METHOD = 1\n");
}

// A deck file as Nastran reads it when it is the input: the readers that
// follow INCLUDEs read it as the deck itself.
inline constexpr TextHabit readableInputHabits[] = {
    {"a whole input", asWholeInput},
};

// A deck written as Nastran reads it, with what no reader here reads: the
// readers read it as the deck itself and tell, in a note, what they passed
// over.
struct NotedHabit {
    const char* name;
    std::string (*written)(std::string_view deck);
    const char* told;  // in the note
};

// `deck` as a whole input whose control INCLUDEs files of the machine that
// runs the job (a DMAP alter, a case control file), which this one lacks.
inline std::string asInputOfAnotherMachine(std::string_view deck)
{
    return withControl(deck, "INCLUDE '/nas/dmap/sol145_alters.v2021'\nSOL 145\nCEND\nTITLE = WING\n"
                             "  include '/nas/cases/flutter_cases.cc'\n");
}

// A whole input whose control INCLUDEs a file that is not there: the readers
// that follow INCLUDEs pass it over, as it can hold only control.
inline constexpr NotedHabit inputsOfAnotherMachine[] = {
    {"INCLUDEs of control that are not there", asInputOfAnotherMachine,
     "it can hold only executive or case control, which is not read, and it is passed over."},
};

// `deck` with `added` before its ENDDATA, or at its end.
inline std::string withBeforeEndData(std::string_view deck, std::string_view added)
{
    const std::size_t end = deck.starts_with("ENDDATA") ? 0 : deck.rfind("\nENDDATA");
    const std::size_t at = end == std::string_view::npos ? deck.size() : end == 0 ? 0 : end + 1;
    return std::string(deck.substr(0, at)) + std::string(added) + std::string(deck.substr(at));
}

// Partitions hold other models, whose ids may be the deck's own.
inline std::string withPartSuperelements(std::string_view deck)
{
    return withBeforeEndData(deck, "BEGIN SUPER=1\n$ the fin, a model of its own\n"
                                   "GRID           1              9.      9.      9.\n"
                                   "BEGIN BULK SUPER = 2\nGRID           1              8.      8.      8.\n");
}

inline std::string withAuxiliaryModel(std::string_view deck)
{
    return withBeforeEndData(deck, "begin auxmodel=22\nGRID,1,,7.,7.,7.\nINCLUDE '/nas/aux/model22.bdf'\n");
}

// A BEGIN BULK after a partition, meant perhaps to open the main bulk data
// again: it is left out with the partition.
inline std::string withBulkDataAfterAPartition(std::string_view deck)
{
    return withBeforeEndData(deck, "BEGIN SUPER=1\nGRID           1              9.      9.      9.\n"
                                   "BEGIN BULK\nGRID           1              8.      8.      8.\n");
}

// A deck whose partitions follow its main bulk data: every deck reader reads
// the main bulk data and notes the partitions left out.
inline constexpr NotedHabit partitionedDecks[] = {
    {"part superelements after the bulk data", withPartSuperelements,
     "\"BEGIN SUPER=1\" opens the bulk data of part superelement 1, a partition that is not read: its cards "
     "and those of the partition after it are left out, and the main bulk data before it is read."},
    {"an auxiliary model after the bulk data", withAuxiliaryModel,
     "\"begin auxmodel=22\" opens the bulk data of auxiliary model 22, a partition that is not read: its cards "
     "are left out"},
    {"a BEGIN BULK after a partition", withBulkDataAfterAPartition,
     "a partition that is not read: its cards are left out, and so are the BEGIN BULK at "},
};

// Every noted habit, for the readers that follow INCLUDEs.
inline std::vector<NotedHabit> notedInputHabits()
{
    std::vector<NotedHabit> habits(std::begin(inputsOfAnotherMachine), std::end(inputsOfAnotherMachine));
    habits.insert(habits.end(), std::begin(partitionedDecks), std::end(partitionedDecks));
    return habits;
}

// A deck whose cards all stand in a partition, after a main bulk data that is
// empty or holds none of the cards a reader needs: the reader refuses it for
// lacking them, and names the partition, which may hold them.
struct RefusedHabit {
    const char* name;
    std::string (*written)(std::string_view deck);
    const char* told[2];  // both in the refusal, in this order
};

inline std::string inAPartitionAlone(std::string_view deck)
{
    return "SOL 101\nCEND\nBEGIN BULK\nBEGIN BULK SUPER=1\n" + std::string(deck);
}

inline std::string inAPartitionAfterAParameter(std::string_view deck)
{
    return "BEGIN BULK\nPARAM,POST,-1\nBEGIN SUPER=1\n" + std::string(deck);
}

inline constexpr RefusedHabit decksWithTheirCardsInAPartition[] = {
    {"BEGIN BULK, then at once a partition", inAPartitionAlone,
     {", line 3, holds no card: at ", ", line 4, \"BEGIN BULK SUPER=1\" opens the bulk data of part superelement 1, "
                                      "a partition that is not read."}},
    {"a parameter, then a partition", inAPartitionAfterAParameter,
     {"The main bulk data ends at ", ", line 3, where \"BEGIN SUPER=1\" opens the bulk data of part superelement 1, "
                                     "a partition that is not read."}},
};

// `refusal` tells what `habit` says, in order.
inline bool tellsTheHabit(const std::string& refusal, const RefusedHabit& habit)
{
    const std::size_t first = refusal.find(habit.told[0]);
    return first != std::string::npos && refusal.find(habit.told[1], first) != std::string::npos;
}

// A path no reader takes for a text file, and what its message says of it.
struct NoTextFile {
    std::filesystem::path path;
    std::string told;
};

// A folder `name` made in `folder`, and a picture.
inline std::vector<NoTextFile> noTextFiles(const std::filesystem::path& folder, const std::string& name)
{
    std::filesystem::create_directory(folder / name);
    return {{folder / name, "\"" + (folder / name).string() + "\" is a folder, not a file."},
            {fixture("cfd/picture.png"), "picture.png\" is not a text file: line 2 holds the byte 0x1A"}};
}

// A card line's first field as text pasted from other programs spoils it, and
// what a reader's refusal names of it.
struct NameFieldSpoil {
    const char* name;
    std::string (*spoiled)(std::string_view cardLine);
    const char* told;
};

// The card's name or the continuation mark that starts the line.
inline std::size_t nameLength(std::string_view cardLine)
{
    std::size_t length = 0;
    while (length < cardLine.size() && cardLine[length] != ' ' && cardLine[length] != ',')
        ++length;
    return length;
}

// `inserted` right after the name, in place of the blank there.
inline std::string afterName(std::string_view cardLine, std::string_view inserted)
{
    const std::size_t name = nameLength(cardLine);
    return std::string(cardLine.substr(0, name)) + std::string(inserted) + std::string(cardLine.substr(name + 1));
}

inline std::string withNoBreakSpace(std::string_view cardLine)
{
    return afterName(cardLine, "\xC2\xA0");
}

// Every blank of columns 1-8 after the name a no-break space.
inline std::string withNoBreakSpaces(std::string_view cardLine)
{
    const std::size_t name = nameLength(cardLine);
    std::string out(cardLine.substr(0, name));
    for (std::size_t k = name; k < 8; ++k)
        out += "\xC2\xA0";
    return out + std::string(cardLine.substr(8));
}

inline std::string withZeroWidthSpace(std::string_view cardLine)
{
    return afterName(cardLine, "\xE2\x80\x8B ");
}

inline std::string withByteOrderMarkInside(std::string_view cardLine)
{
    return afterName(cardLine, "\xEF\xBB\xBF ");
}

// The first letter of the name or mark in its full-width form (U+FF21 on
// for A on).
inline std::string withFullWidthLetter(std::string_view cardLine)
{
    const std::size_t at = cardLine.find_first_of("ABCDEFGHIJKLMNOPQRSTUVWXYZ");
    const char letter[] = {'\xEF', '\xBC', static_cast<char>(0xA1 + (cardLine[at] - 'A')), '\0'};
    return std::string(cardLine.substr(0, at)) + letter + std::string(cardLine.substr(at + 1));
}

inline constexpr NameFieldSpoil spoiledNameFields[] = {
    {"a no-break space after the name", withNoBreakSpace, "U+00A0 (a no-break space)"},
    {"no-break spaces for the blanks after the name", withNoBreakSpaces, "U+00A0 (a no-break space)"},
    {"a zero-width space after the name", withZeroWidthSpace, "U+200B"},
    {"a byte-order mark after the name", withByteOrderMarkInside, "U+FEFF (a byte-order mark"},
    {"a full-width first letter", withFullWidthLetter, "(a full-width form)"},
};

// A no-break space as a Windows editor writes it, the byte 0xA0 of its code
// page.
inline std::string withCodePageNoBreakSpace(std::string_view cardLine)
{
    return afterName(cardLine, "\xA0");
}

// The spoils of a file's card line: those of its text, and those of the
// bytes a Windows editor writes.
inline std::vector<NameFieldSpoil> spoiledNameFieldsInFiles()
{
    std::vector<NameFieldSpoil> spoils(std::begin(spoiledNameFields), std::end(spoiledNameFields));
    spoils.push_back({"a no-break space in the Windows code page", withCodePageNoBreakSpace, "U+00A0 (a no-break space)"});
    return spoils;
}

// `text` with the first line that starts with `start` changed by `change`.
inline std::string withLineChanged(std::string_view text, std::string_view start,
                                   const std::function<std::string(std::string_view)>& change)
{
    std::size_t at = 0;
    if (!text.starts_with(start)) {
        const std::size_t found = text.find("\n" + std::string(start));
        if (found == std::string_view::npos)
            return std::string(text);
        at = found + 1;
    }
    const std::size_t end = text.find('\n', at);
    const std::size_t length = end == std::string_view::npos ? text.size() - at : end - at;
    return std::string(text.substr(0, at)) + change(text.substr(at, length)) + std::string(text.substr(at + length));
}

// A line as the second of two files joined byte for byte (`copy /b`, `cat`)
// starts when the second was saved with a UTF-8 byte-order mark.
inline std::string withByteOrderMarkFirst(std::string_view line)
{
    return "\xEF\xBB\xBF" + std::string(line);
}

}  // namespace testing_support
