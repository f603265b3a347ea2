#include <cmath>
#include <vector>

#include <gtest/gtest.h>

#include "model/aero_model_data.h"
#include "panel/panel_geometry.h"
#include "tests/panel/panel_test_models.h"
#include "tests/support/panel_mesh_generator.h"

using namespace aero;
using panel_tests::buildModel;
using panel_tests::expectVector;

namespace {

using Corners = std::array<std::uint32_t, 4>;
using Triple = std::array<std::uint32_t, 3>;

const std::vector<Vector3> unitSquare = {{0, 0, 0}, {0, 1, 0}, {1, 1, 0}, {1, 0, 0}};

// A strip of `count` unit squares along x, numbered with edge 1-2 upstream.
std::vector<std::array<std::uint32_t, 4>> chordwiseStrip(std::vector<Vector3>& nodes, int count)
{
    nodes.clear();
    for (int k = 0; k <= count; ++k) {
        nodes.push_back({double(k), 0, 0});
        nodes.push_back({double(k), 1, 0});
    }
    std::vector<std::array<std::uint32_t, 4>> panels;
    for (std::uint32_t k = 0; k < static_cast<std::uint32_t>(count); ++k)
        panels.push_back({2 * k, 2 * k + 1, 2 * k + 3, 2 * k + 2});
    return panels;
}

}  // namespace

TEST(PanelGeometry, UnitSquareWhateverCornerComesFirst)
{
    // The stored order of the same square: as it should be, turned so that the
    // upstream edge is edge 3-4, and a diamond whose edges 1-2 and 4-1 tie.
    struct Case {
        Corners stored;
        Corners renumbered;
    };
    const Case cases[] = {{{0, 1, 2, 3}, {0, 1, 2, 3}}, {{2, 3, 0, 1}, {0, 1, 2, 3}}, {{1, 2, 3, 0}, {0, 1, 2, 3}}};
    for (const Case& c : cases) {
        AeroModelData model;
        buildModel(model, unitSquare, {c.stored});
        const BodyPanel& p = model.panels[0];
        EXPECT_EQ(p.node, c.renumbered);
        expectVector(p.centroid, {0.5, 0.5, 0}, 1e-15);
        expectVector(p.scaledCentroid, {0.5, 0.5, 0}, 1e-15);
        expectVector(p.normal, {0, 0, 1}, 1e-15);
        expectVector(p.scaledNormal, {0, 0, 1}, 1e-15);
        expectVector(p.scaledTangentL, {1, 0, 0}, 1e-15);
        expectVector(p.scaledTangentM, {0, 1, 0}, 1e-15);
        EXPECT_DOUBLE_EQ(p.area, 1.0);
        EXPECT_DOUBLE_EQ(p.scaledArea, 1.0);
        EXPECT_DOUBLE_EQ(p.diameter, 1.1283958075402216);
    }

    AeroModelData diamond;
    buildModel(diamond, {{0, 0, 0}, {1, 1, 0}, {2, 0, 0}, {1, -1, 0}}, {{0, 1, 2, 3}});
    EXPECT_EQ(diamond.panels[0].node, (Corners{0, 1, 2, 3}));
}

TEST(PanelGeometry, TriangleKeepsItsRepeatedCornerLast)
{
    // Stored with its upstream edge last: turned among its three corners.
    AeroModelData model;
    buildModel(model, {{1, 0, 0}, {2, 0.5, 0}, {0, 1, 0}}, {{0, 1, 2, 2}});
    const BodyPanel first = model.panels[0];
    EXPECT_EQ(first.node, (Corners{2, 0, 1, 1}));
    expectVector(first.centroid, {1.0, 0.5, 0}, 1e-15);
    EXPECT_DOUBLE_EQ(first.area, 0.75);
    EXPECT_GT(std::fabs(first.normal[2]), 0.999);

    // A second pass on unmoved nodes changes nothing, centroid included.
    computePanelGeometry(model);
    const BodyPanel& second = model.panels[0];
    EXPECT_EQ(second.node, first.node);
    EXPECT_EQ(second.centroid, first.centroid);
    EXPECT_EQ(second.scaledTangentL, first.scaledTangentL);
    EXPECT_EQ(second.diameter, first.diameter);
}

TEST(PanelGeometry, ScaledQuantitiesComeFromScaledCorners)
{
    AeroModelData model;
    buildModel(model, {{0, 0, 0}, {0, 0, 1}, {1, 0, 1}, {1, 0, 0}}, {{0, 1, 2, 3}}, 0.6f);
    const BodyPanel& p = model.panels[0];
    EXPECT_DOUBLE_EQ(p.area, 1.0);
    EXPECT_NEAR(p.scaledArea, 0.6, 1e-7);
    EXPECT_NEAR(p.diameter, 2.0 * std::sqrt(p.scaledArea / static_cast<double>(3.1415f)), 1e-15);
    expectVector(p.scaledCentroid, {0.5, 0, 0.3}, 1e-7);
}

TEST(PanelGeometry, PanelsWithoutSurface)
{
    AeroModelData model;
    buildModel(model, {{0, 0, 0}, {0, 1, 0}, {0, 2, 0}, {1, 0, 0}}, {});
    BodyPanel panel;
    panel.node = {0, 1, 2, 2};
    EXPECT_FALSE(panelHasSurface(panel, model.nodes));  // corners on one line
    panel.node = {0, 0, 3, 3};
    EXPECT_FALSE(panelHasSurface(panel, model.nodes));  // coincident corners
    panel.node = {0, 1, 3, 3};
    EXPECT_TRUE(panelHasSurface(panel, model.nodes));
}

TEST(PanelNeighbours, ChordwiseStripOfFour)
{
    std::vector<Vector3> nodes;
    const auto corners = chordwiseStrip(nodes, 4);
    AeroModelData model;
    buildModel(model, nodes, corners);

    struct Expected {
        Triple triple;
        std::uint32_t ownSlot;
    };
    // First panel: itself and the two after it; last: the two before it.
    const Expected expected[] = {{{0, 1, 2}, 0}, {{0, 1, 2}, 1}, {{1, 2, 3}, 1}, {{1, 2, 3}, 2}};
    for (std::uint32_t i = 0; i < 4; ++i) {
        const BodyPanel& p = model.panels[i];
        EXPECT_EQ(p.neighbours1, expected[i].triple) << "panel " << i;
        EXPECT_EQ(p.ownSlot1, expected[i].ownSlot) << "panel " << i;
        EXPECT_EQ(p.stations1, (std::array<double, 3>{0.0, 1.0, 2.0})) << "panel " << i;
        expectVector(p.scaledLineDir1, {1, 0, 0}, 1e-15);
        // Nothing across the side edges.
        EXPECT_EQ(p.neighbours2, (Triple{i, noPanel, noPanel}));
        EXPECT_EQ(p.ownSlot2, 0u);
        expectVector(p.scaledLineDir2, {0, 0, 0}, 0.0);
    }
}

TEST(PanelNeighbours, LineOfTwoPanelsHasNoThirdEntry)
{
    std::vector<Vector3> nodes;
    const auto corners = chordwiseStrip(nodes, 2);
    AeroModelData model;
    buildModel(model, nodes, corners);
    EXPECT_EQ(model.panels[0].neighbours1, (Triple{0, 1, noPanel}));
    EXPECT_EQ(model.panels[0].ownSlot1, 0u);
    EXPECT_EQ(model.panels[1].neighbours1, (Triple{0, 1, noPanel}));
    EXPECT_EQ(model.panels[1].ownSlot1, 1u);
    EXPECT_EQ(model.panels[1].stations1[1], 1.0);
    // From the shared edge to its own collocation point.
    expectVector(model.panels[1].scaledLineDir1, {1, 0, 0}, 1e-15);
}

TEST(PanelNeighbours, FoldsOfSixtyDegreesOrMoreSeparate)
{
    // Second panel folded about the shared edge x = 1 by the given angle.
    for (const double degrees : {59.0, 61.0}) {
        const double a = degrees * std::acos(-1.0) / 180.0;
        AeroModelData model;
        buildModel(model,
                   {{0, 0, 0}, {0, 1, 0}, {1, 1, 0}, {1, 0, 0}, {1 + std::cos(a), 1, std::sin(a)},
                    {1 + std::cos(a), 0, std::sin(a)}},
                   {{0, 1, 2, 3}, {3, 2, 4, 5}});
        const bool joined = degrees < 60.0;
        EXPECT_EQ(model.panels[0].neighbours1[1] == 1, joined) << degrees;
    }
}

TEST(PanelNeighbours, TrianglesFindNoNeighbours)
{
    AeroModelData model;
    buildModel(model, {{0, 0, 0}, {0, 1, 0}, {1, 1, 0}, {1, 0, 0}, {2, 0.5, 0}}, {{0, 1, 2, 3}, {3, 2, 4, 4}});
    const BodyPanel& triangle = model.panels[1];
    EXPECT_EQ(triangle.neighbours1, (Triple{1, noPanel, noPanel}));
    EXPECT_EQ(triangle.neighbours2, (Triple{1, noPanel, noPanel}));
    expectVector(triangle.scaledLineDir1, {0, 0, 0}, 0.0);
    // The quadrilateral does see the triangle behind it, and measures to the
    // middle of their shared edge.
    EXPECT_EQ(model.panels[0].neighbours1, (Triple{0, 1, noPanel}));
    const double toEdge = 0.5;
    const double edgeToTriangle = std::hypot(triangle.centroid[0] - 1.0, triangle.centroid[1] - 0.5);
    EXPECT_NEAR(model.panels[0].stations1[1], toEdge + edgeToTriangle, 1e-15);
}

TEST(PanelNeighbours, ClosedBodyHasFullStencilsAwayFromThePoles)
{
    AeroModelData model;
    panel_tests::readMesh(model, "stencil_sphere.dat", testing_support::bodyOfRevolutionMesh(8, 12, 1.0, 1.0).text);
    std::size_t full = 0;
    for (std::uint32_t i = 0; i < model.panels.size(); ++i) {
        const BodyPanel& p = model.panels[i];
        EXPECT_GT(Vec3Math::dot(p.normal.data(), p.centroid.data()), 0.0) << "normal points inward, panel " << i;
        if (p.node[2] == p.node[3])
            continue;
        // Around the body every quadrilateral has both neighbours.
        EXPECT_EQ(p.neighbours2[1], i);
        EXPECT_NE(p.neighbours2[0], noPanel);
        EXPECT_NE(p.neighbours2[2], noPanel);
        if (p.neighbours1[2] != noPanel && p.ownSlot1 == 1)
            ++full;
    }
    // Along the body the line of the ring next to the nose triangles ends
    // there; the ring next to the tail sees the tail triangles behind it.
    EXPECT_EQ(full, 12u * 5u);
}
