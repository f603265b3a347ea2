#include "common/utf16_text.h"

#include <algorithm>

#include "common/utf8_text.h"

namespace common {

namespace {

bool isAsciiText(unsigned char c)
{
    return c == '\t' || c == '\n' || c == '\r' || (c >= 0x20 && c < 0x7f);
}

char16_t unitAt(std::string_view bytes, std::size_t i, Utf16 form)
{
    const auto a = static_cast<unsigned char>(bytes[i]), b = static_cast<unsigned char>(bytes[i + 1]);
    return form == Utf16::LittleEndian ? char16_t(a | b << 8) : char16_t(a << 8 | b);
}

bool isHighSurrogate(char16_t u)
{
    return u >= 0xD800 && u < 0xDC00;
}

bool isLowSurrogate(char16_t u)
{
    return u >= 0xDC00 && u <= 0xDFFF;
}

// Each character of the whole units of `bytes` to `put`, the second of a
// pair joined to the first, a surrogate without its pair as the replacement
// character.
template <class Put>
void forEachCharacter(std::string_view bytes, Utf16 form, Put put)
{
    constexpr char32_t replacement = 0xFFFD;
    for (std::size_t i = 0; i + 1 < bytes.size(); i += 2) {
        const char16_t u = unitAt(bytes, i, form);
        if (u < 0xD800 || u > 0xDFFF) {
            put(u);
        } else if (isHighSurrogate(u) && i + 3 < bytes.size() && isLowSurrogate(unitAt(bytes, i + 2, form))) {
            put(0x10000 + ((char32_t(u) - 0xD800) << 10) + (char32_t(unitAt(bytes, i + 2, form)) - 0xDC00));
            i += 2;
        } else {
            put(replacement);
        }
    }
}

}  // namespace

// Without a byte-order mark, by its first characters: mostly ASCII text,
// each with a zero byte beside it, and no character zero, as no other file
// begins. A text whose NULs are characters may hold many beside ASCII: it is
// taken for UTF-16 only when its very first character, too, stands beside a
// zero byte.
Utf16 utf16Form(std::string_view bytes, NulBytes nul)
{
    if (bytes.starts_with("\xFF\xFE"))
        return Utf16::LittleEndian;
    if (bytes.starts_with("\xFE\xFF"))
        return Utf16::BigEndian;
    const std::size_t units = std::min<std::size_t>(bytes.size(), 512) / 2;
    if (units < 2)
        return Utf16::No;
    if (nul == NulBytes::Characters && bytes[0] != 0 && bytes[1] != 0)
        return Utf16::No;
    std::size_t little = 0, big = 0;
    for (std::size_t i = 0; i < 2 * units; i += 2) {
        const auto first = static_cast<unsigned char>(bytes[i]);
        const auto second = static_cast<unsigned char>(bytes[i + 1]);
        if (first == 0 && second == 0)
            return Utf16::No;
        little += second == 0 && isAsciiText(first);
        big += first == 0 && isAsciiText(second);
    }
    if (2 * little >= units)
        return Utf16::LittleEndian;
    return 2 * big >= units ? Utf16::BigEndian : Utf16::No;
}

std::string_view withoutUtf16Mark(std::string_view bytes, Utf16 form)
{
    if (bytes.size() >= 2 && unitAt(bytes, 0, form) == 0xFEFF)
        bytes.remove_prefix(2);
    return bytes;
}

std::size_t utf8Length(std::string_view bytes, Utf16 form)
{
    std::size_t length = 0;
    forEachCharacter(bytes, form, [&](char32_t c) { length += utf8CharacterLength(c); });
    return length;
}

void writeUtf8(std::string_view bytes, Utf16 form, char* out)
{
    forEachCharacter(bytes, form, [&](char32_t c) { out += writeUtf8Character(c, out); });
}

bool endsInsidePair(std::string_view bytes, Utf16 form)
{
    const std::size_t whole = bytes.size() / 2 * 2;
    return whole >= 2 && isHighSurrogate(unitAt(bytes, whole - 2, form));
}

std::string cutUtf16Message(const std::filesystem::path& path)
{
    return "\"" + path.string() + "\" is UTF-16 text that ends within a character: is the file cut?";
}

}  // namespace common
