/*
 * Builds the adjusted-coefficient block as text, one line at a time: a ruled title, the Mach, one
 * row for each lift, moment and side-force coefficient, then three hinge-moment groups, each
 * closed by a blank line. Every row is a fixed, padded label followed by whatever appendReportRow
 * appends for the adjusted value and its optional reference.
 */
#include "aero/adjusted_coefficient_report.h"

#include "common/numbers.h"
#include "common/text_format.h"
#include "model/dmi_cards.h"

namespace aero {

namespace {

// Every line of the block starts with "$" and is 80 characters wide before its newline, so the
// rule and the blank line are "$" plus 79 dashes or 79 spaces.
const std::string rule = "$" + std::string(79, '-') + "\n";
const std::string blank = "$" + std::string(79, ' ') + "\n";

// "0.70" for 0.7; a Mach with more digits keeps them all ("0.785").
std::string machText(float mach)
{
    // Starts at two decimals and adds one at a time until the printed text reads back as the same
    // float: 0.7 gives "0.70" at once, while 0.785 prints "0.79" at two decimals and so needs
    // three.
    for (int decimals = 2; decimals <= 9; ++decimals) {
        std::string text = common::cformat("%.*f", decimals, static_cast<double>(mach));
        if (static_cast<float>(common::leadingReal(text)) == mach)
            return text;
    }
    // A value that no fixed form of up to nine decimals reproduces, such as a very small Mach,
    // falls back to nine significant digits.
    return common::cformat("%.9g", static_cast<double>(mach));
}

void row(std::string& out, const std::string& label, float adjusted, std::optional<float> reference)
{
    out += label;
    appendReportRow(adjusted, reference, out);
}

void row(std::string& out, const std::string& label, const CoefficientRow& values)
{
    row(out, label, values.adjusted, values.reference);
}

// The sum aims at wing and body only when both were aimed at; one target
// alone says nothing of the other.
std::optional<float> wingBodyReference(const AdjustedCoefficients& v)
{
    if (!v.clWing.reference || !v.clFuselage.reference)
        return std::nullopt;
    return *v.clWing.reference + *v.clFuselage.reference;
}

void hingeRows(std::string& out, const char* surface, const char* automatism,
               const HingeReportRows& rows)
{
    // Each hinge label is "$  ", the padded surface name, then the coefficient name, for example
    // "$  Aileron     B1".
    const std::string name = std::string("$  ") + surface;
    row(out, name + "B1", rows.b1, std::nullopt);
    row(out, name + "B2", rows.b2, rows.b2Target);
    row(out, name + "B3", rows.b3, rows.b3Target);
    // The automatism row shows the typed percentage in brackets; like B1, it never carries a
    // reference.
    row(out, std::string("$  ") + automatism + "(" + rows.percentText + ")", rows.automatism, std::nullopt);
    out += blank;
}

}  // namespace

std::string adjustedCoefficientReport(const AdjustedCoefficients& v)
{
    std::string out = rule + blank;
    out += "$                    AERODYNAMIC COEFFICIENTS (ADJUSTED)                        \n";
    out += blank;
    out += "$    MACH " + machText(v.mach) + "\n";
    out += blank;
    out += "$    Coefficient      Adjusted      Reference     Error (%)                     \n";
    out += blank;
    row(out, "$    CL wing     ", v.clWing);
    row(out, "$    CL fuselage ", v.clFuselage);
    // The wing/body row is summed here from the adjusted wing and fuselage values and is not read
    // from the input.
    row(out, "$    CL wing/body", v.clWing.adjusted + v.clFuselage.adjusted, wingBodyReference(v));
    row(out, "$    CL htail    ", v.clHtail);
    row(out, "$    CL nacelle  ", v.clNacelle);
    row(out, "$    CL pylon    ", v.clPylon);
    row(out, "$    CL total    ", v.clTotal, std::nullopt);
    row(out, "$    CM total    ", v.cmTotal, std::nullopt);
    row(out, "$    CY total    ", v.cyTotal, std::nullopt);
    row(out, "$    CN total    ", v.cnTotal, std::nullopt);
    row(out, "$    CY vtail    ", v.cyVtail);
    out += blank;
    out += "$                           HINGE MOMENT COEFFICIENTS                           \n";
    out += blank;
    out += "$  Description         Adjusted     Reference     Error (%)                     \n";
    out += blank;
    hingeRows(out, "Aileron     ", "AilAut   ", v.aileron);
    hingeRows(out, "Elevator    ", "ElevAut  ", v.elevator);
    hingeRows(out, "Rudder      ", "RudderAut", v.rudder);
    out += rule;
    return out;
}

}  // namespace aero
