#include <vector>

#include <gtest/gtest.h>

#include "ponderel/core/display_arrays.h"
#include "ponderel/core/fem_mesh_reader.h"
#include "tests/ponderel/core/ponderel_test_files.h"

using namespace ponderel;
using ponderel_test::fixture;

namespace {

struct Point {
    float x, y, z;
    bool operator==(const Point&) const = default;
};

template <class Vertex>
std::vector<Point> positions(const aero::VertexArray<Vertex>& array)
{
    std::vector<Point> result;
    for (std::size_t i = 0; i < array.count; ++i)
        result.push_back({array.vertices[i].x, array.vertices[i].y, array.vertices[i].z});
    return result;
}

template <class Vertex>
std::vector<std::array<int, 4>> colours(const aero::VertexArray<Vertex>& array, int scale)
{
    std::vector<std::array<int, 4>> result;
    for (std::size_t i = 0; i < array.count; ++i) {
        const Vertex& v = array.vertices[i];
        if constexpr (std::is_same_v<Vertex, aero::VertexC4UB>)
            result.push_back({v.r, v.g, v.b, v.a});
        else
            result.push_back({int(v.r * scale), int(v.g * scale), int(v.b * scale), 0});
    }
    return result;
}

class DisplayArraysTest : public ::testing::Test {
protected:
    void SetUp() override { ASSERT_TRUE(readFemMesh(model, fixture("plate_mesh.dat"))); }

    MassModel model;
    DisplayArrays arrays;
};

}  // namespace

TEST_F(DisplayArraysTest, QuadsAndBarsFollowTheirGridsInCardOrder)
{
    buildQuadVertices(model, arrays);
    buildBarVertices(model, arrays);
    const Point g101{0, 0, 0}, g102{2, 0, 0}, g103{2, 2, 0}, g104{0, 2, 0}, g105{4, 0, 0};
    EXPECT_EQ(positions(arrays.quadFaces), (std::vector<Point>{g101, g102, g103, g104}));
    EXPECT_EQ(colours(arrays.quadFaces, 1),
              (std::vector<std::array<int, 4>>(4, {0, 0, 255, 100})));
    EXPECT_EQ(positions(arrays.quadEdges),
              (std::vector<Point>{g101, g102, g102, g103, g103, g104, g104, g101}));
    EXPECT_EQ(colours(arrays.quadEdges, 1), (std::vector<std::array<int, 4>>(8, {1, 1, 1, 0})));
    EXPECT_EQ(positions(arrays.barLines), (std::vector<Point>{g102, g105}));
    EXPECT_EQ(colours(arrays.barLines, 1), (std::vector<std::array<int, 4>>(2, {1, 1, 0, 0})));
}

TEST_F(DisplayArraysTest, GridsOfTheBayAreRedAndAllOthersGreen)
{
    Bay bay;
    bay.gridMasses = {{103, 0, 0, 0, 0}, {101, 0, 0, 0, 0}, {103, 0, 0, 0, 0}, {777, 0, 0, 0, 0}};
    buildGridPointVertices(model, &bay, arrays);
    const std::array<int, 4> red{1, 0, 0, 0}, green{0, 1, 0, 0};
    EXPECT_EQ(colours(arrays.gridPoints, 1),
              (std::vector<std::array<int, 4>>{red, green, red, green, green}));
    EXPECT_EQ(positions(arrays.gridPoints)[4], (Point{4, 0, 0}));

    buildGridPointVertices(model, nullptr, arrays);
    EXPECT_EQ(colours(arrays.gridPoints, 1), (std::vector<std::array<int, 4>>(5, green)));
}

TEST_F(DisplayArraysTest, BayBoxHasFiveFacesAndTheMarkerSitsOnTheTargetCg)
{
    EXPECT_EQ(arrays.bayBox.count, 0u) << "nothing is drawn before a bay is shown";
    EXPECT_EQ(arrays.marker.count, 0u);

    Bay bay;
    bay.cg = {1, 2, 3};
    bay.boxMin = {0, 10, 20};
    bay.boxMax = {1, 11, 21};
    buildBayDisplay(bay, arrays);
    EXPECT_EQ(positions(arrays.marker), (std::vector<Point>{{1, 2, 3}}));
    EXPECT_EQ(colours(arrays.marker, 1), (std::vector<std::array<int, 4>>{{1, 1, 0, 0}}));

    ASSERT_EQ(arrays.bayBox.count, std::size_t(kBayBoxVertexCount));
    const std::vector<Point> corners = positions(arrays.bayBox);
    const std::vector<std::array<int, 4>> faceColours = colours(arrays.bayBox, 1);
    struct Face {
        int axis;
        float at;
        std::array<int, 4> colour;
    };
    const Face faces[5] = {{0, 0, {100, 100, 100, 100}},
                           {1, 10, {150, 100, 100, 100}},
                           {2, 21, {250, 100, 100, 50}},
                           {2, 20, {250, 100, 100, 50}},
                           {1, 11, {150, 100, 100, 100}}};
    for (int f = 0; f < 5; ++f) {
        for (int v = 4 * f; v < 4 * f + 4; ++v) {
            const Point& p = corners[std::size_t(v)];
            const float coordinate[3] = {p.x, p.y, p.z};
            EXPECT_EQ(coordinate[faces[f].axis], faces[f].at) << "vertex " << v;
            EXPECT_EQ(faceColours[std::size_t(v)], faces[f].colour) << "vertex " << v;
        }
    }
    EXPECT_EQ(corners[0], (Point{0, 10, 20}));
    EXPECT_EQ(corners[10], (Point{1, 11, 21}));
}
