#include "nodehub3/core/bulk_store.h"

#include <algorithm>
#include <cmath>

#include "common/text_format.h"

namespace nodehub3 {

namespace {

const char* const caption = "nodehub3";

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

const auto byId = [](const auto& a, const auto& b) { return a.id < b.id; };

}  // namespace

void BulkStore::load(const DeckContents& contents, NodePlacement placement,
                     std::vector<std::filesystem::path> files)
{
    deck_ = Part::of(contents, std::move(placement));
    output_ = {};
    files_ = std::move(files);
    systems_ = contents.systems;
    gridDefaults_ = contents.gridDefaults;
    file_ = {};
    refusedContent_.reset();
    cardsSinceNote_.clear();
}

void BulkStore::replaceOutput(const std::filesystem::path& output)
{
    file_.replace(output);
    output_ = {};
    refusedContent_.reset();
}

bool BulkStore::addToOutput(const std::filesystem::path& output, std::string& why)
{
    std::optional<OutputRead> read = readOutputToAddTo(output, deckView(), why);
    if (!read)
        return false;
    tell(takeOutput(output, std::move(*read)));
    return true;
}

BulkStore::OutputHold BulkStore::holdOutput(std::string& error)
{
    OutputHold hold = hold_.lock();
    if (hold && lock_.held())
        return hold;
    if (file_.path().empty()) {
        error = "No output file has been chosen.";
        return nullptr;
    }
    if (!lock_.take(file_.path(), ui_, error))
        return nullptr;
    if (!hold) {
        hold = OutputHold(&lock_, [](OutputLock* lock) { lock->release(); });
        hold_ = hold;
    }
    return hold;
}

bool BulkStore::followOutput(std::string& error)
{
    for (;;) {
        std::optional<std::string> now;
        if (!file_.changedByAnother(now, error))
            return false;
        if (!now)
            return true;
        if (now == refusedContent_) {
            refusedContent_.reset();
            error = refusal_;
            return false;
        }
        const std::filesystem::path output = file_.path();
        const std::string name = "\"" + output.string() + "\"";
        if (!file_.addsTo()) {
            const std::string question =
                name
                + (file_.written()
                       ? " has changed since nodehub3 last wrote it: another program or window "
                         "has written to it, and writing it anew would drop their cards."
                       : " has changed since it was chosen to be replaced: another program or "
                         "window has written to it, and replacing it would drop their cards.")
                + " Add the new cards after what it holds now, with ids that are free in it as "
                  "well?\n\"No\" writes nothing.";
            common::Answer answer = common::Answer::No;
            if (!withLockFreed([&] { answer = ui_.ask(question, caption, common::Buttons::YesNo); },
                               error))
                return false;
            if (answer != common::Answer::Yes)
                return refuseChange(std::move(*now),
                                    "Nothing was written to " + name
                                        + ": another program or window has changed it, and its "
                                          "cards are kept.",
                                    error);
        }
        std::string why;
        std::optional<OutputRead> read = readOutputToAddTo(output, deckView(), why);
        if (!read)
            return refuseChange(std::move(*now),
                                "Cannot add the new cards to " + name
                                    + ", which another program or window has changed: " + why,
                                error);
        const std::vector<std::string> notes = takeOutput(output, std::move(*read));
        if (notes.empty())
            return true;
        if (!withLockFreed([&] { tell(notes); }, error))
            return false;
    }
}

std::vector<NodeRow> BulkStore::nodeRows() const
{
    std::vector<NodeRow> rows;
    rows.reserve(deck_.placed.size() + output_.placed.size());
    auto deck = deck_.placed.begin();
    auto output = output_.placed.begin();
    while (deck != deck_.placed.end() || output != output_.placed.end()) {
        const bool fromDeck = output == output_.placed.end()
                              || (deck != deck_.placed.end() && deck->id < output->id);
        const PlacedNode& node = fromDeck ? *deck++ : *output++;
        rows.push_back({node.id, node.basic[0], node.basic[1], node.basic[2]});
    }
    return rows;
}

std::vector<UnplacedNode> BulkStore::unplacedNodes() const
{
    std::vector<UnplacedNode> nodes;
    nodes.reserve(deck_.unplaced.size() + output_.unplaced.size());
    std::merge(deck_.unplaced.begin(), deck_.unplaced.end(), output_.unplaced.begin(),
               output_.unplaced.end(), std::back_inserter(nodes), byId);
    return nodes;
}

std::optional<std::array<double, 3>> BulkStore::position(int id) const
{
    const PlacedNode* node = deck_.placedNode(id);
    if (!node)
        node = output_.placedNode(id);
    if (!node)
        return std::nullopt;
    return node->basic;
}

bool BulkStore::isGrid(int id) const
{
    return deck_.isGrid(id) || output_.isGrid(id) || (staged_ && staged_->node.id == id);
}

int BulkStore::nextNodeId() const
{
    const int highest = std::max(deck_.highestNodeId, output_.highestNodeId);
    if (highest < highestCardId)
        return highest + 1;
    std::vector<IdRange> used;
    for (const Part* part : {&deck_, &output_}) {
        used.insert(used.end(), part->scalarPoints.begin(), part->scalarPoints.end());
        for (const PlacedNode& node : part->placed)
            used.push_back({node.id, node.id});
        for (const UnplacedNode& node : part->unplaced)
            used.push_back({node.id, node.id});
    }
    return lowestFreeId(std::move(used));
}

int BulkStore::nextElementId() const
{
    const int highest = std::max(deck_.highestElementId, output_.highestElementId);
    if (highest < highestCardId)
        return highest + 1;
    std::vector<IdRange> used;
    for (const Part* part : {&deck_, &output_}) {
        for (const int id : part->elementIds)
            used.push_back({id, id});
    }
    return lowestFreeId(std::move(used));
}

bool BulkStore::stageNode(int id, const std::array<double, 3>& basic, std::string& error)
{
    dropStagedNode();
    OutputHold hold = holdOutput(error);
    if (!hold || !followOutput(error))
        return false;
    if (!isValidId(id) || deck_.isNodeId(id) || output_.isNodeId(id)) {
        error = common::cformat("Node id %d is not free.", id);
        return false;
    }
    if (!std::all_of(basic.begin(), basic.end(), [](double v) { return std::isfinite(v); })) {
        error = common::cformat("Node %d has no finite position.", id);
        return false;
    }
    staged_ = StagedNode{{id, basic}, std::move(hold)};
    return true;
}

bool BulkStore::addElement(const Rbe3Card& card, std::string& error)
{
    const OutputHold hold = holdOutput(error);
    if (!hold || !followOutput(error))
        return false;
    if (!isValidId(card.id) || deck_.elementIds.contains(card.id)
        || output_.elementIds.contains(card.id)) {
        error = common::cformat("Element id %d is not free.", card.id);
        return false;
    }
    const PlacedNode* grid =
        staged_ && staged_->node.id == card.referenceNode ? &staged_->node : nullptr;
    std::string cards;
    if (grid) {
        // Another hand may have taken it since it was staged.
        if (deck_.isNodeId(grid->id) || output_.isNodeId(grid->id)) {
            error = common::cformat("Node id %d is not free.", grid->id);
            return false;
        }
        cards = common::cformat("$ RBE3 spider at node %d\n", grid->id)
                + gridCard(grid->id, grid->basic[0], grid->basic[1], grid->basic[2], gridDefaults_);
    }
    if (!file_.append(cards + rbe3Card(card), error))
        return false;
    if (grid) {
        output_.placed.insert(
            std::upper_bound(output_.placed.begin(), output_.placed.end(), *grid, byId), *grid);
        output_.highestNodeId = std::max(output_.highestNodeId, grid->id);
        cardsSinceNote_.push_back(common::cformat("GRID %d", grid->id));
        staged_.reset();
    }
    output_.elementIds.insert(card.id);
    output_.highestElementId = std::max(output_.highestElementId, card.id);
    cardsSinceNote_.push_back(common::cformat("RBE3 %d", card.id));
    return true;
}

void BulkStore::dropStagedNode()
{
    staged_.reset();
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
    note += (cardsSinceNote_.size() == 1 ? " was" : " were")
            + (" written to " + file_.path().string()) + ".";
    cardsSinceNote_.clear();
    return note;
}

BulkStore::Part BulkStore::Part::of(const DeckContents& contents, NodePlacement placement)
{
    Part part;
    part.placed = std::move(placement.placed);
    part.unplaced = std::move(placement.unplaced);
    part.scalarPoints = contents.scalarPoints;
    part.elementIds = std::unordered_set<int>(contents.elementIds.begin(), contents.elementIds.end());
    part.highestNodeId = contents.highestNodeId;
    part.highestElementId = contents.highestElementId;
    return part;
}

const PlacedNode* BulkStore::Part::placedNode(int id) const
{
    const auto at = std::lower_bound(placed.begin(), placed.end(), id,
                                     [](const PlacedNode& node, int wanted) { return node.id < wanted; });
    return at != placed.end() && at->id == id ? &*at : nullptr;
}

bool BulkStore::Part::isGrid(int id) const
{
    return holdsGrid(placed, unplaced, id);
}

bool BulkStore::Part::isNodeId(int id) const
{
    const auto holds = [id](const IdRange& r) { return id >= r.first && id <= r.last; };
    return isGrid(id) || std::any_of(scalarPoints.begin(), scalarPoints.end(), holds);
}

DeckView BulkStore::deckView() const
{
    return {files_, deck_.placed, deck_.unplaced, systems_};
}

// The output's part becomes what the file holds, the new cards follow its bytes.
std::vector<std::string> BulkStore::takeOutput(const std::filesystem::path& output, OutputRead read)
{
    output_ = Part::of(read.contents, std::move(read.placement));
    file_.addTo(output, std::move(read.bytes));
    refusedContent_.reset();
    return std::move(read.contents.notes);
}

void BulkStore::tell(const std::vector<std::string>& notes)
{
    for (const std::string& note : notes)
        ui_.message(note, caption, common::MessageIcon::Warning);
}

// Runs `box` with the lock, if held, freed while the user reads it: another
// window need not wait for them. False, with `error` set, when the lock
// cannot be taken back.
bool BulkStore::withLockFreed(const std::function<void()>& box, std::string& error)
{
    if (!lock_.held()) {
        box();
        return true;
    }
    lock_.release();
    box();
    return lock_.take(file_.path(), ui_, error);
}

bool BulkStore::refuseChange(std::string now, std::string why, std::string& error)
{
    refusedContent_ = std::move(now);
    refusal_ = why;
    error = std::move(why);
    return false;
}

}  // namespace nodehub3
