#include <algorithm>
#include <cmath>
#include <random>
#include <string>
#include <utility>
#include <vector>

#include <gtest/gtest.h>

#include "common/numbers.h"
#include "common/text_format.h"
#include "tests/support/locale_guard.h"

using namespace common;

namespace {

// A value, its field's width and decimals, and the text fitReal writes.
struct FitRealCase {
    double value;
    int width;
    int decimals;
    const char* field;
};

}  // namespace

TEST(TextFormat, Output4FieldIsSixteenCharactersWithTwoDigitExponent)
{
    const struct {
        double value;
        const char* field;
    } cases[] = {
        {1.0, " 1.000000000E+00"},
        {-1.0, "-1.000000000E+00"},
        {1e-5, " 1.000000000E-05"},
        {-1e-5, "-1.000000000E-05"},
        {0.0, " 0.000000000E+00"},
        {1.23456789e+100, " 1.234567890+100"},
        {-1.23456789e-100, "-1.234567890-100"},
    };
    for (const auto& c : cases) {
        const std::string field = output4Field(c.value);
        EXPECT_EQ(field, c.field) << c.value;
        EXPECT_EQ(field.size(), 16u);
        // What is written reads back as the same single-precision number.
        EXPECT_EQ(toSingle(strictReal(field).value()), toSingle(c.value)) << field;
    }
}

TEST(TextFormat, FitRealNeverWidensItsField)
{
    const FitRealCase cases[] = {
        {0.5, 8, 5, " 0.50000"},
        {-9.99, 8, 5, "-9.99000"},
        {-10.0, 8, 4, "-10.0000"},
        {123.456, 8, 5, "123.4560"},        // fewer decimals
        {1234567.0, 8, 5, "1234567."},
        {123456789.0, 8, 5, "1.2346+8"},    // exponent form without E
        {-1.5e20, 8, 4, "-1.50+20"},
        {0.1234, 16, 13, " 0.1234000000000"},
        {123.25, 16, 13, "123.250000000000"},
        {-1.0e30, 16, 13, "-1.0000000000+30"},
    };
    for (const auto& c : cases) {
        const std::string field = fitReal(c.value, c.width, c.decimals);
        EXPECT_EQ(field.size(), static_cast<std::size_t>(c.width)) << c.value;
        EXPECT_NE(field.find('.'), std::string::npos) << field;
        EXPECT_EQ(field, c.field) << c.value;
    }
}

// A fixed field never turns a non-zero value into zero or keeps one digit of
// it: a value too small for its decimals takes the exponent form of the same
// width; values the decimals show well keep their fixed text.
TEST(TextFormat, FitRealKeepsTheDigitsOfSmallValues)
{
    const FitRealCase cases[] = {
        {4e-5, 8, 4, "4.0000-5"},           // a 40 g mass in tonnes
        {4.5e-5, 8, 5, "4.5000-5"},         // not "0.00005", 11 % off
        {-4e-6, 8, 5, "-4.000-6"},          // not zero
        {-1.5e-12, 8, 5, "-1.50-12"},
        {0.0012, 8, 4, "1.2000-3"},         // two digits are too few
        {1e-15, 16, 13, "1.00000000000-15"},
        {0.0123, 8, 4, "  0.0123"},         // three digits: kept
        {0.05, 8, 5, " 0.05000"},
        {-0.004, 8, 5, "-0.00400"},
        {0.05, 4, 2, "0.05"},               // the exponent form would show no more
        {2.0, 8, 1, "     2.0"},            // one decimal: as many digits as it has
        {0.5, 8, 1, "     0.5"},
        {-0.04, 8, 1, "-4.000-2"},
        {0.001, 8, 1, "1.0000-3"},
        {0.0, 8, 4, "  0.0000"},
        {-0.0, 8, 4, "  0.0000"},           // zero is not signed
    };
    for (const auto& c : cases) {
        const std::string field = fitReal(c.value, c.width, c.decimals);
        EXPECT_EQ(field, c.field) << c.value;
        EXPECT_NEAR(strictReal(field).value(), c.value, 1e-4 * std::fabs(c.value)) << field;
    }
}

// Every digit the field holds: a mass in tonnes keeps five or six of them,
// where fitReal with four decimals keeps three, and the form that comes closer
// wins; zeros at the end are left out. Each field reads back within half a
// unit of the last digit the field holds.
TEST(TextFormat, MostDigitsRealFillsItsField)
{
    const struct {
        double value;
        const char* field;
        double halfUnit;
    } cases[] = {
        {0.0200695, " 0.02007", 5e-7},   // fitReal(.., 8, 4): "  0.0201"
        {0.000123456, "1.2346-4", 5e-9}, // not "0.000123"
        {0.00004, "4.0000-5", 0.0},      // not "0.000040", two digits
        {-0.0200695, "-0.02007", 5e-6},  // the exponent form comes no closer
        {11.938416, "11.93842", 5e-6},
        {-2.0, "    -2.0", 0.0},
        {10437.2024, " 10437.2", 5e-3},
        {1234567.4, "1234567.", 0.5},
        {123456789.0, "1.2346+8", 5e3},
        {1.0e-7, "1.0000-7", 0.0},
        {0.0, "     0.0", 0.0},
        {-0.0, "     0.0", 0.0},
    };
    for (const auto& c : cases) {
        const std::string field = mostDigitsReal(c.value, 8);
        EXPECT_EQ(field, c.field) << c.value;
        EXPECT_LE(std::fabs(strictReal(field).value() - c.value), c.halfUnit * (1 + 1e-9) + 1e-20)
            << field;
    }
    EXPECT_EQ(mostDigitsReal(1.0 / 3.0, 16), "0.33333333333333");
}

// The double-precision form gives the last two of the fixed text's characters
// to the exponent "D0"; values too wide or too small for that take the
// exponent form with D. Every field reads back as its value.
TEST(TextFormat, FitDoubleRealEndsInItsExponent)
{
    const FitRealCase cases[] = {
        {0.5, 16, 13, " 0.50000000000D0"},
        {-3.0, 16, 13, "-3.00000000000D0"},
        {0.1234567890129, 16, 13, " 0.12345678901D0"},  // the last two digits give way
        {-12.5, 16, 13, "-12.5000000000D0"},            // fewer decimals, same width
        {123.25, 16, 13, "123.2500000000D0"},
        {1.0e20, 16, 13, "1.0000000000D+20"},
        {-1.0e20, 16, 13, "-1.000000000D+20"},
        {5e-10, 16, 13, "5.0000000000D-10"},            // "0.00000000050D0" keeps two digits
        {1.23e-9, 16, 13, " 0.00000000123D0"},
        {0.0, 16, 13, " 0.00000000000D0"},
        {-0.0, 16, 13, " 0.00000000000D0"},
    };
    for (const auto& c : cases) {
        const std::string field = fitDoubleReal(c.value, c.width, c.decimals);
        EXPECT_EQ(field, c.field) << c.value;
        EXPECT_NEAR(strictReal(field).value(), c.value, 1e-9 * std::fabs(c.value)) << field;
    }
}

// The exponent forms at the edges of the doubles and where rounding crosses
// a decade, single and double precision.
TEST(TextFormat, ExponentFormsAtTheExtremes)
{
    const struct {
        double value;
        int width, decimals;
        const char* single;
        const char* doubled;
    } cases[] = {
        {9.9999995e-5, 8, 5, "1.0000-4", "1.000D-4"},  // 9.9999995-5 rounds up a decade
        {-9.9999995e-5, 8, 5, "-1.000-4", "-1.00D-4"},
        {9.99995e-5, 8, 4, "9.9999-5", "1.000D-4"},
        {-9.99999999e-10, 8, 5, "-1.000-9", "-1.00D-9"},  // and loses an exponent digit
        {-1.234e-5, 8, 5, "-1.234-5", "-1.23D-5"},
        {1.2345e-12, 16, 13, "1.23450000000-12", "1.2345000000D-12"},
        {4.9406564584124654e-324, 8, 5, "4.94-324", "4.9D-324"},  // the smallest denormal
        {4.9406564584124654e-324, 16, 13, "4.9406564584-324", "4.940656458D-324"},
        {-2.2e-308, 8, 4, "-2.2-308", "-2.D-308"},
        {-1.7976931348623157e308, 8, 5, "-1.8+308", "-2.D+308"},  // the largest double
        {1.7976931348623157e308, 16, 13, "1.7976931349+308", "1.797693135D+308"},
        {-0.0, 8, 5, " 0.00000", " 0.000D0"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(fitReal(c.value, c.width, c.decimals), c.single) << c.value;
        EXPECT_EQ(fitDoubleReal(c.value, c.width, c.decimals), c.doubled) << c.value;
    }
}

namespace {

// printf's "%.*E" in Nastran's exponent form: the mantissa, a point even
// without decimals, `mark`, the exponent's sign and its digits without
// leading zeros ("1.2346-4", "-2.D+308").
std::string printfExponentForm(double value, int mantissaDecimals, const char* mark)
{
    const std::string printed = cformat("%.*E", mantissaDecimals, value);
    const std::size_t e = printed.find('E');
    std::string mantissa = printed.substr(0, e);
    if (mantissaDecimals == 0)
        mantissa += '.';
    const std::string exponent = printed.substr(e + 2);
    const std::size_t firstDigit = std::min(exponent.find_first_not_of('0'), exponent.size() - 1);
    return mantissa + mark + printed[e + 1] + exponent.substr(firstDigit);
}

// Where the exponent of a field that fitReal (mark "") or fitDoubleReal
// (mark "D") wrote begins; npos for a fixed field, which ends in "D0" in
// double precision.
std::size_t exponentOf(const std::string& field, const std::string& mark)
{
    if (mark.empty())
        return field.find_first_of("+-", field.find_first_not_of(" -") + 1);
    return field.ends_with("D0") ? std::string::npos : field.find('D');
}

// What printf writes with the form and the digits `field` shows: "%#.*f"
// for a fixed field (its last two characters "D0" in double precision),
// printfExponentForm for an exponent field, which holds as many mantissa
// digits as fit.
std::string printfFieldLike(const std::string& field, double value, int width, const std::string& mark)
{
    const std::size_t point = field.find('.');
    const std::size_t exponent = exponentOf(field, mark);
    if (exponent == std::string::npos) {
        std::string printed = cformat("%#*.*f", width, static_cast<int>(field.size() - point - 1), value);
        if (!mark.empty())
            printed.replace(printed.size() - 2, 2, "D0");
        return printed;
    }
    const int mantissaDecimals = static_cast<int>(exponent - point - 1);
    const std::string printed = printfExponentForm(value, mantissaDecimals, mark.c_str());
    EXPECT_GT(printfExponentForm(value, mantissaDecimals + 1, mark.c_str()).size(), static_cast<std::size_t>(width))
        << field;
    return std::string(static_cast<std::size_t>(std::max(0, width - static_cast<int>(printed.size()))), ' ') + printed;
}

}  // namespace

// Whole matrices of card fields are written through fitReal and
// fitDoubleReal: the text they keep must be printf's own, fixed or with an
// exponent, rounding included (exact halves go to the even digit, values
// just below a half down, a mantissa that rounds up to 10 into the next
// decade), over the decades the writers meet, the extremes and denormals.
TEST(TextFormat, FitRealTextIsPrintfs)
{
    std::vector<double> values = {0.125, 0.375, -0.125, 2.5, 3.5, -2.5, 2.675, 1.005, 0.045, 1e-13 * 0.5,
                                  0.5e-13, 1.5e-13, 99.99999999999995, 9.999995, -0.99999995, 1234567.5,
                                  0.1, 1.0 / 3.0, 4.35, 1e15 + 0.5,
                                  // zeros, denormals, a decade crossed by rounding, the largest
                                  // digits of 64 bits and beyond them, the exponent's extremes
                                  0.0, -0.0, 4.9e-324, -2.2e-308, 2.2250738585072014e-308,
                                  std::nextafter(2.2250738585072014e-308, 0.0), 1e-320, 9.9999995e-5,
                                  -9.99999999999995e-1, 9.9999999999999995e-1, 1.8446744073709e15,
                                  1.8446744073710e15, 1e300, -1.7976931348623157e308, 1.7976931348623157e308};
    std::mt19937_64 random(61);
    std::uniform_real_distribution<double> mantissa(-1.0, 1.0);
    std::uniform_int_distribution<int> decade(-25, 20);
    for (int k = 0; k < 20000; ++k)
        values.push_back(mantissa(random) * std::pow(10.0, decade(random)));
    std::uniform_int_distribution<int> anyDecade(-320, 300);
    for (int k = 0; k < 2000; ++k)
        values.push_back(mantissa(random) * std::pow(10.0, anyDecade(random)));
    for (int k = 0; k < 2000; ++k)  // halves of the last decimal, exact in binary
        values.push_back(static_cast<double>(static_cast<int>(random() % 20001) - 10000) / 1024.0);
    for (int k = 1; k < 2000; k += 2)  // halves of the 13th decimal
        values.push_back(std::ldexp(static_cast<double>(k), -14));
    for (int k = 0; k < 4000; ++k) {  // odd multiples of 2^-j end in a 5: ties of every mantissa length
        const double odd = static_cast<double>(random() % (1u << 20) | 1u);
        values.push_back((k % 2 == 0 ? 1.0 : -1.0) * std::ldexp(odd, -static_cast<int>(random() % 60)));
    }
    for (int nines = 1; nines <= 14; ++nines) {  // 9.99995e-5 and friends round into the next decade
        for (int e = -24; e <= 20; ++e) {
            const double crossing = std::stod("9." + std::string(static_cast<std::size_t>(nines), '9') + "5e" +
                                              std::to_string(e));
            for (const double v : {crossing, std::nextafter(crossing, 0.0), std::nextafter(crossing, 1e300)})
                values.insert(values.end(), {v, -v});
        }
    }
    const std::pair<int, int> fields[] = {{8, 4}, {8, 5}, {7, 5}, {16, 13}, {16, 9}, {8, 0}, {24, 4}};
    int fixedCompared = 0;
    int exponentsCompared = 0;
    for (const double value : values) {
        for (const auto& [width, decimals] : fields) {
            for (const std::string mark : {"", "D"}) {
                const std::string field =
                    mark.empty() ? fitReal(value, width, decimals) : fitDoubleReal(value, width, decimals);
                ASSERT_EQ(field, printfFieldLike(field, value + 0.0, width, mark))
                    << value << " in " << width << "." << decimals << " " << (mark.empty() ? "single" : "double");
                ++(exponentOf(field, mark) == std::string::npos ? fixedCompared : exponentsCompared);
            }
        }
    }
    EXPECT_GT(fixedCompared, 100000);
    EXPECT_GT(exponentsCompared, 100000);
}

TEST(TextFormat, DecimalCommaLocaleChangesNothing)
{
    const std::string before = cformat("%8.3f|%17.9E|%g", 1.5, -2.25, 0.125);
    testing_support::CommaLocale locale;
    if (!locale.active())
        GTEST_SKIP() << "no de_DE locale on this machine";
    EXPECT_EQ(cformat("%8.3f|%17.9E|%g", 1.5, -2.25, 0.125), before);
    EXPECT_EQ(before, "   1.500| -2.250000000E+00|0.125");
    EXPECT_EQ(output4Field(0.5), " 5.000000000E-01");
    EXPECT_EQ(fitReal(123456789.0, 8, 5), "1.2346+8");
}

TEST(TextFormat, LongTextIsNotCut)
{
    const std::string longText(1000, 'x');
    EXPECT_EQ(cformat("%s!", longText.c_str()), longText + "!");
    std::string out = "a";
    appendFormat(out, "%d-%s", 7, longText.c_str());
    EXPECT_EQ(out, "a7-" + longText);
}

// A number that rounds to zero is written without a sign, in its field's width.
TEST(TextFormat, TableNumbersThatRoundToZeroHaveNoSign)
{
    const struct {
        const char* format;
        double value;
        const char* text;
    } cases[] = {
        {"%8.4f", -0.0, "  0.0000"},       {"%8.4f", -4.0e-5, "  0.0000"},   {"%8.4f", -6.0e-5, " -0.0001"},
        {"%7.4f", -1.0e-17, " 0.0000"},    {"%10.3E", -0.0, " 0.000E+00"}, {"%10.3E", -1.0e-17, "-1.000E-17"},
    };
    for (const auto& c : cases) {
        std::string out;
        appendTableNumber(out, c.format, c.value);
        EXPECT_EQ(out, c.text) << c.format << " " << c.value;
    }
}

// A table number that fills or overflows its field stands apart from what
// comes before it on the line; one with room keeps its column.
TEST(TextFormat, TableNumbersNeverRunTogether)
{
    const struct {
        const char* before;
        double value;
        const char* line;
    } cases[] = {
        {"", -4.05, "-4.050000000"},                            // starts the line
        {"      11", -4.05, "      11 -4.050000000"},           // fills its field
        {"      11", 0.5, "      11 0.500000000"},              // room left: unchanged
        {"      11", 123456.5, "      11 123456.500000000"},    // wider than its field
        {"a\n", -4.05, "a\n-4.050000000"},                      // a new line
        {"$    CL wing/body", 12.5, "$    CL wing/body 12.500000000"},
    };
    for (const auto& c : cases) {
        std::string out = c.before;
        appendTableNumber(out, "%12.9f", c.value);
        EXPECT_EQ(out, c.line) << c.value;
    }
    std::string ids = "  12";
    appendTableNumber(ids, "%4d", 1234);
    appendTableNumber(ids, "%4d", 5);
    EXPECT_EQ(ids, "  12 1234   5");
}

// Messages quote what a file holds trimmed and at most 40 characters long,
// cut between characters.
TEST(TextFormat, QuotedTextIsTrimmedAndCut)
{
    EXPECT_EQ(quotedText("  GRID 1  "), "\"GRID 1\"");
    EXPECT_EQ(quotedText(""), "\"\"");
    EXPECT_EQ(quotedText(std::string(40, 'x')), "\"" + std::string(40, 'x') + "\"");
    EXPECT_EQ(quotedText(std::string(1 << 20, 'x')), "\"" + std::string(40, 'x') + "...\"");
    EXPECT_EQ(quotedText("abc", 2), "\"ab...\"");
    // Two-byte characters in UTF-8 are never cut in half.
    EXPECT_EQ(quotedText("\xC3\xA9\xC3\xA9\xC3\xA9", 2), "\"\xC3\xA9\xC3\xA9...\"");
    // A text that a field's columns cut inside a character (a byte of its
    // start or end left over) quotes whole characters; "..." stands for the part.
    const struct {
        const char* text;
        const char* quoted;
    } cut[] = {
        {"1.23456\xC3", "\"1.23456...\""},                      // é cut after its first byte
        {"\xA9" "5.0", "\"...5.0\""},                            // and its second byte left over
        {"\x82\xAC" "12\xE2\x82", "\"...12...\""},              // € cut at both ends
        {"ab\xF0\x9F\x98", "\"ab...\""},                        // a four-byte character
        {"\xC3\xA9\xE2\x82\xAC\xF0\x9F\x98\x80", "\"\xC3\xA9\xE2\x82\xAC\xF0\x9F\x98\x80\""},  // all whole
        {"\xA9", "\"...\""},
    };
    for (const auto& c : cut)
        EXPECT_EQ(quotedText(c.text), c.quoted) << c.text;
}
