#include <vector>

#include <gtest/gtest.h>

#include "ponderel/core/clip_box.h"
#include "ponderel/core/fem_mesh_reader.h"
#include "tests/ponderel/core/ponderel_test_files.h"

using namespace ponderel;
using ponderel_test::fixture;

namespace {

// GRIDs spanning x 0..4, y -1..1, z 5..5 (no extent in z).
MassModel lineOfGrids()
{
    MassModel model;
    model.replaceMesh({{1, 0, -1, 5}, {2, 1, 0, 5}, {3, 4, 1, 5}, {2, 3, 0, 5}}, {}, {});
    return model;
}

}  // namespace

TEST(ClipBox, SliderPositionsAreTruncatedKeptOnTheScaleAndSpanAFlatAxis)
{
    const MassModel model = lineOfGrids();
    struct Case {
        ClipBox box;
        ClipSliderPositions expected;
    };
    const Case cases[] = {
        {{{1, 0, 5}, {3, 0.5f, 5}}, {2500, 7500, 5000, 7500, 0, 10000}},
        {{{0.0003f, -1, 0}, {3.9999f, 1, 9}}, {0, 9999, 0, 10000, 0, 10000}},
        {{{-2, -5, 0}, {6, 5, 9}}, {0, 10000, 0, 10000, 0, 10000}},
    };
    for (const Case& c : cases)
        EXPECT_EQ(clipSliderPositionsFor(model, c.box), c.expected);
}

TEST(ClipBox, PositionsMapOntoTheBoundingBox)
{
    const MassModel model = lineOfGrids();
    const ClipBox box = clipBoxAt(model, {0, 10000, 2500, 5000, 0, 10000});
    EXPECT_EQ(box.lower, (std::array<float, 3>{0, -0.5f, 5}));
    EXPECT_EQ(box.upper, (std::array<float, 3>{4, 0, 5}));
    EXPECT_EQ(clipCoordinate(model, 0, 100), 0.04f) << "1 % of the x range";
}

TEST(ClipBox, SelectionTakesTheGridsInsideWithTheirBoundariesOnce)
{
    const MassModel model = lineOfGrids();
    const ClipBox all = clipBoxAt(model, {0, 10000, 0, 10000, 0, 10000});
    EXPECT_EQ(gridsInside(model, all), (std::vector<int>{1, 2, 3}))
        << "the second GRID 2 is listed once";
    EXPECT_EQ(gridsInside(model, {{1, 0, 5}, {3, 0, 5}}), (std::vector<int>{2}));
    EXPECT_TRUE(gridsInside(model, {{3, 0, 5}, {1, 0, 5}}).empty()) << "an inverted box is empty";
}

TEST(ClipBox, SlidersAtTheirEndsTakeTheGridsOnTheBoundingBox)
{
    // Bounds whose extent added back to the minimum misses the maximum in
    // single precision (-1.3 + 3.2 gives 1.89999986, not 1.9).
    MassModel model;
    model.replaceMesh({{1, -1.3f, -7.77f, 0.3f}, {2, 0.5f, 0, 1}, {3, 1.9f, 2.3f, 1.9f}}, {}, {});
    EXPECT_EQ(gridsInside(model, clipBoxAt(model, {0, 10000, 0, 10000, 0, 10000})),
              (std::vector<int>{1, 2, 3}));
}

TEST(ClipBox, PlateBayOneSelectsTheFourGridsOfItsSquare)
{
    MassModel model;
    ASSERT_TRUE(readFemMesh(model, fixture("plate_mesh.dat")));
    const ClipBox bayBox{{-0.5f, -0.5f, -0.5f}, {2.5f, 2.5f, 0.5f}};
    const ClipSliderPositions positions = clipSliderPositionsFor(model, bayBox);
    EXPECT_EQ(positions, (ClipSliderPositions{0, 6250, 0, 10000, 0, 10000}));
    EXPECT_EQ(gridsInside(model, clipBoxAt(model, positions)),
              (std::vector<int>{101, 102, 103, 104}));
}
