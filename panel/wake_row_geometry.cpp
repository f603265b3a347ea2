#include "panel/wake_row_geometry.h"

#include "model/aero_model_data.h"
#include "panel/vector3.h"

namespace aero {

namespace {

// The double 3.1415 (the body panels use the widened single-precision one).
constexpr double diameterPi = 3.1415;
constexpr double flatnessTolerance = 1e-12;

// Recomputes one panel; false when it has no surface.
bool computeWakePanel(WakePanel& panel, const std::vector<PanelNode>& nodes)
{
    std::array<Vector3, 4> p;
    for (int k = 0; k < 4; ++k)
        p[k] = nodes[panel.node[k]].scaledPosition;
    const bool triangle = panel.node[2] == panel.node[3];
    const int count = triangle ? 3 : 4;
    Vector3 centroid{};
    for (int axis = 0; axis < 3; ++axis) {
        for (int k = 0; k < count; ++k)
            centroid[axis] += p[k][axis];
        centroid[axis] /= count;
    }
    panel.scaledCentroid = centroid;

    const Vector3 d1 = difference(p[1], p[3]);
    const Vector3 d2 = difference(p[0], p[2]);
    const Vector3 normal = cross(d1, d2);
    if (!(length(normal) > flatnessTolerance * length(d1) * length(d2))) {
        panel.scaledNormal = panel.scaledTangentL = panel.scaledTangentM = Vector3{};
        panel.scaledArea = panel.diameter = 0.0;
        return false;
    }
    panel.scaledNormal = unitVector(normal);
    const Vector3 downstream = difference(midPoint(p[2], p[3]), midPoint(p[0], p[1]));
    panel.scaledTangentM = unitVector(cross(panel.scaledNormal, downstream));
    panel.scaledTangentL = unitVector(cross(panel.scaledTangentM, panel.scaledNormal));
    panel.scaledArea = length(cross(difference(p[3], p[0]), difference(p[1], p[0]))) / 2.0 +
                       length(cross(difference(p[3], p[2]), difference(p[1], p[2]))) / 2.0;
    panel.diameter = 2.0 * std::sqrt(panel.scaledArea / diameterPi);
    return true;
}

}  // namespace

std::vector<std::uint32_t> updateWakeRowGeometry(AeroModelData& model)
{
    std::vector<std::uint32_t> withoutLength;
    for (WakePanel& panel : model.wakeRow) {
        if (!computeWakePanel(panel, model.nodes))
            withoutLength.push_back(panel.eid);
    }
    return withoutLength;
}

}  // namespace aero
