#pragma once
// A text file as other tools write it: old Mac editors' lone CR line ends,
// Windows' CR LF, a spreadsheet's "Unicode text" (UTF-16), DOS's end-of-file
// byte. Readers are tested with their own files written each way.

#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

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

// The UTF-16 little-endian bytes of ASCII (or Latin-1) `text`, with the
// byte-order mark a spreadsheet's "Unicode text" starts with, or without.
inline std::string asUtf16Le(std::string_view text, bool byteOrderMark = true)
{
    std::string out = byteOrderMark ? std::string("\xFF\xFE") : std::string();
    out.reserve(out.size() + 2 * text.size());
    for (const char c : text) {
        out += c;
        out += '\0';
    }
    return out;
}

// The UTF-16 big-endian bytes of ASCII (or Latin-1) `text`, with the
// byte-order mark.
inline std::string asUtf16BeWithMark(std::string_view text)
{
    std::string out("\xFE\xFF");
    out.reserve(2 * text.size() + 2);
    for (const char c : text) {
        out += '\0';
        out += c;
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

}  // namespace testing_support
