#include "ponderel/core/free_ids.h"

#include <optional>
#include <string_view>
#include <unordered_map>
#include <unordered_set>
#include <vector>

#include "common/nastran_cards.h"
#include "common/text_format.h"

namespace ponderel {

namespace {

// Changes listed in a message; the rest are counted.
constexpr std::size_t kListedChanges = 20;

// "CQUAD4 7 of the mesh".
std::string ofTheMesh(std::string_view card, std::int64_t id)
{
    return std::string(card) + common::cformat(" %lld of the mesh", static_cast<long long>(id));
}

std::string label(const IdRequest& request, std::int64_t id)
{
    return request.kind + common::cformat(" %lld of ", static_cast<long long>(id)) + request.owner;
}

// Finds the next free id above an id. Ids once taken stay taken, so a run of
// taken ids that one search walks over is jumped by every later one: each id
// is walked over once, however many cards are numbered into a large block of
// the mesh's ids, and a range of scalar points is jumped whole.
class FreeIdSearch {
public:
    // The lowest id from `start` up that `takenThrough` leaves free; past the
    // highest card id when there is none. `takenThrough(id)` gives the last id
    // of a run of taken ids from `id`, nothing when `id` is free.
    template <class TakenThrough>
    std::int64_t nextFree(std::int64_t start, const TakenThrough& takenThrough)
    {
        std::vector<std::int64_t> walked;
        std::int64_t id = start;
        while (isCardId(id)) {
            const auto known = takenUpTo_.find(id);
            if (known != takenUpTo_.end()) {
                walked.push_back(id);
                id = known->second;
            } else if (const std::optional<std::int64_t> last = takenThrough(id)) {
                walked.push_back(id);
                id = *last + 1;
            } else {
                break;
            }
        }
        for (const std::int64_t w : walked)
            takenUpTo_[w] = id;
        return id;
    }

private:
    // id -> an id above it such that every id from the first below the
    // second is taken.
    std::unordered_map<std::int64_t, std::int64_t> takenUpTo_;
};

}  // namespace

bool isCardId(std::int64_t id)
{
    return id >= 1 && id <= common::highestCardId;
}

MeshIdHolder meshGridHolder(const BayMeshData& mesh)
{
    return [&mesh](std::int64_t id) -> std::optional<MeshHolding> {
        if (!isCardId(id))
            return std::nullopt;
        const int point = static_cast<int>(id);
        if (mesh.findGrid(point))
            return MeshHolding{ofTheMesh("GRID", id), id};
        const std::string_view card = mesh.scalarPoints().cardOf(point);
        if (card.empty())
            return std::nullopt;
        return MeshHolding{ofTheMesh(card, id), mesh.scalarPoints().heldThrough(point)};
    };
}

MeshIdHolder meshElementHolder(const BayMeshData& mesh)
{
    return [&mesh](std::int64_t id) -> std::optional<MeshHolding> {
        const std::string_view card =
            isCardId(id) ? mesh.elementCard(static_cast<int>(id)) : std::string_view();
        if (card.empty())
            return std::nullopt;
        return MeshHolding{ofTheMesh(card, id), id};
    };
}

std::optional<AssignedIds> assignFreeIds(std::span<const IdRequest> requests,
                                         const MeshIdHolder& meshHolder, std::size_t& unfit)
{
    std::unordered_set<std::int64_t> prescribed;
    for (std::size_t i = 0; i < requests.size(); ++i) {
        if (!isCardId(requests[i].prescribed)) {
            unfit = i;
            return std::nullopt;
        }
        prescribed.insert(requests[i].prescribed);
    }

    AssignedIds assigned;
    assigned.ids.reserve(requests.size());
    std::unordered_map<std::int64_t, std::size_t> holderInFile;  // id -> request that has it
    FreeIdSearch search;
    for (std::size_t i = 0; i < requests.size(); ++i) {
        const IdRequest& request = requests[i];
        const std::optional<MeshHolding> held = meshHolder(request.prescribed);
        std::string holder = held ? held->card : std::string();
        if (!held) {
            const auto inFile = holderInFile.find(request.prescribed);
            if (inFile == holderInFile.end()) {
                holderInFile.emplace(request.prescribed, i);
                assigned.ids.push_back(request.prescribed);
                continue;
            }
            holder = label(requests[inFile->second], request.prescribed) + " in this file";
        }
        // Every id passed over is held by the mesh, the file or another
        // card's prescription, so the search ends within their number.
        const auto takenThrough = [&](std::int64_t candidate) -> std::optional<std::int64_t> {
            if (prescribed.contains(candidate) || holderInFile.contains(candidate))
                return candidate;
            if (const std::optional<MeshHolding> inMesh = meshHolder(candidate))
                return inMesh->last;
            return std::nullopt;
        };
        const std::int64_t id = search.nextFree(request.prescribed + 1, takenThrough);
        if (!isCardId(id)) {
            unfit = i;
            return std::nullopt;
        }
        holderInFile.emplace(id, i);
        assigned.ids.push_back(id);
        assigned.changes.push_back(label(request, request.prescribed) + " clashes with " + holder +
                                   common::cformat("; %s %lld written.", request.kind.c_str(),
                                                   static_cast<long long>(id)));
    }
    return assigned;
}

std::string unfitIdMessage(const IdRequest& unfit)
{
    return common::cformat("The %s of %s gets no id from 1 to %d (its prescribed id is %lld); "
                           "the file was not written.",
                           unfit.kind.c_str(), unfit.owner.c_str(), common::highestCardId,
                           static_cast<long long>(unfit.prescribed));
}

std::string takenIdsMessage(const std::string& file, const std::vector<std::string>& changes)
{
    if (changes.empty())
        return {};
    std::string text = file + " takes other ids where the prescribed ones are in use:";
    for (std::size_t i = 0; i < changes.size() && i < kListedChanges; ++i)
        text += "\n" + changes[i];
    if (changes.size() > kListedChanges)
        text += common::cformat("\n... and %zu more ids taken the same way; the file lists "
                                "every one in its first \"$\" lines.",
                                changes.size() - kListedChanges);
    return text;
}

std::string takenIdsComment(const std::vector<std::string>& changes)
{
    if (changes.empty())
        return {};
    std::string text = "$ IDS TAKEN IN PLACE OF PRESCRIBED ONES IN USE:\n";
    for (const std::string& change : changes)
        text += "$ " + change + "\n";
    return text;
}

}  // namespace ponderel
