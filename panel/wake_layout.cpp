#include "panel/wake_layout.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstddef>
#include <new>
#include <utility>

namespace aero {

namespace {

struct TrailingEdge {
    std::uint32_t first = noPanel;
    std::uint32_t second = noPanel;
};

std::string wakeElement(const WakePanel& wake)
{
    return "wake element " + std::to_string(wake.eid);
}

int cornerOf(const WakePanel& wake, std::uint32_t node)
{
    const auto at = std::find(wake.node.begin(), wake.node.end(), node);
    return at == wake.node.end() ? -1 : static_cast<int>(at - wake.node.begin());
}

// Turns the corners cyclically so that the shared corners at positions p and q
// become corners 1 and 2 in the panel's own order. False when they are not the
// two ends of one edge.
bool putSharedEdgeFirst(WakePanel& wake, int p, int q)
{
    int first;
    if ((p + 1) % 4 == q)
        first = p;
    else if ((q + 1) % 4 == p)
        first = q;
    else
        return false;
    std::rotate(wake.node.begin(), wake.node.begin() + first, wake.node.end());
    return true;
}

// The body quadrilaterals at each body node, in array order: a wake panel
// can share an edge only with those at its corners, so that a wake row is
// laid out in time that grows with the mesh, not with the mesh times the row.
class QuadrilateralsAtNodes {
public:
    QuadrilateralsAtNodes(const std::vector<BodyPanel>& panels, std::size_t nodes) : start_(nodes + 1, 0)
    {
        const auto isQuadrilateral = [](const BodyPanel& panel) { return panel.node[2] != panel.node[3]; };
        for (const BodyPanel& panel : panels) {
            if (isQuadrilateral(panel))
                for (const std::uint32_t corner : panel.node)
                    ++start_[corner + 1];
        }
        for (std::size_t n = 0; n < nodes; ++n)
            start_[n + 1] += start_[n];
        panels_.resize(start_[nodes]);
        std::vector<std::size_t> filled(start_.begin(), start_.end() - 1);
        for (std::uint32_t j = 0; j < panels.size(); ++j) {
            if (isQuadrilateral(panels[j]))
                for (const std::uint32_t corner : panels[j].node)
                    panels_[filled[corner]++] = j;
        }
    }

    // The quadrilaterals with a corner among `corners`, each once, in array order.
    void atAny(const std::array<std::uint32_t, 4>& corners, std::vector<std::uint32_t>& found) const
    {
        found.clear();
        for (const std::uint32_t corner : corners) {
            if (corner + 1 < start_.size())
                found.insert(found.end(), panels_.begin() + static_cast<std::ptrdiff_t>(start_[corner]),
                             panels_.begin() + static_cast<std::ptrdiff_t>(start_[corner + 1]));
        }
        std::sort(found.begin(), found.end());
        found.erase(std::unique(found.begin(), found.end()), found.end());
    }

private:
    std::vector<std::size_t> start_;     // of each node's quadrilaterals in panels_, and the end
    std::vector<std::uint32_t> panels_;
};

// The body quadrilaterals that share an edge with the wake panel, in array
// order (a later one replaces an earlier second one).
TrailingEdge findTrailingEdge(WakePanel& wake, const std::vector<BodyPanel>& panels,
                              const QuadrilateralsAtNodes& atNodes, std::vector<std::uint32_t>& candidates)
{
    TrailingEdge edge;
    atNodes.atAny(wake.node, candidates);
    for (const std::uint32_t j : candidates) {
        int positions[2];
        int shared = 0;
        for (const std::uint32_t corner : panels[j].node) {
            const int at = cornerOf(wake, corner);
            if (at < 0)
                continue;
            if (shared < 2)
                positions[shared] = at;
            ++shared;
        }
        if (shared != 2 || !putSharedEdgeFirst(wake, positions[0], positions[1]))
            continue;
        (edge.first == noPanel ? edge.first : edge.second) = j;
    }
    return edge;
}

// Upper and lower by the physical centroids: on one side of y = 0 the higher
// one is upper, across it (a fin) the one at positive y. A pair touching y = 0,
// as the middle strip of a wing with an odd number of strips, has no side to
// go by: it is told apart by height when it is stacked rather than side by
// side, or else by which of the two lies further towards positive y.
bool firstIsUpper(const Vector3& a, const Vector3& b)
{
    const double sides = a[1] * b[1];
    if (sides > 0.0)
        return a[2] > b[2];
    if (sides < 0.0)
        return a[1] > 0.0;
    return std::abs(a[2] - b[2]) > std::abs(a[1] - b[1]) ? a[2] > b[2] : a[1] > b[1];
}

void classify(WakePanel& wake, const TrailingEdge& edge, const std::vector<BodyPanel>& panels)
{
    const auto none = static_cast<std::uint32_t>(panels.size());
    if (edge.second == noPanel) {
        wake.upperPanel = edge.first;
        wake.lowerPanel = none;
        return;
    }
    const bool upperFirst = firstIsUpper(panels[edge.first].centroid, panels[edge.second].centroid);
    wake.upperPanel = upperFirst ? edge.first : edge.second;
    wake.lowerPanel = upperFirst ? edge.second : edge.first;
}

// A wake panel continues its upper panel's surface: across their shared edge
// the two run in opposite senses. Otherwise its normal, and with it the sign of
// its influence, would be the reverse of what the Kutta condition assumes.
bool orientWithUpperPanel(WakePanel& wake, const BodyPanel& upper)
{
    for (int p = 0; p < 4; ++p) {
        if (upper.node[p] == wake.node[0] && upper.node[(p + 1) % 4] == wake.node[1]) {
            wake.node = {wake.node[1], wake.node[0], wake.node[3], wake.node[2]};
            return true;
        }
    }
    return false;
}

bool checkEdges(const WakePanel& wake, const TrailingEdge& edge, const std::vector<BodyPanel>& panels,
                TrailingEdges edges, std::string& error)
{
    if (edge.first == noPanel) {
        error = wakeElement(wake) +
                " shares no edge with a body panel, so it has no trailing-edge panels to follow.";
        return false;
    }
    if (edges == TrailingEdges::Thick && edge.second == noPanel) {
        error = wakeElement(wake) + " meets only element " + std::to_string(panels[edge.first].eid) +
                " at the trailing edge; a 3-D run needs the panels of both surfaces there.";
        return false;
    }
    if (edges == TrailingEdges::Thin && edge.second != noPanel) {
        error = wakeElement(wake) + " lies behind the thick trailing edge of elements " +
                std::to_string(panels[edge.first].eid) + " and " + std::to_string(panels[edge.second].eid) +
                "; the 2-D method takes a thin surface only.";
        return false;
    }
    return true;
}

// Each panel's side neighbours: of the other panels whose corner 2 (1) is its
// corner 1 (2), the last in the row.
void linkSideNeighbours(std::vector<WakePanel>& wakeRow)
{
    using CornerOf = std::pair<std::uint32_t, std::uint32_t>;  // a corner's node and its panel
    std::vector<CornerOf> firstCorners, secondCorners;
    for (std::uint32_t k = 0; k < wakeRow.size(); ++k) {
        firstCorners.emplace_back(wakeRow[k].node[0], k);
        secondCorners.emplace_back(wakeRow[k].node[1], k);
    }
    std::sort(firstCorners.begin(), firstCorners.end());
    std::sort(secondCorners.begin(), secondCorners.end());
    const auto lastOther = [](const std::vector<CornerOf>& corners, std::uint32_t node, std::uint32_t self) {
        const auto first = std::lower_bound(corners.begin(), corners.end(), CornerOf{node, 0});
        for (auto at = std::upper_bound(first, corners.end(), CornerOf{node, noPanel}); at != first;) {
            if ((--at)->second != self)
                return static_cast<std::int32_t>(at->second);
        }
        return std::int32_t{-1};
    };
    for (std::uint32_t i = 0; i < wakeRow.size(); ++i) {
        wakeRow[i].sideNeighbour1 = lastOther(secondCorners, wakeRow[i].node[0], i);
        wakeRow[i].sideNeighbour2 = lastOther(firstCorners, wakeRow[i].node[1], i);
    }
}

// The downstream corners of the wake row, ascending: the first row of wake
// nodes, which the layout expects to be W + F / 2 long (F the panels with a
// free side), as chains of at least two panels sharing corners give.
bool collectDownstreamCorners(const std::vector<WakePanel>& wakeRow, std::vector<std::uint32_t>& corners,
                              std::string& error)
{
    std::size_t freeSided = 0;
    const WakePanel* alone = nullptr;
    for (const WakePanel& wake : wakeRow) {
        corners.push_back(wake.node[2]);
        corners.push_back(wake.node[3]);
        if (wake.sideNeighbour1 < 0 || wake.sideNeighbour2 < 0)
            ++freeSided;
        if (!alone && wake.sideNeighbour1 < 0 && wake.sideNeighbour2 < 0)
            alone = &wake;
    }
    std::sort(corners.begin(), corners.end());
    corners.erase(std::unique(corners.begin(), corners.end()), corners.end());
    const std::size_t rowLength = wakeRow.size() + freeSided / 2;
    if (corners.size() == rowLength)
        return true;
    error = "the wake row cannot be laid out: its elements must form chains of at least two side by side that "
            "share their corners; ";
    error += alone ? wakeElement(*alone) + " stands alone."
                   : "its " + std::to_string(wakeRow.size()) + " elements have " + std::to_string(corners.size()) +
                         " downstream corners where such chains would have " + std::to_string(rowLength) + ".";
    return false;
}

// Shed panel r * W + j lies behind wake-row panel j, between wake-node rows r
// and r + 1 in the columns of that panel's downstream corners.
void layOutShedWake(PanelMesh& mesh, const std::vector<std::uint32_t>& corners, std::uint64_t steps, float beta)
{
    const std::size_t w = mesh.wakeRow.size();
    const std::size_t r = corners.size();
    auto column = [&](std::uint32_t node) {
        return static_cast<std::uint32_t>(std::lower_bound(corners.begin(), corners.end(), node) - corners.begin());
    };
    // Step counts beyond what can be addressed are as short of memory as any.
    const bool tooMany = (w != 0 && steps > mesh.shedWake.max_size() / w) ||
                         steps >= mesh.wakeNodes.max_size() / std::max<std::size_t>(r, 1);
    if (tooMany)
        throw std::bad_alloc();
    mesh.shedWake.assign(w * steps, WakePanel{});
    for (std::size_t row = 0; row < steps; ++row) {
        for (std::size_t j = 0; j < w; ++j) {
            WakePanel& shed = mesh.shedWake[row * w + j];
            const auto offset = static_cast<std::uint32_t>(row * r);
            const std::uint32_t c1 = column(mesh.wakeRow[j].node[3]) + offset;
            const std::uint32_t c2 = column(mesh.wakeRow[j].node[2]) + offset;
            shed.node = {c1, c2, c2 + static_cast<std::uint32_t>(r), c1 + static_cast<std::uint32_t>(r)};
        }
    }
    mesh.wakeNodes.assign(r * (steps + 1), PanelNode{});
    const double b = beta;
    for (std::size_t k = 0; k < r; ++k) {
        PanelNode& node = mesh.wakeNodes[k];
        node.id = static_cast<std::uint32_t>(k);
        node.position = mesh.nodes[corners[k]].position;
        node.scaledPosition = {node.position[0], b * node.position[1], b * node.position[2]};
    }
}

}  // namespace

bool layOutWake(PanelMesh& mesh, std::uint64_t steps, float beta, TrailingEdges edges, std::string& error,
                std::vector<std::uint32_t>& reoriented)
{
    const QuadrilateralsAtNodes atNodes(mesh.panels, mesh.nodes.size());
    std::vector<std::uint32_t> candidates;
    for (WakePanel& wake : mesh.wakeRow) {
        const TrailingEdge edge = findTrailingEdge(wake, mesh.panels, atNodes, candidates);
        if (!checkEdges(wake, edge, mesh.panels, edges, error))
            return false;
        classify(wake, edge, mesh.panels);
        if (orientWithUpperPanel(wake, mesh.panels[wake.upperPanel]))
            reoriented.push_back(wake.eid);
    }
    linkSideNeighbours(mesh.wakeRow);
    std::vector<std::uint32_t> corners;
    if (!collectDownstreamCorners(mesh.wakeRow, corners, error))
        return false;
    layOutShedWake(mesh, corners, steps, beta);
    return true;
}

}  // namespace aero
