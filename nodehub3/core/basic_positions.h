#pragma once
// GRID positions in basic coordinates, through the deck's coordinate systems;
// a GRID whose system cannot be placed stays unplaced, with the reason. So
// does one whose displacements have no directions there: an RBE3 ties its
// components in that system (CD).

#include <array>
#include <optional>
#include <span>
#include <string>
#include <vector>

#include "nodehub3/core/deck_contents.h"

namespace nodehub3 {

struct PlacedNode {
    int id = 0;
    std::array<double, 3> basic{};
};

struct UnplacedNode {
    int id = 0;
    int cp = 0;          // the coordinate system the GRID is given in
    std::string reason;  // why it cannot be placed
    // What the system cp itself is when that is why: "undefined", "general"
    // ...; empty when the fault lies elsewhere.
    std::string cpNature;
    // Set when the GRID is placed but the directions of its displacements are
    // not: its CD (-1 for a fluid point), and what that system itself is when
    // that is why, as cpNature.
    std::optional<int> cd;
    std::string cdNature;
    std::string where;  // "<file>, line 12" of its card; empty when not known
};

// What the user is told of such a GRID: "Node 109 is defined in coordinate
// system 40 (undefined), which is not placed."
std::string unplacedNodeText(const UnplacedNode& node);

// The same, with the place of its card, as the read tells it:
// "<file>, line 12: GRID 109 (CP 40): coordinate system 40 is not defined".
std::string unplacedGridLine(const UnplacedNode& node);

struct NodePlacement {
    std::vector<PlacedNode> placed;  // by increasing id
    std::vector<UnplacedNode> unplaced;
};

// Whether either list, each by increasing id, holds a GRID `id`.
bool holdsGrid(std::span<const PlacedNode> placed, std::span<const UnplacedNode> unplaced, int id);

// `text` is the deck `contents` was parsed from: it names each card's place.
NodePlacement placeNodes(const DeckContents& contents, const DeckText& text);

// The GRIDs of a file read beside a deck, as Nastran places them when it reads
// both: they may be given in the deck's systems (`deckSystems`), and a CORD1
// card may name the deck's nodes (`deckNodes`, in basic coordinates). An id
// that both define is taken as the deck defines it.
NodePlacement placeNodesBeside(const DeckContents& contents, const DeckText& text,
                               std::span<const PlacedNode> deckNodes,
                               std::span<const common::CoordinateSystem> deckSystems);

}  // namespace nodehub3
