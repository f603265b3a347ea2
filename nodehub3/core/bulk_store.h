#pragma once
// The nodes and ids of a read deck plus what this run adds to it. Every added
// card is written at once: the output file is rewritten whole, so after each
// node and element it holds what it held when added to, everything made so far
// and never a half card.

#include <array>
#include <filesystem>
#include <optional>
#include <string>
#include <unordered_set>
#include <vector>

#include "nodehub3/core/basic_positions.h"
#include "nodehub3/core/deck_contents.h"
#include "nodehub3/core/node_picker.h"
#include "nodehub3/core/spider_cards.h"

namespace nodehub3 {

class BulkStore {
public:
    // Replaces everything, including what was added before.
    void load(const DeckContents& contents, NodePlacement placement);
    // New cards go to `output`, which holds only the cards of this run.
    void replaceOutput(const std::filesystem::path& output);
    // New cards go after `text`, the present content of `output`, whose node
    // and element ids (`contents`) count as in use. Its GRIDs (`placement`)
    // are offered beside the deck's, or told why not.
    void addToOutput(const std::filesystem::path& output, std::string text,
                     const DeckContents& contents, const NodePlacement& placement);

    // The placed nodes, by increasing id.
    std::vector<NodeRow> nodeRows() const;
    const std::vector<PlacedNode>& placedNodes() const { return placed_; }
    // The coordinate systems of the deck.
    const std::vector<common::CoordinateSystem>& systems() const { return systems_; }
    // The GRIDs that could not be placed, by increasing id.
    const std::vector<UnplacedNode>& unplacedNodes() const { return unplaced_; }
    std::optional<std::array<double, 3>> position(int id) const;
    bool isGrid(int id) const;

    // One above the highest id in use; when that would not fit a card, the
    // lowest id not in use; 0 when every id that fits is in use.
    int nextNodeId() const;
    int nextElementId() const;

    bool addNode(int id, const std::array<double, 3>& basic, std::string& error);
    bool addElement(const Rbe3Card& card, std::string& error);

    // What was written since the last call, as "GRID 5 and RBE3 8 were written
    // to <output>."; empty when nothing was.
    std::string takeWrittenNote();

private:
    bool isNodeId(int id) const;
    bool append(const std::string& cards, std::string& error);

    // A deck of a million GRIDs loads into a sorted array at once, where a tree
    // would allocate a node per GRID.
    std::vector<PlacedNode> placed_;  // by increasing id
    std::vector<PlacedNode>::const_iterator placedNode(int id) const;
    std::vector<UnplacedNode> unplaced_;
    std::unordered_set<int> unplacedGrids_;
    std::vector<common::CoordinateSystem> systems_;
    common::GridFieldDefaults gridDefaults_;  // the deck's GRDSET, which new GRIDs must not take
    std::vector<IdRange> otherNodeIds_;  // scalar points of the deck and the output
    std::unordered_set<int> elementIds_;
    int highestNodeId_ = 0;
    int highestElementId_ = 0;
    std::filesystem::path output_;
    std::string written_;
    std::vector<std::string> cardsSinceNote_;  // "GRID 5", "RBE3 8"
};

}  // namespace nodehub3
