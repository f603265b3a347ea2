#pragma once
// Text-to-number conversion, independent of the process locale.
//
// The "leading" forms follow the C library's atof/atoi: leading white space is
// skipped, the longest number at the start is taken, and text that starts with
// no number gives 0. The "strict" forms accept a field only when all of it (less
// surrounding blanks) is one number, so readers can reject malformed input.

#include <cmath>
#include <cstdint>
#include <optional>
#include <string_view>

namespace common {

// atof: "1.5-3" gives 1.5, "abc" and "" give 0.0.
double leadingReal(std::string_view text);

// atoi: sign and digits after leading white space; no digits give 0. Values
// beyond the range of int are clamped to it.
int leadingInt(std::string_view text);

// Like leadingReal, but a sign right after the mantissa starts an exponent, as in
// Nastran's "1.5-3" (= 1.5E-3) and "-2.+4". Used where bulk-data cards are read.
double nastranReal(std::string_view text);

// The whole field as one real (decimal, E/D exponent, or Nastran's exponent
// without E); nullopt for a blank field or anything else.
std::optional<double> strictReal(std::string_view field);

// The whole field as one integer; nullopt for a blank field, a real or text.
std::optional<std::int64_t> strictInt(std::string_view field);

// Whether the whole field (less surrounding blanks) is a real as Nastran
// types one: a number strictReal reads, with a decimal point or an exponent
// ("1.", ".5", "1.5-3", "1E5"). An integer is none, however large.
bool isNastranReal(std::string_view field);

// Whether the whole field is an integer: a sign and digits, whatever their
// count (strictInt tells the values it holds).
bool isInteger(std::string_view field);

// A number the user typed into an edit: the whole text less surrounding blanks,
// with a decimal comma taken as a decimal point (no field holds thousands
// separators). nullopt for an empty field, trailing text or a non-finite value,
// so that nothing is ever computed with a value the user did not type.
std::optional<double> typedReal(std::string_view text);

// As typedReal, but a number beyond the range of a double is kept as an
// infinity of its sign, so that a field can tell a value too large from no
// number.
std::optional<double> typedRealOrInfinity(std::string_view text);

// A whole number typed into an edit; nullopt for anything else.
std::optional<std::int64_t> typedInt(std::string_view text);

// The value as the single-precision number a float member would hold.
inline double toSingle(double x)
{
    return static_cast<double>(static_cast<float>(x));
}

// Why a value read from a file cannot be stored, or null when it can; `single`
// for a value the model keeps in single precision.
inline const char* realFault(double value, bool single)
{
    if (!std::isfinite(value))
        return "is not a finite number";
    if (single && !std::isfinite(toSingle(value)))
        return "is beyond single precision";
    return nullptr;
}

// The same for a value read from the text `written`: digits whose exponent
// carries them past the largest double ("1.E400") are a number too large for
// a real, not an infinity written out ("inf").
const char* realFault(std::string_view written, double value, bool single);

}  // namespace common
