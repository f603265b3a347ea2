#pragma once
// The block of "$" comment lines in front of every WKK and WDOWNJJ file derived
// from the correction factors: the Mach number of the box model, the overall
// coefficients of the adjusted model beside their references with the error in
// percent, and the hinge-moment coefficients of the control surfaces. The
// values are those the Global Adjust and Hinge Moment tabs show when the file
// is written; the tabs read them from their fields.

#include <optional>
#include <string>

namespace aero {

// An adjusted coefficient and its target as typed, if one was.
struct CoefficientRow {
    float adjusted = 0.0f;
    std::optional<float> reference;
};

// B1, B2, B3 and the automatism of one control surface, with the text of its
// automatism percentage as typed and the B2 and B3 targets typed for "ADJUST".
struct HingeReportRows {
    float b1 = 0.0f;
    float b2 = 0.0f;
    float b3 = 0.0f;
    float automatism = 0.0f;
    std::string percentText;
    std::optional<float> b2Target;
    std::optional<float> b3Target;
};

struct AdjustedCoefficients {
    float mach = 0.0f;  // the Mach of the AIC, as read from its field
    CoefficientRow clWing;
    CoefficientRow clFuselage;
    CoefficientRow clHtail;
    CoefficientRow clNacelle;
    CoefficientRow clPylon;
    float clTotal = 0.0f;
    float cmTotal = 0.0f;
    float cyTotal = 0.0f;
    float cnTotal = 0.0f;
    CoefficientRow cyVtail;
    HingeReportRows aileron;
    HingeReportRows elevator;
    HingeReportRows rudder;
};

// The whole block, lines ending in a newline. The Mach has two decimals, or
// as many more as it needs. Each row is its label and the adjusted value, the
// reference and the error in percent, computed in single precision; a row
// without a reference (the totals, B1, the automatisms, a row whose target was
// not typed) shows "-" for both (appendReportRow). "CL wing/body" is the sum of
// the wing and fuselage rows, its reference the sum of their targets when both
// have one, else none.
std::string adjustedCoefficientReport(const AdjustedCoefficients& values);

}  // namespace aero
