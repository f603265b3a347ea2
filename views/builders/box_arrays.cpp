#include "views/builders/box_arrays.h"

#include <algorithm>
#include <cmath>

#include "model/aero_model_data.h"

namespace aero {

namespace {

constexpr std::uint8_t quadAlpha = 150;

struct Rgb {
    std::uint8_t r, g, b;
};

constexpr Rgb red{255, 0, 0};
constexpr Rgb green{0, 255, 0};
constexpr Rgb blue{0, 0, 255};

template <class Vertex>
void sizeFor(VertexArray<Vertex>& array, std::size_t count)
{
    if (array.vertices.size() != count)
        array.reset(count);
    array.count = count;
}

template <class Vertex>
void place(Vertex& vertex, const Point3& p)
{
    vertex.x = static_cast<float>(p[0]);
    vertex.y = static_cast<float>(p[1]);
    vertex.z = static_cast<float>(p[2]);
}

// All four vertices of a box share the colour that `colourOf` gives it.
template <class ColourRule>
void fillBoxQuads(AeroModelData& model, ColourRule colourOf)
{
    TranslucentVertexArray& quads = model.boxQuadVertices;
    sizeFor(quads, 4 * model.boxes.size());
    for (std::size_t i = 0; i < model.boxes.size(); ++i) {
        const AeroBox& box = model.boxes[i];
        const Rgb colour = colourOf(box);
        const Point3* corners[4] = {&box.corner1, &box.corner2, &box.corner3, &box.corner4};
        for (int c = 0; c < 4; ++c) {
            VertexC4UB& v = quads.vertices[4 * i + c];
            v.r = colour.r;
            v.g = colour.g;
            v.b = colour.b;
            v.a = quadAlpha;
            place(v, *corners[c]);
        }
    }
}

// Only x counts: a swept or twisted box is measured along the free stream.
double chordOf(const AeroBox& box)
{
    return box.trailingEdgeMid[0] - box.leadingEdgeMid[0];
}

// Leading-edge length projected onto the y-z plane.
double spanOf(const AeroBox& box)
{
    const double dy = box.corner1[1] - box.corner4[1];
    const double dz = box.corner1[2] - box.corner4[2];
    return std::sqrt(dy * dy + dz * dz);
}

}  // namespace

void buildBoxOutlines(AeroModelData& model)
{
    ColourVertexArray& lines = model.boxOutlineVertices;
    sizeFor(lines, 8 * model.boxes.size());
    for (std::size_t i = 0; i < model.boxes.size(); ++i) {
        const AeroBox& box = model.boxes[i];
        const Point3* ends[8] = {&box.corner1, &box.corner2, &box.corner2, &box.corner3,
                                 &box.corner3, &box.corner4, &box.corner4, &box.corner1};
        for (int k = 0; k < 8; ++k) {
            VertexC3F& v = lines.vertices[8 * i + k];
            v.r = v.g = v.b = 1.0f;
            place(v, *ends[k]);
        }
    }
}

void buildBoxQuads(AeroModelData& model)
{
    const ComponentCode selected = model.selectedComponent;
    fillBoxQuads(model, [selected](const AeroBox& box) {
        return box.componentCode == selected ? red : blue;
    });
}

void highlightCaeroBoxes(AeroModelData& model)
{
    const auto caero = static_cast<std::uint32_t>(model.selectedCaero);
    fillBoxQuads(model, [caero](const AeroBox& box) { return box.caeroId == caero ? red : blue; });
}

void highlightLongChordBoxes(AeroModelData& model, float limit)
{
    const double maxChord = limit;
    fillBoxQuads(model, [maxChord](const AeroBox& box) { return chordOf(box) > maxChord ? red : blue; });
}

void highlightHighAspectBoxes(AeroModelData& model, float limit)
{
    const double maxRatio = limit;
    fillBoxQuads(model, [maxRatio](const AeroBox& box) {
        const double chord = chordOf(box);
        if (chord == 0.0)
            return red;
        return spanOf(box) / chord > maxRatio ? red : blue;
    });
}

void highlightSelectedBoxes(AeroModelData& model)
{
    std::vector<std::int32_t>& selected = model.selectedBoxIds;
    std::sort(selected.begin(), selected.end());
    const ComponentCode component = model.selectedComponent;
    fillBoxQuads(model, [&selected, component](const AeroBox& box) {
        if (std::binary_search(selected.begin(), selected.end(), static_cast<std::int32_t>(box.id)))
            return green;
        return box.componentCode == component ? red : blue;
    });
}

}  // namespace aero
