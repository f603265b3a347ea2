#include <sstream>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "aero/adjusted_coefficient_report.h"

using namespace aero;

namespace {

std::vector<std::string> linesOf(const std::string& text)
{
    std::vector<std::string> lines;
    std::istringstream in(text);
    for (std::string line; std::getline(in, line);)
        lines.push_back(line);
    return lines;
}

}  // namespace

TEST(AdjustedCoefficientReport, BlockLineByLine)
{
    AdjustedCoefficients v;
    v.machText = "0.7";
    v.clWing = {0.5f, 0.55f};
    v.clFuselage = {0.1f, 0.1f};
    v.clHtail = {-0.05f, -0.04f};
    v.clTotal = 0.6f;
    v.cmTotal = -0.12f;
    v.cyVtail = {0.2f, 0.0f};
    v.aileron = {0.01f, 0.02f, 0.03f, 0.04f, "0.0"};
    v.elevator.percentText = "";
    v.rudder = {1.0f, 2.0f, 3.0f, 4.0f, "25"};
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
        "$    MACH 0.7",
        blank,
        "$    Coefficient      Adjusted      Reference     Error (%)                     ",
        blank,
        "$    CL wing              0.500         0.550        -9.091",
        "$    CL fuselage          0.100         0.100         0.000",
        "$    CL wing/body         0.600         0.650        -7.692",
        "$    CL htail            -0.050        -0.040        25.000",
        "$    CL nacelle           0.000         0.000         0.000",
        "$    CL pylon             0.000         0.000         0.000",
        "$    CL total             0.600         0.000         0.000",
        "$    CM total            -0.120         0.000         0.000",
        "$    CY total             0.000         0.000         0.000",
        "$    CN total             0.000         0.000         0.000",
        "$    CY vtail             0.200         0.000         0.000",
        blank,
        "$                           HINGE MOMENT COEFFICIENTS                           ",
        blank,
        "$  Description         Adjusted     Reference     Error (%)                     ",
        blank,
        "$  Aileron     B1         0.010         0.000         0.000",
        "$  Aileron     B2         0.020         0.000         0.000",
        "$  Aileron     B3         0.030         0.000         0.000",
        "$  AilAut   (0.0)         0.040         0.000         0.000",
        blank,
        "$  Elevator    B1         0.000         0.000         0.000",
        "$  Elevator    B2         0.000         0.000         0.000",
        "$  Elevator    B3         0.000         0.000         0.000",
        "$  ElevAut  ()         0.000         0.000         0.000",
        blank,
        "$  Rudder      B1         1.000         0.000         0.000",
        "$  Rudder      B2         2.000         0.000         0.000",
        "$  Rudder      B3         3.000         0.000         0.000",
        "$  RudderAut(25)         4.000         0.000         0.000",
        blank,
        rule,
    };
    EXPECT_EQ(lines, expected);
}
