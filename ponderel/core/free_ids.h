#pragma once
// Ids of the cards that a file adds to the mesh it goes with. Each card has a
// prescribed id and keeps it while no card of the mesh and no earlier card of
// the file holds it in the same id range; otherwise it takes the next id above
// that the mesh and the file leave free and that no other card is prescribed,
// and the change is told.

#include <cstddef>
#include <cstdint>
#include <functional>
#include <optional>
#include <span>
#include <string>
#include <vector>

#include "ponderel/core/mass_model.h"

namespace ponderel {

// Whether `id` is an id a card field holds: 1 to 99999999.
bool isCardId(std::int64_t id);

struct IdRequest {
    std::int64_t prescribed = 0;
    std::string kind;   // the card that takes the id: "CONM2", "GRID", "RBE3"
    std::string owner;  // what the card belongs to: "bay 2", "bay 1 on GRID 1001"
};

// The card of the mesh that holds an id, and the last id of the run from it
// that the card holds: a THRU range's last of scalar points, the id itself
// for a card of one id.
struct MeshHolding {
    std::string card;  // "CQUAD4 7 of the mesh"
    std::int64_t last = 0;
};

// What of the mesh holds `id`; nothing when the mesh leaves it free.
using MeshIdHolder = std::function<std::optional<MeshHolding>(std::int64_t id)>;

// The holders of ids in the mesh's GRID range, which its scalar and extra
// points (SPOINT, EPOINT) share, and in its element range (every element
// card, rigid and mass elements included).
MeshIdHolder meshGridHolder(const BayMeshData& mesh);
MeshIdHolder meshElementHolder(const BayMeshData& mesh);

struct AssignedIds {
    std::vector<std::int64_t> ids;     // one per request, in order
    std::vector<std::string> changes;  // one line per id taken in place of the prescribed one
};

// Ids for `requests`, in order. Nothing when a prescribed id lies outside 1 to
// 99999999 or no free id above it does: `unfit` is then that request's index.
std::optional<AssignedIds> assignFreeIds(std::span<const IdRequest> requests,
                                         const MeshIdHolder& meshHolder, std::size_t& unfit);

// Why the request `unfit` of assignFreeIds got no id, for a file that is then
// not written.
std::string unfitIdMessage(const IdRequest& unfit);

// The message that tells the `changes` made in `file` ("The lumped-mass
// file"); empty when there are none. A long list is cut after its first lines
// and refers to the file, which records them all (takenIdsComment).
std::string takenIdsMessage(const std::string& file, const std::vector<std::string>& changes);

// The "$" lines that record every one of the `changes` at the head of the
// file; empty when there are none.
std::string takenIdsComment(const std::vector<std::string>& changes);

}  // namespace ponderel
