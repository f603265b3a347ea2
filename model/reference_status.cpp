/*
 * Tells which reference data a main surface holds and turns that into status texts for display:
 * DCP, CL (shown as "scaled" when clCurveScaled says so) and XCP.
 */
#include "model/reference_status.h"

#include "model/aimed_cl_curve.h"

namespace aero {

namespace {

bool dcpOnBoxes(const AeroModelData& model, MainSurface surface)
{
    const alglib::real_2d_array& dcp = model.tunnelDcpCentre;
    // Box component codes run one above the surface's index.
    const ComponentCode code = static_cast<ComponentCode>(surface) + 1;
    // Bounded by both the box count and the DCP rows, so boxes past the array are not looked at.
    for (std::size_t b = 0; b < model.boxes.size() && static_cast<alglib::ae_int_t>(b) < dcp.rows(); ++b) {
        if (model.boxes[b].componentCode != code)
            continue;
        for (alglib::ae_int_t c = 0; c < dcp.cols(); ++c)
            if (dcp[static_cast<alglib::ae_int_t>(b)][c] != 0.0)
                return true;
    }
    return false;
}

}  // namespace

ReferenceDataHeld referenceDataHeld(const AeroModelData& model, MainSurface surface)
{
    // DCP counts as held only when tunnel points exist and a box of this surface has a nonzero DCP
    // in any column.
    return {!model.tunnelPoints[surface].empty() && dcpOnBoxes(model, surface), !model.refClCurves[surface].empty(),
            !model.refXcpCurves[surface].empty()};
}

std::array<const char*, 3> referenceStatusTexts(const AeroModelData& model, MainSurface surface)
{
    const ReferenceDataHeld held = referenceDataHeld(model, surface);
    const auto ok = [](bool is) { return is ? "OK" : ""; };
    return {ok(held.dcp), held.cl && clCurveScaled(model, surface) ? "scaled" : ok(held.cl), ok(held.xcp)};
}

}  // namespace aero
