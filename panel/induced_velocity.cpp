#include "panel/induced_velocity.h"

#include <algorithm>

#include "model/aero_model_data.h"
#include "panel/panel_influence.h"
#include "panel/vortex_kernels.h"

namespace aero {

namespace {

template <class Panel>
void addRing(const Panel& panel, const std::vector<PanelNode>& nodes, double strength, const Vector3& at,
             Vector3& sum)
{
    const Vector3& c1 = nodes[panel.node[0]].scaledPosition;
    const Vector3& c2 = nodes[panel.node[1]].scaledPosition;
    const Vector3& c3 = nodes[panel.node[2]].scaledPosition;
    const Vector3& c4 = nodes[panel.node[3]].scaledPosition;
    double u = 0.0, v = 0.0, w = 0.0;
    vortexRingVelocity(c1[0], c1[1], c1[2], c2[0], c2[1], c2[2], c3[0], c3[1], c3[2], c4[0], c4[1], c4[2], at[0],
                       at[1], at[2], u, v, w, strength);
    sum[0] += u;
    sum[1] += v;
    sum[2] += w;
}

void addBody(const AeroModelData& model, const Vector3& point, Vector3& sum)
{
    const std::size_t count = std::min({model.panels.size(), static_cast<std::size_t>(model.sources.length()),
                                        static_cast<std::size_t>(model.doublets.length())});
    for (std::size_t i = 0; i < count; ++i) {
        const BodyPanel& panel = model.panels[i];
        const Vector3 source = sourcePanelVelocity(bodyPanelFrame(panel, model.nodes), point, model.sources[i]);
        for (int k = 0; k < 3; ++k)
            sum[k] += source[k];
        addRing(panel, model.nodes, model.doublets[i], point, sum);
    }
}

}  // namespace

Vector3 inducedVelocity(const AeroModelData& model, const Vector3& point, unsigned parts)
{
    Vector3 sum{};
    if (parts & BodyPanels)
        addBody(model, point, sum);
    if (parts & WakeRowPanels) {
        for (const WakePanel& panel : model.wakeRow)
            addRing(panel, model.nodes, panel.doublet, point, sum);
    }
    if (parts & ShedWakePanels) {
        const std::size_t shed = std::min(model.shedWake.size(),
                                          static_cast<std::size_t>(model.currentStep) * model.wakeRow.size());
        for (std::size_t k = 0; k < shed; ++k)
            addRing(model.shedWake[k], model.wakeNodes, model.shedWake[k].doublet, point, sum);
    }
    if (parts & BodyPanels) {
        for (int k = 0; k < 3; ++k)
            sum[k] += model.freeStream[k];
    }
    return sum;
}

}  // namespace aero
