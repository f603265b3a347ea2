/*
 * Brings the Pressure Adjust tab up to date from the model in one pass: the strip list first, then
 * the computed spanwise curves, then every overlay drawn from them.
 */
#include "aero/adjust_views.h"

#include "aero/strip_coefficients.h"
#include "aero/strip_lists.h"
#include "model/aero_model_data.h"
#include "views/builders/dcp_overlays.h"
#include "views/builders/span_curve_lines.h"

namespace aero {

void refreshAdjustViews(AeroModelData& model)
{
    if (model.boxes.empty())
        return;
    fillStripList(model);
    computeSpanXcpCurve(model);
    computeSpanClCurve(model);
    buildReferenceSpanXcpLines(model);
    buildReferenceSpanClLines(model);
    buildDcpSplineLines(model);
    buildComputedSpanXcpLines(model);
    buildComputedSpanClLines(model);
    buildDcpBars(model);
}

}  // namespace aero
