#include "panel/panel_geometry.h"

#include <algorithm>

#include "common/core_ui.h"
#include "model/aero_model_data.h"
#include "panel/panel_neighbours.h"
#include "panel/vector3.h"

namespace aero {

namespace {

// The single-precision 3.1415 of the original diameter, widened.
constexpr double diameterPi = static_cast<double>(3.1415f);
// Diagonals closer to parallel than this (sine of their angle) span no surface.
constexpr double flatnessTolerance = 1e-9;

bool isTriangle(const BodyPanel& panel)
{
    return panel.node[2] == panel.node[3];
}

// Positions of the four corner slots in one of the two coordinate sets.
template <class Select>
std::array<Vector3, 4> corners(const BodyPanel& panel, const std::vector<PanelNode>& nodes, Select select)
{
    return {select(nodes[panel.node[0]]), select(nodes[panel.node[1]]), select(nodes[panel.node[2]]),
            select(nodes[panel.node[3]])};
}

Vector3 physical(const PanelNode& node)
{
    return node.position;
}

Vector3 scaledOf(const PanelNode& node)
{
    return node.scaledPosition;
}

Vector3 centroidOf(const std::array<Vector3, 4>& p, bool triangle)
{
    Vector3 c{};
    const int count = triangle ? 3 : 4;
    for (int axis = 0; axis < 3; ++axis) {
        for (int k = 0; k < count; ++k)
            c[axis] += p[k][axis];
        c[axis] /= count;
    }
    return c;
}

// Triangles 1-2-4 and 3-2-4; the second vanishes for a triangle.
double areaOf(const std::array<Vector3, 4>& p)
{
    const Vector3 first = cross(difference(p[1], p[0]), difference(p[3], p[0]));
    const Vector3 second = cross(difference(p[1], p[2]), difference(p[3], p[2]));
    return length(first) / 2.0 + length(second) / 2.0;
}

Vector3 normalOf(const std::array<Vector3, 4>& p)
{
    return unitVector(cross(difference(p[1], p[3]), difference(p[0], p[2])));
}

// Rotates the corner slots so that the edge whose physical mid-point lies
// farthest upstream (smallest x; the lower edge number on a tie) becomes edge
// 1-2. A triangle turns among its three corners and keeps the repeated corner
// in slot 4, which the rest of the method relies on.
void putUpstreamEdgeFirst(BodyPanel& panel, const std::vector<PanelNode>& nodes)
{
    const int count = isTriangle(panel) ? 3 : 4;
    const auto p = corners(panel, nodes, physical);
    int first = 0;
    double smallestX = (p[0][0] + p[1][0]) / 2.0;
    for (int k = 1; k < count; ++k) {
        const double x = (p[k][0] + p[(k + 1) % count][0]) / 2.0;
        if (x < smallestX) {
            smallestX = x;
            first = k;
        }
    }
    std::rotate(panel.node.begin(), panel.node.begin() + first, panel.node.begin() + count);
    if (count == 3)
        panel.node[3] = panel.node[2];
}

void computeOwnGeometry(BodyPanel& panel, const std::vector<PanelNode>& nodes)
{
    const bool triangle = isTriangle(panel);
    panel.centroid = centroidOf(corners(panel, nodes, physical), triangle);
    panel.scaledCentroid = centroidOf(corners(panel, nodes, scaledOf), triangle);
    putUpstreamEdgeFirst(panel, nodes);

    const auto p = corners(panel, nodes, physical);
    panel.normal = normalOf(p);
    panel.area = areaOf(p);

    const auto s = corners(panel, nodes, scaledOf);
    panel.scaledNormal = normalOf(s);
    const Vector3 downstream = difference(midPoint(s[2], s[3]), midPoint(s[0], s[1]));
    panel.scaledTangentM = unitVector(cross(panel.scaledNormal, downstream));
    panel.scaledTangentL = unitVector(cross(panel.scaledTangentM, panel.scaledNormal));
    panel.scaledArea = areaOf(s);
    panel.diameter = 2.0 * std::sqrt(panel.scaledArea / diameterPi);
}

}  // namespace

void computePanelGeometry(AeroModelData& model)
{
    computePanelGeometry(model.panels, model.nodes, model.beta, common::SilentUi::instance());
}

void computePanelGeometry(std::vector<BodyPanel>& panels, const std::vector<PanelNode>& nodes, float beta,
                          common::CoreUi& ui)
{
    // The neighbour pass needs the renumbered corners and normals of all panels.
    for (BodyPanel& panel : panels) {
        computeOwnGeometry(panel, nodes);
        ui.progressStep();
    }
    computePanelNeighbours(panels, nodes, beta, ui);
}

bool panelHasSurface(const BodyPanel& panel, const std::vector<PanelNode>& nodes)
{
    const auto p = corners(panel, nodes, physical);
    const Vector3 d1 = difference(p[1], p[3]);
    const Vector3 d2 = difference(p[0], p[2]);
    const double spread = length(d1) * length(d2);
    return spread > 0.0 && length(cross(d1, d2)) > flatnessTolerance * spread;
}

}  // namespace aero
