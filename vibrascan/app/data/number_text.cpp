#include "vibrascan/app/data/number_text.h"

#include <algorithm>
#include <charconv>
#include <cmath>

#include "common/fixed_fields.h"

namespace vibrascan {

namespace {

struct NumberPattern {
    int minIntegerDigits = 0;  // zeros before the point
    int integerDigits = 0;     // all digit places before the point
    bool hasPoint = false;
    int minDecimals = 0;
    int maxDecimals = 0;
    bool hasExponent = false;
    bool exponentPlusSign = false;
    int minExponentDigits = 0;
};

NumberPattern parsePattern(std::string_view pattern)
{
    NumberPattern p;
    std::size_t e = pattern.find_first_of("Ee");
    std::string_view mantissa = pattern.substr(0, e);
    if (e != std::string_view::npos) {
        p.hasExponent = true;
        std::string_view exponent = pattern.substr(e + 1);
        if (!exponent.empty() && (exponent[0] == '+' || exponent[0] == '-')) {
            p.exponentPlusSign = exponent[0] == '+';
            exponent.remove_prefix(1);
        }
        p.minExponentDigits = static_cast<int>(std::count(exponent.begin(), exponent.end(), '0'));
    }
    const std::size_t point = mantissa.find('.');
    const std::string_view integerPart = mantissa.substr(0, point);
    p.integerDigits = static_cast<int>(integerPart.size());
    p.minIntegerDigits = static_cast<int>(std::count(integerPart.begin(), integerPart.end(), '0'));
    if (point != std::string_view::npos) {
        p.hasPoint = true;
        const std::string_view decimals = mantissa.substr(point + 1);
        p.maxDecimals = static_cast<int>(decimals.size());
        p.minDecimals = static_cast<int>(std::count(decimals.begin(), decimals.end(), '0'));
    }
    return p;
}

// |value| as 15 significant digits d1..d15 and the power of ten of d1.
struct DecimalForm {
    std::string digits;
    int exponent = 0;
};

DecimalForm decimalForm(double magnitude)
{
    char text[40];
    const auto end = std::to_chars(text, text + sizeof text, magnitude,
                                   std::chars_format::scientific, 14).ptr;
    const std::string_view s(text, static_cast<std::size_t>(end - text));
    const std::size_t e = s.find('e');
    DecimalForm form;
    form.digits.push_back(s[0]);
    form.digits.append(s.substr(2, e - 2));
    std::from_chars(s.data() + e + 1 + (s[e + 1] == '+'), s.data() + s.size(), form.exponent);
    return form;
}

// Adds one unit in the last place of a digit string; may make it one longer.
void incrementDigits(std::string& digits)
{
    for (std::size_t i = digits.size(); i-- > 0;) {
        if (digits[i] != '9') {
            ++digits[i];
            return;
        }
        digits[i] = '0';
    }
    digits.insert(digits.begin(), '1');
}

// The first `count` digits of the form, rounded half up on the next one.
std::string leadingDigitsRounded(const DecimalForm& form, int count)
{
    if (count < 0)
        return "";
    std::string kept = form.digits.substr(0, std::min<std::size_t>(count, form.digits.size()));
    kept.resize(static_cast<std::size_t>(count), '0');
    const bool roundUp = count < static_cast<int>(form.digits.size()) &&
                         form.digits[static_cast<std::size_t>(count)] >= '5';
    if (roundUp)
        incrementDigits(kept);
    return kept;
}

// Integer digits and decimals joined as the pattern shows them.
std::string joinParts(std::string integerDigits, std::string decimals, const NumberPattern& p)
{
    integerDigits.erase(0, std::min(integerDigits.find_first_not_of('0'), integerDigits.size()));
    if (static_cast<int>(integerDigits.size()) < p.minIntegerDigits)
        integerDigits.insert(0, static_cast<std::size_t>(p.minIntegerDigits) - integerDigits.size(), '0');
    while (static_cast<int>(decimals.size()) > p.minDecimals && decimals.back() == '0')
        decimals.pop_back();
    std::string text = integerDigits;
    if (p.hasPoint)
        text += "." + decimals;
    return text;
}

std::string fixedText(const DecimalForm& form, const NumberPattern& p, bool& isZero)
{
    // |value| * 10^maxDecimals, rounded, as a digit string.
    std::string scaled = leadingDigitsRounded(form, form.exponent + 1 + p.maxDecimals);
    if (scaled.size() < static_cast<std::size_t>(p.maxDecimals) + 1)
        scaled.insert(0, static_cast<std::size_t>(p.maxDecimals) + 1 - scaled.size(), '0');
    isZero = scaled.find_first_not_of('0') == std::string::npos;
    const std::size_t split = scaled.size() - static_cast<std::size_t>(p.maxDecimals);
    return joinParts(scaled.substr(0, split), scaled.substr(split), p);
}

std::string exponentText(DecimalForm form, const NumberPattern& p, bool& isZero)
{
    const int integerPlaces = std::max(p.integerDigits, 1);
    std::string mantissa = leadingDigitsRounded(form, integerPlaces + p.maxDecimals);
    int exponent = form.exponent - (integerPlaces - 1);
    if (static_cast<int>(mantissa.size()) > integerPlaces + p.maxDecimals) {
        mantissa.pop_back();
        ++exponent;
    }
    isZero = mantissa.find_first_not_of('0') == std::string::npos;
    if (isZero)
        exponent = 0;
    const auto split = static_cast<std::size_t>(integerPlaces);
    std::string text = joinParts(mantissa.substr(0, split), mantissa.substr(split), p);
    text += 'E';
    if (exponent < 0)
        text += '-';
    else if (p.exponentPlusSign)
        text += '+';
    std::string digits = std::to_string(std::abs(exponent));
    if (static_cast<int>(digits.size()) < p.minExponentDigits)
        digits.insert(0, static_cast<std::size_t>(p.minExponentDigits) - digits.size(), '0');
    return text + digits;
}

bool isDigit(char c)
{
    return c >= '0' && c <= '9';
}

// Sign, digits with at most one point, optional exponent: the whole text.
bool isDecimalNumber(std::string_view s)
{
    std::size_t i = 0;
    if (i < s.size() && (s[i] == '+' || s[i] == '-'))
        ++i;
    std::size_t mantissaDigits = 0;
    while (i < s.size() && isDigit(s[i]))
        ++i, ++mantissaDigits;
    if (i < s.size() && s[i] == '.') {
        ++i;
        while (i < s.size() && isDigit(s[i]))
            ++i, ++mantissaDigits;
    }
    if (mantissaDigits == 0)
        return false;
    if (i < s.size() && (s[i] == 'e' || s[i] == 'E')) {
        ++i;
        if (i < s.size() && (s[i] == '+' || s[i] == '-'))
            ++i;
        const std::size_t exponentStart = i;
        while (i < s.size() && isDigit(s[i]))
            ++i;
        if (i == exponentStart)
            return false;
    }
    return i == s.size();
}

}  // namespace

std::string formatNumber(double value, std::string_view pattern)
{
    if (!std::isfinite(value)) {
        char text[16];
        const auto end = std::to_chars(text, text + sizeof text, value).ptr;
        return std::string(text, end);
    }
    const NumberPattern p = parsePattern(pattern);
    const DecimalForm form = decimalForm(std::fabs(value));
    bool isZero = false;
    std::string text = p.hasExponent ? exponentText(form, p, isZero) : fixedText(form, p, isZero);
    // A value that rounds to zero shows no sign.
    if (value < 0 && !isZero)
        text.insert(0, 1, '-');
    return text;
}

std::optional<double> parseNumber(std::string_view text)
{
    std::string s(common::trim(text));
    const std::size_t comma = s.find(',');
    if (comma != std::string::npos) {
        if (s.find_first_of(".,", comma + 1) != std::string::npos || s.find('.') != std::string::npos)
            return std::nullopt;
        s[comma] = '.';
    }
    if (!isDecimalNumber(s))
        return std::nullopt;
    const char* first = s.data() + (s[0] == '+' ? 1 : 0);
    double value = 0.0;
    const auto [end, ec] = std::from_chars(first, s.data() + s.size(), value);
    if (ec != std::errc() || end != s.data() + s.size() || !std::isfinite(value))
        return std::nullopt;
    return value;
}

double roundHalfEven(double value)
{
    // nearbyint rounds in the current mode, which is to nearest, ties to even.
    return std::nearbyint(value);
}

std::optional<std::int16_t> toInteger16(double value)
{
    const double rounded = roundHalfEven(value);
    if (!(rounded >= -32768.0 && rounded <= 32767.0))
        return std::nullopt;
    return static_cast<std::int16_t>(rounded);
}

}  // namespace vibrascan
