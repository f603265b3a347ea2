#include <algorithm>
#include <cstddef>
#include <filesystem>
#include <fstream>
#include <random>
#include <string>
#include <thread>
#include <utility>
#include <csignal>
#include <linux/filter.h>
#include <linux/seccomp.h>
#include <sched.h>
#include <sys/mount.h>
#include <sys/prctl.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/syscall.h>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

#include <gtest/gtest.h>

#include "common/atomic_file.h"
#include "common/atomic_file_set.h"
#include "common/deck_text.h"
#include "common/temporary_names.h"
#include "common/text_lines.h"
#include "tests/support/stoppable_child.h"
#include "tests/support/writing_folder.h"

using namespace common;
namespace fs = std::filesystem;

namespace {

using TempFolder = testing_support::WritingFolderTest;
using testing_support::goneProcess;
using testing_support::thisHost;

// From here on this process cannot make a second link to a file, as on a
// file system without them (FAT): link(2) fails with EPERM.
bool refuseLinks()
{
    sock_filter filter[] = {
        BPF_STMT(BPF_LD | BPF_W | BPF_ABS, offsetof(seccomp_data, nr)),
#ifdef __NR_link
        BPF_JUMP(BPF_JMP | BPF_JEQ | BPF_K, __NR_link, 1, 0),
#endif
        BPF_JUMP(BPF_JMP | BPF_JEQ | BPF_K, __NR_linkat, 0, 1),
        BPF_STMT(BPF_RET | BPF_K, SECCOMP_RET_ERRNO | EPERM),
        BPF_STMT(BPF_RET | BPF_K, SECCOMP_RET_ALLOW),
    };
    const sock_fprog program{static_cast<unsigned short>(std::size(filter)), filter};
    return ::prctl(PR_SET_NO_NEW_PRIVS, 1, 0, 0, 0) == 0
           && ::prctl(PR_SET_SECCOMP, SECCOMP_MODE_FILTER, &program) == 0;
}

using LineReading = TempFolder;
using AtomicWriting = TempFolder;
using AtomicFileSetWriting = TempFolder;

// The file's lines as each way of reading text gives them.
void expectLinesInEveryReading(const fs::path& path, const std::vector<std::string>& expected)
{
    std::vector<std::string> lines;
    std::string error;
    ASSERT_TRUE(readTextLines(path, lines, error)) << error;
    EXPECT_EQ(lines, expected);

    LineReader reader(path);
    std::vector<std::string> read;
    for (std::string line; reader.next(line);)
        read.push_back(line);
    EXPECT_EQ(read, expected);
    EXPECT_EQ(reader.lineNumber(), expected.size());
    EXPECT_FALSE(reader.failed());

    FileBytes bytes;
    ASSERT_TRUE(readTextFile(path, bytes, error)) << error;
    const std::vector<std::string_view> views = lineViews(bytes.text());
    EXPECT_EQ(std::vector<std::string>(views.begin(), views.end()), expected);
    EXPECT_EQ(countTextLines(path), expected.size());

    DeckText deck;
    ASSERT_TRUE(readDeckText(path, deck, error)) << error;
    EXPECT_EQ(std::vector<std::string>(deck.lines.begin(), deck.lines.end()), expected);

    LineStream stream(path);
    std::vector<std::string> streamed;
    for (std::string_view line; stream.next(line);)
        streamed.emplace_back(line);
    EXPECT_EQ(streamed, expected);
    EXPECT_EQ(stream.lineNumber(), expected.size());
    EXPECT_TRUE(stream.isOpen() && !stream.failed()) << stream.error();
}

}  // namespace

// Every way of reading text splits it alike: at CR LF, LF or a lone CR (old
// Mac editors and spreadsheets), mixed in one file, keeping blank lines and a
// last line without its line end.
TEST_F(LineReading, LinesEndAtCrLfLfOrALoneCrAlikeInEveryReading)
{
    const struct {
        const char* name;
        std::string text;
        std::vector<std::string> lines;
    } cases[] = {
        {"LF", "a\n\nb \nlast", {"a", "", "b ", "last"}},
        {"CR LF", "a\r\n\r\nb \r\nlast\r\n", {"a", "", "b ", "last"}},
        {"lone CR", "a\r\rb \rlast\r", {"a", "", "b ", "last"}},
        {"mixed", "a\r\n\rb \nlast", {"a", "", "b ", "last"}},
        {"CR before CR LF", "a\r\r\nb", {"a", "", "b"}},
        {"empty", "", {}},
        {"one line end", "\r", {""}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        spit(folder / "in.dat", c.text);
        expectLinesInEveryReading(folder / "in.dat", c.lines);
    }
}

// The lines of texts of every mix of line ends, blank lines and a last line
// with or without its end, as a plain reading of the rule gives them: a line
// ends at LF, at CR LF, or at a CR that no LF follows.
TEST_F(LineReading, TheCursorSplitsEveryMixOfLineEndsByTheRule)
{
    const auto byTheRule = [](std::string_view text) {
        std::vector<std::string> lines;
        std::string line;
        for (std::size_t k = 0; k < text.size(); ++k) {
            if (text[k] != '\r' && text[k] != '\n') {
                line += text[k];
                continue;
            }
            if (text[k] == '\r' && k + 1 < text.size() && text[k + 1] == '\n')
                ++k;
            lines.push_back(std::exchange(line, {}));
        }
        if (!line.empty())
            lines.push_back(line);
        return lines;
    };
    std::mt19937 random(7);
    for (int round = 0; round < 2000; ++round) {
        std::string text(random() % 24, 'a');
        for (char& c : text)
            c = "ab\r\n"[random() % 4];
        const std::vector<std::string_view> views = lineViews(text);
        EXPECT_EQ(std::vector<std::string>(views.begin(), views.end()), byTheRule(text)) << testing::PrintToString(text);
    }
}

// A file read in blocks gives the lines of the file read whole where a block
// ends inside a CR LF, a UTF-16 character or a pair of UTF-16 surrogates, or
// before a DOS end-of-file byte; what cannot be read past the first block is
// told, naming the line.
TEST_F(LineReading, AStreamReadsTheLinesOfTheWholeFileAcrossItsBlocks)
{
    constexpr std::size_t block = std::size_t{1} << 20;
    const std::string line(99, 'x');
    std::string lines;
    while (lines.size() < 3 * block)
        lines += line + "\r\n";
    const std::string crLfAcross = std::string(block - 1, 'a') + "\r\nb\rc\n";
    const std::string loneCrAcross = std::string(block - 1, 'a') + "\rb";
    const std::string endByteAcross = std::string(block - 2, 'a') + "\n\x1A";
    // U+1F600 in UTF-16 LE: a pair of surrogates across the first block's end.
    std::string pairAcross = "\xFF\xFE";
    while (pairAcross.size() < block - 2)
        pairAcross += std::string("a\0", 2);
    pairAcross += std::string("\x3D\xD8\x00\xDE\r\0\n\0z\0", 10);
    const struct {
        const char* name;
        std::string bytes;
    } cases[] = {
        {"lines over three blocks", lines},
        {"CR LF across the blocks", crLfAcross},
        {"lone CR across the blocks", loneCrAcross},
        {"end-of-file byte ending the first block", endByteAcross},
        {"surrogate pair across the blocks", pairAcross},
        {"a line longer than two blocks", std::string(2 * block + 5, 'y') + "\nlast"},
        {"UTF-8 throughout, beyond ASCII in the first block", "\xC3\xA9\n" + lines + "\xE2\x82\xAC\n"},
        {"UTF-8 at first, a code-page byte two blocks on", "\xC3\xA9\n" + lines + "5\xB0\n"},
        {"code page from the second block on", lines + "H\xF6he\n"},
        {"a UTF-8 character across the blocks", std::string(block - 1, 'a') + "\xC3\xA9\nb"},
        {"code page across the blocks", std::string(block - 1, 'a') + "\xC3" "a\n"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        spit(folder / "in.dat", c.bytes);
        std::vector<std::string> whole;
        std::string error;
        ASSERT_TRUE(readTextLines(folder / "in.dat", whole, error)) << error;
        LineStream stream(folder / "in.dat");
        std::vector<std::string> streamed;
        for (std::string_view line; stream.next(line);)
            streamed.emplace_back(line);
        EXPECT_FALSE(stream.failed()) << stream.error();
        EXPECT_EQ(streamed, whole);
        EXPECT_EQ(countTextLines(folder / "in.dat"), whole.size());
    }

    const struct {
        const char* name;
        std::string bytes;
        std::string error;
        std::size_t linesRead;
    } faults[] = {
        {"control byte in a later block", lines + "\x01\r\n",
         "is not a text file: line " + std::to_string(lines.size() / 101 + 1) + " holds the byte 0x01",
         lines.size() / 101},
        {"end-of-file byte within the text", endByteAcross + "more", "line 2 holds the byte 0x1A", 1},
        {"UTF-16 cut within a character", pairAcross + "a", "is UTF-16 text that ends within a character", 0},
    };
    for (const auto& c : faults) {
        SCOPED_TRACE(c.name);
        spit(folder / "in.dat", c.bytes);
        LineStream stream(folder / "in.dat");
        std::size_t read = 0;
        for (std::string_view line; stream.next(line);)
            ++read;
        EXPECT_TRUE(stream.failed());
        EXPECT_NE(stream.error().find(c.error), std::string::npos) << stream.error();
        EXPECT_LE(read, c.linesRead);
        std::vector<std::string> whole;
        std::string error;
        EXPECT_FALSE(readTextLines(folder / "in.dat", whole, error));
        EXPECT_NE(error.find(c.error), std::string::npos) << error;
    }
}

TEST_F(LineReading, LineCountAgreesWithTheReader)
{
    const struct {
        const char* text;
        std::size_t lines;
    } cases[] = {{"", 0}, {"\n", 1}, {"a\nb\n", 2}, {"a\nb", 2}, {"\r\n\r\n", 2}, {"a\rb\r\n\x1A", 2}};
    for (const auto& c : cases) {
        spit(folder / "in.dat", c.text);
        EXPECT_EQ(countTextLines(folder / "in.dat"), c.lines) << c.text;
    }
    // Line ends across the counter's blocks of 1 MiB.
    spit(folder / "in.dat", std::string((1 << 20) - 1, 'x') + "\n\n" + std::string(10, 'y'));
    EXPECT_EQ(countTextLines(folder / "in.dat"), 3u);
    spit(folder / "in.dat", std::string((1 << 20) - 1, 'x') + "\r" + std::string(10, 'y') + "\r");
    EXPECT_EQ(countTextLines(folder / "in.dat"), 2u);
    spit(folder / "in.dat", std::string((1 << 20) - 1, 'x') + "\r\n" + std::string(10, 'y'));
    EXPECT_EQ(countTextLines(folder / "in.dat"), 2u);
    EXPECT_EQ(countTextLines(folder / "missing.dat"), 0u);
    EXPECT_EQ(countTextLines(folder), 0u);
}

TEST_F(LineReading, MissingFileAndReadErrorAreReportedAndLeaveLinesAlone)
{
    std::vector<std::string> lines = {"kept"};
    std::string error;
    EXPECT_FALSE(readTextLines(folder / "missing.dat", lines, error));
    EXPECT_NE(error.find("missing.dat"), std::string::npos);
    EXPECT_EQ(lines, std::vector<std::string>{"kept"});

    // A folder is told as one, not as an empty file or a file not found.
    error.clear();
    EXPECT_FALSE(readTextLines(folder, lines, error));
    EXPECT_EQ(error, "\"" + folder.string() + "\" is a folder, not a file.");
    EXPECT_EQ(lines, std::vector<std::string>{"kept"});
}

// Windows editors put a byte-order mark before the first line: every way of
// reading text gives that line without it, the deck's first card included,
// and a mark anywhere else stays what it is.
TEST_F(LineReading, AByteOrderMarkBeforeTheFirstLineIsNoPartOfIt)
{
    const std::string mark = "\xEF\xBB\xBF";
    spit(folder / "in.dat", mark + "GRID    1001            1.      2.      3.\r\n" + mark + "$ second\r\n");
    const std::vector<std::string> expected = {"GRID    1001            1.      2.      3.", mark + "$ second"};

    std::vector<std::string> lines;
    std::string error;
    ASSERT_TRUE(readTextLines(folder / "in.dat", lines, error)) << error;
    EXPECT_EQ(lines, expected);

    FileBytes bytes;
    ASSERT_TRUE(readFileBytes(folder / "in.dat", bytes, error)) << error;
    const std::vector<std::string_view> views = lineViews(bytes.text());
    EXPECT_EQ(std::vector<std::string>(views.begin(), views.end()), expected);

    DeckText deck;
    ASSERT_TRUE(readDeckText(folder / "in.dat", deck, error)) << error;
    ASSERT_FALSE(deck.lines.empty());
    EXPECT_EQ(deck.lines[0], expected[0]);
    EXPECT_EQ(deck.where(0), (folder / "in.dat").string() + ", line 1");

    spit(folder / "mark.dat", mark);
    ASSERT_TRUE(readTextLines(folder / "mark.dat", lines, error)) << error;
    EXPECT_EQ(lines, std::vector<std::string>{});
}

// A spreadsheet's "Unicode text" and an editor's "Unicode" are UTF-16, with a
// byte-order mark or without: they read as the same text in UTF-8.
TEST_F(LineReading, Utf16TextReadsAsItsUtf8)
{
    const auto utf16 = [](std::u16string_view text, bool little) {
        std::string bytes;
        for (const char16_t unit : text) {
            const char low = char(unit & 0xFF), high = char(unit >> 8);
            bytes += little ? low : high;
            bytes += little ? high : low;
        }
        return bytes;
    };
    const std::u16string text = u"TUNEL\t1.\r\n$ \u00e9t\u00e9 \u20ac \U0001F600\r\n";
    const struct {
        const char* name;
        std::string bytes;
    } cases[] = {
        {"little-endian with its mark", utf16(u"\ufeff" + text, true)},
        {"big-endian with its mark", utf16(u"\ufeff" + text, false)},
        {"little-endian without", utf16(text, true)},
        {"big-endian without", utf16(text, false)},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_TRUE(isUtf16Text(c.bytes));
        spit(folder / "in.txt", c.bytes);
        std::vector<std::string> lines;
        std::string error;
        ASSERT_TRUE(readTextLines(folder / "in.txt", lines, error)) << error;
        ASSERT_EQ(lines.size(), 2u);
        EXPECT_EQ(countTextLines(folder / "in.txt"), 2u);
        EXPECT_EQ(lines[0], "TUNEL\t1.");
        EXPECT_EQ(lines[1], "$ \xC3\xA9t\xC3\xA9 \xE2\x82\xAC \xF0\x9F\x98\x80");
    }
    // A byte short of its last character: cut, not text to guess at.
    spit(folder / "in.txt", utf16(u"\ufeffTUNEL", true) + "1");
    std::vector<std::string> lines = {"kept"};
    std::string error;
    EXPECT_FALSE(readTextLines(folder / "in.txt", lines, error));
    EXPECT_NE(error.find("is UTF-16 text that ends within a character"), std::string::npos) << error;
    EXPECT_EQ(lines, std::vector<std::string>{"kept"});
    EXPECT_FALSE(isUtf16Text("TUNEL\t1.\r\n$ \xC3\xA9t\xC3\xA9\r\n"));
}

// Windows programs leave 8-bit text in their code page ("Höhenruder", "5°",
// "µ-Werte" a byte a character): every way of reading gives the UTF-8 of its
// characters. Each well-formed UTF-8 sequence is its character and each byte
// that starts none the code page's, so that a UTF-8 file with a byte from a
// Windows editor keeps both; a byte-order mark is no part of the text.
TEST_F(LineReading, CodePageTextReadsAsTheCharactersItHolds)
{
    const struct {
        const char* name;
        std::string bytes;
        std::vector<std::string> lines;
    } cases[] = {
        {"code page", "$ H\xF6henruder 5\xB0, \xB5-Werte\r\n\x80 \x85 \x8A \x9F \x81 \xA0\xFF\r\n",
         {"$ H\xC3\xB6henruder 5\xC2\xB0, \xC2\xB5-Werte",
          "\xE2\x82\xAC \xE2\x80\xA6 \xC5\xA0 \xC5\xB8 \xC2\x81 \xC2\xA0\xC3\xBF"}},
        {"UTF-8", "$ H\xC3\xB6henruder 5\xC2\xB0\n\xE2\x82\xAC", {"$ H\xC3\xB6henruder 5\xC2\xB0", "\xE2\x82\xAC"}},
        {"UTF-8 up to a code-page byte", "$ \xC3\xA9t\xC3\xA9\n5\xB0", {"$ \xC3\xA9t\xC3\xA9", "5\xC2\xB0"}},
        {"a code-page byte before UTF-8", "H\xF6he 5\xB0\n\xC2\xB5-Werte \xE2\x82\xAC",
         {"H\xC3\xB6he 5\xC2\xB0", "\xC2\xB5-Werte \xE2\x82\xAC"}},
        {"UTF-8 cut at the file's end", "a\xC3", {"a\xC3\x83"}},
        {"overlong and surrogate forms", "\xC0\xAF \xED\xA0\x80", {"\xC3\x80\xC2\xAF \xC3\xAD\xC2\xA0\xE2\x82\xAC"}},
        {"a byte-order mark before code-page text", "\xEF\xBB\xBF\xB0""C\r\n\x1A", {"\xC2\xB0""C"}},
        {"a byte-order mark before mixed text", "\xEF\xBB\xBF\xB0""C \xC2\xB5\n", {"\xC2\xB0""C \xC2\xB5"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        spit(folder / "in.txt", c.bytes);
        expectLinesInEveryReading(folder / "in.txt", c.lines);
    }
}

// A stream decodes each block as the file read whole decodes it: a UTF-8
// character that a block's end cuts is one character, in a file that holds
// code-page bytes too, and bytes a block's end cuts that no character
// completes are code-page characters.
TEST_F(LineReading, AStreamKeepsUtf8AndCodePageCharactersAcrossItsBlocks)
{
    constexpr std::size_t block = std::size_t{1} << 20;
    const std::string before = "5\xB0\n";
    const struct {
        std::string bytes;
        std::string text;
    } sequences[] = {
        {"\xC3\xA9", "\xC3\xA9"},
        {"\xE2\x82\xAC", "\xE2\x82\xAC"},
        {"\xF0\x9F\x98\x80", "\xF0\x9F\x98\x80"},
        {"\xE2\x82" "a", "\xC3\xA2\xE2\x80\x9A" "a"},
        {"\xF0\x9F\x98\xB0\xB0", "\xF0\x9F\x98\xB0\xC2\xB0"},
        {"\xF0\x9F\x98\xE9", "\xC3\xB0\xC5\xB8\xCB\x9C\xC3\xA9"},
    };
    for (const auto& sequence : sequences) {
        for (std::size_t cut = 1; cut < sequence.bytes.size(); ++cut) {
            SCOPED_TRACE(testing::PrintToString(sequence.bytes) + " cut after byte " + std::to_string(cut));
            const std::string filler(block - before.size() - cut, 'a');
            spit(folder / "in.dat", before + filler + sequence.bytes + "\n$ H\xC3\xB6he\n");
            const std::vector<std::string> expected = {"5\xC2\xB0", filler + sequence.text, "$ H\xC3\xB6he"};
            LineStream stream(folder / "in.dat");
            std::vector<std::string> streamed;
            for (std::string_view line; stream.next(line);)
                streamed.emplace_back(line);
            EXPECT_FALSE(stream.failed()) << stream.error();
            EXPECT_TRUE(streamed == expected);
            std::vector<std::string> whole;
            std::string error;
            ASSERT_TRUE(readTextLines(folder / "in.dat", whole, error)) << error;
            EXPECT_TRUE(whole == expected);
        }
    }
}

// A stream from a pipe, which cannot go back, gives the lines of the same
// bytes in a file.
TEST_F(LineReading, AStreamFromAPipeReadsAsTheFileReadWhole)
{
    std::string bytes = "\xC3\xA9\n";
    while (bytes.size() < 3 * (std::size_t{1} << 20))
        bytes.append(99, 'x').append("\r\n");
    bytes += "5\xB0\n";
    spit(folder / "in.txt", bytes);
    std::vector<std::string> whole;
    std::string error;
    ASSERT_TRUE(readTextLines(folder / "in.txt", whole, error)) << error;
    ASSERT_EQ(whole.front(), "\xC3\xA9");
    ASSERT_EQ(whole.back(), "5\xC2\xB0");

    const fs::path pipe = folder / "pipe";
    ASSERT_EQ(::mkfifo(pipe.c_str(), 0600), 0);
    std::thread writer([&] { std::ofstream(pipe, std::ios::binary) << bytes; });
    LineStream stream(pipe);
    std::vector<std::string> streamed;
    for (std::string_view line; stream.next(line);)
        streamed.emplace_back(line);
    writer.join();
    EXPECT_FALSE(stream.failed()) << stream.error();
    EXPECT_EQ(streamed, whole);
}

// A DOS end-of-file byte after the last line is no part of the text; anywhere
// else, as any control byte, it tells a file that is not text, which is
// refused without quoting its bytes.
TEST_F(LineReading, AFinalEndOfFileByteIsSkippedAndControlBytesRefuseTheFile)
{
    std::vector<std::string> lines;
    std::string error;
    spit(folder / "dos.dat", "a\r\nb\r\n\x1A");
    ASSERT_TRUE(readTextLines(folder / "dos.dat", lines, error)) << error;
    EXPECT_EQ(lines, (std::vector<std::string>{"a", "b"}));
    spit(folder / "dos.dat", "a\r\nb\x1A");
    ASSERT_TRUE(readTextLines(folder / "dos.dat", lines, error)) << error;
    EXPECT_EQ(lines, (std::vector<std::string>{"a", "b"}));

    const struct {
        const char* name;
        std::string bytes;
        const char* told;
    } refused[] = {
        {"picture", std::string("\x89PNG\r\n\x1A\n\0\0\0\rIHDR", 16), "line 2 holds the byte 0x1A"},
        {"NUL", std::string("GRID\n\nGR\0ID", 11), "line 3 holds the byte 0x00"},
        {"escape", "a\rb\x1B", "line 2 holds the byte 0x1B"},
        {"code-page text before the control byte", "\xB0\n\xE9\x02", "line 2 holds the byte 0x02"},
        {"UTF-8 before the control byte", "\xC3\xA9\n\x02", "line 2 holds the byte 0x02"},
    };
    for (const auto& c : refused) {
        SCOPED_TRACE(c.name);
        spit(folder / "in.dat", c.bytes);
        lines = {"kept"};
        EXPECT_FALSE(readTextLines(folder / "in.dat", lines, error));
        EXPECT_EQ(error, "\"" + (folder / "in.dat").string() + "\" is not a text file: " + c.told
                             + ", which no text holds (is it a picture or a binary file?).");
        EXPECT_EQ(lines, std::vector<std::string>{"kept"});
    }
}

// Where NUL bytes are characters of a format (the flutter viewer's workspace
// parts the fields of a value with them) they read as such, from UTF-16 too,
// and many of them beside ASCII do not make the text pass for UTF-16.
TEST_F(LineReading, NulBytesReadAsCharactersWhereAFormatHoldsThem)
{
    using namespace std::string_literals;
    const std::string fields = "[A]\r\nKey=1\0"s + "2\0\0"s + "3\r\n";
    std::string manyNuls = "[A]\r\nKey=";
    for (int i = 0; i < 200; ++i)
        manyNuls += "a\0"s;
    std::string utf16 = "\xFF\xFE";
    for (const char c : fields)
        utf16 += std::string(1, c) + '\0';
    const struct {
        const char* name;
        std::string bytes;
        std::string text;
    } cases[] = {
        {"UTF-8", fields, fields},
        {"UTF-16", utf16, fields},
        {"NULs beside ASCII", manyNuls, manyNuls},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        spit(folder / "in.vsw", c.bytes);
        FileBytes bytes;
        std::string error;
        ASSERT_TRUE(readTextFile(folder / "in.vsw", bytes, error, NulBytes::Characters)) << error;
        EXPECT_EQ(bytes.text(), c.text);
    }
    spit(folder / "in.vsw", fields);
    FileBytes bytes;
    std::string error;
    EXPECT_FALSE(readTextFile(folder / "in.vsw", bytes, error));
    EXPECT_NE(error.find("is not a text file: line 2 holds the byte 0x00"), std::string::npos) << error;
}

// A reader that tells a file it cannot read from one that is not text reads
// the bytes first: a folder fails there, a picture in the decoding, which
// leaves the bytes as they were.
TEST_F(LineReading, ReadingAndDecodingFailApart)
{
    FileBytes bytes;
    std::string error;
    EXPECT_FALSE(readFileBytes(folder, bytes, error));
    EXPECT_EQ(error, "\"" + folder.string() + "\" is a folder, not a file.");

    const std::string picture("\x89PNG\r\n\x1A\n\0\0\0\rIHDR", 16);
    spit(folder / "in.png", picture);
    ASSERT_TRUE(readFileBytes(folder / "in.png", bytes, error)) << error;
    EXPECT_FALSE(decodeText(bytes, folder / "in.png", error));
    EXPECT_NE(error.find("in.png\" is not a text file: line 2 holds the byte 0x1A"), std::string::npos) << error;
    EXPECT_EQ(std::string(bytes.data.get(), bytes.size), picture);

    spit(folder / "in.txt", std::string("\xFF\xFEG\0R\0", 6));
    ASSERT_TRUE(readFileBytes(folder / "in.txt", bytes, error)) << error;
    ASSERT_TRUE(decodeText(bytes, folder / "in.txt", error)) << error;
    EXPECT_EQ(bytes.text(), "GR");
}

// Every byte value at every place of a text of several blocks, the block
// edges included: only the control bytes are found, on their own line.
TEST(ControlBytes, EachIsFoundWhereverItStandsAndNoOtherByteIs)
{
    std::string text;
    for (int line = 0; line < 4; ++line)
        text += std::string(49, 'a') + '\n';
    for (int byte = 0; byte < 256; ++byte) {
        const auto c = static_cast<unsigned char>(byte);
        const bool control = c < '\t' || (c > '\r' && c < 0x20) || c == 0x7f;
        for (std::size_t at = 0; at < text.size(); ++at) {
            std::string changed = text;
            changed[at] = static_cast<char>(c);
            const std::optional<ControlByte> found = firstControlByte(changed);
            ASSERT_EQ(found.has_value(), control) << "byte " << byte << " at " << at;
            if (found) {
                EXPECT_EQ(found->byte, c);
                EXPECT_EQ(found->line, at / 50 + 1) << "byte " << byte << " at " << at;
            }
            const TextScan scan = scanText(changed);
            EXPECT_EQ(scan.control, control ? at : changed.size()) << "byte " << byte << " at " << at;
            EXPECT_EQ(scan.beyondAscii, c >= 0x80 ? at : changed.size()) << "byte " << byte << " at " << at;
        }
    }

    // A text of many megabytes, searched in slices: the first byte is found,
    // in whichever slice, and none in a text without one.
    std::string large;
    for (int line = 0; line < 400000; ++line)
        large += std::string(49, 'a') + '\n';
    EXPECT_FALSE(firstControlByte(large));
    const std::size_t mega = std::size_t{1} << 20;
    for (const std::size_t at : {std::size_t{0}, 4 * mega - 1, 4 * mega, 13 * mega + 7, large.size() - 2}) {
        std::string changed = large;
        changed[at] = '\0';
        changed[large.size() - 1] = '\x1B';
        const std::optional<ControlByte> found = firstControlByte(changed);
        ASSERT_TRUE(found) << at;
        EXPECT_EQ(found->byte, 0) << at;
        EXPECT_EQ(found->line, at / 50 + 1) << at;
        // The first byte beyond ASCII too, before a control byte that comes after it.
        changed[at] = '\xB0';
        const TextScan scan = scanText(changed);
        EXPECT_EQ(scan.beyondAscii, at) << at;
        EXPECT_EQ(scan.control, large.size() - 1) << at;
    }
}

TEST_F(AtomicWriting, CommitReplacesTheTargetWithAllTheText)
{
    const fs::path target = folder / "out.dat";
    spit(target, "old");
    {
        AtomicFile file(target);
        ASSERT_TRUE(file.isOpen()) << file.error();
        file.write("line 1\n");
        file.printf("%8.3f%8d\n", 1.5, 42);
        // Not in place before the commit.
        EXPECT_EQ(slurp(target), "old");
        ASSERT_TRUE(file.commit()) << file.error();
    }
    EXPECT_EQ(slurp(target), "line 1\n   1.500      42\n");
    EXPECT_EQ(entries(), 1u);  // no temporary left behind
}

TEST_F(AtomicWriting, AbandonedOrFailedWriteLeavesTheOldFile)
{
    const fs::path target = folder / "out.dat";
    spit(target, "old");
    {
        AtomicFile file(target);
        file.write("half of it");
    }  // never committed
    EXPECT_EQ(slurp(target), "old");
    EXPECT_EQ(entries(), 1u);

    std::string error;
    EXPECT_FALSE(writeFileAtomically(folder / "no" / "such" / "folder.dat", "x", error));
    EXPECT_NE(error.find("no/such"), std::string::npos);

    // A target that is a folder cannot be replaced by a file.
    fs::create_directory(folder / "taken");
    EXPECT_FALSE(writeFileAtomically(folder / "taken", "x", error));
    EXPECT_TRUE(fs::is_directory(folder / "taken"));
    EXPECT_EQ(entries(), 2u);
}

// Lines through the buffer, and parts written as they are, enough of them
// for the disk to be asked aside to empty its cache.
TEST_F(AtomicWriting, LargeContentIsWrittenWhole)
{
    const fs::path target = folder / "big.dat";
    AtomicFile file(target);
    for (int i = 0; i < 200000; ++i) {
        file.printf("%16.9E\n", i * 0.5);
    }
    std::string part(std::size_t{1} << 20, ' ');
    for (int p = 0; p < 40; ++p) {
        part.front() = part.back() = static_cast<char>('A' + p % 26);
        file.write(part);
    }
    ASSERT_TRUE(file.commit()) << file.error();
    const std::string text = slurp(target);
    ASSERT_EQ(text.size(), 200000u * 17u + 40u * part.size());
    EXPECT_EQ(text.substr(199999 * 17, 17), common::cformat("%16.9E\n", 199999 * 0.5));
    for (std::size_t p = 0; p < 40; ++p) {
        const std::size_t at = 200000u * 17u + p * part.size();
        ASSERT_EQ(text[at], static_cast<char>('A' + p % 26)) << p;
        ASSERT_EQ(text[at + part.size() - 1], static_cast<char>('A' + p % 26)) << p;
    }
}

// A write the system refuses (here the file-size limit) is told at the
// commit and leaves the old file; what is written after it, small or large,
// goes nowhere. Also when it comes after enough was written for the disk
// to have been asked aside to empty its cache.
TEST_F(AtomicWriting, RefusedWriteIsToldAndLeavesTheOldFile)
{
    const fs::path target = folder / "out.dat";
    spit(target, "old");
    rlimit before{};
    ASSERT_EQ(::getrlimit(RLIMIT_FSIZE, &before), 0);
    const auto oldHandler = std::signal(SIGXFSZ, SIG_IGN);
    for (const rlim_t limit : {rlim_t{1000}, rlim_t{40} << 20}) {
        SCOPED_TRACE("limit " + std::to_string(limit));
        rlimit small = before;
        small.rlim_cur = limit;
        ASSERT_EQ(::setrlimit(RLIMIT_FSIZE, &small), 0);
        bool committed = true;
        std::string error;
        {
            AtomicFile file(target);
            file.write(std::string(60000, 'a'));   // buffered
            file.write(std::string(100000, 'b'));  // the buffer is refused, then this
            for (int part = 0; part < 48; ++part)
                file.write(std::string(std::size_t{1} << 20, 'c'));
            file.write("tail\n");
            committed = file.commit();
            error = file.error();
        }
        ::setrlimit(RLIMIT_FSIZE, &before);
        EXPECT_FALSE(committed);
        EXPECT_NE(error.find("Error writing"), std::string::npos) << error;
        EXPECT_EQ(slurp(target), "old");
        EXPECT_EQ(entries(), 1u);
    }
    std::signal(SIGXFSZ, oldHandler);
}

// A file made read-only is refused, as editors refuse it, and left as it is:
// also by the superuser, whom the system would let write it. The rename would
// have replaced it and kept it read-only.
TEST_F(AtomicWriting, AReadOnlyTargetIsRefusedAndLeftAsItIs)
{
    const fs::path target = folder / "kept.dat";
    spit(target, "old");
    ASSERT_EQ(::chmod(target.c_str(), 0444), 0);
    std::string error;
    EXPECT_FALSE(writeFileAtomically(target, "new", error));
    EXPECT_EQ(error, "Cannot write \"" + target.string() + "\": the file is read-only.");
    EXPECT_EQ(slurp(target), "old");
    EXPECT_EQ(entries(), 1u);

    AtomicFileSet files;
    files.file(folder / "other.dat").write("new other");
    files.file(target).write("new");
    EXPECT_FALSE(files.commit(SilentUi::instance()));
    EXPECT_EQ(files.error(), error);
    EXPECT_EQ(slurp(target), "old");
    EXPECT_EQ(entries(), 1u);

    ASSERT_EQ(::chmod(target.c_str(), 0644), 0);
    EXPECT_TRUE(writeFileAtomically(target, "new", error)) << error;
    EXPECT_EQ(slurp(target), "new");
}

TEST_F(AtomicWriting, NewFileGetsOrdinaryPermissions)
{
    const fs::path target = folder / "new.dat";
    std::string error;
    ASSERT_TRUE(writeFileAtomically(target, "x\n", error)) << error;
    struct stat st {};
    ASSERT_EQ(::stat(target.c_str(), &st), 0);
    const mode_t mask = ::umask(0);
    ::umask(mask);
    EXPECT_EQ(st.st_mode & 0777, 0666 & ~mask);
}

// A library that writes its file itself by name (a workbook) writes it at the
// temporary name it is given: the target is replaced at the commit only,
// keeps its mode, and is not written when it is read-only. Two writers of
// one target at once get names of their own.
TEST_F(AtomicWriting, ALibraryWritesAtTheTemporaryNameItIsGiven)
{
    const fs::path target = folder / "book.xlsx";
    spit(target, "old");
    ASSERT_EQ(::chmod(target.c_str(), 0640), 0);
    {
        AtomicFile first(target);
        AtomicFile second(target);
        const fs::path given = first.handOver();
        ASSERT_FALSE(given.empty()) << first.error();
        EXPECT_EQ(given.parent_path(), folder);
        EXPECT_NE(given, second.handOver());
        spit(given, "new");  // opened afresh by its name, as the library opens it
        EXPECT_EQ(slurp(target), "old");
        ASSERT_TRUE(first.commit()) << first.error();
    }  // the second is abandoned: its file goes
    EXPECT_EQ(slurp(target), "new");
    EXPECT_EQ(fs::status(target).permissions(), fs::perms(0640));
    EXPECT_EQ(entries(), 1u);

    ASSERT_EQ(::chmod(target.c_str(), 0444), 0);
    AtomicFile refused(target);
    EXPECT_TRUE(refused.handOver().empty());
    EXPECT_EQ(refused.error(), "Cannot write \"" + target.string() + "\": the file is read-only.");
    EXPECT_FALSE(refused.commit());
    EXPECT_EQ(slurp(target), "new");
    EXPECT_EQ(entries(), 1u);
}

// A temporary file says whose it is, ".<name>.<pid>@<host>.XXXXXX", so that
// one that a killed writer left can be told from one being written; beside a
// target whose name takes most of what a name may hold too (cut at a whole
// character).
TEST_F(AtomicWriting, ATemporaryFileNamesItsProcessAndMachine)
{
    const std::string whose = "." + std::to_string(::getpid()) + "@" + thisHost() + ".";
    // The temporary name of a write of `name`, which must succeed.
    const auto temporaryOf = [&](const std::string& name) {
        const fs::path target = folder / name;
        AtomicFile file(target);
        const fs::path given = file.handOver();
        spit(given, "x");
        EXPECT_TRUE(file.commit()) << file.error();
        EXPECT_EQ(slurp(target), "x");
        return given.filename().string();
    };
    EXPECT_EQ(temporaryOf("out.bdf").substr(0, 8 + whose.size()), ".out.bdf" + whose);

    std::string name;
    while (name.size() < 240)
        name += "\xC3\xA9";  // é
    name += ".bdf";
    const std::string made = temporaryOf(name);
    ASSERT_LE(made.size(), 255u);
    ASSERT_GT(made.size(), whose.size() + 6);
    const std::size_t cut = made.size() - whose.size() - 6;
    EXPECT_EQ(made.substr(cut, whose.size()), whose) << made;
    EXPECT_EQ(made.substr(0, cut), ("." + name).substr(0, cut));
    EXPECT_EQ(cut % 2, 1u) << "a character cut in two";
}

// Only a temporary file of the target whose writer is gone is removed: one
// of this machine, in the target's form, of a process that no longer runs.
TEST_F(AtomicWriting, OnlyTheTemporaryFilesOfWritersThatAreGoneAreRemoved)
{
    const std::string host = thisHost();
    ASSERT_NE(host, "other-host");
    const pid_t child = ::fork();
    ASSERT_GE(child, 0);
    if (child == 0)
        ::_exit(0);
    ASSERT_EQ(::waitpid(child, nullptr, 0), child);
    const std::string gone = std::to_string(child) + "@" + host;
    const std::string running = std::to_string(::getppid()) + "@" + host;

    const std::vector<std::string> kept = {
        "out.bdf",
        ".out.bdf." + running + ".a1B2c3",     // its writer still runs
        ".out.bdf." + std::to_string(child) + "@other-host.a1B2c3",  // another machine's
        ".out.bdf.old.a1B2c3",                 // of another form: an older set's old contents
        ".out.bdf.lock",
        ".out.bdf." + gone + ".a1B2c",         // of another form
        ".out.bdf.bak." + gone + ".a1B2c3",    // another target's
        "out.bdf." + gone + ".a1B2c3",         // not hidden
    };
    for (const std::string& name : kept)
        spit(folder / name, "x");
    fs::create_directory(folder / (".out.bdf." + gone + ".d1R2c3"));  // no file
    spit(folder / (".out.bdf." + gone + ".a1B2c3"), "left by a crash");

    removeOrphanedTemporaries(folder / "out.bdf");
    std::vector<std::string> left;
    for (const fs::directory_entry& entry : fs::directory_iterator(folder))
        if (entry.is_regular_file())
            left.push_back(entry.path().filename().string());
    std::sort(left.begin(), left.end());
    std::vector<std::string> expected = kept;
    std::sort(expected.begin(), expected.end());
    EXPECT_EQ(left, expected);
    EXPECT_TRUE(fs::is_directory(folder / (".out.bdf." + gone + ".d1R2c3")));
}

// Files written as one: none is in place before the commit, all are after
// it, and a set abandoned (a cancelled command) leaves nothing behind.
TEST_F(AtomicFileSetWriting, AllFilesOrNone)
{
    spit(folder / "a.dat", "old a");
    {
        AtomicFileSet files;
        files.file(folder / "a.dat").write("new a");
        files.file(folder / "b.dat").write("new b");
        EXPECT_EQ(slurp(folder / "a.dat"), "old a");
        EXPECT_FALSE(fs::exists(folder / "b.dat"));
    }
    EXPECT_EQ(slurp(folder / "a.dat"), "old a");
    EXPECT_EQ(entries(), 1u);

    AtomicFileSet files;
    files.file(folder / "a.dat").write("new a");
    files.file(folder / "b.dat").write("first b");
    files.file(folder / "c.dat").write("new c");
    files.file(folder / "b.dat").write("second b");  // named again: the later text
    ASSERT_TRUE(files.commit(SilentUi::instance())) << files.error();
    EXPECT_EQ(slurp(folder / "a.dat"), "new a");
    EXPECT_EQ(slurp(folder / "b.dat"), "second b");
    EXPECT_EQ(slurp(folder / "c.dat"), "new c");
    EXPECT_EQ(entries(), 3u);
}

// A target that cannot be replaced, after others were: those get their old
// contents back, a new one goes again, the ones after it are never placed.
TEST_F(AtomicFileSetWriting, AFileThatCannotBePlacedPutsTheOthersBack)
{
    spit(folder / "a.dat", "old a");
    spit(folder / "d.dat", "old d");
    AtomicFileSet files;
    files.file(folder / "a.dat").write("new a");
    files.file(folder / "b.dat").write("new b");
    files.file(folder / "taken").write("new taken");
    files.file(folder / "d.dat").write("new d");
    fs::create_directory(folder / "taken");  // after the file began: found when it is put in place
    EXPECT_FALSE(files.commit(SilentUi::instance()));
    EXPECT_EQ(files.failedTarget(), folder / "taken");
    EXPECT_NE(files.error().find("taken"), std::string::npos) << files.error();
    EXPECT_EQ(slurp(folder / "a.dat"), "old a");
    EXPECT_FALSE(fs::exists(folder / "b.dat"));
    EXPECT_TRUE(fs::is_directory(folder / "taken"));
    EXPECT_EQ(slurp(folder / "d.dat"), "old d");
    EXPECT_EQ(entries(), 3u);
}

// A writer killed at any moment of its commit (kill -9, stopped there by the
// test) leaves every name whole, with its old or its new contents, never
// none; a set may then be part old, part new. The hidden files it left are
// named for its process, or are the files of the locks it held, and the next
// write of those files clears them. So also where the file system makes no
// second link (FAT).
TEST_F(AtomicFileSetWriting, AWriterKilledBetweenAnyTwoStepsLeavesEveryNameWhole)
{
    const std::vector<std::string> targets = {"a.dat", "b.dat", "c.dat"};  // b.dat is new
    const std::string host = thisHost();
    for (const bool links : {true, false}) {
        SCOPED_TRACE(links ? "second links" : "no second links");
        bool partOldPartNew = false;
        for (int stopAt = 0;; ++stopAt) {
            SCOPED_TRACE("stopped before step " + std::to_string(stopAt));
            fs::remove_all(folder);
            fs::create_directory(folder);
            spit(folder / "a.dat", "old a.dat");
            spit(folder / "c.dat", "old c.dat");
            testing_support::StoppableChild writer([&](testing_support::StoppableChild& self) {
                if (links || refuseLinks())
                    testing_support::writeSetStoppingAt(self, folder, targets, stopAt);
            });
            ASSERT_GT(writer.pid(), 0);
            const bool stopped = writer.stopped();
            writer.kill();
            std::size_t renewed = 0;
            for (const std::string& name : targets) {
                const std::string now = fs::exists(folder / name) ? slurp(folder / name) : "none";
                const std::string before = name == "b.dat" ? "none" : "old " + name;
                EXPECT_TRUE(now == before || now == "new " + name) << name << " holds " << now;
                renewed += now == "new " + name;
            }
            partOldPartNew = partOldPartNew || (renewed > 0 && renewed < targets.size());
            const std::string whose = "." + std::to_string(writer.pid()) + "@" + host + ".";
            const auto isLockFile = [&](const std::string& left) {
                return std::any_of(targets.begin(), targets.end(),
                                   [&](const std::string& name) { return left == "." + name + ".lock"; });
            };
            for (const std::string& left : othersThan(targets))
                EXPECT_TRUE(left.find(whose) != std::string::npos || isLockFile(left)) << left;

            AtomicFileSet next;
            for (const std::string& name : targets)
                next.file(folder / name).write("next " + name);
            ASSERT_TRUE(next.commit(SilentUi::instance())) << next.error();
            for (const std::string& name : targets)
                EXPECT_EQ(slurp(folder / name), "next " + name);
            EXPECT_EQ(othersThan(targets), std::vector<std::string>());
            if (!stopped) {
                EXPECT_EQ(renewed, targets.size()) << "the writer ended without stopping";
                break;
            }
        }
        EXPECT_TRUE(partOldPartNew);
    }
}

// Where the file system makes no second link (FAT), a target that cannot be
// replaced still gives the others their old contents back.
TEST_F(AtomicFileSetWriting, WithoutSecondLinksAFailedSetPutsTheOthersBack)
{
    spit(folder / "a.dat", "old a");
    const fs::path told = folder / "told.txt";
    testing_support::StoppableChild writer([&](testing_support::StoppableChild&) {
        std::ofstream out(told);
        if (!refuseLinks())
            return;
        AtomicFileSet files;
        files.file(folder / "a.dat").write("new a");
        files.file(folder / "b.dat").write("new b");
        files.file(folder / "taken").write("new taken");
        fs::create_directory(folder / "taken");  // found when it is put in place
        out << (files.commit(SilentUi::instance()) ? "committed" : files.error());
    });
    ASSERT_GT(writer.pid(), 0);
    EXPECT_FALSE(writer.stopped());
    writer.kill();
    EXPECT_NE(slurp(told).find("Cannot replace \"" + (folder / "taken").string() + "\""), std::string::npos)
        << slurp(told);
    EXPECT_EQ(slurp(folder / "a.dat"), "old a");
    EXPECT_EQ(othersThan({"a.dat", "taken", "told.txt"}), std::vector<std::string>());
}

// A writer killed while it writes (kill -9) leaves its hidden copy, whether
// it writes the file itself or a library writes it by name; the next write
// of that file, by any writer, clears it. A copy whose writer still lives
// stays, also where its process id cannot be seen from here (a writer of
// another pid namespace on this machine): here a live writer's copy named
// for a process that has ended.
TEST_F(AtomicWriting, ACopyLeftByAKilledWriterGoesWithTheNextWriteOfItsFile)
{
    const fs::path target = folder / "plot.emf";
    const std::string host = thisHost();
    for (const bool library : {false, true}) {
        SCOPED_TRACE(library ? "written by a library" : "written through the file");
        spit(target, "old");
        testing_support::StoppableChild writer([&](testing_support::StoppableChild& self) {
            AtomicFile file(target);
            if (library)
                std::ofstream(file.handOver(), std::ios::binary) << "half of it";
            else
                file.write(std::string(std::size_t{2} << 20, 'x'));
            self.stop();
        });
        ASSERT_GT(writer.pid(), 0);
        ASSERT_TRUE(writer.stopped());
        const std::vector<std::string> copies = othersThan({"plot.emf"});
        ASSERT_EQ(copies.size(), 1u);
        const std::string head = ".plot.emf." + std::to_string(writer.pid()) + "@" + host + ".";
        ASSERT_EQ(copies[0].substr(0, head.size()), head);
        const std::string unseen =
            ".plot.emf." + std::to_string(goneProcess()) + "@" + host + "." + copies[0].substr(head.size());
        fs::rename(folder / copies[0], folder / unseen);
        std::string error;
        ASSERT_TRUE(writeFileAtomically(target, "second", error)) << error;
        EXPECT_EQ(othersThan({"plot.emf"}), std::vector<std::string>{unseen});

        writer.kill();
        ASSERT_TRUE(writeFileAtomically(target, "third", error)) << error;
        EXPECT_EQ(slurp(target), "third");
        EXPECT_EQ(entries(), 1u);
    }
}

// A folder on a file system mounted read-only is told as such, not as a
// read-only file: for a file that is there and for a new one. Where the
// test may not mount one, the message is checked as chosen from the
// system's refusal.
TEST_F(AtomicWriting, AFileSystemThatTakesNoWritesIsToldAsSuch)
{
    const fs::path mounted = folder / "mounted";
    fs::create_directory(mounted);
    const fs::path there = mounted / "there.dat";
    const fs::path fresh = mounted / "new.dat";
    const fs::path told = folder / "told.txt";
    testing_support::StoppableChild writer([&](testing_support::StoppableChild&) {
        std::ofstream out(told);
        // A mount of the child's own, which goes with it.
        if (::unshare(CLONE_NEWNS) != 0 || ::mount(nullptr, "/", nullptr, MS_REC | MS_PRIVATE, nullptr) != 0
            || ::mount("none", mounted.c_str(), "tmpfs", 0, "size=64k") != 0) {
            out << "no mount\n";
            return;
        }
        spit(there, "old");
        if (::mount(nullptr, mounted.c_str(), nullptr, MS_REMOUNT | MS_RDONLY, nullptr) != 0) {
            out << "no mount\n";
            return;
        }
        for (const fs::path& target : {there, fresh}) {
            std::string error;
            out << (writeFileAtomically(target, "new", error) ? "written" : error) << '\n';
        }
        out << slurp(there) << '\n';
    });
    ASSERT_GT(writer.pid(), 0);
    EXPECT_FALSE(writer.stopped());
    writer.kill();
    const auto noWrites = [](const fs::path& target) {
        return "Cannot write \"" + target.string()
               + "\": the file system of its folder takes no writes (it is mounted read-only).";
    };
    if (slurp(told) == "no mount\n") {
        EXPECT_EQ(writeRefusal(there, EROFS), noWrites(there));
        EXPECT_EQ(writeRefusal(there, EACCES), "Cannot write \"" + there.string() + "\": the file is read-only.");
        return;
    }
    EXPECT_EQ(slurp(told), noWrites(there) + "\n" + noWrites(fresh) + "\nold\n");
}
