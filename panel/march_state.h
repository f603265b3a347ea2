#pragma once
// What "Compute" of the Data Bank tab changes in the model: the step counts,
// the mesh and its wake as marched, the strengths, the trim state, the loads
// and the colours the view shows. Kept before a run, it gives a cancelled run
// back. The influence matrices are not kept: every step fills them whole
// before it uses them, and nothing reads them between runs.

#include <array>
#include <cstdint>
#include <vector>

#include <libalglib/ap.h>

#include "model/model_cards.h"
#include "model/vertex_arrays.h"
#include "panel/panel_records.h"

namespace aero {

struct AeroModelData;

class MarchState {
public:
    explicit MarchState(const AeroModelData& model);
    void restore(AeroModelData& model) const;

private:
    std::uint32_t steadySteps, unsteadySteps, lastStep, currentStep;
    float steadyTimeStep, unsteadyTimeStep;
    std::vector<BodyPanel> panels;
    std::vector<WakePanel> wakeRow, shedWake;
    std::vector<PanelNode> nodes, wakeNodes;
    std::vector<Cord2rCard> panelCord2rCards;
    alglib::real_1d_array doublets, previousDoublets, sources;
    double trimMass;
    std::array<double, 6> panelLoads;
    std::array<double, 3> freeStream;
    ColourVertexArray panelQuadVertices, panelOutlineVertices;
};

}  // namespace aero
