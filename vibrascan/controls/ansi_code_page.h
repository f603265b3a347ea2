#pragma once
// The Windows ANSI code page 1252, in which rich text escapes its 8-bit
// characters.

#include <optional>

#include <QChar>

namespace vibrascan {

QChar fromCp1252(unsigned char byte);

// The byte of `character` in code page 1252; none when it has no byte there.
std::optional<unsigned char> toCp1252(QChar character);

}  // namespace vibrascan
