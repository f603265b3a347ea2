#pragma once
// UTF-8 as the text layer tells it from other 8-bit text, and as text laid out
// in columns counts it: a character a column, whatever its bytes.

#include <cstddef>
#include <string>
#include <string_view>

namespace common {

// Whether bytes given in parts, as a file is read block by block, are UTF-8:
// every sequence well formed (no overlong form, no surrogate, nothing beyond
// U+10FFFF), a sequence cut by a part's end completed by the next part.
class Utf8Check {
public:
    // Takes the next bytes; false from the first that no UTF-8 holds on.
    bool take(std::string_view bytes);
    // Whether everything taken is UTF-8 and ends with a whole character.
    bool whole() const { return valid_ && awaited_ == 0; }

private:
    bool valid_ = true;
    int awaited_ = 0;             // continuation bytes the sequence still needs
    unsigned char lowest_ = 0x80;   // the range of the next of them
    unsigned char highest_ = 0xBF;
};

bool isUtf8(std::string_view text);

// The UTF-8 bytes of `character`, up to four, written from `out`; how many.
std::size_t writeUtf8Character(char32_t character, char* out);
std::size_t utf8CharacterLength(char32_t character);

// The characters of UTF-8 text: what a column layout counts.
std::size_t characterCount(std::string_view text);

// `text` after blanks that make it `width` characters wide, or as it is when
// it is as wide or wider.
std::string rightJustifiedText(std::string_view text, std::size_t width);

}  // namespace common
