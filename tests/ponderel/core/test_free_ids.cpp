#include <cstdint>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "ponderel/core/free_ids.h"

using namespace ponderel;

namespace {

std::vector<IdRequest> requestsFor(const std::vector<std::int64_t>& prescribed)
{
    std::vector<IdRequest> requests;
    for (std::size_t i = 0; i < prescribed.size(); ++i)
        requests.push_back({prescribed[i], "CONM2", "card " + std::to_string(i + 1)});
    return requests;
}

MeshIdHolder holding(const std::set<std::int64_t>& ids)
{
    return [ids](std::int64_t id) -> std::optional<MeshHolding> {
        if (!ids.contains(id))
            return std::nullopt;
        return MeshHolding{"CQUAD4 " + std::to_string(id) + " of the mesh", id};
    };
}

}  // namespace

// A card keeps its id unless the mesh or an earlier card holds it; then it
// takes the next id above that no card holds or is prescribed.
TEST(FreeIds, EachCardTakesItsIdOrTheNextFreeOne)
{
    struct Case {
        const char* name;
        std::vector<std::int64_t> prescribed;
        std::set<std::int64_t> mesh;
        std::vector<std::int64_t> ids;  // empty: refused
        std::size_t unfit = 0;
    };
    const Case cases[] = {
        {"all free", {5, 7, 6}, {}, {5, 7, 6}},
        {"held by the mesh", {5}, {5}, {6}},
        {"a later card's id is passed over", {10, 11}, {10}, {12, 11}},
        {"the same id twice", {5, 5, 6}, {}, {5, 7, 6}},
        {"a mesh block above", {5, 6}, {5, 6, 7, 8}, {9, 10}},
        {"the highest id", {99999999}, {}, {99999999}},
        {"no free id above the highest", {99999998, 99999999}, {99999998}, {}, 0},
        {"below 1", {3, 0}, {}, {}, 1},
        {"nine digits", {100000000}, {}, {}, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::size_t unfit = 1234;
        const std::optional<AssignedIds> assigned =
            assignFreeIds(requestsFor(c.prescribed), holding(c.mesh), unfit);
        ASSERT_EQ(assigned.has_value(), !c.ids.empty());
        if (assigned)
            EXPECT_EQ(assigned->ids, c.ids);
        else
            EXPECT_EQ(unfit, c.unfit);
    }
}

// Cards numbered into a block of the mesh's ids each need the id after it: the
// search passes over the block once, not once a card, so a large mesh does
// not stall the writing.
TEST(FreeIds, ABlockOfTheMeshIsPassedOverOnce)
{
    constexpr std::int64_t block = 20000;
    constexpr std::int64_t cards = 500;
    std::vector<std::int64_t> prescribed;
    for (std::int64_t k = 1; k <= cards; ++k)
        prescribed.push_back(k);
    std::size_t asked = 0;
    const MeshIdHolder mesh = [&asked](std::int64_t id) -> std::optional<MeshHolding> {
        ++asked;
        if (id > block)
            return std::nullopt;
        return MeshHolding{"CQUAD4 of the mesh", id};
    };
    std::size_t unfit = 0;
    const std::optional<AssignedIds> assigned = assignFreeIds(requestsFor(prescribed), mesh, unfit);
    ASSERT_TRUE(assigned);
    for (std::int64_t k = 0; k < cards; ++k)
        EXPECT_EQ(assigned->ids[std::size_t(k)], block + 1 + k) << k;
    EXPECT_EQ(assigned->changes.size(), std::size_t(cards));
    EXPECT_LE(asked, std::size_t(2 * (block + cards)));
}

// A range of the mesh's scalar points ("SPOINT 2 THRU 99999997") is passed over
// whole, however many ids it holds: one question for the range.
TEST(FreeIds, ARangeOfTheMeshIsPassedOverWhole)
{
    constexpr std::int64_t last = 99999997;
    std::size_t asked = 0;
    const MeshIdHolder mesh = [&asked](std::int64_t id) -> std::optional<MeshHolding> {
        ++asked;
        if (id < 2 || id > last)
            return std::nullopt;
        return MeshHolding{"SPOINT " + std::to_string(id) + " of the mesh", last};
    };
    std::size_t unfit = 0;
    const std::optional<AssignedIds> assigned = assignFreeIds(requestsFor({600010, 600020}), mesh, unfit);
    ASSERT_TRUE(assigned);
    EXPECT_EQ(assigned->ids, (std::vector<std::int64_t>{last + 1, last + 2}));
    EXPECT_EQ(assigned->changes[0], "CONM2 600010 of card 1 clashes with SPOINT 600010 of the mesh; CONM2 99999998 "
                                    "written.");
    EXPECT_LE(asked, 8u);
}
