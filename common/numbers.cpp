#include "common/numbers.h"

#include "common/fixed_fields.h"

#include <charconv>
#include <climits>
#include <clocale>
#include <cmath>
#include <cstdlib>
#include <limits>
#include <locale.h>
#include <string>

namespace common {

namespace {

bool isSpace(char c)
{
    return c == ' ' || c == '\t' || c == '\n' || c == '\v' || c == '\f' || c == '\r';
}

bool isDigit(char c)
{
    return c >= '0' && c <= '9';
}

std::string_view skipSpace(std::string_view text)
{
    while (!text.empty() && isSpace(text.front()))
        text.remove_prefix(1);
    return text;
}

// Rare inputs that from_chars leaves alone (overflow, underflow) go through the C
// library under a "C" locale object, which gives atof's answer exactly.
double strtodC(std::string_view text)
{
    static const locale_t cLocale = newlocale(LC_ALL_MASK, "C", nullptr);
    const std::string copy(text);
    return strtod_l(copy.c_str(), nullptr, cLocale);
}

struct RealPrefix {
    double value = 0.0;
    std::size_t length = 0;  // characters taken from the start of the text
};

// The decimal number at the very start of `text` (no white space skipped).
RealPrefix realPrefix(std::string_view text, bool nastranExponent)
{
    RealPrefix result;
    std::size_t start = 0;
    bool negative = false;
    if (!text.empty() && (text[0] == '+' || text[0] == '-')) {
        negative = text[0] == '-';
        start = 1;
    }
    // from_chars takes no sign of its own beyond '-', so the mantissa is parsed
    // unsigned; "+-1" and "--1" are no numbers, as for atof.
    if (start < text.size() && (text[start] == '+' || text[start] == '-'))
        return result;
    const char* first = text.data() + start;
    const char* last = text.data() + text.size();
    double magnitude = 0.0;
    auto [end, ec] = std::from_chars(first, last, magnitude, std::chars_format::general);
    if (end == first)
        return result;
    if (ec == std::errc::result_out_of_range)
        magnitude = std::fabs(strtodC(std::string_view(first, static_cast<std::size_t>(end - first))));

    std::size_t length = static_cast<std::size_t>(end - text.data());
    const std::string_view mantissa(first, static_cast<std::size_t>(end - first));
    const bool hasExponent = mantissa.find_first_of("eE") != std::string_view::npos;
    if (nastranExponent && !hasExponent && length < text.size()) {
        // "1.5-3", "1.5+3", "1.5D-3", "1.5D3": an exponent without E.
        std::size_t p = length;
        const bool dExponent = text[p] == 'D' || text[p] == 'd';
        if (dExponent)
            ++p;
        const bool signedExponent = p < text.size() && (text[p] == '+' || text[p] == '-');
        const bool negativeExponent = signedExponent && text[p] == '-';
        if (signedExponent)
            ++p;
        const std::size_t digitsStart = p;
        while (p < text.size() && isDigit(text[p]))
            ++p;
        if ((dExponent || signedExponent) && p > digitsStart) {
            // Rebuilt with an E, so that the rounding is the library's own.
            std::string withE(mantissa);
            withE += negativeExponent ? "E-" : "E+";
            withE.append(text.substr(digitsStart, p - digitsStart));
            double scaled = 0.0;
            const auto converted = std::from_chars(withE.data(), withE.data() + withE.size(),
                                                   scaled, std::chars_format::general);
            magnitude = converted.ec == std::errc::result_out_of_range ? std::fabs(strtodC(withE))
                                                                       : scaled;
            length = p;
        }
    }
    result.value = negative ? -magnitude : magnitude;
    result.length = length;
    return result;
}

}  // namespace

double leadingReal(std::string_view text)
{
    return realPrefix(skipSpace(text), false).value;
}

double nastranReal(std::string_view text)
{
    return realPrefix(skipSpace(text), true).value;
}

int leadingInt(std::string_view text)
{
    text = skipSpace(text);
    bool negative = false;
    if (!text.empty() && (text[0] == '+' || text[0] == '-')) {
        negative = text[0] == '-';
        text.remove_prefix(1);
    }
    long long value = 0;
    for (char c : text) {
        if (!isDigit(c))
            break;
        if (value <= static_cast<long long>(INT_MAX) + 1)
            value = value * 10 + (c - '0');
    }
    if (negative)
        value = -value;
    if (value > INT_MAX)
        return INT_MAX;
    if (value < INT_MIN)
        return INT_MIN;
    return static_cast<int>(value);
}

std::optional<double> strictReal(std::string_view field)
{
    const std::string_view text = trim(field);
    if (text.empty())
        return std::nullopt;
    const RealPrefix prefix = realPrefix(text, true);
    if (prefix.length != text.size())
        return std::nullopt;
    return prefix.value;
}

std::optional<std::int64_t> strictInt(std::string_view field)
{
    std::string_view text = trim(field);
    if (!text.empty() && text[0] == '+') {
        text.remove_prefix(1);
        if (!text.empty() && (text[0] == '+' || text[0] == '-'))
            return std::nullopt;
    }
    if (text.empty())
        return std::nullopt;
    std::int64_t value = 0;
    auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), value);
    if (ec != std::errc() || end != text.data() + text.size())
        return std::nullopt;
    return value;
}

namespace {

enum class NumberForm { None, Integer, Real };

std::size_t skipDigits(std::string_view text, std::size_t at)
{
    while (at < text.size() && isDigit(text[at]))
        ++at;
    return at;
}

// The form of a field as strictReal and strictInt read it, scanned without
// converting it: a sign, digits with or without a point, then an exponent
// with E or D (a sign after it optional) or a sign alone (Nastran's "1.5-3").
NumberForm numberForm(std::string_view field)
{
    const std::string_view text = trim(field);
    std::size_t at = !text.empty() && (text[0] == '+' || text[0] == '-') ? 1 : 0;
    const std::size_t mantissa = at;
    at = skipDigits(text, at);
    std::size_t digits = at - mantissa;
    bool real = false;
    if (at < text.size() && text[at] == '.') {
        real = true;
        const std::size_t fraction = at + 1;
        at = skipDigits(text, fraction);
        digits += at - fraction;
    }
    if (digits == 0)
        return NumberForm::None;
    if (at < text.size()) {
        const char mark = text[at];
        const bool letter = mark == 'E' || mark == 'e' || mark == 'D' || mark == 'd';
        if (!letter && mark != '+' && mark != '-')
            return NumberForm::None;
        ++at;
        if (letter && at < text.size() && (text[at] == '+' || text[at] == '-'))
            ++at;
        const std::size_t exponent = at;
        at = skipDigits(text, exponent);
        if (at == exponent)
            return NumberForm::None;
        real = true;
    }
    if (at != text.size())
        return NumberForm::None;
    return real ? NumberForm::Real : NumberForm::Integer;
}

}  // namespace

bool isNastranReal(std::string_view field)
{
    return numberForm(field) == NumberForm::Real;
}

bool isInteger(std::string_view field)
{
    return numberForm(field) == NumberForm::Integer;
}

const char* realFault(std::string_view written, double value, bool single)
{
    if (std::isinf(value) && numberForm(written) != NumberForm::None)
        return "is too large for a real";
    return realFault(value, single);
}

std::optional<double> typedReal(std::string_view text)
{
    const std::optional<double> value = typedRealOrInfinity(text);
    if (!value || !std::isfinite(*value))
        return std::nullopt;
    return value;
}

std::optional<double> typedRealOrInfinity(std::string_view text)
{
    std::string copy(trim(text));
    const std::size_t comma = copy.find(',');
    if (comma != std::string::npos) {
        if (copy.find_first_of(",.", comma + 1) != std::string::npos ||
            copy.find('.') != std::string::npos)
            return std::nullopt;
        copy[comma] = '.';
    }
    if (copy.empty())
        return std::nullopt;
    const RealPrefix prefix = realPrefix(copy, false);
    if (prefix.length != copy.size() || std::isnan(prefix.value))
        return std::nullopt;
    return prefix.value;
}

std::optional<std::int64_t> typedInt(std::string_view text)
{
    return strictInt(text);
}

}  // namespace common
