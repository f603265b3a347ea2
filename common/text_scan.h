#pragma once
// The bytes a text file's reading looks for before it splits lines: control
// bytes, which tell a file that is no text, and the first byte beyond ASCII,
// from which on the text may not be UTF-8.

#include <cstddef>
#include <optional>
#include <string_view>

namespace common {

// Whether a NUL byte is a character of the text, as in the flutter viewer's
// workspace, which parts the fields of a value with it; elsewhere it tells a
// binary file.
enum class NulBytes { NotText, Characters };

// A control byte other than tab, CR, LF, vertical tab or form feed: no text
// holds one, so it tells a picture or a binary file read by mistake, whose
// bytes would be garbage if quoted.
struct ControlByte {
    std::size_t line = 0;  // 1-based
    unsigned char byte = 0;
};
std::optional<ControlByte> firstControlByte(std::string_view text, NulBytes nul = NulBytes::NotText);

// The offset of the first control byte of `text`, or its size.
std::size_t firstControlOffset(std::string_view text, NulBytes nul = NulBytes::NotText);

// The control byte at `offset` of `text`, with its line.
ControlByte controlByteAt(std::string_view text, std::size_t offset);

// Offsets into a text, each its size where there is none.
struct TextScan {
    std::size_t control = 0;      // the first control byte
    std::size_t beyondAscii = 0;  // the first byte from 0x80 on, when it comes before that
};

// Both in one pass, which costs an ASCII text no more than looking for
// control bytes alone.
TextScan scanText(std::string_view text, NulBytes nul = NulBytes::NotText);

}  // namespace common
