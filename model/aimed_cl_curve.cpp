#include "model/aimed_cl_curve.h"

namespace aero {

std::vector<StationValue> aimedClCurve(const AeroModelData& model, MainSurface surface)
{
    std::vector<StationValue> curve = model.refClCurves[surface];
    const std::vector<double>& scales = model.refClWeights[surface];
    for (std::size_t p = 0; p < curve.size() && p < scales.size(); ++p)
        curve[p].value *= scales[p];
    return curve;
}

bool clCurveScaled(const AeroModelData& model, MainSurface surface)
{
    for (double scale : model.refClWeights[surface])
        if (scale != 1.0)
            return true;
    return false;
}

}  // namespace aero
