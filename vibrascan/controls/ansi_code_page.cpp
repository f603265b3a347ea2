/*
 * Converts between single bytes of code page 1252 and Qt characters. Bytes below 0x80 and from
 * 0xA0 up have the same value as their character, as in Latin-1, and the table covers 0x80 to
 * 0x9F.
 */
#include "vibrascan/controls/ansi_code_page.h"

#include <array>

namespace vibrascan {

namespace {

// 0x80 to 0x9F, where code page 1252 differs from Latin-1; 0 marks an unused byte.
constexpr std::array<char16_t, 32> upperControlRange = {
    0x20AC, 0,      0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021, 0x02C6, 0x2030, 0x0160,
    0x2039, 0x0152, 0,      0x017D, 0,      0,      0x2018, 0x2019, 0x201C, 0x201D, 0x2022,
    0x2013, 0x2014, 0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0,      0x017E, 0x0178};

}  // namespace

QChar fromCp1252(unsigned char byte)
{
    if (byte >= 0x80 && byte <= 0x9F) {
        const char16_t mapped = upperControlRange[byte - 0x80];
        // An unused byte becomes the C1 control character of its own value, which toCp1252 does
        // not map back.
        return mapped ? QChar(mapped) : QChar(byte);
    }
    return QChar(byte);
}

std::optional<unsigned char> toCp1252(QChar character)
{
    const char16_t code = character.unicode();
    // ASCII and 0xA0 to 0xFF keep their value; any other character is looked up in the table's 32
    // entries, and one found in neither has no byte.
    if (code < 0x80 || (code >= 0xA0 && code <= 0xFF))
        return static_cast<unsigned char>(code);
    for (std::size_t i = 0; i < upperControlRange.size(); ++i)
        if (upperControlRange[i] == code && code != 0)
            return static_cast<unsigned char>(0x80 + i);
    return std::nullopt;
}

}  // namespace vibrascan
