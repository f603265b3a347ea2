// The flat id table against std::map on the id patterns of real decks and the
// ones that break a careless hash: each id keeps its first value through every
// growth of the table, and no id is found that was not given.

#include <climits>
#include <cstdint>
#include <map>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "common/id_map.h"

namespace {

struct IdPattern {
    std::string name;
    std::vector<int> ids;
};

std::vector<int> steps(int first, int step, int count)
{
    std::vector<int> ids;
    for (int k = 0; k < count; ++k)
        ids.push_back(first + k * step);
    return ids;
}

std::vector<IdPattern> patterns()
{
    std::vector<int> repeated = steps(1000001, 1, 3000);
    const std::vector<int> again = steps(1000001, 7, 500);
    repeated.insert(repeated.end(), again.begin(), again.end());
    return {
        {"consecutive", steps(1000001, 1, 5000)},
        {"steps of 1024", steps(1024, 1024, 5000)},
        {"steps of 65536", steps(0, 65536, 5000)},
        {"negative and zero", steps(-2500, 1, 5000)},
        {"extremes", {INT_MIN, INT_MAX, 0, -1, 1, INT_MIN + 1, INT_MAX - 1}},
        {"repeated", repeated},
    };
}

TEST(IdMap, KeepsTheFirstValueOfEveryIdAndFindsNoOther)
{
    for (const IdPattern& pattern : patterns()) {
        SCOPED_TRACE(pattern.name);
        common::IdMap<std::uint32_t> map;
        std::map<int, std::uint32_t> expected;
        for (std::size_t k = 0; k < pattern.ids.size(); ++k) {
            const auto value = static_cast<std::uint32_t>(k);
            EXPECT_EQ(map.insert(pattern.ids[k], value), expected.emplace(pattern.ids[k], value).second);
        }
        ASSERT_EQ(map.size(), expected.size());
        for (const auto& [id, value] : expected) {
            const std::uint32_t* found = map.find(id);
            ASSERT_NE(found, nullptr) << id;
            EXPECT_EQ(*found, value) << id;
            for (const std::int64_t near : {std::int64_t(id) - 1, std::int64_t(id) + 1,
                                            std::int64_t(id ^ 0x40000000)}) {
                if (near >= INT_MIN && near <= INT_MAX && !expected.contains(int(near))) {
                    EXPECT_FALSE(map.contains(int(near))) << near;
                }
            }
        }
        std::map<int, std::uint32_t> visited;
        map.forEach([&](int id, std::uint32_t value) { EXPECT_TRUE(visited.emplace(id, value).second) << id; });
        EXPECT_EQ(visited, expected);
    }
}

TEST(IdMap, AnEmptyOrReservedMapHoldsNothing)
{
    common::IdMap<std::uint32_t> map;
    EXPECT_TRUE(map.empty());
    EXPECT_FALSE(map.contains(0));
    EXPECT_FALSE(map.contains(INT_MIN));
    map.reserve(1000);
    EXPECT_TRUE(map.empty());
    EXPECT_FALSE(map.contains(0));
    EXPECT_FALSE(map.contains(INT_MIN));
}

}  // namespace
