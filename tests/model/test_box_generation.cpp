#include <cmath>
#include <vector>

#include <gtest/gtest.h>

#include "model/aero_model_data.h"
#include "model/box_generation.h"

using namespace aero;

namespace {

// A flat card from (x1, y1) with chord `chord` to side 4 at y4, same chord.
Caero1Card card(std::int32_t eid, int nspan, int nchord, double x1, double y1, double y4,
                double chord = 1.0)
{
    Caero1Card c;
    c.eid = eid;
    c.nspan = nspan;
    c.nchord = nchord;
    c.x1 = x1;
    c.y1 = y1;
    c.x4 = x1;
    c.y4 = y4;
    c.x12 = chord;
    c.x43 = chord;
    return c;
}

std::vector<std::uint32_t> ids(const AeroModelData& model)
{
    std::vector<std::uint32_t> out;
    for (const AeroBox& b : model.boxes)
        out.push_back(b.id);
    return out;
}

}  // namespace

TEST(BoxGeneration, ChordwiseFirstThenSpanwiseWithSinglePrecisionFractions)
{
    AeroModelData model;
    model.caero1Cards = {card(1010001, 2, 3, 0.0, 0.0, 2.0)};
    generateBoxes(model);
    ASSERT_EQ(ids(model), (std::vector<std::uint32_t>{1010001, 1010002, 1010003, 1010004, 1010005, 1010006}));
    // The first three lie between t = 0 and t = 0.5, from leading to trailing edge.
    const double third = static_cast<double>(1.0f / 3.0f);
    EXPECT_EQ(model.boxes[0].corner1, (Point3{0, 0, 0}));
    EXPECT_EQ(model.boxes[0].corner2, (Point3{third, 0, 0}));
    EXPECT_EQ(model.boxes[0].corner3[0], third);
    EXPECT_NEAR(model.boxes[0].corner3[1], 1.0, 1e-7);
    EXPECT_EQ(model.boxes[0].corner4, (Point3{0, 1, 0}));
    EXPECT_EQ(model.boxes[2].corner2[0], 1.0);
    EXPECT_EQ(model.boxes[3].corner1, (Point3{0, 1, 0}));
    for (const AeroBox& b : model.boxes) {
        EXPECT_EQ(b.caeroId, 1010001u);
        EXPECT_EQ(b.componentCode, component::AllAircraft);
    }
}

TEST(BoxGeneration, AefactListsOfOneSidFollowOneAnother)
{
    AeroModelData model;
    Caero1Card c = card(100, 0, 1, 0.0, 0.0, 10.0);
    c.lspan = 7;
    model.caero1Cards = {c};
    model.aefactCards = {{7, {0.0f, 0.3f}}, {8, {0.5f}}, {7, {1.0f}}};
    generateBoxes(model);
    ASSERT_EQ(model.boxes.size(), 2u);
    EXPECT_EQ(model.boxes[0].corner4[1], 10.0 * static_cast<double>(0.3f));
    EXPECT_EQ(model.boxes[1].corner4[1], 10.0);

    // A list of one value, a missing list or a negative count make no box.
    model.aefactCards = {{7, {0.5f}}};
    generateBoxes(model);
    EXPECT_TRUE(model.boxes.empty());
    model.caero1Cards = {card(100, -1, 2, 0, 0, 1), card(200, 0, 2, 0, 0, 1)};
    generateBoxes(model);
    EXPECT_TRUE(model.boxes.empty());
}

TEST(BoxGeneration, BoxesEndInAscendingIdWithRepeatedIdsInSelectionOrder)
{
    AeroModelData model;
    model.caero1Cards = {card(20, 1, 2, 0, 0, 1), card(10, 1, 1, 0, 0, 1)};
    generateBoxes(model);
    EXPECT_EQ(ids(model), (std::vector<std::uint32_t>{10, 20, 21}));

    // One-box cards 5 (A), 3 (B), 5 (C), 3 (D), told apart by x: the selection
    // moves B forward, then D past A, leaving C before A.
    model.caero1Cards = {card(5, 1, 1, 1.0, 0, 1), card(3, 1, 1, 2.0, 0, 1), card(5, 1, 1, 3.0, 0, 1),
                         card(3, 1, 1, 4.0, 0, 1)};
    generateBoxes(model);
    ASSERT_EQ(ids(model), (std::vector<std::uint32_t>{3, 3, 5, 5}));
    EXPECT_EQ(model.boxes[0].corner1[0], 2.0);
    EXPECT_EQ(model.boxes[1].corner1[0], 4.0);
    EXPECT_EQ(model.boxes[2].corner1[0], 3.0);
    EXPECT_EQ(model.boxes[3].corner1[0], 1.0);

    model.caero1Cards.clear();
    generateBoxes(model);
    EXPECT_TRUE(model.boxes.empty());
}

TEST(BoxGeneration, PointsAreaAndNormal)
{
    AeroModelData model;
    AeroBox square;
    square.corner1 = {0, 0, 0};
    square.corner2 = {1, 0, 0};
    square.corner3 = {1, 1, 0};
    square.corner4 = {0, 1, 0};
    // A twisted box: chord points take y and z of the leading-edge mid-point.
    AeroBox twisted;
    twisted.corner1 = {0, 0, 0};
    twisted.corner2 = {2, 0, 1};
    twisted.corner3 = {2, 2, 1};
    twisted.corner4 = {0, 2, 0.5};
    model.boxes = {square, twisted};
    computeBoxPoints(model);
    computeBoxNormals(model);

    const AeroBox& s = model.boxes[0];
    EXPECT_EQ(s.area, 1.0);
    EXPECT_EQ(s.leadingEdgeMid, (Point3{0, 0.5, 0}));
    EXPECT_EQ(s.trailingEdgeMid, (Point3{1, 0.5, 0}));
    EXPECT_EQ(s.centre, (Point3{0.5, 0.5, 0}));
    EXPECT_EQ(s.quarterChordPoint, (Point3{0.25, 0.5, 0}));
    EXPECT_EQ(s.threeQuarterChordPoint, (Point3{0.75, 0.5, 0}));
    EXPECT_EQ(s.normal, (Point3{0, 0, 1}));  // side 4 at larger y: up

    const AeroBox& t = model.boxes[1];
    EXPECT_EQ(t.centre, (Point3{1, 1, 0.25}));
    EXPECT_EQ(t.quarterChordPoint, (Point3{0.5, 1, 0.25}));
    // Triangles (c1, c2, c4) and (c3, c4, c2), each half the length of a cross product.
    EXPECT_DOUBLE_EQ(t.area, std::sqrt(21.0) / 2 + std::sqrt(17.0) / 2);
    EXPECT_NEAR(t.normal[0] * t.normal[0] + t.normal[1] * t.normal[1] + t.normal[2] * t.normal[2], 1.0, 1e-15);
}

// A panel without root chord (a triangle, X12 = 0): its root boxes have two
// coinciding corners and still face the way the others do.
TEST(BoxGeneration, BoxesOfAPanelWithoutRootChordHaveNormals)
{
    AeroModelData model;
    Caero1Card triangle = card(1100001, 2, 2, 0.0, 0.0, 2.0);
    triangle.x12 = 0.0;
    model.caero1Cards = {triangle};
    generateBoxes(model);
    computeBoxPoints(model);
    computeBoxNormals(model);
    ASSERT_EQ(model.boxes.size(), 4u);
    for (const AeroBox& box : model.boxes) {
        EXPECT_EQ(box.normal, (Point3{0, 0, 1})) << box.id;
        EXPECT_GT(box.area, 0.0) << box.id;
    }
}
