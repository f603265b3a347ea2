#pragma once
// printf-style formatting that ignores the process locale (a GUI toolkit may have
// switched LC_NUMERIC to one with a decimal comma), and fixed-width number fields
// that never spill into the next column.

#include <cstdarg>
#include <string>
#include <string_view>

namespace common {

#if defined(__GNUC__)
#define COMMON_PRINTF_FORMAT(fmtIndex, firstArg) __attribute__((format(printf, fmtIndex, firstArg)))
#else
#define COMMON_PRINTF_FORMAT(fmtIndex, firstArg)
#endif

// A text of a file as a message quotes it: trimmed, in double quotes, and cut
// after `longest` characters with "..." (a line of a megabyte would make a
// message box taller than the screen and freeze the window that lays it out).
// Only whole characters are quoted: the bytes of a UTF-8 character that the
// text was cut from (a fixed field cuts a line by its bytes) give "..." in
// their place.
std::string quotedText(std::string_view text, std::size_t longest = 40);

// snprintf under the "C" locale.
std::string cformat(const char* format, ...) COMMON_PRINTF_FORMAT(1, 2);

// Appends the formatted text to `out`.
void appendFormat(std::string& out, const char* format, ...) COMMON_PRINTF_FORMAT(2, 3);

void appendFormatV(std::string& out, const char* format, va_list args);

// One number of a table read by white space (a spreadsheet, a split on
// blanks, a "$" comment line), in its printf form. A number that fills its
// field, or is wider, gets a blank in front unless it starts the line, so
// that it never runs into the number or label before it; the other columns
// keep their places. A number that rounds to zero is written without a sign
// (unsignedZero). For the card fields of Nastran use fitReal.
void appendTableNumber(std::string& out, const char* format, ...) COMMON_PRINTF_FORMAT(2, 3);

// printf text of a number that rounds to zero (or of a NaN), its sign turned
// into a blank so that the text keeps its width: "  0.0000", not " -0.0000".
std::string unsignedZero(std::string printed);

// The 16-character number field of an ASCII OUTPUT4 file (format E16.9): a blank
// or "-", one digit, ".", nine digits, "E", the exponent's sign and two digits,
// as " 1.000000000E+00". An exponent of three digits takes the place of the "E"
// (" 1.234567890+100"), which is how Fortran's E16.9 writes and reads it.
std::string output4Field(double value);

// `value` in exactly `width` characters, right-justified, with a decimal point.
// Written as "%width.decimalsf" when that fits; otherwise with fewer decimals;
// otherwise in Nastran's exponent form without E ("1.2346+9", "-1.23-12") with as
// many mantissa digits as fit. A value too small for its decimals, whose fixed
// form would show fewer significant digits than three, than its decimals and
// than the exponent form would, is written in the exponent form too
// ("4.0000-5", not "0.0000"). Zero is never signed. For 8- and 16-character
// bulk-data fields.
std::string fitReal(double value, int width, int decimals);
// The same appended to `out`, for fields written by the million.
void appendFitReal(std::string& out, double value, int width, int decimals);

// `value` in exactly `width` characters with as many significant digits as
// they hold: the fixed form with every decimal that fits, less the zeros at
// its end ("0.02007" for 0.0200695, "1.0" for 1), or Nastran's exponent form
// where that comes closer ("1.2346-4", not "0.000123"). For card fields whose
// values are summed again (masses, coordinates), where the digits fitReal
// gives up would add up.
std::string mostDigitsReal(double value, int width);

// A double-precision bulk-data constant in exactly `width` characters: the
// "%width.decimalsf" text with its last two characters given up to the
// exponent "D0" (" 0.50000000000D0"), with fewer decimals when wider; a
// value too large for that, or one that would keep fewer than three
// significant digits, in the exponent form "1.2345678901D-12".
std::string fitDoubleReal(double value, int width, int decimals);
void appendFitDoubleReal(std::string& out, double value, int width, int decimals);

}  // namespace common
