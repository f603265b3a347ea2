#pragma once
// Numbers as the flutter results viewer shows and reads them, whatever the
// process locale: the number patterns of its files and labels ("##0.000",
// "0.00000E+00", "0.0#", "###"), decimal texts with a point or a comma, and whole
// numbers rounded half to even.

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace vibrascan {

// `value` in a number pattern: "0" a digit always shown, "#" a digit shown only
// when significant, "." the decimal point (always "."), "E+00"/"E-00" an exponent
// with at least as many digits as zeros ("+" shows the sign of positive exponents
// too). A pattern without "0" before the point shows nothing for an integer part
// of zero, so "###" writes 0 as an empty text. Rounding is half away from zero on
// the value's 15-digit decimal form, so 2.675 in "0.00" gives "2.68" as users of
// the original expect, not the "2.67" of its binary value.
std::string formatNumber(double value, std::string_view pattern);

// A decimal number with "." or "," as the separator, an optional sign and
// exponent, and blanks around it; nullopt for anything else, blank text and
// infinities included.
std::optional<double> parseNumber(std::string_view text);

// The nearest whole number, halves to the even one (2.5 gives 2, 3.5 gives 4).
double roundHalfEven(double value);

// roundHalfEven(value) as a 16-bit integer; nullopt outside -32768..32767.
std::optional<std::int16_t> toInteger16(double value);

}  // namespace vibrascan
