#include "nodehub3/core/main_code.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <optional>
#include <string>
#include <vector>

#include "common/text_format.h"
#include "nodehub3/core/id_list.h"

namespace nodehub3 {

namespace {

const char* const caption = "nodehub3";

// The node list of one element, laid out as PutNodeList takes it: one entry
// per node and a trailing 0 after the last.
struct SpiderSelection {
    int count = 0;
    std::vector<int> nodeIds;
    std::vector<double> weights;
    std::vector<int> dofFlags;
    std::vector<std::array<double, 3>> positions;
    double sx = 0.0;
    double sy = 0.0;
    double sz = 0.0;
};

std::optional<SpiderSelection> readSelection(Set& feSet, Node& feNode, int n,
                                             common::CoreUi& ui);
bool wantsOtherNodes(const SpiderSelection& selection, common::CoreUi& ui);
std::optional<int> storeCentroidNode(Node& feNode, const SpiderSelection& selection,
                                     common::CoreUi& ui);
void storeSpiderElement(Model& model, int nid, const SpiderSelection& selection,
                        common::CoreUi& ui);

}  // namespace

void MainCode(Model& model, common::CoreUi& ui)
{
    const std::unique_ptr<Set> feSet = model.feSet();
    // A set the user goes back to change is offered as it stands.
    bool clear = true;
    while (feSet->Select(entityNode, clear, selectionTitle) == rcOk) {
        clear = true;
        const int n = feSet->Count();
        if (n <= 0)
            continue;
        const std::unique_ptr<Node> feNode = model.feNode();
        const std::optional<SpiderSelection> selection = readSelection(*feSet, *feNode, n, ui);
        if (!selection)
            continue;
        if (wantsOtherNodes(*selection, ui)) {
            clear = false;
            continue;
        }
        const std::optional<int> nid = storeCentroidNode(*feNode, *selection, ui);
        if (nid)
            storeSpiderElement(model, *nid, *selection, ui);
    }
}

namespace {

void reportSkippedSelection(common::CoreUi& ui, const std::string& why)
{
    ui.message(why + " No RBE3 spider was made for this selection.", caption,
               common::MessageIcon::Warning);
}

// Reads at most `n` ids, so that a set that delivers more than it counted can
// neither overrun the lists nor keep the loop going.
std::optional<SpiderSelection> readSelection(Set& feSet, Node& feNode, int n, common::CoreUi& ui)
{
    SpiderSelection selection;
    feSet.Reset();
    for (int id = feSet.Next(); id != 0; id = feSet.Next()) {
        if (selection.count == n) {
            reportSkippedSelection(
                ui, common::cformat("The selection holds more nodes than its count of %d.", n));
            return std::nullopt;
        }
        // An unreadable node would pull the centroid towards the origin.
        if (feNode.Get(id) != rcOk) {
            reportSkippedSelection(ui, common::cformat("Node %d could not be read.", id));
            return std::nullopt;
        }
        selection.nodeIds.push_back(id);
        selection.weights.push_back(1.0);
        selection.dofFlags.insert(selection.dofFlags.end(), {-1, -1, -1, 0, 0, 0});
        selection.positions.push_back({feNode.x, feNode.y, feNode.z});
        selection.count += 1;
        selection.sx += feNode.x;
        selection.sy += feNode.y;
        selection.sz += feNode.z;
    }
    if (selection.count == 0)
        return std::nullopt;
    selection.nodeIds.push_back(0);
    selection.weights.push_back(0.0);
    selection.dofFlags.push_back(0);
    return selection;
}

// How the nodes lie when their translations alone cannot hold the reference
// node's rotations (all on one line, or at one point); nothing when they can.
std::optional<std::string> undeterminedRotations(const SpiderSelection& selection)
{
    const std::vector<std::array<double, 3>>& p = selection.positions;
    if (p.size() == 1)
        return "a single node";
    const auto minus = [](const std::array<double, 3>& a, const std::array<double, 3>& b) {
        return std::array<double, 3>{a[0] - b[0], a[1] - b[1], a[2] - b[2]};
    };
    const auto length = [](const std::array<double, 3>& a) {
        return std::sqrt(a[0] * a[0] + a[1] * a[1] + a[2] * a[2]);
    };
    // The line from the first node to the one farthest from it.
    std::array<double, 3> direction{};
    double span = 0.0;
    for (const auto& q : p) {
        const std::array<double, 3> d = minus(q, p[0]);
        if (length(d) > span) {
            span = length(d);
            direction = d;
        }
    }
    if (span == 0.0)
        return "nodes at one point";
    // Off the line by less than this, a node holds no rotation that Nastran
    // can rely on.
    const double tolerance = 1e-6 * span;
    for (const auto& q : p) {
        const std::array<double, 3> d = minus(q, p[0]);
        const std::array<double, 3> across = {d[1] * direction[2] - d[2] * direction[1],
                                              d[2] * direction[0] - d[0] * direction[2],
                                              d[0] * direction[1] - d[1] * direction[0]};
        if (length(across) / span > tolerance)
            return std::nullopt;
    }
    return "nodes on one line";
}

// Tells the user of a spider Nastran would stop on; true when they want to
// change its nodes. Only "No" writes it: a box closed without an answer
// writes nothing.
bool wantsOtherNodes(const SpiderSelection& selection, common::CoreUi& ui)
{
    const std::optional<std::string> how = undeterminedRotations(selection);
    if (!how)
        return false;
    std::vector<int> ids(selection.nodeIds.begin(), selection.nodeIds.begin() + selection.count);
    std::sort(ids.begin(), ids.end());
    ids.erase(std::unique(ids.begin(), ids.end()), ids.end());
    const std::string question =
        common::cformat("The RBE3 spider on node%s %s has %s: the rotations of its reference "
                        "node (REFC 123456) are then undetermined and Nastran stops on it.\n"
                        "Change the nodes?",
                        ids.size() == 1 ? "" : "s", formatIdList(ids).c_str(), how->c_str());
    return ui.ask(question, caption, common::Buttons::YesNo) != common::Answer::No;
}

// The new node's id; nothing when it was not stored.
std::optional<int> storeCentroidNode(Node& feNode, const SpiderSelection& selection,
                                     common::CoreUi& ui)
{
    const int nid = feNode.NextEmptyID();
    if (nid <= 0) {
        reportSkippedSelection(ui, "No node id is free for the new node.");
        return std::nullopt;
    }
    feNode.ID = nid;
    // Divided by the ids actually read, which is the count of a sound set.
    feNode.x = selection.sx / selection.count;
    feNode.y = selection.sy / selection.count;
    feNode.z = selection.sz / selection.count;
    if (const int stored = feNode.Put(nid); stored != rcOk) {
        // The model has told what the user's stop left unwritten.
        if (stored != rcCancelled)
            reportSkippedSelection(ui, common::cformat("The new node %d could not be stored.", nid));
        return std::nullopt;
    }
    return nid;
}

void storeSpiderElement(Model& model, int nid, const SpiderSelection& selection,
                        common::CoreUi& ui)
{
    const std::unique_ptr<Element> feElem = model.feElem();
    const int eid = feElem->NextEmptyID();
    if (eid <= 0) {
        reportSkippedSelection(ui, "No element id is free for the RBE3.");
        return;
    }
    feElem->Type = elementTypeRigid;
    feElem->topology = topologyRigid;
    feElem->RigidInterpolate = true;
    feElem->node(0) = nid;
    for (int j = 0; j < dofsPerNode; ++j)
        feElem->Release(0, j) = 1;
    feElem->ID = eid;
    const int listed = feElem->PutNodeList(0, selection.count, selection.nodeIds, nullptr,
                                           selection.weights, selection.dofFlags);
    const int stored = listed == rcOk ? feElem->Put(eid) : listed;
    if (stored != rcOk && stored != rcCancelled) {
        reportSkippedSelection(ui, common::cformat("The RBE3 element %d on the new node %d could "
                                                   "not be stored.",
                                                   eid, nid));
    }
}

}  // namespace

}  // namespace nodehub3
