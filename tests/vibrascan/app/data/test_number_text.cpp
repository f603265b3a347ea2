#include <optional>
#include <string>

#include <gtest/gtest.h>

#include "tests/support/locale_guard.h"
#include "vibrascan/app/data/number_text.h"

using namespace vibrascan;

namespace {

struct PatternCase {
    double value;
    const char* pattern;
    const char* text;
};

const PatternCase patternCases[] = {
    {0.1234, "##0.000", "0.123"},
    {-12.3456, "##0.000", "-12.346"},
    {123.4567, "####0.000", "123.457"},
    {0.0, "####0.000", "0.000"},
    {-0.0001, "##0.000", "0.000"},  // rounds to zero: no sign
    {0.0234, "0.00000E+00", "2.34000E-02"},
    {-0.0234, "0.00000E+00", "-2.34000E-02"},
    {0.0, "0.00000E+00", "0.00000E+00"},
    {123456.0, "0.00000E+00", "1.23456E+05"},
    {9.999996, "0.00000E+00", "1.00000E+01"},  // rounding carries into the exponent
    {3.0e-38, "0.00000E+00", "3.00000E-38"},
    // Halves round away from zero on the 15-digit decimal form, not on the binary
    // value (2.675 is stored as 2.67499999...).
    {2.675, "0.00", "2.68"},
    {0.125, "0.00", "0.13"},
    {-0.125, "0.00", "-0.13"},
    {1.5, "0.0#", "1.5"},
    {1.25, "0.0#", "1.25"},
    {1.0, "0.0#", "1.0"},
    {1.2345, "0.00#", "1.235"},
    {1.2, "0.00#", "1.20"},
    {0.0, "###", ""},
    {0.4, "###", ""},
    {7.0, "###", "7"},
    {1234.0, "###", "1234"},
    {0.0, "0", "0"},
    {2.5, "0", "3"},
    {999.9996, "##0.000", "1000.000"},
};

}  // namespace

TEST(NumberText, FormatsTheProgramsPatterns)
{
    for (const PatternCase& c : patternCases)
        EXPECT_EQ(formatNumber(c.value, c.pattern), c.text) << c.value << " " << c.pattern;
}

TEST(NumberText, FormatsAndParsesWithAPointUnderACommaLocale)
{
    testing_support::CommaLocale comma;
    if (!comma.active())
        GTEST_SKIP() << "no locale with a decimal comma";
    EXPECT_EQ(formatNumber(1234.5678, "####0.000"), "1234.568");
    EXPECT_EQ(formatNumber(-0.0234, "0.00000E+00"), "-2.34000E-02");
    EXPECT_EQ(parseNumber("0.80"), 0.8);
    EXPECT_EQ(parseNumber("0,80"), 0.8);
}

TEST(NumberText, ParsesDecimalTextWithPointOrComma)
{
    const struct {
        const char* text;
        std::optional<double> value;
    } cases[] = {
        {" 1.5 ", 1.5},
        {"1,5", 1.5},
        {"\t-2.5E-3", -2.5e-3},
        {"+3", 3.0},
        {".5", 0.5},
        {"5.", 5.0},
        {"7e2", 700.0},
        {"", std::nullopt},
        {"   ", std::nullopt},
        {"1.2.3", std::nullopt},
        {"1,2,3", std::nullopt},
        {"1,5.0", std::nullopt},
        {"abc", std::nullopt},
        {"1.5-3", std::nullopt},  // no exponent without E in these files
        {"1.5 2", std::nullopt},
        {"E5", std::nullopt},
        {"inf", std::nullopt},
        {"1e999", std::nullopt},
        {"n/a", std::nullopt},
    };
    for (const auto& c : cases)
        EXPECT_EQ(parseNumber(c.text), c.value) << '"' << c.text << '"';
}

TEST(NumberText, WholeNumbersRoundHalfToEvenWithinSixteenBits)
{
    const struct {
        double value;
        std::optional<std::int16_t> integer;
    } cases[] = {
        {2.5, 2},          {3.5, 4},          {-2.5, -2},         {2.4999, 2},
        {127.5, 128},      {32767.4, 32767},  {32767.5, std::nullopt},
        {-32768.5, -32768}, {-32769.0, std::nullopt}, {40000.0, std::nullopt},
    };
    for (const auto& c : cases)
        EXPECT_EQ(toInteger16(c.value), c.integer) << c.value;
}
