/*
 * Tests the builders of the CFD view's vertex arrays: surface triangles with their edges, the
 * cut-plane quads, the foil section outlines and the Cp, dCp and dCp-alpha lines drawn over them.
 * Sections are lists of cut points, each carrying values; a section of n points becomes n − 1
 * segments of two vertices, so a one-point section adds nothing. cfdShownCut picks the value index
 * for Cp and dCp, cfdShownPair the one for dCp-alpha, and a missing or NaN value drops the
 * segments that need it.
 */
#include <cmath>
#include <vector>

#include <gtest/gtest.h>

#include "model/aero_model_data.h"
#include "views/builders/cfd_arrays.h"

using namespace aero;

namespace {

struct Rgb {
    float r, g, b;
    bool operator==(const Rgb&) const = default;
};

std::vector<float> position(const VertexC3F& v)
{
    return {v.x, v.y, v.z};
}

Rgb colour(const VertexC3F& v)
{
    return {v.r, v.g, v.b};
}

// One section per list of x; every point at y = -1, z = 0.5 with values k and
// 10 k (k its position).
std::vector<std::vector<CutPoint>> sections(const std::vector<std::vector<double>>& xs)
{
    std::vector<std::vector<CutPoint>> result;
    for (const auto& x : xs) {
        std::vector<CutPoint> s;
        for (std::size_t k = 0; k < x.size(); ++k)
            s.push_back({x[k], -1.0, 0.5, {double(k), 10.0 * k}});
        result.push_back(s);
    }
    return result;
}

AeroModelData modelWithSections()
{
    // Above: sections of 2, 1 and 3 points; below: one of 2. The resampled and dCp-alpha lists
    // hold 3, 0 and 2 points.
    AeroModelData model;
    model.cutSectionsA = sections({{0.0, 0.5}, {0.2}, {0.0, 0.4, 0.8}});
    model.cutSectionsB = sections({{0.1, 0.6}});
    model.resampledSections = sections({{0.3, 0.6, 0.9}, {}, {0.2, 0.4}});
    model.dcpAlphaSections = sections({{0.3, 0.6, 0.9}, {}, {0.2, 0.4}});
    return model;
}

}  // namespace

TEST(CfdArrays, SurfaceTrianglesAndEdgesPerElement)
{
    AeroModelData model;
    model.cfdTriangles = {{{0, 0, 0}, {1, 0, 0}, {0, 1, 0}, {}, {}, {}},
                          {{1, 1, 1}, {2, 1, 1}, {1, 2, 1.5}, {}, {}, {}}};
    buildCfdSurfaceMesh(model.cfdTriangles, model.cfdTriangleVertices, model.cfdEdgeVertices);
    // Two triangles: three vertices each, plus three edges of two vertices each; triangle vertices
    // are blue and edge vertices white.
    ASSERT_EQ(model.cfdTriangleVertices.count, 6u);
    ASSERT_EQ(model.cfdEdgeVertices.count, 12u);
    const auto& t = model.cfdTriangleVertices.vertices;
    const auto& e = model.cfdEdgeVertices.vertices;
    EXPECT_EQ(position(t[5]), (std::vector<float>{1, 2, 1.5f}));
    EXPECT_EQ(colour(t[4]), (Rgb{0, 0, 1}));
    // The second triangle's edges start at vertex 6 and run 0 to 1, 1 to 2, 2 to 0.
    const std::vector<std::vector<float>> edges = {{1, 1, 1},    {2, 1, 1},    {2, 1, 1},
                                                   {1, 2, 1.5f}, {1, 2, 1.5f}, {1, 1, 1}};
    for (std::size_t k = 0; k < 6; ++k) {
        EXPECT_EQ(position(e[6 + k]), edges[k]);
        EXPECT_EQ(colour(e[6 + k]), (Rgb{1, 1, 1}));
    }

    // An empty triangle list empties both arrays.
    model.cfdTriangles.clear();
    buildCfdSurfaceMesh(model.cfdTriangles, model.cfdTriangleVertices, model.cfdEdgeVertices);
    EXPECT_EQ(model.cfdTriangleVertices.count, 0u);
    EXPECT_EQ(model.cfdEdgeVertices.count, 0u);
}

TEST(CfdArrays, CutPlaneQuadsMarkTheSelectedPlane)
{
    AeroModelData model;
    model.cutPlanes = {{{0, 0, 0}, {2, 0, 0}, {0, 1, 3}}, {{5, 5, 5}, {6, 5, 5}, {5, 6, 7}}};
    // Four vertices per plane; plane 1 is selected, so vertices 4 to 7 are red and the rest green,
    // all with alpha 150.
    buildCutPlaneQuads(model, 1);
    ASSERT_EQ(model.cutPlaneVertices.count, 8u);
    const auto& q = model.cutPlaneVertices.vertices;
    // The third corner: x of p2, y and z of p3.
    EXPECT_EQ((std::vector<float>{q[2].x, q[2].y, q[2].z}), (std::vector<float>{2, 1, 3}));
    EXPECT_EQ((std::vector<float>{q[3].x, q[3].y, q[3].z}), (std::vector<float>{0, 1, 3}));
    for (std::size_t k = 0; k < 8; ++k) {
        EXPECT_EQ(q[k].r, k < 4 ? 0 : 255);
        EXPECT_EQ(q[k].g, k < 4 ? 255 : 0);
        EXPECT_EQ(q[k].b, 0);
        EXPECT_EQ(q[k].a, 150);
    }
    // An index past the last plane selects none.
    buildCutPlaneQuads(model, 7);
    EXPECT_EQ(model.cutPlaneVertices.vertices[4].g, 255);

    model.cutPlanes.clear();
    buildCutPlaneQuads(model, 0);
    EXPECT_EQ(model.cutPlaneVertices.count, 0u);
}

TEST(CfdArrays, FoilSectionAndCpLinesFollowTheSectionsInOrder)
{
    AeroModelData model = modelWithSections();
    model.cfdShownCut = 1;
    buildFoilSectionLines(model);
    buildCpLines(model);
    // Sections of 2, 1 and 3 points above, 2 below: 2 + 0 + 4 + 2 vertices.
    ASSERT_EQ(model.foilSectionVertices.count, 8u);
    ASSERT_EQ(model.cpLineVertices.count, 8u);
    const auto& f = model.foilSectionVertices.vertices;
    const auto& cp = model.cpLineVertices.vertices;
    // f[2] is the first point of the third section above, the one-point section having added
    // nothing; vertices from cutSectionsA are red, those from cutSectionsB blue.
    EXPECT_EQ(position(f[2]), (std::vector<float>{0.0f, -1, 0.5f}));
    EXPECT_EQ(colour(f[5]), (Rgb{1, 0, 0}));
    EXPECT_EQ(colour(f[6]), (Rgb{0, 0, 1}));
    EXPECT_EQ(position(f[7]), (std::vector<float>{0.6f, -1, 0.5f}));
    // Over the base of the matching resampled section, lifted by value 1.
    for (std::size_t k = 0; k < 8; ++k) {
        EXPECT_EQ(cp[k].x, f[k].x);
        EXPECT_EQ(colour(cp[k]), colour(f[k]));
    }
    // cp[3] is point 1 of that section, value 10, and cp[5] its point 2, value 20; each lifts z.
    EXPECT_EQ(cp[3].z, 0.5f + 10.0f);
    EXPECT_EQ(cp[5].z, 0.5f + 20.0f);
}

TEST(CfdArrays, DistributionsAreOffsetAlongYOrZByComponent)
{
    // Per component, whether each distribution is offset along y rather than z.
    const struct {
        ComponentCode code;
        bool cpAlongY, dcpAlongY, dcpAlphaAlongY;
    } cases[] = {
        {component::Wing, false, false, false},
        {component::VerticalTail, true, true, true},
        {component::VerticalEngine, false, true, false},
        {component::Rudder, false, true, false},
        {component::RudderTab, false, false, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.code);
        AeroModelData model = modelWithSections();
        model.selectedComponent = c.code;
        model.cfdShownCut = 1;
        model.cfdShownPair = 0;
        // Point 1 of dCp-alpha section 0 gets 3 as value 0, which pair 0 reads; Cp and dCp read
        // value 1, here 10.
        model.dcpAlphaSections[0][1].values[0] = 3.0;
        buildCpLines(model);
        buildDcpLines(model);
        buildDcpAlphaLines(model);
        // Sections of 3 and 2 points: 4 + 2 vertices.
        ASSERT_EQ(model.dcpLineVertices.count, 6u);
        ASSERT_EQ(model.dcpAlphaVertices.count, 6u);
        const VertexC3F& cp = model.cpLineVertices.vertices[1];       // value 10
        const VertexC3F& dcp = model.dcpLineVertices.vertices[1];     // value 10
        const VertexC3F& alpha = model.dcpAlphaVertices.vertices[1];  // value 3
        EXPECT_EQ(cp.y, c.cpAlongY ? -1.0f + 10.0f : -1.0f);
        EXPECT_EQ(cp.z, c.cpAlongY ? 0.5f : 0.5f + 10.0f);
        EXPECT_EQ(dcp.y, c.dcpAlongY ? -1.0f + 10.0f : -1.0f);
        EXPECT_EQ(dcp.z, c.dcpAlongY ? 0.5f : 0.5f + 10.0f);
        EXPECT_EQ(colour(dcp), (Rgb{0, 1, 0}));
        // dCp-alpha is scaled before it is added, 3 becoming 3/15 = 0.2 along y or 3/30 = 0.1
        // along z; Cp and dCp are added unscaled.
        EXPECT_EQ(alpha.y, c.dcpAlphaAlongY ? static_cast<float>(-1.0 + 3.0 / 15.0) : -1.0f);
        EXPECT_EQ(alpha.z, c.dcpAlphaAlongY ? 0.5f : static_cast<float>(0.5 + 3.0 / 30.0));
        EXPECT_EQ(colour(alpha), (Rgb{1, 1, 1}));
    }
}

TEST(CfdArrays, ValuesThatAreNotThereLeaveTheirSegmentsOut)
{
    AeroModelData model = modelWithSections();
    model.cfdShownCut = 2;  // every point has two values
    model.cfdShownPair = 1;
    // Pair 1 reads value 1, and the NaN makes it unavailable at point 2 of section 0.
    model.dcpAlphaSections[0][2].values[1] = std::nan("");
    buildCpLines(model);
    buildDcpLines(model);
    buildDcpAlphaLines(model);
    // No point has a value 2, so Cp and dCp draw nothing.
    EXPECT_EQ(model.cpLineVertices.count, 0u);
    EXPECT_EQ(model.dcpLineVertices.count, 0u);
    // The segment to the unavailable value is left out, the others stay.
    ASSERT_EQ(model.dcpAlphaVertices.count, 4u);
    // What stays is the 0.3 to 0.6 segment of section 0 and the 0.2 to 0.4 segment of section 2.
    EXPECT_EQ(model.dcpAlphaVertices.vertices[1].x, 0.6f);
    EXPECT_EQ(model.dcpAlphaVertices.vertices[2].x, 0.2f);
}
