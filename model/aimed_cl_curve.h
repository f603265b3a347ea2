#pragma once
// The reference spanwise CL curve that the strip CL fits aim at: the curve
// read from the surface's CL file, each point times its scale in
// refClWeights. The Global Adjust "CL" of the wing or a tail scales every
// point, the Pressure Adjust "Strip" "Scale" one; reading the CL file again
// sets every scale back to 1. Whatever shows or writes the reference CL shows
// this curve, so that the fits end on the curve the user sees.

#include <vector>

#include "model/aero_model_data.h"

namespace aero {

std::vector<StationValue> aimedClCurve(const AeroModelData& model, MainSurface surface);

// True while some point's scale differs from 1.
bool clCurveScaled(const AeroModelData& model, MainSurface surface);

}  // namespace aero
