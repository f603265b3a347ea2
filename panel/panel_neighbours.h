#pragma once
// The two three-panel stencils of every body panel, through which the surface
// velocity differentiates the doublet strength: along line 1 (across edges 1-2
// and 3-4, upstream to downstream) and line 2 (across edges 4-1 and 2-3), with
// the arc-length stations of the stencil, the panel's own place in it and the
// line's unit direction at the panel.
//
// A stencil may hold fewer than three panels: the missing entries are noPanel.
// A line of exactly two panels gives (first, second, noPanel), which the
// surface velocity differentiates with the two-point difference.

#include <cstdint>
#include <vector>

#include "panel/panel_records.h"

namespace common {
class CoreUi;
}

namespace aero {

// Fills neighbours1/2, stations1/2, ownSlot1/2 and scaledLineDir1/2 of every
// panel whose pid is not 20. Needs the corner order and normals of all panels
// (panel_geometry.h). One progress step per panel.
void computePanelNeighbours(std::vector<BodyPanel>& panels, const std::vector<PanelNode>& nodes, float beta,
                            common::CoreUi& ui);

}  // namespace aero
