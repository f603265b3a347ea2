#include "nodehub3/core/bulk_store.h"

#include <algorithm>
#include <cmath>

#include "common/atomic_file.h"
#include "common/text_format.h"

namespace nodehub3 {

namespace {

// The lowest id from 1 that no range holds; 0 when every id that fits a card
// is taken.
int lowestFreeId(std::vector<IdRange> used)
{
    std::sort(used.begin(), used.end(),
              [](const IdRange& a, const IdRange& b) { return a.first < b.first; });
    int candidate = 1;
    for (const IdRange& range : used) {
        if (range.first > candidate)
            break;
        candidate = std::max(candidate, range.last + 1);
    }
    return candidate <= highestCardId ? candidate : 0;
}

bool isValidId(int id)
{
    return id >= 1 && id <= highestCardId;
}

}  // namespace

void BulkStore::load(const DeckContents& contents, NodePlacement placement)
{
    placed_ = std::move(placement.placed);
    unplaced_ = std::move(placement.unplaced);
    unplacedGrids_.clear();
    for (const UnplacedNode& node : unplaced_)
        unplacedGrids_.insert(node.id);
    systems_ = contents.systems;
    gridDefaults_ = contents.gridDefaults;
    otherNodeIds_ = contents.scalarPoints;
    elementIds_ = std::unordered_set<int>(contents.elementIds.begin(), contents.elementIds.end());
    highestNodeId_ = contents.highestNodeId;
    highestElementId_ = contents.highestElementId;
    written_.clear();
    cardsSinceNote_.clear();
}

void BulkStore::replaceOutput(const std::filesystem::path& output)
{
    output_ = output;
    written_.clear();
}

void BulkStore::addToOutput(const std::filesystem::path& output, std::string text,
                            const DeckContents& contents, const NodePlacement& placement)
{
    output_ = output;
    written_ = std::move(text);
    if (!written_.empty() && written_.back() != '\n')
        written_ += '\n';
    // Its GRIDs have ids the deck's GRIDs do not have (BulkDataModel refuses
    // others).
    for (const UnplacedNode& node : placement.unplaced) {
        unplacedGrids_.insert(node.id);
        unplaced_.push_back(node);
    }
    std::vector<PlacedNode> added = placement.placed;
    const auto byId = [](const PlacedNode& a, const PlacedNode& b) { return a.id < b.id; };
    std::sort(added.begin(), added.end(), byId);
    const auto deckNodes = std::ptrdiff_t(placed_.size());
    placed_.insert(placed_.end(), added.begin(), added.end());
    std::inplace_merge(placed_.begin(), placed_.begin() + deckNodes, placed_.end(), byId);
    std::sort(unplaced_.begin(), unplaced_.end(),
              [](const UnplacedNode& a, const UnplacedNode& b) { return a.id < b.id; });
    otherNodeIds_.insert(otherNodeIds_.end(), contents.scalarPoints.begin(),
                         contents.scalarPoints.end());
    elementIds_.insert(contents.elementIds.begin(), contents.elementIds.end());
    highestNodeId_ = std::max(highestNodeId_, contents.highestNodeId);
    highestElementId_ = std::max(highestElementId_, contents.highestElementId);
}

std::vector<NodeRow> BulkStore::nodeRows() const
{
    std::vector<NodeRow> rows;
    rows.reserve(placed_.size());
    for (const PlacedNode& node : placed_)
        rows.push_back({node.id, node.basic[0], node.basic[1], node.basic[2]});
    return rows;
}

std::vector<PlacedNode>::const_iterator BulkStore::placedNode(int id) const
{
    const auto at = std::lower_bound(placed_.begin(), placed_.end(), id,
                                     [](const PlacedNode& node, int wanted) { return node.id < wanted; });
    return at != placed_.end() && at->id == id ? at : placed_.end();
}

std::optional<std::array<double, 3>> BulkStore::position(int id) const
{
    const auto found = placedNode(id);
    if (found == placed_.end())
        return std::nullopt;
    return found->basic;
}

bool BulkStore::isGrid(int id) const
{
    return placedNode(id) != placed_.end() || unplacedGrids_.contains(id);
}

int BulkStore::nextNodeId() const
{
    if (highestNodeId_ < highestCardId)
        return highestNodeId_ + 1;
    std::vector<IdRange> used = otherNodeIds_;
    for (const PlacedNode& node : placed_)
        used.push_back({node.id, node.id});
    for (const int id : unplacedGrids_)
        used.push_back({id, id});
    return lowestFreeId(std::move(used));
}

int BulkStore::nextElementId() const
{
    if (highestElementId_ < highestCardId)
        return highestElementId_ + 1;
    std::vector<IdRange> used;
    for (const int id : elementIds_)
        used.push_back({id, id});
    return lowestFreeId(std::move(used));
}

bool BulkStore::addNode(int id, const std::array<double, 3>& basic, std::string& error)
{
    if (!isValidId(id) || isNodeId(id)) {
        error = common::cformat("Node id %d is not free.", id);
        return false;
    }
    if (!std::all_of(basic.begin(), basic.end(), [](double v) { return std::isfinite(v); })) {
        error = common::cformat("Node %d has no finite position.", id);
        return false;
    }
    const std::string cards = common::cformat("$ RBE3 spider at node %d\n", id)
                              + gridCard(id, basic[0], basic[1], basic[2], gridDefaults_);
    if (!append(cards, error))
        return false;
    const auto at = std::lower_bound(placed_.begin(), placed_.end(), id,
                                     [](const PlacedNode& node, int wanted) { return node.id < wanted; });
    placed_.insert(at, PlacedNode{id, basic});
    highestNodeId_ = std::max(highestNodeId_, id);
    cardsSinceNote_.push_back(common::cformat("GRID %d", id));
    return true;
}

bool BulkStore::addElement(const Rbe3Card& card, std::string& error)
{
    if (!isValidId(card.id) || elementIds_.contains(card.id)) {
        error = common::cformat("Element id %d is not free.", card.id);
        return false;
    }
    if (!append(rbe3Card(card), error))
        return false;
    elementIds_.insert(card.id);
    highestElementId_ = std::max(highestElementId_, card.id);
    cardsSinceNote_.push_back(common::cformat("RBE3 %d", card.id));
    return true;
}

std::string BulkStore::takeWrittenNote()
{
    if (cardsSinceNote_.empty())
        return {};
    std::string note;
    for (std::size_t i = 0; i < cardsSinceNote_.size(); ++i) {
        const bool last = i + 1 == cardsSinceNote_.size();
        note += (i == 0 ? "" : last ? " and " : ", ") + cardsSinceNote_[i];
    }
    note += (cardsSinceNote_.size() == 1 ? " was" : " were") + (" written to " + output_.string())
            + ".";
    cardsSinceNote_.clear();
    return note;
}

bool BulkStore::isNodeId(int id) const
{
    const auto holds = [id](const IdRange& r) { return id >= r.first && id <= r.last; };
    return isGrid(id) || std::any_of(otherNodeIds_.begin(), otherNodeIds_.end(), holds);
}

bool BulkStore::append(const std::string& cards, std::string& error)
{
    if (output_.empty()) {
        error = "No output file has been chosen.";
        return false;
    }
    std::string content = written_ + cards;
    if (!common::writeFileAtomically(output_, content, error))
        return false;
    written_ = std::move(content);
    return true;
}

}  // namespace nodehub3
