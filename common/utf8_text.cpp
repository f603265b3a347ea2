#include "common/utf8_text.h"

#include <cstdint>
#include <cstring>

namespace common {

bool Utf8Check::take(std::string_view bytes)
{
    const auto* next = reinterpret_cast<const unsigned char*>(bytes.data());
    const auto* const end = next + bytes.size();
    while (valid_ && next < end) {
        if (awaited_ > 0) {
            const unsigned char c = *next++;
            valid_ = c >= lowest_ && c <= highest_;
            --awaited_;
            lowest_ = 0x80;
            highest_ = 0xBF;
            continue;
        }
        // ASCII, the bulk of every file, eight bytes at a time.
        std::uint64_t eight;
        while (end - next >= 8 && (std::memcpy(&eight, next, 8), (eight & 0x8080808080808080u) == 0))
            next += 8;
        if (next == end)
            break;
        const unsigned char lead = *next++;
        if (lead < 0x80)
            continue;
        // The well-formed sequences: the second byte's range excludes
        // overlong forms (E0, F0), surrogates (ED) and what lies beyond
        // U+10FFFF (F4).
        if (lead >= 0xC2 && lead <= 0xDF) {
            awaited_ = 1;
        } else if (lead >= 0xE0 && lead <= 0xEF) {
            awaited_ = 2;
            lowest_ = lead == 0xE0 ? 0xA0 : 0x80;
            highest_ = lead == 0xED ? 0x9F : 0xBF;
        } else if (lead >= 0xF0 && lead <= 0xF4) {
            awaited_ = 3;
            lowest_ = lead == 0xF0 ? 0x90 : 0x80;
            highest_ = lead == 0xF4 ? 0x8F : 0xBF;
        } else {
            valid_ = false;
        }
    }
    return valid_;
}

bool isUtf8(std::string_view text)
{
    Utf8Check check;
    check.take(text);
    return check.whole();
}

std::size_t utf8CharacterLength(char32_t character)
{
    return character < 0x80 ? 1 : character < 0x800 ? 2 : character < 0x10000 ? 3 : 4;
}

std::size_t writeUtf8Character(char32_t c, char* out)
{
    const std::size_t length = utf8CharacterLength(c);
    switch (length) {
    case 1:
        out[0] = char(c);
        break;
    case 2:
        out[0] = char(0xC0 | (c >> 6));
        out[1] = char(0x80 | (c & 0x3F));
        break;
    case 3:
        out[0] = char(0xE0 | (c >> 12));
        out[1] = char(0x80 | ((c >> 6) & 0x3F));
        out[2] = char(0x80 | (c & 0x3F));
        break;
    default:
        out[0] = char(0xF0 | (c >> 18));
        out[1] = char(0x80 | ((c >> 12) & 0x3F));
        out[2] = char(0x80 | ((c >> 6) & 0x3F));
        out[3] = char(0x80 | (c & 0x3F));
    }
    return length;
}

std::size_t characterCount(std::string_view text)
{
    std::size_t count = 0;
    for (const char c : text)
        count += (static_cast<unsigned char>(c) & 0xC0) != 0x80;
    return count;
}

std::string rightJustifiedText(std::string_view text, std::size_t width)
{
    const std::size_t characters = characterCount(text);
    std::string justified(characters < width ? width - characters : 0, ' ');
    justified += text;
    return justified;
}

}  // namespace common
