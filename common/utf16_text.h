#pragma once
// UTF-16 text (a spreadsheet's "Unicode text", an editor's "Unicode") as the
// UTF-8 it stands for: how a file's first bytes tell it, and its units
// written as UTF-8.

#include <cstddef>
#include <filesystem>
#include <string>
#include <string_view>

#include "common/text_lines.h"

namespace common {

// How a text is UTF-16, or that it is not.
enum class Utf16 { No, LittleEndian, BigEndian };

// UTF-16 by its byte-order mark, or, without one, by its first characters
// (up to 512 bytes of them are looked at).
Utf16 utf16Form(std::string_view bytes, NulBytes nul);

// The bytes after the byte-order mark, when they start with one.
std::string_view withoutUtf16Mark(std::string_view bytes, Utf16 form);

// The length of the UTF-8 of the whole units of `bytes`, and that UTF-8
// written from `out`, which has room for it. A surrogate without its pair
// becomes the replacement character.
std::size_t utf8Length(std::string_view bytes, Utf16 form);
void writeUtf8(std::string_view bytes, Utf16 form, char* out);

// Whether the last whole unit of `bytes` is the first of a surrogate pair,
// whose second is still to come.
bool endsInsidePair(std::string_view bytes, Utf16 form);

// What a reader tells of UTF-16 text of an odd number of bytes.
std::string cutUtf16Message(const std::filesystem::path& path);

}  // namespace common
