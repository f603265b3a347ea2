#include <array>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "ponderel/core/rbe3_tie.h"

using namespace ponderel;

namespace {

using Points = std::vector<std::array<double, 3>>;

}  // namespace

// A rotation about a line moves none of its points; one about an axis square
// to it moves them. Points within the reach of a line or a point lie on it,
// in any length unit.
TEST(Rbe3Tie, CarriedComponentsFollowHowTheGridsLie)
{
    using Places = CarriedComponents::Places;
    const struct {
        const char* name;
        Points points;
        Places places;
        const char* components;
    } cases[] = {
        {"one point", {{1, 2, 3}}, Places::AtOnePoint, "123"},
        {"two GRIDs at one place", {{1, 2, 3}, {1, 2, 3.0005}}, Places::AtOnePoint, "123"},
        {"along y", {{1, 0, 0}, {1, 3, 0}, {1, 1.5, 0.0004}}, Places::OnOneLine, "12346"},
        {"along x, the far end first", {{4, 1, 1}, {0, 1, 1}, {2, 1, 1}}, Places::OnOneLine, "12356"},
        {"along z", {{0, 1, -1}, {0, 1, 1}}, Places::OnOneLine, "12345"},
        {"oblique in the plane z = 0", {{0, 0, 0}, {1, 1, 0}, {3, 3, 0}}, Places::OnOneLine, "1236"},
        {"oblique", {{0, 0, 0}, {1, 1, 1}, {2, 2, 2}}, Places::OnOneLine, "123"},
        {"two points", {{0, 0, 0}, {1, 1, 1}}, Places::OnOneLine, "123"},
        {"a plane", {{0, 0, 0}, {2, 0, 0}, {2, 2, 0}}, Places::Spread, "123456"},
        {"a line and a point a little off it", {{0, 0, 0}, {3, 0, 0}, {1.5, 0.002, 0}},
         Places::Spread, "123456"},
    };
    for (const auto& c : cases) {
        for (double unit : {1.0, 1000.0}) {
            SCOPED_TRACE(std::string(c.name) + " x " + std::to_string(unit));
            Points scaled = c.points;
            for (auto& p : scaled)
                for (double& coordinate : p)
                    coordinate *= unit;
            const CarriedComponents carried = carriedComponents(scaled, 0.001 * unit);
            EXPECT_EQ(carried.places, c.places);
            EXPECT_EQ(carried.components, c.components);
        }
    }
}
