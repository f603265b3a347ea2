#include "common/text_format.h"

#include <algorithm>
#include <array>
#include <bit>
#include <charconv>
#include <clocale>
#include <cmath>
#include <cstdarg>
#include <cstdio>
#include <cstdint>
#include <cstring>
#include <limits>
#include <locale.h>
#include <string_view>
#include <utility>

#include "common/fixed_fields.h"
#include "common/numbers.h"

namespace common {

namespace {

locale_t cLocale()
{
    static const locale_t locale = newlocale(LC_ALL_MASK, "C", nullptr);
    return locale;
}

// Switches the calling thread to the "C" locale for the lifetime of the object.
class CLocaleScope {
public:
    CLocaleScope() : previous_(uselocale(cLocale())) {}
    ~CLocaleScope() { uselocale(previous_); }
    CLocaleScope(const CLocaleScope&) = delete;
    CLocaleScope& operator=(const CLocaleScope&) = delete;

private:
    locale_t previous_;
};

}  // namespace

void appendFormatV(std::string& out, const char* format, va_list args)
{
    CLocaleScope scope;
    char small[256];
    va_list copy;
    va_copy(copy, args);
    const int length = std::vsnprintf(small, sizeof small, format, copy);
    va_end(copy);
    if (length < 0)
        return;
    if (static_cast<std::size_t>(length) < sizeof small) {
        out.append(small, static_cast<std::size_t>(length));
        return;
    }
    const std::size_t oldSize = out.size();
    out.resize(oldSize + static_cast<std::size_t>(length) + 1);
    std::vsnprintf(out.data() + oldSize, static_cast<std::size_t>(length) + 1, format, args);
    out.resize(oldSize + static_cast<std::size_t>(length));
}

namespace {

void appendJustified(std::string& out, std::string_view text, int width)
{
    if (static_cast<int>(text.size()) < width)
        out.append(static_cast<std::size_t>(width) - text.size(), ' ');
    out += text;
}

std::string rightJustify(std::string_view text, int width)
{
    std::string justified;
    appendJustified(justified, text, width);
    return justified;
}

// Digits of a number's text from its first non-zero digit, up to the exponent.
int significantDigits(std::string_view text)
{
    int count = 0;
    bool started = false;
    for (std::size_t i = 0; i < text.size(); ++i) {
        const char c = text[i];
        if (((c == '+' || c == '-') && started) || c == 'D')
            break;  // the exponent
        if (c < '0' || c > '9')
            continue;
        started = started || c != '0';
        count += started ? 1 : 0;
    }
    return count;
}

// Powers of five up to the last whose product with a 53-bit mantissa stays
// below 2^117, and of ten up to the last of 64 bits.
constexpr auto powersOfFive = [] {
    std::array<std::uint64_t, 28> p{};
    p[0] = 1;
    for (std::size_t k = 1; k < p.size(); ++k)
        p[k] = p[k - 1] * 5;
    return p;
}();
constexpr auto powersOfTen = [] {
    std::array<std::uint64_t, 20> p{};
    p[0] = 1;
    for (std::size_t k = 1; k < p.size(); ++k)
        p[k] = p[k - 1] * 10;
    return p;
}();

// What scaledDigits gives when it cannot tell.
constexpr std::uint64_t noDigits = std::numeric_limits<std::uint64_t>::max();

// round(|value| 10^decimals), half to even, on the exact binary value, as
// printf rounds: a finite value is m 2^e with an integer m below 2^53, so
// m 5^decimals 2^(e + decimals) is exact in 128 bits. noDigits when the
// value is too large for that or its digits do not fit 64 bits.
std::uint64_t scaledDigits(double value, int decimals)
{
    if (decimals < 0 || static_cast<std::size_t>(decimals) >= powersOfFive.size())
        return noDigits;
    const auto bits = std::bit_cast<std::uint64_t>(value);
    const auto biased = static_cast<int>((bits >> 52) & 0x7ff);
    const std::uint64_t fraction = bits & ((std::uint64_t{1} << 52) - 1);
    const std::uint64_t mantissa = biased == 0 ? fraction : fraction | (std::uint64_t{1} << 52);
    const int exponent = biased == 0 ? -1074 : biased - 1075;
    const int shift = -(exponent + decimals);  // the product is divided by 2^shift
    if (shift <= 0)
        return noDigits;
    if (shift > 117)
        return 0;  // below a quarter: no half can be reached
    const unsigned __int128 product =
        static_cast<unsigned __int128>(mantissa) * powersOfFive[static_cast<std::size_t>(decimals)];
    // Adding just under a half, and one more when the whole is odd, rounds a
    // half to the even whole.
    const unsigned __int128 justUnderHalf = (static_cast<unsigned __int128>(1) << (shift - 1)) - 1;
    const unsigned __int128 rounded = (product + justUnderHalf + ((product >> shift) & 1)) >> shift;
    return rounded < noDigits ? static_cast<std::uint64_t>(rounded) : noDigits;
}

// The last `count` decimal digits of `number`, leading zeros included,
// written two at a time to end at `end`; what is left of the number.
std::uint64_t writeDigitsBefore(char* end, std::uint64_t number, int count)
{
    static constexpr char pairs[] =
        "00010203040506070809101112131415161718192021222324252627282930313233343536373839"
        "40414243444546474849505152535455565758596061626364656667686970717273747576777879"
        "8081828384858687888990919293949596979899";
    for (; count >= 2; count -= 2, number /= 100) {
        end -= 2;
        std::memcpy(end, pairs + 2 * (number % 100), 2);
    }
    if (count == 1) {
        *--end = static_cast<char>('0' + number % 10);
        number /= 10;
    }
    return number;
}

// The eight decimal digits of `number`, below 10^8, leading zeros included,
// as the characters of a word, the first in its lowest byte (the order they
// take in memory). Each step splits every lane of digits in two by a
// multiplication and a shift in place of a division: x * 10486 >> 20 is
// x / 100 for x below 10^4, x * 103 >> 10 is x / 10 for x below 100.
std::uint64_t eightDigits(std::uint64_t number)
{
    static_assert(std::endian::native == std::endian::little);
    std::uint64_t lanes = (number / 10000) | ((number % 10000) << 32);  // two lanes of four digits
    std::uint64_t high = ((lanes * 10486) >> 20) & 0x0000007f0000007f;
    lanes = high | ((lanes - 100 * high) << 16);  // four lanes of two digits
    high = ((lanes * 103) >> 10) & 0x000f000f000f000f;
    lanes = high | ((lanes - 10 * high) << 8);  // eight lanes of one digit
    return lanes | 0x3030303030303030;         // '0' in each
}

// Decimal digits of a number, one for zero.
int digitCount(std::uint64_t number)
{
    const int guess = (static_cast<int>(std::bit_width(number)) * 1233) >> 12;  // 1233 / 4096 ~ log10(2)
    return std::max(1, guess + (number >= powersOfTen[static_cast<std::size_t>(guess)] ? 1 : 0));
}

// A number's text from exact decimal digits: a sign, `digits` with a point
// before the last `decimals` of them and a digit at least before the point,
// then the exponent: `mark` ("D" of double precision, or none), the sign and
// digits of `exponent`; a fixed form of double precision ends in "D0".
// "-0.00012", "1.2345-4", "0.50000000000D0", "1.2D-12". Small enough to be
// passed in registers.
struct DigitText {
    std::uint64_t digits = 0;
    std::int16_t exponent = 0;
    std::int8_t digitCount = 1;  // of `digits`
    std::int8_t decimals = 0;
    bool negative = false;
    bool hasExponent = false;
    char mark = '\0';

    static DigitText fixed(bool negative, std::uint64_t digits, int decimals)
    {
        return {digits, 0, static_cast<std::int8_t>(common::digitCount(digits)), static_cast<std::int8_t>(decimals),
                negative, false, '\0'};
    }

    int width() const
    {
        const int whole = std::max(1, digitCount - decimals);
        return (negative ? 1 : 0) + whole + 1 + decimals + tailWidth();
    }
    // Digits from the first that is not zero.
    int significant() const { return digits == 0 ? 0 : digitCount; }

    // A field of eight characters at most, as every field of a small-field
    // card, is put together in a word and appended at once; a wider one is
    // written from its end backwards into blanks appended first. Characters
    // just written one by one are never read back: that would wait for them.
    void appendJustified(std::string& out, int fieldWidth) const
    {
        const int size = width();
        const int padded = std::max(size, fieldWidth);
        if (padded <= 8) {
            const std::uint64_t field = fieldWord(padded - size);
            char text[8];
            std::memcpy(text, &field, sizeof text);
            out.append(text, static_cast<std::size_t>(padded));
            return;
        }
        out.append(static_cast<std::size_t>(padded), ' ');
        char* first = out.data() + out.size();
        const auto [tailCharacters, tailLength] = tail();
        for (int i = tailLength; i-- > 0;)
            *--first = static_cast<char>(tailCharacters >> (8 * i));
        const std::uint64_t whole = writeDigitsBefore(first, digits, decimals);
        first -= decimals;
        *--first = '.';
        const int wholeDigits = std::max(1, digitCount - decimals);
        writeDigitsBefore(first, whole, wholeDigits);
        first -= wholeDigits;
        if (negative)
            *--first = '-';
    }

private:
    // The field as the characters of a word, the first in its lowest byte:
    // `pad` blanks, the sign, the digits with their point, the tail.
    std::uint64_t fieldWord(int pad) const
    {
        std::uint64_t word = pad == 0 ? 0 : 0x2020202020202020 >> (64 - 8 * pad);
        int at = 8 * pad;  // the next character's first bit
        if (negative) {
            word |= std::uint64_t{'-'} << at;
            at += 8;
        }
        // The digits shifted down to the lowest bytes of their word: the
        // whole ones keep their place, the decimals move up a byte for the point.
        const int wholeDigits = std::max(1, digitCount - decimals);
        const int shown = wholeDigits + decimals;
        const std::uint64_t characters = eightDigits(digits) >> (8 * (8 - shown));
        const std::uint64_t whole = (std::uint64_t{1} << (8 * wholeDigits)) - 1;
        word |= ((characters & whole) | (std::uint64_t{'.'} << (8 * wholeDigits)) | ((characters & ~whole) << 8)) << at;
        at += 8 * (shown + 1);
        if (const auto [tailCharacters, tailLength] = tail(); tailLength > 0)
            word |= tailCharacters << at;
        return word;
    }

    // The exponent (the mark, its sign and digits), or the "D0" of a fixed
    // form of double precision, as the characters of a word, the first in
    // its lowest byte; and their count.
    std::pair<std::uint64_t, int> tail() const
    {
        std::uint64_t characters = 0;
        int length = 0;
        const auto put = [&](char c) { characters |= std::uint64_t{static_cast<unsigned char>(c)} << (8 * length++); };
        if (mark != '\0')
            put(mark);
        if (hasExponent) {
            const int magnitude = std::abs(exponent);
            put(exponent < 0 ? '-' : '+');
            if (magnitude >= 100)
                put(static_cast<char>('0' + magnitude / 100));
            if (magnitude >= 10)
                put(static_cast<char>('0' + magnitude / 10 % 10));
            put(static_cast<char>('0' + magnitude % 10));
        } else if (mark != '\0') {
            put('0');
        }
        return {characters, length};
    }

    int exponentDigits() const { return std::abs(exponent) < 10 ? 1 : std::abs(exponent) < 100 ? 2 : 3; }
    int tailWidth() const
    {
        if (hasExponent)
            return (mark != '\0' ? 1 : 0) + 1 + exponentDigits();
        return mark != '\0' ? 2 : 0;  // "D0"
    }
};
static_assert(sizeof(DigitText) == 16);

// One form of a number, fixed or with an exponent: exact digits, written
// only once the form is chosen (whole matrices of card fields come here, and
// most forms tried are given up), or the C library's text where the digits
// do not fit 64 bits.
class NumberForm {
public:
    explicit NumberForm(const DigitText& exact) : exact_(exact), isExact_(true) {}
    explicit NumberForm(std::string printed)
        : printed_(std::move(printed)), significant_(significantDigits(printed_))
    {
    }

    int width() const { return isExact_ ? exact_.width() : static_cast<int>(printed_.size()); }
    // Digits from the first that is not zero.
    int significant() const { return isExact_ ? exact_.significant() : significant_; }
    void appendJustified(std::string& out, int width) const
    {
        if (isExact_)
            exact_.appendJustified(out, width);
        else
            common::appendJustified(out, printed_, width);
    }
    // The last two characters, digits of a fixed form, given up to the
    // exponent of double precision.
    void endInD0()
    {
        if (isExact_) {
            exact_ = DigitText::fixed(exact_.negative, exact_.digits / 100, exact_.decimals - 2);
            exact_.mark = 'D';
        } else {
            printed_.replace(printed_.size() - 2, 2, "D0");
            significant_ = significantDigits(printed_);
        }
    }

private:
    DigitText exact_;
    bool isExact_ = false;
    std::string printed_;
    int significant_ = 0;
};

// printf's "%#.*f" of a value too large for exact digits of 64 bits, from
// to_chars, which rounds as printf does. Cold: entries of card matrices
// seldom come here, and it stays out of their way.
[[gnu::cold]] NumberForm printedFixedForm(double value, int decimals)
{
    char printed[400];  // DBL_MAX has 309 digits before the point
    const auto [end, ec] = std::to_chars(printed, printed + sizeof printed - 1, value, std::chars_format::fixed, decimals);
    std::string text = ec == std::errc() ? std::string(printed, end) : cformat("%.*f", decimals, value);
    if (decimals == 0)
        text += '.';  // "#" keeps the point of "%.0f"
    return NumberForm(std::move(text));
}

// printf's "%#.*f" of a finite value under the "C" locale: the digits of the
// values a card holds from exact integer arithmetic, several times faster
// than to_chars.
NumberForm fixedForm(double value, int decimals)
{
    if (const std::uint64_t digits = scaledDigits(value, decimals); digits != noDigits)
        return NumberForm(DigitText::fixed(std::signbit(value), digits, decimals));
    return printedFixedForm(value, decimals);
}

// floor(log10 |value|) of a non-zero value, or one off: log2 from the binary
// exponent and the fraction's leading bits (log2(1 + f) ~ f), times log10(2).
int decimalExponentGuess(double value)
{
    const auto bits = std::bit_cast<std::uint64_t>(value);
    const auto biased = static_cast<std::int64_t>((bits >> 52) & 0x7ff);
    const std::uint64_t fraction = bits & ((std::uint64_t{1} << 52) - 1);
    const std::int64_t log2Scaled =  // log2 |value| in units of 2^-20
        biased == 0 ? (static_cast<std::int64_t>(std::bit_width(fraction)) - 1075) << 20
                    : ((biased - 1023) << 20) + static_cast<std::int64_t>(fraction >> 32);
    return static_cast<int>((log2Scaled * 78913) >> 38);  // 78913 / 2^18 ~ log10(2)
}

// printf's "%.*E" of a non-zero value from exact digits: the decimal
// exponent guessed, then moved by a step while the rounded digits fall
// outside [10^precision, 10^(precision + 1)), which also takes a rounding
// up into the next decade. Its digits are noDigits where they do not fit
// 64 bits or the scale is beyond the table of powers.
DigitText exactExponentForm(double value, int precision, char mark)
{
    constexpr DigitText none{noDigits};
    if (value == 0.0 || precision + 1 >= static_cast<int>(powersOfTen.size()))
        return none;
    const std::uint64_t lowest = powersOfTen[static_cast<std::size_t>(precision)];
    const std::uint64_t beyond = powersOfTen[static_cast<std::size_t>(precision) + 1];
    int exponent = decimalExponentGuess(value);
    for (int step = 0; step < 3; ++step) {
        const std::uint64_t digits = scaledDigits(value, precision - exponent);
        if (digits == noDigits)
            return none;
        if (digits < lowest)
            --exponent;
        else if (digits >= beyond)
            ++exponent;
        else
            return {digits, static_cast<std::int16_t>(exponent), static_cast<std::int8_t>(precision + 1),
                    static_cast<std::int8_t>(precision), std::signbit(value), true, mark};
    }
    return none;
}

// The exponent form where exact digits cannot be had (zero, more than 19
// digits, an exponent beyond the table of powers): to_chars writes what
// "%.*E" writes, but with "e" and no locale.
[[gnu::cold]] NumberForm printedExponentForm(double value, int precision, char mark)
{
    char printed[64];
    const auto end =
        std::to_chars(printed, printed + sizeof printed, value, std::chars_format::scientific, precision).ptr;
    const std::string_view scientific(printed, static_cast<std::size_t>(end - printed));
    const std::size_t ePos = scientific.find('e');
    std::string text(scientific.substr(0, ePos));
    if (text.find('.') == std::string::npos)
        text += '.';
    if (mark != '\0')
        text += mark;
    text += scientific[ePos + 1];
    std::string_view exponent = scientific.substr(ePos + 2);
    while (exponent.size() > 1 && exponent.front() == '0')
        exponent.remove_prefix(1);
    text += exponent;
    return NumberForm(std::move(text));
}

// Mantissa and exponent without E, as Nastran writes a real that needs an
// exponent; `mark` ("D" for double precision) goes before the exponent's
// sign.
NumberForm exponentForm(double value, int precision, char mark)
{
    if (const DigitText exact = exactExponentForm(value, precision, mark); exact.digits != noDigits)
        return NumberForm(exact);
    return printedExponentForm(value, precision, mark);
}

// The exponent form with as many mantissa digits as fit in `width`. Beside
// them it takes at least a digit and a point, the mark, the exponent's sign
// and a digit: no more digits are tried than leave room for those.
NumberForm exponentFormIn(double value, int width, char mark = '\0')
{
    constexpr int mostDigits = 40;  // far more than a double holds
    const int atLeast = (std::signbit(value) ? 1 : 0) + 2 + (mark != '\0' ? 1 : 0) + 2;
    int precision = std::clamp(width - atLeast, 0, mostDigits);
    NumberForm form = exponentForm(value, precision, mark);
    while (precision > 0 && form.width() > width)
        form = exponentForm(value, --precision, mark);
    return form;
}

// The fixed form is kept while it shows this many significant digits (or as
// many as it has decimals, or as the exponent form that fits would, when that
// is fewer): a field of one decimal keeps "0.5", one of four keeps "0.0123".
constexpr int fewestFixedDigits = 3;

// Whether the fixed form with `decimals` fits in `width` and shows fewer
// digits than fewestFixedDigits, told without making it: the value is below
// 99 units of its last decimal, by far more than the product's rounding.
bool fixedFormShowsTooFew(double value, int width, int decimals)
{
    static_assert(fewestFixedDigits == 3);
    return decimals >= fewestFixedDigits && decimals < static_cast<int>(powersOfTen.size()) &&
           (std::signbit(value) ? 3 : 2) + decimals <= width &&
           std::fabs(value) * static_cast<double>(powersOfTen[static_cast<std::size_t>(decimals)]) < 99.0;
}

}  // namespace

namespace {

bool continuesCharacter(char byte)
{
    return (static_cast<unsigned char>(byte) & 0xC0) == 0x80;
}

// The bytes of the UTF-8 character that `lead` begins.
std::size_t characterBytes(char lead)
{
    const auto byte = static_cast<unsigned char>(lead);
    return byte >= 0xF0 ? 4 : byte >= 0xE0 ? 3 : byte >= 0xC0 ? 2 : 1;
}

// The bytes of a character that the text was cut from at its end: the last
// character when its lead byte promises more bytes than follow it.
std::size_t partCharacterAtEnd(std::string_view text)
{
    std::size_t lead = text.size();
    while (lead > 0 && text.size() - lead < 3 && continuesCharacter(text[lead - 1]))
        --lead;
    if (lead == 0)
        return 0;
    --lead;
    const std::size_t present = text.size() - lead;
    return characterBytes(text[lead]) > present ? present : 0;
}

}  // namespace

std::string quotedText(std::string_view text, std::size_t longest)
{
    text = trim(text);
    // A field cut from a line by its columns may begin or end inside a
    // character: the bytes of such a part are left out, and "..." stands for them.
    std::size_t partBytes = 0;
    while (partBytes < text.size() && continuesCharacter(text[partBytes]))
        ++partBytes;
    const bool cutAtStart = partBytes > 0;
    text.remove_prefix(partBytes);
    partBytes = partCharacterAtEnd(text);
    bool cutAtEnd = partBytes > 0;
    text.remove_suffix(partBytes);
    // Cut between characters, never within the bytes of one.
    std::size_t characters = 0, end = 0;
    for (; end < text.size(); ++end) {
        if (!continuesCharacter(text[end]) && characters++ == longest)
            break;
    }
    cutAtEnd = cutAtEnd || end < text.size();
    return "\"" + std::string(cutAtStart ? "..." : "") + std::string(text.substr(0, end)) +
           (cutAtEnd ? "..." : "") + "\"";
}

std::string cformat(const char* format, ...)
{
    std::string out;
    va_list args;
    va_start(args, format);
    appendFormatV(out, format, args);
    va_end(args);
    return out;
}

void appendFormat(std::string& out, const char* format, ...)
{
    va_list args;
    va_start(args, format);
    appendFormatV(out, format, args);
    va_end(args);
}

void appendTableNumber(std::string& out, const char* format, ...)
{
    std::string field;
    va_list args;
    va_start(args, format);
    appendFormatV(field, format, args);
    va_end(args);
    field = unsignedZero(std::move(field));
    const auto blank = [](char c) { return c == ' ' || c == '\t' || c == '\n'; };
    if (!out.empty() && !blank(out.back()) && !field.empty() && !blank(field.front()))
        out += ' ';
    out += field;
}

std::string unsignedZero(std::string printed)
{
    if (printed.find_first_of("123456789") == std::string::npos) {
        const std::size_t minus = printed.find('-');
        if (minus != std::string::npos)
            printed[minus] = ' ';
    }
    return printed;
}

std::string output4Field(double value)
{
    // to_chars is locale-free and far faster than printf for whole matrices.
    char text[32];
    const char* end = std::to_chars(text, text + sizeof text, value, std::chars_format::scientific, 9).ptr;
    std::string field(static_cast<const char*>(text), end);
    const std::size_t ePos = field.find('e');
    if (ePos != std::string::npos) {
        field[ePos] = 'E';
        if (field.size() - ePos > 4)
            field.erase(ePos, 1);  // three exponent digits: no room for the E, as in Fortran
    }
    return rightJustify(field, 16);
}

void appendFitReal(std::string& out, double value, int width, int decimals)
{
    if (!std::isfinite(value)) {
        appendJustified(out, cformat("%g", value), width);
        return;
    }
    value += 0.0;  // a negative zero is written "0.0000", not "-0.0000"
    // A value far too small for its decimals, as most entries of a downwash
    // matrix are, goes to the exponent form without its fixed form being made.
    if (value != 0.0 && fixedFormShowsTooFew(value, width, decimals)) {
        const NumberForm exponent = exponentFormIn(value, width);
        if (exponent.significant() >= fewestFixedDigits) {
            exponent.appendJustified(out, width);
            return;
        }
    }
    for (int d = decimals; d >= 0; --d) {
        const NumberForm fixed = fixedForm(value, d);
        if (fixed.width() > width)
            continue;
        const int shown = fixed.significant();
        // A value too small for the decimals: the exponent form keeps its digits.
        if (value != 0.0 && shown < std::min(fewestFixedDigits, d)) {
            const NumberForm exponent = exponentFormIn(value, width);
            if (shown < exponent.significant()) {
                exponent.appendJustified(out, width);
                return;
            }
        }
        fixed.appendJustified(out, width);
        return;
    }
    exponentFormIn(value, width).appendJustified(out, width);
}

std::string fitReal(double value, int width, int decimals)
{
    std::string field;
    appendFitReal(field, value, width, decimals);
    return field;
}

void appendFitDoubleReal(std::string& out, double value, int width, int decimals)
{
    if (!std::isfinite(value)) {
        appendJustified(out, cformat("%g", value), width);
        return;
    }
    value += 0.0;
    // Two decimals give way to the exponent; one at least stays.
    for (int d = decimals; d >= 3; --d) {
        NumberForm fixed = fixedForm(value, d);
        if (fixed.width() > width)
            continue;
        fixed.endInD0();
        if (value == 0.0 || fixed.significant() >= std::min(fewestFixedDigits, d - 2)) {
            fixed.appendJustified(out, width);
            return;
        }
        break;
    }
    exponentFormIn(value, width, 'D').appendJustified(out, width);
}

std::string mostDigitsReal(double value, int width)
{
    // A sign and a leading "0." leave width - 2 decimals at most.
    std::string fixed = fitReal(value, width, width - 2);
    if (!std::isfinite(value))
        return fixed;
    std::string exponent;
    exponentFormIn(value, width).appendJustified(exponent, width);
    const auto error = [value](const std::string& text) {
        return std::fabs(nastranReal(text) - value);
    };
    if (error(exponent) < error(fixed))
        return exponent;
    // Zeros after the last digit that counts say nothing: "1.0", not "1.000000".
    const std::size_t first = fixed.find_first_not_of(' ');
    if (fixed.find_first_of("+-", first + 1) == std::string::npos) {
        while (fixed.back() == '0' && fixed[fixed.size() - 2] != '.')
            fixed.pop_back();
    }
    return rightJustify(fixed, width);
}

std::string fitDoubleReal(double value, int width, int decimals)
{
    std::string field;
    appendFitDoubleReal(field, value, width, decimals);
    return field;
}

}  // namespace common
