#pragma once
// What the Pressure Adjust tab shows after the correction factors, the
// component, the case, the strip or a display scale change.

namespace aero {

struct AeroModelData;

// In this order: the strip list (which makes the strip's boxes the selection
// that the overlays draw), the computed spanwise XCP and CL curves, then the
// overlays: reference XCP and CL lines, tunnel DCP lines, computed XCP and CL
// lines, DCP bars. It does not form correctedCp again: callers that changed
// factors run applyCorrectionFactors first. A model without boxes is left as
// it is.
void refreshAdjustViews(AeroModelData& model);

}  // namespace aero
