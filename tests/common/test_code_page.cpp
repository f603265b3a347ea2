// Windows' code page 1252 and UTF-8 as the text layer tells them apart.

#include <cstdint>
#include <string>

#include <gtest/gtest.h>

#include "common/code_page.h"
#include "common/utf8_text.h"

using namespace common;

// Every byte stands for a character of its own, the five the code page leaves
// free for the control characters of their value, and the character gives
// the byte back: a text read from the code page can be written in it again.
TEST(CodePage, EachByteIsOneCharacterAndGivesItsByteBack)
{
    for (int value = 0; value < 256; ++value) {
        const auto byte = static_cast<unsigned char>(value);
        const std::string bytes(1, static_cast<char>(byte));
        std::string utf8(codePageUtf8Length(bytes), '\0');
        writeCodePageAsUtf8(bytes, utf8.data());
        EXPECT_TRUE(isUtf8(utf8)) << value;
        EXPECT_EQ(characterCount(utf8), 1u) << value;
        EXPECT_EQ(codePageByte(codePageCharacter(byte)), byte) << value;
        EXPECT_EQ(codePageBytes(utf8), bytes) << value;
    }
    const struct {
        unsigned char byte;
        char32_t character;
    } characters[] = {{0x41, U'A'},     {0x80, U'\u20AC'}, {0x81, U'\u0081'}, {0x85, U'\u2026'},
                      {0x8D, U'\u008D'}, {0x96, U'\u2013'}, {0x9F, U'\u0178'}, {0xA0, U'\u00A0'},
                      {0xB0, U'\u00B0'}, {0xB5, U'\u00B5'}, {0xF6, U'\u00F6'}, {0xFF, U'\u00FF'}};
    for (const auto& c : characters)
        EXPECT_EQ(codePageCharacter(c.byte), c.character) << int(c.byte);
    // Characters the code page has no byte for: U+0080 (0x80 is the euro sign) and beyond its letters.
    for (const char32_t none : {U'\u0080', U'\u0100', U'\u4E2D', U'\U0001F600'})
        EXPECT_FALSE(codePageByte(none)) << std::uint32_t(none);
    EXPECT_EQ(codePageBytes("H\xC3\xB6he 5\xC2\xB0 \xE2\x82\xAC"), "H\xF6he 5\xB0 \x80");
    EXPECT_FALSE(codePageBytes("\xE4\xB8\xAD"));
    EXPECT_FALSE(codePageBytes("H\xF6he"));
    EXPECT_EQ(utf8Text("H\xF6he"), "H\xC3\xB6he");
    EXPECT_EQ(utf8Text("H\xC3\xB6he"), "H\xC3\xB6he");
}

// UTF-8 is told by its well-formed sequences only, taken whole or in parts
// that cut a sequence anywhere, after ASCII of any length.
TEST(Utf8Check, TellsWellFormedUtf8WhateverItsParts)
{
    const struct {
        const char* name;
        std::string bytes;
        bool utf8;
    } cases[] = {
        {"ASCII", "GRID 1", true},
        {"two bytes", "\xC3\xA9", true},
        {"three bytes", "\xE2\x82\xAC", true},
        {"four bytes, the last character", "\xF4\x8F\xBF\xBF", true},
        {"the first of three bytes", "\xE0\xA0\x80", true},
        {"code-page text", "\xE9t\xE9", false},
        {"a continuation byte alone", "\x80", false},
        {"a sequence cut at the end", "\xE2\x82", false},
        {"a sequence broken by ASCII", "\xC3" "a", false},
        {"overlong two bytes", "\xC0\xAF", false},
        {"overlong three bytes", "\xE0\x80\xAF", false},
        {"overlong four bytes", "\xF0\x80\x80\xAF", false},
        {"a surrogate", "\xED\xA0\x80", false},
        {"beyond U+10FFFF", "\xF4\x90\x80\x80", false},
        {"no lead byte at all", "\xF8\x88\x80\x80\x80", false},
    };
    for (const auto& c : cases) {
        for (const std::string& ascii : {std::string(), std::string(13, 'a')}) {
            SCOPED_TRACE(std::string(c.name) + (ascii.empty() ? "" : ", after ASCII"));
            const std::string text = ascii + c.bytes + ascii;
            EXPECT_EQ(isUtf8(text), c.utf8);
            Utf8Check byByte;
            for (const char byte : text)
                byByte.take(std::string_view(&byte, 1));
            EXPECT_EQ(byByte.whole(), c.utf8);
        }
    }
}
