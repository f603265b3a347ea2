#include "panel/panel_neighbours.h"

#include <algorithm>

#include "common/core_ui.h"
#include "panel/vector3.h"

namespace aero {

namespace {

// Directions of the neighbour search: 0 across edge 1-2 (upstream), 1 across
// edge 4-1, 2 across edge 3-4 (downstream), 3 across edge 2-3.
enum class PanelSide : int { Upstream = 0, Edge41 = 1, Downstream = 2, Edge23 = 3 };

// Finds panels across an edge through the panels that share its nodes.
class NeighbourSearch {
public:
    NeighbourSearch(const std::vector<BodyPanel>& panels, std::size_t nodeCount);

    // The lowest-indexed panel across the given edge of `panel`: not a wake
    // element, normals less than 60 degrees apart, corners paired as two
    // neighbouring quadrilaterals numbered the same way. noPanel if none, and
    // always for a triangle.
    std::uint32_t across(PanelSide side, std::uint32_t panel) const;

private:
    const std::vector<BodyPanel>& panels_;
    std::vector<std::vector<std::uint32_t>> panelsAtNode_;  // ascending panel indices
};

constexpr std::uint32_t wakePid = 20;
// Normals of neighbours are less than 60 degrees apart.
constexpr double neighbourCosine = 0.5;

struct Pairing {
    int keyCorner;  // our corner whose node lists the candidates
    int mine1, theirs1, mine2, theirs2;
};

// Corners (0-based) that two neighbouring quadrilaterals, numbered the same way
// with their first edge upstream, share across each side.
constexpr Pairing pairings[4] = {
    {0, 0, 3, 1, 2},  // upstream: their 4 = our 1, their 3 = our 2
    {0, 0, 1, 3, 2},  // edge 4-1: their 2 = our 1, their 3 = our 4
    {3, 3, 0, 2, 1},  // downstream: their 1 = our 4, their 2 = our 3
    {1, 1, 0, 2, 3},  // edge 2-3: their 1 = our 2, their 4 = our 3
};

PanelSide opposite(PanelSide side)
{
    return static_cast<PanelSide>((static_cast<int>(side) + 2) % 4);
}

bool hasCorner(const BodyPanel& panel, std::uint32_t node)
{
    return std::find(panel.node.begin(), panel.node.end(), node) != panel.node.end();
}

// One neighbour line of a panel: its stencil and what the surface velocity
// needs of it.
struct NeighbourLine {
    std::array<std::uint32_t, 3> triple{noPanel, noPanel, noPanel};
    std::array<double, 3> stations{};
    std::uint32_t ownSlot = 0;
    Vector3 direction{};
};

class LineBuilder {
public:
    LineBuilder(const std::vector<BodyPanel>& panels, const std::vector<PanelNode>& nodes, float beta,
                const NeighbourSearch& search)
        : panels_(panels), nodes_(nodes), beta_(static_cast<double>(beta)), search_(search)
    {
    }

    NeighbourLine build(std::uint32_t panel, PanelSide beforeSide) const
    {
        // Slots: second before, before, the panel, after, second after.
        std::array<std::uint32_t, 5> slots{noPanel, noPanel, panel, noPanel, noPanel};
        slots[1] = search_.across(beforeSide, panel);
        slots[3] = search_.across(opposite(beforeSide), panel);
        if (slots[1] == noPanel && slots[3] != noPanel)
            slots[4] = beyond(panel, slots[3]);
        if (slots[3] == noPanel && slots[1] != noPanel)
            slots[0] = beyond(panel, slots[1]);

        const std::size_t first = slots[0] != noPanel ? 0 : (slots[1] != noPanel ? 1 : 2);
        NeighbourLine line;
        std::copy_n(slots.begin() + first, 3, line.triple.begin());
        measure(panel, line);
        return line;
    }

private:
    // The neighbour of `next` on its side away from `panel`; noPanel when `next`
    // has none there (a line of two panels) or does not lead back to `panel`.
    std::uint32_t beyond(std::uint32_t panel, std::uint32_t next) const
    {
        for (int k = 0; k < 4; ++k) {
            const auto side = static_cast<PanelSide>(k);
            if (search_.across(side, next) != panel)
                continue;
            const std::uint32_t far = search_.across(opposite(side), next);
            return far == panel ? noPanel : far;
        }
        return noPanel;
    }

    // Stations along the polyline collocation point - shared-edge mid-point -
    // collocation point, the own place and the direction at the panel.
    void measure(std::uint32_t panel, NeighbourLine& line) const
    {
        const auto [t0, t1, t2] = line.triple;
        std::array<Vector3, 5> x{};
        if (t1 != noPanel) {
            x[0] = panels_[t0].scaledCentroid;
            x[1] = sharedEdgeMid(t0, t1);
            x[2] = panels_[t1].scaledCentroid;
        }
        if (t2 != noPanel) {
            x[3] = sharedEdgeMid(t1, t2);
            x[4] = panels_[t2].scaledCentroid;
        }
        const double s1 = length(difference(x[1], x[0])) + length(difference(x[2], x[1]));
        const double s2 = t2 == noPanel ? s1 : s1 + length(difference(x[3], x[2])) + length(difference(x[4], x[3]));
        line.stations = {0.0, s1, s2};

        Vector3 d{};
        if (panel == t0) {
            line.ownSlot = 0;
            d = difference(x[1], x[0]);
        } else if (panel == t1) {
            line.ownSlot = 1;
            d = t2 == noPanel ? difference(x[2], x[1]) : difference(x[3], x[1]);
        } else {
            line.ownSlot = 2;
            d = difference(x[4], x[3]);
        }
        if (d[0] != 0.0 || d[1] != 0.0 || d[2] != 0.0)
            line.direction = unitVector(d);
    }

    // Scaled mid-point of the edge of p whose two corners are corners of q; a
    // collapsed edge (a triangle's repeated corner) is no edge.
    Vector3 sharedEdgeMid(std::uint32_t p, std::uint32_t q) const
    {
        const BodyPanel& a = panels_[p];
        Vector3 mid{};
        for (int k = 0; k < 4; ++k) {
            const std::uint32_t n1 = a.node[k], n2 = a.node[(k + 1) % 4];
            if (n1 == n2 || !hasCorner(panels_[q], n1) || !hasCorner(panels_[q], n2))
                continue;
            mid = midPoint(scaledFromPhysical(n1), scaledFromPhysical(n2));
        }
        return mid;
    }

    Vector3 scaledFromPhysical(std::uint32_t node) const
    {
        const Vector3& p = nodes_[node].position;
        return {p[0], beta_ * p[1], beta_ * p[2]};
    }

    const std::vector<BodyPanel>& panels_;
    const std::vector<PanelNode>& nodes_;
    double beta_;
    const NeighbourSearch& search_;
};

NeighbourSearch::NeighbourSearch(const std::vector<BodyPanel>& panels, std::size_t nodeCount)
    : panels_(panels), panelsAtNode_(nodeCount)
{
    for (std::uint32_t j = 0; j < panels.size(); ++j) {
        if (panels[j].pid == wakePid)
            continue;
        const auto& node = panels[j].node;
        for (int k = 0; k < 4; ++k) {
            if (std::find(node.begin(), node.begin() + k, node[k]) == node.begin() + k)
                panelsAtNode_[node[k]].push_back(j);
        }
    }
}

std::uint32_t NeighbourSearch::across(PanelSide side, std::uint32_t panel) const
{
    const BodyPanel& me = panels_[panel];
    if (me.node[2] == me.node[3])
        return noPanel;
    const Pairing& pair = pairings[static_cast<int>(side)];
    for (const std::uint32_t j : panelsAtNode_[me.node[pair.keyCorner]]) {
        const BodyPanel& them = panels_[j];
        if (j == panel || them.node[pair.theirs1] != me.node[pair.mine1] ||
            them.node[pair.theirs2] != me.node[pair.mine2])
            continue;
        if (dot(me.normal, them.normal) > neighbourCosine)
            return j;
    }
    return noPanel;
}

}  // namespace

void computePanelNeighbours(std::vector<BodyPanel>& panels, const std::vector<PanelNode>& nodes, float beta,
                            common::CoreUi& ui)
{
    const NeighbourSearch search(panels, nodes.size());
    const LineBuilder builder(panels, nodes, beta, search);
    // The builder reads corners, normals and centroids only, so each panel's
    // stencil fields can be written as they are found.
    for (std::uint32_t i = 0; i < panels.size(); ++i) {
        BodyPanel& panel = panels[i];
        if (panel.pid != wakePid) {
            const NeighbourLine line1 = builder.build(i, PanelSide::Upstream);
            panel.neighbours1 = line1.triple;
            panel.stations1 = line1.stations;
            panel.ownSlot1 = line1.ownSlot;
            panel.scaledLineDir1 = line1.direction;
            const NeighbourLine line2 = builder.build(i, PanelSide::Edge41);
            panel.neighbours2 = line2.triple;
            panel.stations2 = line2.stations;
            panel.ownSlot2 = line2.ownSlot;
            panel.scaledLineDir2 = line2.direction;
        }
        ui.progressStep();
    }
}

}  // namespace aero
