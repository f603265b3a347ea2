#include "nodehub3/core/basic_positions.h"

#include <algorithm>
#include <optional>

#include "common/coordinate_systems.h"
#include "common/text_format.h"

namespace nodehub3 {

namespace {

constexpr int fluidCd = -1;

// Why the displacements of a GRID at `basic` have no directions in its CD;
// nothing when they have.
std::optional<UnplacedNode> displacementFault(common::GridPlacer& placer, const GridRecord& grid,
                                              const common::Point3& basic)
{
    if (grid.cd == 0)
        return std::nullopt;
    UnplacedNode node{grid.id, grid.cp, {}, {}, grid.cd, {}, {}};
    if (grid.cd == fluidCd) {
        node.reason = "a fluid point, which has no displacements";
        return node;
    }
    if (placer.componentDirections(grid.cd, basic, node.reason))
        return std::nullopt;
    node.cdNature = placer.unplaceableNature(grid.cd);
    return node;
}

}  // namespace

std::string unplacedNodeText(const UnplacedNode& node)
{
    if (node.cd == fluidCd)
        return common::cformat("Node %d is a fluid point (CD -1), which has no displacements.",
                               node.id);
    if (node.cd && !node.cdNature.empty())
        return common::cformat("Node %d has its displacements in coordinate system %d (%s), "
                               "which is not placed.",
                               node.id, *node.cd, node.cdNature.c_str());
    if (node.cd)
        return common::cformat("Node %d has its displacements in coordinate system %d, which "
                               "gives them no directions: %s.",
                               node.id, *node.cd, node.reason.c_str());
    if (!node.cpNature.empty())
        return common::cformat("Node %d is defined in coordinate system %d (%s), which is not "
                               "placed.",
                               node.id, node.cp, node.cpNature.c_str());
    return common::cformat("Node %d is defined in coordinate system %d, which is not placed: "
                           "%s.",
                           node.id, node.cp, node.reason.c_str());
}

std::string unplacedGridLine(const UnplacedNode& node)
{
    const std::string system = node.cd ? common::cformat("CD %d", *node.cd)
                                       : common::cformat("CP %d", node.cp);
    return node.where + (node.where.empty() ? "" : ": ")
           + common::cformat("GRID %d (%s): %s", node.id, system.c_str(), node.reason.c_str());
}

bool holdsGrid(std::span<const PlacedNode> placed, std::span<const UnplacedNode> unplaced, int id)
{
    const auto byId = [](const auto& node, int wanted) { return node.id < wanted; };
    const auto inPlaced = std::lower_bound(placed.begin(), placed.end(), id, byId);
    if (inPlaced != placed.end() && inPlaced->id == id)
        return true;
    const auto inUnplaced = std::lower_bound(unplaced.begin(), unplaced.end(), id, byId);
    return inUnplaced != unplaced.end() && inUnplaced->id == id;
}

NodePlacement placeNodes(const DeckContents& contents, const DeckText& text)
{
    return placeNodesBeside(contents, text, {}, {});
}

NodePlacement placeNodesBeside(const DeckContents& contents, const DeckText& text,
                               std::span<const PlacedNode> deckNodes,
                               std::span<const common::CoordinateSystem> deckSystems)
{
    // The placer takes the first record of an id.
    std::vector<common::GridInSystem> grids;
    grids.reserve(deckNodes.size() + contents.grids.size());
    for (const PlacedNode& node : deckNodes)
        grids.push_back({node.id, 0, node.basic});
    for (const GridRecord& grid : contents.grids)
        grids.push_back({grid.id, grid.cp, grid.position});
    std::vector<common::CoordinateSystem> systems(deckSystems.begin(), deckSystems.end());
    systems.insert(systems.end(), contents.systems.begin(), contents.systems.end());
    common::GridPlacer placer(grids, systems);

    NodePlacement placement;
    placement.placed.reserve(contents.grids.size());
    const std::size_t firstOfContents = deckNodes.size();
    for (std::size_t k = 0; k < contents.grids.size(); ++k) {
        const GridRecord& grid = contents.grids[k];
        std::string reason;
        const std::optional<common::Point3> position =
            placer.basicPosition(grids[firstOfContents + k], reason);
        std::optional<UnplacedNode> fault;
        if (!position)
            fault = UnplacedNode{grid.id, grid.cp, reason, placer.unplaceableNature(grid.cp),
                                 std::nullopt, {}, {}};
        else
            fault = displacementFault(placer, grid, *position);
        if (!fault) {
            placement.placed.push_back({grid.id, *position});
            continue;
        }
        fault->where = text.where(grid.line);
        placement.unplaced.push_back(std::move(*fault));
    }
    const auto byId = [](const auto& a, const auto& b) { return a.id < b.id; };
    // Decks mostly hold their GRIDs by increasing id already.
    if (!std::is_sorted(placement.placed.begin(), placement.placed.end(), byId))
        std::sort(placement.placed.begin(), placement.placed.end(), byId);
    std::sort(placement.unplaced.begin(), placement.unplaced.end(), byId);
    return placement;
}

}  // namespace nodehub3
