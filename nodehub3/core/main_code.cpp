#include "nodehub3/core/main_code.h"

#include <optional>

#include "common/text_format.h"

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
    double sx = 0.0;
    double sy = 0.0;
    double sz = 0.0;
};

std::optional<SpiderSelection> readSelection(Set& feSet, Node& feNode, int n,
                                             common::CoreUi& ui);
std::optional<int> storeCentroidNode(Node& feNode, const SpiderSelection& selection,
                                     common::CoreUi& ui);
void storeSpiderElement(Model& model, int nid, const SpiderSelection& selection,
                        common::CoreUi& ui);

}  // namespace

void MainCode(Model& model, common::CoreUi& ui)
{
    const std::unique_ptr<Set> feSet = model.feSet();
    while (feSet->Select(entityNode, true, selectionTitle) == rcOk) {
        const int n = feSet->Count();
        if (n <= 0)
            continue;
        const std::unique_ptr<Node> feNode = model.feNode();
        const std::optional<SpiderSelection> selection = readSelection(*feSet, *feNode, n, ui);
        if (!selection)
            continue;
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

// The new node's id; nothing when it was not stored.
std::optional<int> storeCentroidNode(Node& feNode, const SpiderSelection& selection,
                                     common::CoreUi& ui)
{
    const int nid = feNode.NextEmptyID();
    feNode.ID = nid;
    // Divided by the ids actually read, which is the count of a sound set.
    feNode.x = selection.sx / selection.count;
    feNode.y = selection.sy / selection.count;
    feNode.z = selection.sz / selection.count;
    if (feNode.Put(nid) != rcOk) {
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
    feElem->Type = elementTypeRigid;
    feElem->topology = topologyRigid;
    feElem->RigidInterpolate = true;
    feElem->node(0) = nid;
    for (int j = 0; j < dofsPerNode; ++j)
        feElem->Release(0, j) = 1;
    feElem->ID = eid;
    const bool stored = feElem->PutNodeList(0, selection.count, selection.nodeIds, nullptr,
                                            selection.weights, selection.dofFlags) == rcOk
                        && feElem->Put(eid) == rcOk;
    if (!stored) {
        ui.message(common::cformat("The RBE3 element %d could not be stored; node %d was made "
                                   "without it.",
                                   eid, nid),
                   caption, common::MessageIcon::Warning);
    }
}

}  // namespace

}  // namespace nodehub3
