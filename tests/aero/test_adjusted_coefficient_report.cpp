#include <algorithm>
#include <cmath>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "aero/adjusted_coefficient_report.h"
#include "tests/support/table_words.h"

using namespace aero;
using testing_support::linesOf;

TEST(AdjustedCoefficientReport, BlockLineByLine)
{
    AdjustedCoefficients v;
    v.mach = 0.7f;
    v.clWing = {0.5f, 0.55f};
    v.clFuselage = {0.1f, 0.1f};
    v.clHtail = {-0.05f, -0.04f};
    v.clTotal = 0.6f;
    v.cmTotal = -0.12f;
    v.cyVtail = {0.2f, 0.0f};  // a target of 0 typed: no error against it
    v.aileron = {0.01f, 0.02f, 0.03f, 0.04f, "0.0", 0.025f, std::nullopt};
    v.elevator.percentText = "";
    v.elevator.b3Target = -0.5f;
    v.rudder = {1.0f, 2.0f, 3.0f, 4.0f, "25", std::nullopt, std::nullopt};
    const std::string text = adjustedCoefficientReport(v);
    ASSERT_EQ(text.back(), '\n');
    const std::vector<std::string> lines = linesOf(text);
    const std::string rule = "$" + std::string(79, '-');
    const std::string blank = "$" + std::string(79, ' ');

    const std::vector<std::string> expected = {
        rule,
        blank,
        "$                    AERODYNAMIC COEFFICIENTS (ADJUSTED)                        ",
        blank,
        "$    MACH 0.70",
        blank,
        "$    Coefficient      Adjusted      Reference     Error (%)                     ",
        blank,
        "$    CL wing              0.500         0.550        -9.091",
        "$    CL fuselage          0.100         0.100         0.000",
        "$    CL wing/body         0.600         0.650        -7.692",
        "$    CL htail            -0.050        -0.040        25.000",
        "$    CL nacelle           0.000             -             -",
        "$    CL pylon             0.000             -             -",
        "$    CL total             0.600             -             -",
        "$    CM total            -0.120             -             -",
        "$    CY total             0.000             -             -",
        "$    CN total             0.000             -             -",
        "$    CY vtail             0.200         0.000             -",
        blank,
        "$                           HINGE MOMENT COEFFICIENTS                           ",
        blank,
        "$  Description         Adjusted     Reference     Error (%)                     ",
        blank,
        "$  Aileron     B1         0.010             -             -",
        "$  Aileron     B2         0.020         0.025       -20.000",
        "$  Aileron     B3         0.030             -             -",
        "$  AilAut   (0.0)         0.040             -             -",
        blank,
        "$  Elevator    B1         0.000             -             -",
        "$  Elevator    B2         0.000             -             -",
        "$  Elevator    B3         0.000        -0.500      -100.000",
        "$  ElevAut  ()         0.000             -             -",
        blank,
        "$  Rudder      B1         1.000             -             -",
        "$  Rudder      B2         2.000             -             -",
        "$  Rudder      B3         3.000             -             -",
        "$  RudderAut(25)         4.000             -             -",
        blank,
        rule,
    };
    EXPECT_EQ(lines, expected);
}

// The Mach line shows the number read from its field, not the text typed
// there ("0,7" is read as 0.7).
TEST(AdjustedCoefficientReport, MachIsTheNumberRead)
{
    const struct {
        float mach;
        const char* line;
    } cases[] = {
        {0.7f, "$    MACH 0.70"},
        {0.5f, "$    MACH 0.50"},
        {0.0f, "$    MACH 0.00"},
        {0.785f, "$    MACH 0.785"},
        {0.83125f, "$    MACH 0.83125"},
    };
    for (const auto& c : cases) {
        AdjustedCoefficients v;
        v.mach = c.mach;
        EXPECT_EQ(linesOf(adjustedCoefficientReport(v)).at(4), c.line) << c.mach;
    }
}

// Every word of a row is read back by a split on white space, however wide
// its numbers are: the label's last word, then adjusted, reference and error,
// "-" where there is no reference or no error.
TEST(AdjustedCoefficientReport, RowsSplitOnWhiteSpace)
{
    AdjustedCoefficients v;
    v.clWing = {-123456784.0f, 0.001f};
    v.clFuselage = {99999.5f, std::nullopt};
    v.rudder = {1e9f, -2e9f, 3.5f, 4.0f, "125.5", 1e9f, std::nullopt};
    const auto error = [](float adjusted, std::optional<float> reference) -> std::optional<float> {
        if (!reference || *reference == 0.0f)
            return std::nullopt;
        return 100.0f * (adjusted - *reference) / *reference;
    };
    const struct {
        const char* label;
        const char* lastWord;
        float adjusted;
        std::optional<float> reference;
    } rows[] = {
        {"$    CL wing ", "wing", -123456784.0f, 0.001f},
        {"$    CL fuselage", "fuselage", 99999.5f, std::nullopt},
        {"$    CL wing/body", "wing/body", -123456784.0f + 99999.5f, std::nullopt},  // the fuselage has no target
        {"$  Rudder      B1", "B1", 1e9f, std::nullopt},
        {"$  Rudder      B2", "B2", -2e9f, 1e9f},
        {"$  RudderAut(125.5)", "RudderAut(125.5)", 4.0f, std::nullopt},
    };
    const std::vector<std::string> lines = linesOf(adjustedCoefficientReport(v));
    for (const auto& r : rows) {
        const auto line = std::find_if(lines.begin(), lines.end(),
                                       [&](const std::string& l) { return l.rfind(r.label, 0) == 0; });
        ASSERT_NE(line, lines.end()) << r.label;
        const std::vector<std::string> words = testing_support::wordsOf(*line);
        ASSERT_GE(words.size(), 4u) << *line;
        const std::size_t last = words.size() - 1;
        EXPECT_EQ(words[last - 3], r.lastWord) << *line;
        const std::optional<float> expected[] = {r.adjusted, r.reference, error(r.adjusted, r.reference)};
        for (std::size_t k = 0; k < 3; ++k) {
            const std::string& word = words[last - 2 + k];
            if (!expected[k]) {
                EXPECT_EQ(word, "-") << *line;
                continue;
            }
            EXPECT_NEAR(testing_support::wordNumber(word).value_or(NAN), double(*expected[k]),
                        0.0005 + 1e-7 * std::fabs(*expected[k]))
                << *line;
        }
    }
}

// A reference stands only for targets that were typed: the wing/body sum is
// one when both the wing and the fuselage have a target, else the row has
// none and no error, as the totals.
TEST(AdjustedCoefficientReport, WingBodyReferenceOnlyForTwoTargets)
{
    const struct {
        std::optional<float> wingTarget, fuselageTarget;
        const char* line;
    } cases[] = {
        {3.8f, std::nullopt, "$    CL wing/body         4.620             -             -"},
        {std::nullopt, 0.9f, "$    CL wing/body         4.620             -             -"},
        {std::nullopt, std::nullopt, "$    CL wing/body         4.620             -             -"},
        {3.8f, 0.9f, "$    CL wing/body         4.620         4.700        -1.702"},
    };
    for (const auto& c : cases) {
        AdjustedCoefficients v;
        v.clWing = {4.0f, c.wingTarget};
        v.clFuselage = {0.62f, c.fuselageTarget};
        EXPECT_EQ(linesOf(adjustedCoefficientReport(v)).at(10), c.line)
            << c.wingTarget.value_or(-1.0f) << " " << c.fuselageTarget.value_or(-1.0f);
    }
}
