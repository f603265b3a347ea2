#include "panel/influence_matrices.h"

#include "model/aero_model_data.h"
#include "panel/panel_influence.h"
#include "panel/vector3.h"
#include "panel/vortex_kernels.h"

namespace aero {

namespace {

constexpr double doubletSelfInfluence = 0.5;

long panelCount(const AeroModelData& model)
{
    return static_cast<long>(model.panels.size());
}

template <class Panel>
double ringNormalVelocity(const Panel& sender, const std::vector<PanelNode>& nodes, const BodyPanel& receiver)
{
    const Vector3& c1 = nodes[sender.node[0]].scaledPosition;
    const Vector3& c2 = nodes[sender.node[1]].scaledPosition;
    const Vector3& c3 = nodes[sender.node[2]].scaledPosition;
    const Vector3& c4 = nodes[sender.node[3]].scaledPosition;
    const Vector3& at = receiver.scaledCentroid;
    double u = 0.0, v = 0.0, w = 0.0;
    vortexRingVelocity(c1[0], c1[1], c1[2], c2[0], c2[1], c2[2], c3[0], c3[1], c3[2], c4[0], c4[1], c4[2], at[0],
                       at[1], at[2], u, v, w, 1.0);
    return dot({u, v, w}, receiver.scaledNormal);
}

bool hasLength(const WakePanel& panel)
{
    return panel.scaledArea > 0.0;
}

}  // namespace

void computePanelAic3D(AeroModelData& model)
{
    const std::vector<PanelFrame> frames = bodyPanelFrames(model);
    const long n = panelCount(model);
#pragma omp parallel for schedule(static)
    for (long i = 0; i < n; ++i) {
        const Vector3& point = model.panels[i].scaledCentroid;
        double* doubletRow = &model.doubletInfluence[i][0];
        double* sourceRow = &model.sourceInfluence[i][0];
        for (long j = 0; j < n; ++j) {
            const UnitPotentials unit = bodyPanelPotentials(frames[j], point);
            doubletRow[j] = unit.doublet;
            sourceRow[j] = unit.source;
        }
        doubletRow[i] = doubletSelfInfluence;
    }
}

void computeWakeInfluence3D(AeroModelData& model)
{
    std::vector<PanelFrame> frames;
    frames.reserve(model.wakeRow.size());
    for (const WakePanel& panel : model.wakeRow)
        frames.push_back(hasLength(panel) ? wakePanelFrame(panel, model.nodes) : PanelFrame{});
    const long n = panelCount(model);
    const long w = static_cast<long>(model.wakeRow.size());
    if (w == 0)
        return;
#pragma omp parallel for schedule(static)
    for (long i = 0; i < n; ++i) {
        const Vector3& point = model.panels[i].scaledCentroid;
        double* row = &model.wakeInfluence[i][0];
        for (long k = 0; k < w; ++k)
            row[k] = hasLength(model.wakeRow[k]) ? wakePanelPotential(frames[k], point) : 0.0;
    }
}

void applyKuttaCondition3D(AeroModelData& model)
{
    const long n = panelCount(model);
    const std::uint32_t count = static_cast<std::uint32_t>(n);
#pragma omp parallel for schedule(static)
    for (long i = 0; i < n; ++i) {
        double* row = &model.doubletInfluence[i][0];
        for (std::size_t k = 0; k < model.wakeRow.size(); ++k) {
            const WakePanel& wake = model.wakeRow[k];
            // A thin trailing edge has no second panel: such a wake adds nothing.
            if (wake.upperPanel >= count || wake.lowerPanel >= count)
                continue;
            row[wake.upperPanel] += model.wakeInfluence[i][k];
            row[wake.lowerPanel] -= model.wakeInfluence[i][k];
        }
    }
}

void computePanelAic2D(AeroModelData& model)
{
    const long n = panelCount(model);
#pragma omp parallel for schedule(static)
    for (long i = 0; i < n; ++i) {
        double* row = &model.doubletInfluence[i][0];
        for (long j = 0; j < n; ++j)
            row[j] = ringNormalVelocity(model.panels[j], model.nodes, model.panels[i]);
    }
}

void computeWakeInfluence2D(AeroModelData& model)
{
    const long n = panelCount(model);
    const long w = static_cast<long>(model.wakeRow.size());
    if (w == 0)
        return;
#pragma omp parallel for schedule(static)
    for (long i = 0; i < n; ++i) {
        double* row = &model.wakeInfluence[i][0];
        for (long k = 0; k < w; ++k) {
            const WakePanel& wake = model.wakeRow[k];
            row[k] = hasLength(wake) ? ringNormalVelocity(wake, model.nodes, model.panels[i]) : 0.0;
        }
    }
}

void applyKuttaCondition2D(AeroModelData& model)
{
    const long n = panelCount(model);
    const std::uint32_t count = static_cast<std::uint32_t>(n);
#pragma omp parallel for schedule(static)
    for (long i = 0; i < n; ++i) {
        double* row = &model.doubletInfluence[i][0];
        for (std::size_t k = 0; k < model.wakeRow.size(); ++k) {
            const WakePanel& wake = model.wakeRow[k];
            if (wake.lowerPanel < count)
                row[wake.lowerPanel] += model.wakeInfluence[i][k];
        }
    }
}

}  // namespace aero
