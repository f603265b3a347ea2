#include <cmath>
#include <limits>
#include <optional>
#include <string>

#include <gtest/gtest.h>

#include "common/numbers.h"
#include "tests/support/locale_guard.h"

using namespace common;

namespace {

struct RealCase {
    const char* text;
    double leading;  // atof
    double nastran;  // with Nastran's exponent without E
};

const RealCase realCases[] = {
    {"", 0.0, 0.0},
    {"        ", 0.0, 0.0},
    {"abc", 0.0, 0.0},
    {"  1.25  ", 1.25, 1.25},
    {"+2.5", 2.5, 2.5},
    {"-.5E+2", -50.0, -50.0},
    {"1.5-3", 1.5, 1.5e-3},
    {"-2.+4", -2.0, -2.0e4},
    {"1.5D-3", 1.5, 1.5e-3},
    {"1.5E-3", 1.5e-3, 1.5e-3},
    {"7.", 7.0, 7.0},
    {"3.0abc", 3.0, 3.0},
    {"1.5-", 1.5, 1.5},     // a sign without digits is no exponent
    {"+-1", 0.0, 0.0},
    {".", 0.0, 0.0},
    {"1e999", HUGE_VAL, HUGE_VAL},
};

}  // namespace

TEST(Numbers, RealsFollowAtofAndNastranExponents)
{
    for (const RealCase& c : realCases) {
        EXPECT_EQ(leadingReal(c.text), c.leading) << '"' << c.text << '"';
        EXPECT_EQ(nastranReal(c.text), c.nastran) << '"' << c.text << '"';
    }
}

TEST(Numbers, NastranExponentRoundsLikeTheLibrary)
{
    // 1.1-1 must be the double nearest 0.11, not 1.1 * 0.1.
    EXPECT_EQ(nastranReal("1.1-1"), 0.11);
    EXPECT_EQ(nastranReal("1.2345+5"), 123450.0);
}

TEST(Numbers, IntegersFollowAtoi)
{
    const struct {
        const char* text;
        int value;
    } cases[] = {
        {"", 0},        {"   42", 42},   {"-17xyz", -17}, {"+8", 8},
        {"1.9", 1},     {"abc", 0},      {" - 3", 0},     {"99999999999", 2147483647},
        {"-99999999999", -2147483647 - 1},
    };
    for (const auto& c : cases)
        EXPECT_EQ(leadingInt(c.text), c.value) << '"' << c.text << '"';
}

TEST(Numbers, StrictFormsRejectWhatIsNotOneNumber)
{
    EXPECT_EQ(strictReal(" 1.5-3 "), 1.5e-3);
    EXPECT_EQ(strictReal("-.5E+2"), -50.0);
    EXPECT_EQ(strictReal("4"), 4.0);
    EXPECT_FALSE(strictReal(""));
    EXPECT_FALSE(strictReal("    "));
    EXPECT_FALSE(strictReal("1.5x"));
    EXPECT_FALSE(strictReal("1.5 2"));
    EXPECT_FALSE(strictReal("abc"));

    EXPECT_EQ(strictInt(" 1010001"), 1010001);
    EXPECT_EQ(strictInt("+7"), 7);
    EXPECT_EQ(strictInt("-7"), -7);
    EXPECT_FALSE(strictInt(""));
    EXPECT_FALSE(strictInt("1.0"));
    EXPECT_FALSE(strictInt("12a"));
    EXPECT_FALSE(strictInt("+-1"));
}

// A real as Nastran types one has a decimal point or an exponent; an integer
// is a sign and digits. Each is a number strictReal reads, and what is
// neither, strictReal reads as no number (or as no finite one).
TEST(Numbers, NastranRealsAndIntegersAreToldByTheirForm)
{
    enum Form { Real, Integer, Neither };
    const struct {
        const char* text;
        Form form;
    } cases[] = {
        {"1.", Real},       {".5", Real},          {"-.5", Real},        {"+2.5", Real},    {"1.5-3", Real},
        {"1.E5", Real},     {"1E5", Real},         {"1e+05", Real},      {"-2.+3", Real},   {"1.5D-3", Real},
        {"7d2", Real},      {"1-5", Real},         {" 25. ", Real},      {"2", Integer},    {"-1", Integer},
        {"+007", Integer},  {"99999999999999999999", Integer},           {"", Neither},     {".", Neither},
        {"-", Neither},     {"+-1", Neither},      {"1.5E", Neither},    {"1.5E+", Neither}, {"1.5D", Neither},
        {"1.5-", Neither},  {"E5", Neither},       {"1..5", Neither},    {"1.5.", Neither}, {"1 2", Neither},
        {"1  0  0.", Neither}, {"inf", Neither},   {"nan", Neither},     {"0x10", Neither}, {"1.5E5-3", Neither},
        {"THRU", Neither},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        EXPECT_EQ(isNastranReal(c.text), c.form == Real);
        EXPECT_EQ(isInteger(c.text), c.form == Integer);
        const std::optional<double> value = strictReal(c.text);
        EXPECT_EQ(value && std::isfinite(*value), c.form != Neither);
    }
}

TEST(Numbers, SinglePrecisionRounding)
{
    EXPECT_EQ(toSingle(0.1), 0.10000000149011612);
    EXPECT_EQ(toSingle(0.5), 0.5);
}

// A number whose exponent carries it past every double is too large for a
// real; an infinity or a NaN written out is no finite number.
TEST(Numbers, AValueReadIsToldWhyItCannotBeStored)
{
    const struct {
        const char* text;
        bool single;
        const char* fault;  // null: stored
    } cases[] = {
        {"1.E400", false, "is too large for a real"},
        {"-1.5+999", false, "is too large for a real"},
        {"1D309", false, "is too large for a real"},
        {"-inf", false, "is not a finite number"},
        {"nan", false, "is not a finite number"},
        {"1.E39", true, "is beyond single precision"},
        {"1.E39", false, nullptr},
        {"1.E-400", false, nullptr},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        const std::optional<double> value = strictReal(c.text);
        ASSERT_TRUE(value);
        const char* fault = realFault(c.text, *value, c.single);
        EXPECT_EQ(fault ? std::string(fault) : std::string(), c.fault ? std::string(c.fault) : std::string());
    }
}

namespace {

struct SixValues {
    int id;
    double a, b, c, d, e, f;
};

// The shape of record initialisation that g++ 12's straight-line vectoriser
// miscompiles (the last values stored unrounded) unless it is switched off.
__attribute__((noinline)) SixValues roundedRecord(int id, const double* v)
{
    return SixValues{id, toSingle(v[0]), toSingle(v[1]), toSingle(v[2]),
                     toSingle(v[3]), toSingle(v[4]), toSingle(v[5])};
}

}  // namespace

TEST(Numbers, SinglePrecisionRoundingSurvivesVectorisation)
{
    const double v[6] = {0.1, 0.2, 0.3, 0.4, 0.5, 0.7};
    const SixValues r = roundedRecord(1, v);
    const double got[6] = {r.a, r.b, r.c, r.d, r.e, r.f};
    for (int i = 0; i < 6; ++i)
        EXPECT_EQ(got[i], static_cast<double>(static_cast<float>(v[i]))) << "value " << i;
}

TEST(Numbers, DecimalCommaLocaleChangesNothing)
{
    testing_support::CommaLocale locale;
    if (!locale.active())
        GTEST_SKIP() << "no de_DE locale on this machine";
    EXPECT_EQ(leadingReal("1.25"), 1.25);
    EXPECT_EQ(nastranReal("1.5-3"), 1.5e-3);
    EXPECT_EQ(strictReal("1,25"), std::nullopt);
}

TEST(Numbers, TypedNumbersAreReadWholeWithCommaOrPoint)
{
    const struct {
        const char* text;
        std::optional<double> value;
    } cases[] = {
        {"0.7", 0.7},   {"0,7", 0.7},        {" 0.7 ", 0.7},      {"0.7x", std::nullopt},
        {"", std::nullopt}, {"1e-1", 0.1},   {"-2,5E+1", -25.0},  {"1,000.5", std::nullopt},
        {"1,2,3", std::nullopt}, {"inf", std::nullopt}, {"nan", std::nullopt}, {".", std::nullopt},
        {"1.5-3", std::nullopt},
    };
    for (const auto& c : cases)
        EXPECT_EQ(typedReal(c.text), c.value) << '"' << c.text << '"';
    EXPECT_EQ(typedInt(" 12 "), 12);
    EXPECT_FALSE(typedInt("12,0"));
    EXPECT_FALSE(typedInt("1.5"));

    // A number too large for a double is told from no number where a field
    // asks for it, whatever its length.
    constexpr double infinity = std::numeric_limits<double>::infinity();
    EXPECT_EQ(typedReal("1e400"), std::nullopt);
    EXPECT_EQ(typedRealOrInfinity("1e400"), infinity);
    EXPECT_EQ(typedRealOrInfinity(" -1,5E+400 "), -infinity);
    EXPECT_EQ(typedRealOrInfinity(std::string(32767, '9')), infinity);
    EXPECT_EQ(typedRealOrInfinity("0,7"), 0.7);
    EXPECT_EQ(typedRealOrInfinity("nan"), std::nullopt);
    EXPECT_EQ(typedRealOrInfinity("1e400x"), std::nullopt);
}
