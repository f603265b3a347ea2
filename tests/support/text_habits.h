#pragma once
// A text file as other tools write it: old Mac editors' lone CR line ends,
// Windows' CR LF, a spreadsheet's "Unicode text" (UTF-16), DOS's end-of-file
// byte. Readers are tested with their own files written each way.

#include <string>
#include <string_view>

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
    for (const char c : text) {
        out += c;
        out += '\0';
    }
    return out;
}

}  // namespace testing_support
