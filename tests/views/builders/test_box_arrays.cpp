/*
 * Tests the builders that turn a model's box list into vertex arrays: an outline of eight vertices
 * per box, one line per edge from corner 1 round back to corner 1, and a quad of four vertices per
 * box in corner order with alpha 150. The quad colour is red for boxes of the selected component
 * and blue otherwise, and each highlight call sets every quad's colour by its own rule, so the
 * colours shown come from the last call. Rebuilding after the box list changes resizes both
 * arrays.
 */
#include <vector>

#include <gtest/gtest.h>

#include "model/aero_model_data.h"
#include "views/builders/box_arrays.h"

using namespace aero;

namespace {

// A box of chord `chord` along x from x0, between y0 and y1.
AeroBox box(std::uint32_t id, std::uint32_t caeroId, ComponentCode code, double x0, double y0,
            double y1, double chord)
{
    // Corners run 1 to 2 along the chord at y0, 2 to 3 along the span at the trailing edge, and 3
    // to 4 back to the leading edge at y1; the edge midpoints sit at x0 and x0 + chord.
    AeroBox b;
    b.id = id;
    b.caeroId = caeroId;
    b.componentCode = code;
    b.corner1 = {x0, y0, 0};
    b.corner2 = {x0 + chord, y0, 0};
    b.corner3 = {x0 + chord, y1, 0};
    b.corner4 = {x0, y1, 0};
    b.leadingEdgeMid = {x0, (y0 + y1) / 2, 0};
    b.trailingEdgeMid = {x0 + chord, (y0 + y1) / 2, 0};
    return b;
}

struct Colour {
    int r, g, b;
    bool operator==(const Colour&) const = default;
};

constexpr Colour red{255, 0, 0};
constexpr Colour green{0, 255, 0};
constexpr Colour blue{0, 0, 255};

// The colour of box i, checked to be the same on its four vertices with alpha 150.
Colour quadColour(const AeroModelData& model, std::size_t i)
{
    // Box i's quad starts at vertex 4 i; at() throws if the array is shorter than the box list.
    const VertexC4UB& first = model.boxQuadVertices.vertices.at(4 * i);
    for (int c = 0; c < 4; ++c) {
        const VertexC4UB& v = model.boxQuadVertices.vertices.at(4 * i + c);
        EXPECT_EQ(v.a, 150);
        EXPECT_EQ(v.r, first.r);
        EXPECT_EQ(v.g, first.g);
        EXPECT_EQ(v.b, first.b);
    }
    return {first.r, first.g, first.b};
}

std::vector<Colour> quadColours(const AeroModelData& model)
{
    std::vector<Colour> colours;
    for (std::size_t i = 0; i < model.boxes.size(); ++i)
        colours.push_back(quadColour(model, i));
    return colours;
}

AeroModelData threeBoxes()
{
    AeroModelData model;
    // Chords 0.5, 0.25 and 0.4; boxes 11 and 12 share caero 10, box 21 is alone on caero 20.
    model.boxes = {box(11, 10, component::Wing, 0.0, 0.0, 1.0, 0.5),
                   box(12, 10, component::Aileron, 0.5, 0.0, 1.0, 0.25),
                   box(21, 20, component::Wing, 0.0, 1.0, 3.0, 0.4)};
    return model;
}

}  // namespace

TEST(BoxArrays, OutlinesAndQuadsFollowTheCornerOrderAndFitTheBoxList)
{
    AeroModelData model = threeBoxes();
    model.selectedComponent = component::Wing;
    buildBoxOutlines(model);
    buildBoxQuads(model);
    // Three boxes give 3 × 8 outline and 3 × 4 quad vertices, so box 2 starts at outline vertex 16
    // and quad vertex 8.
    ASSERT_EQ(model.boxOutlineVertices.count, 24u);
    ASSERT_EQ(model.boxQuadVertices.count, 12u);

    const AeroBox& b = model.boxes[2];
    const Point3 outline[8] = {b.corner1, b.corner2, b.corner2, b.corner3,
                               b.corner3, b.corner4, b.corner4, b.corner1};
    for (int k = 0; k < 8; ++k) {
        const VertexC3F& v = model.boxOutlineVertices.vertices[16 + k];
        EXPECT_EQ(v.x, static_cast<float>(outline[k][0]));
        EXPECT_EQ(v.y, static_cast<float>(outline[k][1]));
        // Only the sum of the outline's colour channels is checked.
        EXPECT_EQ(v.r + v.g + v.b, 3.0f);
    }
    const Point3 quad[4] = {b.corner1, b.corner2, b.corner3, b.corner4};
    for (int c = 0; c < 4; ++c) {
        EXPECT_EQ(model.boxQuadVertices.vertices[8 + c].x, static_cast<float>(quad[c][0]));
        EXPECT_EQ(model.boxQuadVertices.vertices[8 + c].y, static_cast<float>(quad[c][1]));
    }
    // Wing is selected, so the wing boxes are red and the aileron blue.
    EXPECT_EQ(quadColours(model), (std::vector<Colour>{red, blue, red}));

    // A longer box list resizes the arrays; an empty one draws nothing.
    model.boxes.push_back(box(22, 20, component::Wing, 0.4, 1.0, 3.0, 0.1));
    buildBoxOutlines(model);
    buildBoxQuads(model);
    EXPECT_EQ(model.boxOutlineVertices.count, 32u);
    EXPECT_EQ(model.boxQuadVertices.vertices.size(), 16u);
    model.boxes.clear();
    buildBoxOutlines(model);
    buildBoxQuads(model);
    EXPECT_EQ(model.boxOutlineVertices.count, 0u);
    EXPECT_EQ(model.boxQuadVertices.count, 0u);
}

TEST(BoxArrays, EachHighlightRecoloursEveryBox)
{
    AeroModelData model = threeBoxes();
    // Boxes whose caeroId matches turn red whatever their component.
    model.selectedCaero = 10;
    highlightCaeroBoxes(model);
    EXPECT_EQ(quadColours(model), (std::vector<Colour>{red, red, blue}));

    // Chords 0.5, 0.25, 0.4: a chord equal to the limit stays blue.
    highlightLongChordBoxes(model, 0.5f);
    EXPECT_EQ(quadColours(model), (std::vector<Colour>{blue, blue, blue}));
    // Only chords strictly above 0.3, here 0.5 and 0.4, turn red.
    highlightLongChordBoxes(model, 0.3f);
    EXPECT_EQ(quadColours(model), (std::vector<Colour>{red, blue, red}));

    // A component choice wipes the highlight.
    model.selectedComponent = component::Aileron;
    buildBoxQuads(model);
    EXPECT_EQ(quadColours(model), (std::vector<Colour>{blue, red, blue}));
}

TEST(BoxArrays, AspectRatioIsLeadingEdgeSpanInYZOverChordInX)
{
    AeroModelData model;
    AeroBox tilted = box(1, 1, component::Wing, 0, 0, 0, 1.0);
    // The span from corner 1 at the origin to corner 4 at (0, 3, 4) in y and z is 5, over chord 1:
    // aspect ratio 5, not above 5.0 but above 4.9.
    tilted.corner4 = {0, 3, 4};  // span 5
    // A box of zero chord is red at both limits.
    AeroBox noChord = box(2, 1, component::Wing, 0, 0, 1, 0.0);
    model.boxes = {tilted, noChord};
    highlightHighAspectBoxes(model, 5.0f);
    EXPECT_EQ(quadColours(model), (std::vector<Colour>{blue, red}));
    highlightHighAspectBoxes(model, 4.9f);
    EXPECT_EQ(quadColours(model), (std::vector<Colour>{red, red}));
}

TEST(BoxArrays, SelectedBoxesAreGreenBeforeTheSelectedComponentsRed)
{
    AeroModelData model = threeBoxes();
    model.selectedComponent = component::Wing;
    // Id 7 matches no box; selected boxes turn green even on the selected component, and the id
    // list is sorted in place.
    model.selectedBoxIds = {21, 12, 7};
    highlightSelectedBoxes(model);
    EXPECT_EQ(quadColours(model), (std::vector<Colour>{red, green, green}));
    EXPECT_EQ(model.selectedBoxIds, (std::vector<std::int32_t>{7, 12, 21}));
}
