#pragma once
// Coefficients of the spanwise strips of the selected component, in the
// selected case column (see strip_box_sets.h for the boxes each one takes),
// and the spanwise curves made of them for the tabs' views and curve panels.
//
// The strip CL is the sum of area x corrected Cp over the strip's boxes divided
// by the strip width; the strip XCP is the centre of pressure in percent of the
// strip chord, from the foremost leading-edge mid-point to the aftmost
// trailing-edge mid-point. Only the wing, horizontal tail and vertical tail
// have them: other components give 0.

#include <cstdint>

namespace aero {

struct AeroModelData;

std::uint32_t countStripBoxes(const AeroModelData& model, std::uint32_t strip);

// 0 for a strip without width.
double stripCl(const AeroModelData& model, std::uint32_t strip);

// 0 for a strip without load or without chord.
double stripXcp(const AeroModelData& model, std::uint32_t strip);

// The strip CL of the unsteady Cp, real and imaginary part, in the unsteady
// column of the selected case, mode and reduced frequency.
double unsteadyStripClReal(const AeroModelData& model, std::uint32_t strip);
double unsteadyStripClImag(const AeroModelData& model, std::uint32_t strip);

// Rebuild the selected main surface's list of stripClCurves (stripXcpCurves):
// one (station, value) per strip. Other components leave every list as it is.
// Each starts a progress of stripCount steps.
void computeSpanClCurve(AeroModelData& model);
void computeSpanXcpCurve(AeroModelData& model);

// Rebuilds unsteadySpanClReal and unsteadySpanClImag for any component.
void computeUnsteadySpanCurves(AeroModelData& model);

}  // namespace aero
