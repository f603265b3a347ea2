#include "common/text_format.h"

#include <algorithm>
#include <charconv>
#include <clocale>
#include <cmath>
#include <cstdarg>
#include <cstdio>
#include <locale.h>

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
// exponent; `mark` ("D" for double precision) goes before the exponent's sign.
std::string nastranExponentForm(double value, int digits, const char* mark)
{
    const std::string e = cformat("%.*E", digits, value);
    const std::size_t ePos = e.find('E');
    std::string mantissa = e.substr(0, ePos);
    const char sign = e[ePos + 1];
    std::string exponent = e.substr(ePos + 2);
    while (exponent.size() > 1 && exponent.front() == '0')
        exponent.erase(exponent.begin());
    if (mantissa.find('.') == std::string::npos)
        mantissa += '.';
    return mantissa + mark + sign + exponent;
}

std::string rightJustify(const std::string& text, int width)
{
    if (static_cast<int>(text.size()) >= width)
        return text;
    return std::string(static_cast<std::size_t>(width) - text.size(), ' ') + text;
}

// The exponent form with as many mantissa digits as fit in `width`.
std::string exponentFormIn(double value, int width, const char* mark = "")
{
    for (int digits = width; digits >= 0; --digits) {
        const std::string e = nastranExponentForm(value, digits, mark);
        if (static_cast<int>(e.size()) <= width)
            return rightJustify(e, width);
    }
    return nastranExponentForm(value, 0, mark);
}

// Digits of a number's text from its first non-zero digit, up to the exponent.
int significantDigits(const std::string& text)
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

std::string fitReal(double value, int width, int decimals)
{
    if (!std::isfinite(value))
        return rightJustify(cformat("%g", value), width);
    value += 0.0;  // a negative zero is written "0.0000", not "-0.0000"
    for (int d = decimals; d >= 0; --d) {
        // "#" keeps the decimal point of "%.0f" ("1234567.").
        const std::string fixed = cformat("%#*.*f", width, d, value);
        if (static_cast<int>(fixed.size()) > width)
            continue;
        const int shown = significantDigits(fixed);
        if (value == 0.0 || shown >= std::min(fewestFixedDigits, d))
            return fixed;
        // A value too small for the decimals: the exponent form keeps its digits.
        const std::string exponent = exponentFormIn(value, width);
        return shown >= significantDigits(exponent) ? fixed : exponent;
    }
    return exponentFormIn(value, width);
}

std::string mostDigitsReal(double value, int width)
{
    // A sign and a leading "0." leave width - 2 decimals at most.
    std::string fixed = fitReal(value, width, width - 2);
    if (!std::isfinite(value))
        return fixed;
    const std::string exponent = exponentFormIn(value, width);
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
    if (!std::isfinite(value))
        return rightJustify(cformat("%g", value), width);
    value += 0.0;
    // Two decimals give way to the exponent; one at least stays.
    for (int d = decimals; d >= 3; --d) {
        std::string fixed = cformat("%*.*f", width, d, value);
        if (static_cast<int>(fixed.size()) > width)
            continue;
        fixed.replace(fixed.size() - 2, 2, "D0");
        if (value == 0.0 || significantDigits(fixed) >= std::min(fewestFixedDigits, d - 2))
            return fixed;
        break;
    }
    return exponentFormIn(value, width, "D");
}

}  // namespace common
