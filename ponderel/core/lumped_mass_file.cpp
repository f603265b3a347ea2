#include "ponderel/core/lumped_mass_file.h"

#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <vector>

#include "common/text_format.h"
#include "ponderel/core/bay_readiness.h"
#include "ponderel/core/card_fields.h"
#include "ponderel/core/free_ids.h"
#include "ponderel/core/mesh_agreement.h"
#include "ponderel/core/output_file.h"
#include "ponderel/core/rbe3_tie.h"

namespace ponderel {

namespace {

constexpr std::int64_t kGridBase = 600000;
constexpr std::int64_t kRbe3Base = 650000;
// Independent GRIDs on the RBE3's first line (fields 8 and 9) and on each
// continuation line (fields 2 to 9).
constexpr std::size_t kGridsOnFirstLine = 2;
constexpr std::size_t kGridsPerContinuation = 8;

// The RBE3 card with its independent GRIDs after the weight and components; a
// full line ends with "+" in field 10 and the next begins with "+".
void appendRbe3(std::string& out, const std::string& rbe3Id, const std::string& gridId,
                const Rbe3Tie& tie)
{
    out += "RBE3    " + rbe3Id + "        " + gridId +
           common::cformat("%8s", tie.reference.components.c_str()) + "     1.0     123";
    std::size_t onLine = 0;
    std::size_t capacity = kGridsOnFirstLine;
    for (int id : tie.gridIds) {
        if (onLine == capacity) {
            out += "+\n+       ";
            onLine = 0;
            capacity = kGridsPerContinuation;
        }
        out += common::cformat("%8i", id);
        ++onLine;
    }
    out += "\n";
}

// An id that assignFreeIds gave, so within 8 columns.
std::string idField(std::int64_t id)
{
    return common::cformat("%8lld", static_cast<long long>(id));
}

// The ids of one bay's cards.
struct BayIds {
    std::int64_t grid = 0;
    std::int64_t conm2 = 0;
    std::int64_t rbe3 = 0;
};

// A bay of the file: its tie and ids when it has picked GRIDs.
struct WrittenBay {
    const Bay* bay;
    std::optional<Rbe3Tie> tie;
    BayIds ids;
};

// The bay's cards. A bay without picked GRIDs gets a "$" line in their place:
// an RBE3 without independent GRIDs is rejected by Nastran, and its mass
// without one would float free.
void appendBay(std::string& out, const WrittenBay& written, common::GridFieldDefaults gridDefaults)
{
    const Bay& bay = *written.bay;
    const BayIds& ids = written.ids;
    out += "$ \n";
    common::appendFormat(out, "$ ITEM - %-8i\n", bay.id);
    out += "$ " + bay.description + "\n";
    out += "$ \n";
    if (!written.tie) {
        const long long gridNumber = kGridBase + 10 * std::int64_t{bay.id};
        const long long rbe3Number = kRbe3Base + 10 * std::int64_t{bay.id};
        common::appendFormat(out,
                             "$ GRID %lld, CONM2 %lld AND RBE3 %lld NOT WRITTEN: NO GRID WAS "
                             "SELECTED FOR THIS BAY\n",
                             gridNumber, gridNumber, rbe3Number);
        return;
    }
    const std::string gridId = idField(ids.grid);
    // The centre of gravity is in basic coordinates, whatever GRDSET gives the
    // mesh, and the GRID is free: the RBE3 makes all its components dependent.
    out += "GRID    " + gridId + common::basicSystemField(gridDefaults.cp, 8) + cardReal(bay.cg[0]) +
           cardReal(bay.cg[1]) + cardReal(bay.cg[2]) + common::basicUnconstrainedTail(gridDefaults, 8);
    out += "\n";
    out += "CONM2   " + idField(ids.conm2) + gridId + "        " + cardReal(bay.mass) + "\n";
    appendRbe3(out, idField(ids.rbe3), gridId, *written.tie);
}

// The ids of the bays with picked GRIDs, in table order: the prescribed ones
// where the mesh and the file leave them free. Nothing, with the user told,
// when one does not fit its field.
std::optional<std::vector<BayIds>> assignBayIds(const MassModel& model,
                                                std::vector<std::string>& changes)
{
    std::vector<IdRequest> grids;
    std::vector<IdRequest> elements;  // CONM2 and RBE3 share the element range
    std::vector<const Bay*> written;
    for (const Bay& bay : model.bays) {
        if (pickedGrids(bay, model.componentType).empty())
            continue;
        const std::string owner = "bay " + std::to_string(bay.id);
        const std::int64_t gridNumber = kGridBase + 10 * std::int64_t{bay.id};
        grids.push_back({gridNumber, "GRID", owner});
        elements.push_back({gridNumber, "CONM2", owner});
        elements.push_back({kRbe3Base + 10 * std::int64_t{bay.id}, "RBE3", owner});
        written.push_back(&bay);
    }
    std::size_t unfit = 0;
    std::optional<AssignedIds> gridIds = assignFreeIds(grids, meshGridHolder(model), unfit);
    const std::vector<IdRequest>* failed = &grids;
    std::optional<AssignedIds> elementIds;
    if (gridIds) {
        elementIds = assignFreeIds(elements, meshElementHolder(model), unfit);
        failed = &elements;
    }
    if (!elementIds) {
        model.ui->message(unfitIdMessage((*failed)[unfit]), "Error!", common::MessageIcon::Error);
        return std::nullopt;
    }
    changes = gridIds->changes;
    changes.insert(changes.end(), elementIds->changes.begin(), elementIds->changes.end());
    std::vector<BayIds> ids;
    for (std::size_t b = 0; b < written.size(); ++b)
        ids.push_back({gridIds->ids[b], elementIds->ids[2 * b], elementIds->ids[2 * b + 1]});
    return ids;
}

// True when the mesh holds the GRIDs of every bay; else the first that it
// lacks is told. Their places do not matter: the mass sits at the target.
bool rbe3GridsInTheMesh(const MassModel& model)
{
    static const OffMeshAdvice advice{"take them again; the file was not written."};
    for (const Bay& bay : model.bays) {
        const std::string why =
            gridsOffTheMesh(model, bay.id, pickedGrids(bay, model.componentType), advice);
        if (!why.empty()) {
            model.ui->message(why, "Error!", common::MessageIcon::Error);
            return false;
        }
    }
    return true;
}

// The ties of the bays with picked GRIDs; nothing, with the user told, when
// the mesh holds a mirror GRID elsewhere.
std::optional<std::vector<WrittenBay>> tiedBays(const MassModel& model)
{
    std::vector<WrittenBay> bays;
    for (const Bay& bay : model.bays) {
        WrittenBay written{&bay, std::nullopt, {}};
        if (!pickedGrids(bay, model.componentType).empty()) {
            std::string fault;
            written.tie = rbe3TieOf(model, bay, fault);
            if (!written.tie) {
                model.ui->message(fault, "Error!", common::MessageIcon::Error);
                return std::nullopt;
            }
        }
        bays.push_back(std::move(written));
    }
    return bays;
}

const char* placesText(const Rbe3Tie& tie)
{
    if (tie.reference.places == CarriedComponents::Places::OnOneLine)
        return "GRIDs on one line";
    return tie.gridIds.size() == 1 ? "one GRID" : "GRIDs at one point";
}

// What the user is told of ties that differ from what the bays ask: mirror
// GRIDs left out, and reference components fewer than 123456, one line a bay.
void tellTies(common::CoreUi& ui, const std::vector<WrittenBay>& bays)
{
    std::string withoutMirrors;
    std::string fewerComponents;
    for (const WrittenBay& written : bays) {
        if (!written.tie)
            continue;
        const Rbe3Tie& tie = *written.tie;
        const int bayId = written.bay->id;
        if (!tie.mirrorsNotInMesh.empty())
            withoutMirrors += common::cformat("\nbay %d: ", bayId) + listedIds(tie.mirrorsNotInMesh);
        if (tie.reference.places != CarriedComponents::Places::Spread)
            fewerComponents += common::cformat(
                "\nbay %d, RBE3 %lld: %s, REFC %s", bayId,
                static_cast<long long>(written.ids.rbe3), placesText(tie),
                tie.reference.components.c_str());
    }
    if (!withoutMirrors.empty())
        ui.message("The RBE3s of the lumped-mass file leave out the mirror GRIDs (GRID id + "
                   "\"Right side GRID\") that the FEM mesh lacks:" + withoutMirrors,
                   "Attention", common::MessageIcon::Warning);
    if (!fewerComponents.empty())
        ui.message("These RBE3s of the lumped-mass file tie their mass to GRIDs that cannot carry "
                   "every rotation of it (Nastran stops on REFC 123456 there); their reference "
                   "components are those the GRIDs carry:" + fewerComponents,
                   "Attention", common::MessageIcon::Warning);
}

}  // namespace

bool writeLumpedMassFile(const MassModel& model, const std::filesystem::path& path)
{
    if (const std::optional<std::string> refusal = bayTableRefusal(model)) {
        model.ui->message(*refusal, "Attention", common::MessageIcon::Warning);
        return false;
    }
    if (!rbe3GridsInTheMesh(model))
        return false;
    std::optional<std::vector<WrittenBay>> bays = tiedBays(model);
    if (!bays)
        return false;
    std::vector<std::string> changes;
    const std::optional<std::vector<BayIds>> ids = assignBayIds(model, changes);
    if (!ids)
        return false;
    std::string text = takenIdsComment(changes);
    std::vector<int> leftOut;
    std::size_t next = 0;
    for (WrittenBay& written : *bays) {
        if (written.tie)
            written.ids = (*ids)[next++];
        else
            leftOut.push_back(written.bay->id);
        appendBay(text, written, model.gridDefaults);
    }
    if (!writeOutputFile(*model.ui, path, text))
        return false;
    if (!leftOut.empty())
        model.ui->message("The lumped-mass file leaves out the GRID, CONM2 and RBE3 of " +
                              bayList(leftOut) + ", for which no GRID was selected.",
                          "Attention", common::MessageIcon::Warning);
    tellTies(*model.ui, *bays);
    if (!changes.empty())
        model.ui->message(takenIdsMessage("The lumped-mass file", changes), "Attention",
                          common::MessageIcon::Warning);
    return true;
}

}  // namespace ponderel
