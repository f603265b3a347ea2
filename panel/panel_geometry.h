#pragma once
// Geometry of the body panels from the current node positions, in physical and
// scaled coordinates: corner order, centroids, normals, the scaled frame, areas
// and the equivalent diameter, then the neighbour stencils (panel_neighbours.h).

#include <vector>

#include "panel/panel_records.h"

namespace common {
class CoreUi;
}

namespace aero {

struct AeroModelData;

// Recomputes every body panel of the model from its nodes: the model's form,
// for a motion or trim turn inside a time step, reports no progress (the run
// moves its bar by time steps); the other gives `ui` one progress step per
// panel in each of its two passes.
void computePanelGeometry(AeroModelData& model);
void computePanelGeometry(std::vector<BodyPanel>& panels, const std::vector<PanelNode>& nodes, float beta,
                          common::CoreUi& ui);

// Whether the panel's diagonals span a surface, so that it has a normal; false
// for coincident corners or corners on one line.
bool panelHasSurface(const BodyPanel& panel, const std::vector<PanelNode>& nodes);

}  // namespace aero
