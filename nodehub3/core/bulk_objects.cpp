#include "nodehub3/core/bulk_objects.h"

#include <algorithm>
#include <cmath>

#include "common/text_format.h"

namespace nodehub3 {

namespace {

const char* const caption = "nodehub3";

// "123" for the flags -1 -1 -1 0 0 0: the digit of every set flag.
std::string componentDigits(const int* flags)
{
    std::string digits;
    for (int j = 0; j < dofsPerNode; ++j) {
        if (flags[j] != 0)
            digits += static_cast<char>('1' + j);
    }
    return digits;
}

// A write whose wait for another program was stopped or given up is
// cancelled, and this one message tells what it left unwritten.
int reportFailure(common::CoreUi& ui, const std::string& error, const BulkStore& store)
{
    ui.message(error, caption, common::MessageIcon::Error);
    return store.waitGivenUp() ? rcCancelled : rcFailed;
}

}  // namespace

int BulkSet::Select(short entityType, bool clear, const std::string& title)
{
    if (entityType != entityNode)
        return rcFailed;
    // A GRID whose RBE3 never came goes unwritten, and frees the lock before
    // the user picks.
    store_.dropStagedNode();
    // A set offered again as it stands is the same selection: what the one
    // before wrote still stands above it.
    if (clear) {
        ids_.clear();
        writtenNote_ = store_.takeWrittenNote();
    }
    const std::optional<std::vector<int>> picked =
        picker_.pickNodes({title, store_.nodeRows(), store_.unplacedNodes(), ids_, writtenNote_});
    if (!picked)
        return rcCancelled;
    // The user saw the set's ids chosen and changed them: the pick is the set.
    ids_ = *picked;
    std::sort(ids_.begin(), ids_.end());
    ids_.erase(std::unique(ids_.begin(), ids_.end()), ids_.end());
    cursor_ = 0;
    return rcOk;
}

int BulkSet::Count()
{
    return static_cast<int>(ids_.size());
}

void BulkSet::Reset()
{
    cursor_ = 0;
}

int BulkSet::Next()
{
    return cursor_ < ids_.size() ? ids_[cursor_++] : 0;
}

int BulkNode::Get(int id)
{
    const std::optional<std::array<double, 3>> p = store_.position(id);
    if (!p)
        return rcNotFound;
    ID = id;
    x = (*p)[0];
    y = (*p)[1];
    z = (*p)[2];
    return rcOk;
}

int IdChoiceHold::choose(const std::function<int()>& next)
{
    failure_.clear();
    hold_ = store_.holdOutput(failure_);
    // A change that cannot be followed is told by the write; a wait for the
    // lock given up meanwhile is not waited again.
    std::string toldAtTheWrite;
    if (hold_ && !store_.followOutput(toldAtTheWrite) && store_.waitGivenUp())
        failure_ = toldAtTheWrite;
    const int id = next();
    if (id <= 0)
        free();
    return id;
}

bool IdChoiceHold::write(const std::function<bool(std::string& error)>& write, std::string& error)
{
    const bool written = failure_.empty() ? write(error) : (error = failure_, false);
    free();
    return written;
}

void IdChoiceHold::free()
{
    hold_.reset();
    failure_.clear();
}

int BulkNode::NextEmptyID()
{
    return held_.choose([this] { return store_.nextNodeId(); });
}

int BulkNode::Put(int id)
{
    std::string error;
    if (!held_.write([&](std::string& e) { return store_.stageNode(id, {x, y, z}, e); }, error))
        return reportFailure(ui_, error, store_);
    return rcOk;
}

int BulkElement::NextEmptyID()
{
    const int id = held_.choose([this] { return store_.nextElementId(); });
    if (id <= 0)
        store_.dropStagedNode();
    return id;
}

int BulkElement::PutNodeList(short offset, int count, const std::vector<int>& nodes,
                             const std::vector<int>* /*faces: an RBE3 has none*/,
                             const std::vector<double>& weights, const std::vector<int>& dofs)
{
    const int listed = listNodes(offset, count, nodes, weights, dofs);
    if (listed != rcOk) {
        held_.free();
        store_.dropStagedNode();
    }
    return listed;
}

int BulkElement::listNodes(short offset, int count, const std::vector<int>& nodes,
                           const std::vector<double>& weights, const std::vector<int>& dofs)
{
    if (offset < 0 || static_cast<std::size_t>(offset) > entries_.size() || count < 1)
        return rcFailed;
    const auto n = static_cast<std::size_t>(count);
    if (nodes.size() < n || weights.size() < n || dofs.size() / dofsPerNode < n)
        return rcFailed;
    std::vector<Rbe3Entry> entries(entries_.begin(), entries_.begin() + offset);
    for (std::size_t i = 0; i < n; ++i) {
        Rbe3Entry entry{nodes[i], weights[i], componentDigits(&dofs[dofsPerNode * i])};
        if (entry.components.empty() || !std::isfinite(entry.weight))
            return rcFailed;
        entries.push_back(std::move(entry));
    }
    entries_ = std::move(entries);
    return rcOk;
}

int BulkElement::Put(int id)
{
    Rbe3Card card;
    std::string error;
    const auto store = [&](std::string& e) {
        return describe(id, card, e) && store_.addElement(card, e);
    };
    if (!held_.write(store, error)) {
        store_.dropStagedNode();
        return reportFailure(ui_, error, store_);
    }
    return rcOk;
}

bool BulkElement::describe(int id, Rbe3Card& card, std::string& error) const
{
    if (Type != elementTypeRigid || topology != topologyRigid || !RigidInterpolate) {
        error = "Only interpolating rigid elements (RBE3) can be written to bulk data.";
        return false;
    }
    card.id = id;
    card.referenceNode = node(0);
    if (!store_.isGrid(card.referenceNode)) {
        error = common::cformat("RBE3 %d: its reference node %d does not exist.", id,
                                card.referenceNode);
        return false;
    }
    for (int j = 0; j < dofsPerNode; ++j) {
        if (Release(0, j) != 0)
            card.referenceComponents += static_cast<char>('1' + j);
    }
    if (card.referenceComponents.empty()) {
        error = common::cformat("RBE3 %d has no reference components.", id);
        return false;
    }
    if (entries_.empty()) {
        error = common::cformat("RBE3 %d lists no nodes.", id);
        return false;
    }
    for (const Rbe3Entry& entry : entries_) {
        if (!store_.isGrid(entry.node)) {
            error = common::cformat("RBE3 %d: node %d does not exist.", id, entry.node);
            return false;
        }
    }
    card.entries = entries_;
    return true;
}

}  // namespace nodehub3
