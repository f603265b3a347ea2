#include <cmath>
#include <limits>

#include <gtest/gtest.h>

#include "model/aero_model_data.h"
#include "views/builders/panel_colour_maps.h"

using namespace aero;

namespace {

// A strip of square panels along x, the last a triangle, with the given
// property ids and Cp.
AeroModelData strip(const std::vector<std::uint32_t>& pids, const std::vector<double>& cps)
{
    AeroModelData model;
    model.nodes.clear();
    model.panels.clear();
    const std::size_t n = pids.size();
    for (std::size_t i = 0; i <= n; ++i) {
        for (const double y : {0.0, 1.0}) {
            PanelNode node;
            node.position = {double(i), y, 0.5};
            node.scaledPosition = {99.0, 99.0, 99.0};  // never drawn
            model.nodes.push_back(node);
        }
    }
    for (std::size_t i = 0; i < n; ++i) {
        BodyPanel p;
        p.pid = pids[i];
        p.cp = cps[i];
        const auto a = std::uint32_t(2 * i);
        p.node = {a, a + 1, a + 3, a + 2};
        if (i + 1 == n)
            p.node[3] = p.node[2];
        model.panels.push_back(p);
    }
    return model;
}

std::array<float, 3> quadColour(const AeroModelData& model, std::size_t panel)
{
    const VertexC3F& v = model.panelQuadVertices.vertices[4 * panel];
    return {v.r, v.g, v.b};
}

}  // namespace

TEST(PanelColourMaps, PaletteOfPropertyIds)
{
    struct Case {
        std::uint32_t pid;
        int r, g, b;
    };
    const Case cases[] = {{1, 0, 0, 255},   {2, 255, 0, 0},     {3, 0, 255, 0},   {4, 255, 255, 0},
                          {5, 0, 255, 255}, {6, 255, 0, 255},   {7, 255, 127, 0}, {8, 153, 255, 153},
                          {9, 255, 0, 127}, {10, 153, 0, 0},    {20, 100, 100, 0}, {0, 100, 100, 100},
                          {15, 100, 100, 100}, {21, 100, 100, 100}};
    for (const Case& c : cases) {
        const auto colour = panelTypeColour(c.pid);
        EXPECT_EQ(colour, (std::array<float, 3>{c.r / 255.0f, c.g / 255.0f, c.b / 255.0f})) << c.pid;
    }
}

TEST(PanelColourMaps, TypeColoursSizeBothArraysAtThePhysicalPositions)
{
    AeroModelData model = strip({3, 20}, {0.0, 0.0});
    buildPanelTypeColours(model);
    ASSERT_EQ(model.panelQuadVertices.count, 8u);
    ASSERT_EQ(model.panelOutlineVertices.count, 16u);
    EXPECT_EQ(quadColour(model, 0), panelTypeColour(3));
    EXPECT_EQ(quadColour(model, 1), panelTypeColour(20));
    const VertexC3F& corner3 = model.panelQuadVertices.vertices[2];
    EXPECT_EQ((std::array<float, 3>{corner3.x, corner3.y, corner3.z}), (std::array<float, 3>{1.0f, 1.0f, 0.5f}));
    // Outline of the triangle: (4, 1) closes from the repeated corner; (3, 4)
    // has no length.
    const auto& outline = model.panelOutlineVertices.vertices;
    EXPECT_EQ(outline[8 + 4].x, outline[8 + 5].x);
    EXPECT_EQ(outline[8 + 4].y, outline[8 + 5].y);
    EXPECT_EQ(outline[8 + 7].x, 1.0f);
    for (std::size_t k = 0; k < 16; ++k)
        EXPECT_EQ(outline[k].r + outline[k].g + outline[k].b, 3.0f) << k;
}

TEST(PanelColourMaps, CpScaleRunsFromBlueThroughGreenToRed)
{
    struct Case {
        const char* name;
        std::vector<std::uint32_t> pids;
        std::vector<double> cps;
        std::vector<std::array<float, 3>> colours;
    };
    const float nan = std::numeric_limits<float>::quiet_NaN();
    const std::array<float, 3> blue{0, 0, 1}, green{0, 1, 0}, red{1, 0, 0}, black{0, 0, 0};
    const std::array<float, 3> grey = panelTypeColour(0);
    const Case cases[] = {
        {"spread", {1, 1, 1, 1}, {-1.0, 0.0, 0.5, 1.0}, {blue, green, {0.5f, 0.5f, 0.0f}, red}},
        {"all equal", {1, 1}, {0.3, 0.3}, {green, green}},
        {"one panel", {1}, {-2.0}, {green}},
        // A wake element sets the scale but is drawn black.
        {"wake extreme", {1, 20, 1}, {0.0, 4.0, 2.0}, {blue, black, green}},
        // A non-finite Cp is left out of the scale.
        {"not finite", {1, 1, 1}, {-1.0, double(nan), 1.0}, {blue, grey, red}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        AeroModelData model = strip(c.pids, c.cps);
        buildPanelTypeColours(model);
        model.nodes[0].position[2] = 7.0;  // moved since the read
        buildPanelCpColours(model);
        for (std::size_t i = 0; i < c.colours.size(); ++i) {
            const auto colour = quadColour(model, i);
            for (int k = 0; k < 3; ++k)
                EXPECT_NEAR(colour[k], c.colours[i][k], 1e-6) << i;
        }
        EXPECT_EQ(model.panelQuadVertices.vertices[0].z, 7.0f);
        EXPECT_EQ(model.panelOutlineVertices.vertices[0].z, 7.0f);
    }
}
