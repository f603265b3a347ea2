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
#include <optional>
#include <locale.h>
#include <string_view>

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

// Mantissa and exponent without E, as Nastran writes a real that needs an
// exponent; `mark` ("D" for double precision) goes before the exponent's
// sign. Unpadded, in a buffer of its own: whole matrices of card fields may
// come here.
class ExponentForm {
public:
    static constexpr int maxDigits = 40;  // far more than a double holds

    ExponentForm(double value, int digits, const char* mark)
    {
        // to_chars writes what "%.*E" writes, but with "e" and no locale.
        char printed[64];
        const int shown = std::min(digits, maxDigits);
        const auto end = std::to_chars(printed, printed + sizeof printed, value, std::chars_format::scientific, shown).ptr;
        const std::string_view scientific(printed, static_cast<std::size_t>(end - printed));
        const std::size_t ePos = scientific.find('e');
        const std::string_view mantissa = scientific.substr(0, ePos);
        append(mantissa);
        if (mantissa.find('.') == std::string_view::npos)
            append(".");
        append(mark);
        append(scientific.substr(ePos + 1, 1));
        std::string_view exponent = scientific.substr(ePos + 2);
        while (exponent.size() > 1 && exponent.front() == '0')
            exponent.remove_prefix(1);
        append(exponent);
    }

    std::string_view text() const { return {text_, size_}; }
    int width() const { return static_cast<int>(size_); }

private:
    void append(std::string_view part)
    {
        std::memcpy(text_ + size_, part.data(), part.size());
        size_ += part.size();
    }

    char text_[80];
    std::size_t size_ = 0;
};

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

// The exponent form with as many mantissa digits as fit in `width`. Beside
// them it takes at least a digit and a point, the mark, the exponent's sign
// and a digit: no more digits are tried than leave room for those.
ExponentForm exponentFormIn(double value, int width, const char* mark = "")
{
    const int atLeast = (std::signbit(value) ? 1 : 0) + 2 + static_cast<int>(std::strlen(mark)) + 2;
    for (int digits = std::clamp(width - atLeast, 0, ExponentForm::maxDigits); digits > 0; --digits) {
        const ExponentForm e(value, digits, mark);
        if (e.width() <= width)
            return e;
    }
    return ExponentForm(value, 0, mark);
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

// round(|value| 10^decimals), half to even, on the exact binary value, as
// printf rounds: a finite value is m 2^e with an integer m below 2^53, so
// m 5^decimals 2^(e + decimals) is exact in 128 bits. Empty when the value is
// too large for that or its digits do not fit 64 bits.
std::optional<std::uint64_t> scaledDigits(double value, int decimals)
{
    if (decimals < 0 || static_cast<std::size_t>(decimals) >= powersOfFive.size())
        return std::nullopt;
    const auto bits = std::bit_cast<std::uint64_t>(value);
    const auto biased = static_cast<int>((bits >> 52) & 0x7ff);
    const std::uint64_t fraction = bits & ((std::uint64_t{1} << 52) - 1);
    const std::uint64_t mantissa = biased == 0 ? fraction : fraction | (std::uint64_t{1} << 52);
    const int exponent = biased == 0 ? -1074 : biased - 1075;
    const int shift = -(exponent + decimals);  // the product is divided by 2^shift
    if (shift <= 0)
        return std::nullopt;
    if (shift > 117)
        return 0;  // below a quarter: no half can be reached
    const unsigned __int128 product =
        static_cast<unsigned __int128>(mantissa) * powersOfFive[static_cast<std::size_t>(decimals)];
    const unsigned __int128 whole = product >> shift;
    const unsigned __int128 rest = product - (whole << shift);
    const unsigned __int128 half = static_cast<unsigned __int128>(1) << (shift - 1);
    const unsigned __int128 rounded = whole + ((rest > half || (rest == half && (whole & 1))) ? 1 : 0);
    if (rounded > std::numeric_limits<std::uint64_t>::max())
        return std::nullopt;
    return static_cast<std::uint64_t>(rounded);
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

// Decimal digits of a number, one for zero.
int digitCount(std::uint64_t number)
{
    const int guess = (static_cast<int>(std::bit_width(number)) * 1233) >> 12;  // 1233 / 4096 ~ log10(2)
    return std::max(1, guess + (number >= powersOfTen[static_cast<std::size_t>(guess)] ? 1 : 0));
}

// printf's "%#.*f" of a finite value under the "C" locale, unpadded, in a
// buffer of its own, and the count of its significant digits. Whole matrices
// of card fields go through here: the digits of the values a card holds come
// from exact integer arithmetic, several times faster than to_chars; larger
// values from to_chars, which rounds as printf does.
class FixedForm {
public:
    FixedForm(double value, int decimals)
    {
        if (const auto digits = scaledDigits(value, decimals))
            writeDigits(std::signbit(value), *digits, decimals);
        else
            writeWide(value, decimals);
        if (decimals == 0)
            text_[size_++] = '.';  // "#" keeps the point of "%.0f"
    }

    std::string_view text() const { return {text_, size_}; }
    int width() const { return static_cast<int>(size_); }
    // Digits from the first that is not zero.
    int significant() const { return significant_; }
    // The last two characters given up to the exponent of double precision.
    void endInD0()
    {
        std::copy_n("D0", 2, text_ + size_ - 2);
        significant_ = significantDigits(text());
    }

private:
    void writeDigits(bool negative, std::uint64_t digits, int decimals)
    {
        char buffer[64];
        char* const end = buffer + sizeof buffer;
        char* first = end - decimals;
        const std::uint64_t whole = writeDigitsBefore(end, digits, decimals);
        if (decimals > 0)
            *--first = '.';
        const int wholeDigits = digitCount(whole);
        writeDigitsBefore(first, whole, wholeDigits);
        first -= wholeDigits;
        if (negative)
            *--first = '-';
        size_ = static_cast<std::size_t>(end - first);
        std::memcpy(text_, first, size_);
        significant_ = digits == 0 ? 0 : digitCount(digits);
    }

    void writeWide(double value, int decimals)
    {
        const auto [end, ec] = std::to_chars(text_, text_ + sizeof text_ - 1, value, std::chars_format::fixed, decimals);
        if (ec == std::errc()) {
            size_ = static_cast<std::size_t>(end - text_);
        } else {
            const std::string printed = cformat("%.*f", decimals, value);
            size_ = std::min(printed.size(), sizeof text_ - 1);
            std::copy_n(printed.data(), size_, text_);
        }
        significant_ = significantDigits(text());
    }

    char text_[400];  // DBL_MAX has 309 digits before the point
    std::size_t size_ = 0;
    int significant_ = 0;
};

// The fixed form is kept while it shows this many significant digits (or as
// many as it has decimals, or as the exponent form that fits would, when that
// is fewer): a field of one decimal keeps "0.5", one of four keeps "0.0123".
constexpr int fewestFixedDigits = 3;

}  // namespace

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
    for (int d = decimals; d >= 0; --d) {
        const FixedForm fixed(value, d);
        if (fixed.width() > width)
            continue;
        const int shown = fixed.significant();
        // A value too small for the decimals: the exponent form keeps its digits.
        if (value != 0.0 && shown < std::min(fewestFixedDigits, d)) {
            const ExponentForm exponent = exponentFormIn(value, width);
            if (shown < significantDigits(exponent.text())) {
                appendJustified(out, exponent.text(), width);
                return;
            }
        }
        appendJustified(out, fixed.text(), width);
        return;
    }
    appendJustified(out, exponentFormIn(value, width).text(), width);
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
        FixedForm fixed(value, d);
        if (fixed.width() > width)
            continue;
        fixed.endInD0();
        if (value == 0.0 || fixed.significant() >= std::min(fewestFixedDigits, d - 2)) {
            appendJustified(out, fixed.text(), width);
            return;
        }
        break;
    }
    appendJustified(out, exponentFormIn(value, width, "D").text(), width);
}

std::string mostDigitsReal(double value, int width)
{
    // A sign and a leading "0." leave width - 2 decimals at most.
    std::string fixed = fitReal(value, width, width - 2);
    if (!std::isfinite(value))
        return fixed;
    const std::string exponent = rightJustify(exponentFormIn(value, width).text(), width);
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
