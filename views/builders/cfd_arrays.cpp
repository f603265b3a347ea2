#include "views/builders/cfd_arrays.h"

#include <cmath>
#include <functional>
#include <vector>

#include "model/aero_model_data.h"

namespace aero {

namespace {

constexpr std::uint8_t quadAlpha = 150;

struct Colour {
    float r, g, b;
};

constexpr Colour white{1.0f, 1.0f, 1.0f};
constexpr Colour red{1.0f, 0.0f, 0.0f};
constexpr Colour green{0.0f, 1.0f, 0.0f};
constexpr Colour blue{0.0f, 0.0f, 1.0f};

VertexC3F vertex(const Colour& c, double x, double y, double z)
{
    return {c.r, c.g, c.b, static_cast<float>(x), static_cast<float>(y), static_cast<float>(z)};
}

VertexC3F vertex(const Colour& c, const Point3& p)
{
    return vertex(c, p[0], p[1], p[2]);
}

void store(ColourVertexArray& array, std::vector<VertexC3F> vertices)
{
    array.vertices = std::move(vertices);
    array.count = array.vertices.size();
}

// Where a distribution's value moves its line, and how the moved coordinate is
// formed from the base coordinate and the value.
struct Offset {
    bool alongY = false;
    std::function<float(double base, double value)> moved;
};

// CP and DCP move the base by the value taken as a float.
Offset unscaled(bool alongY)
{
    return {alongY,
            [](double base, double value) { return static_cast<float>(base) + static_cast<float>(value); }};
}

double valueAt(const CutPoint& p, std::int32_t index)
{
    if (index < 0 || static_cast<std::size_t>(index) >= p.values.size())
        return std::nan("");
    return p.values[static_cast<std::size_t>(index)];
}

VertexC3F offsetVertex(const Colour& c, double x, const CutPoint& base, double value, const Offset& offset)
{
    VertexC3F v = vertex(c, x, base.y, base.z);
    if (offset.alongY)
        v.y = offset.moved(base.y, value);
    else
        v.z = offset.moved(base.z, value);
    return v;
}

// The segments of `points` whose two values are available.
void appendOffsetLines(std::vector<VertexC3F>& out, const std::vector<CutPoint>& points, const CutPoint& base,
                       std::int32_t index, const Colour& colour, const Offset& offset)
{
    for (std::size_t k = 0; k + 1 < points.size(); ++k) {
        const double a = valueAt(points[k], index);
        const double b = valueAt(points[k + 1], index);
        if (!std::isfinite(a) || !std::isfinite(b))
            continue;
        out.push_back(offsetVertex(colour, points[k].x, base, a, offset));
        out.push_back(offsetVertex(colour, points[k + 1].x, base, b, offset));
    }
}

// Each section drawn over its own first point.
std::vector<VertexC3F> sectionOffsetLines(const std::vector<std::vector<CutPoint>>& sections,
                                          std::int32_t index, const Colour& colour, const Offset& offset)
{
    std::vector<VertexC3F> vertices;
    for (const std::vector<CutPoint>& section : sections) {
        if (!section.empty())
            appendOffsetLines(vertices, section, section.front(), index, colour, offset);
    }
    return vertices;
}

void appendSectionLines(std::vector<VertexC3F>& out, const std::vector<std::vector<CutPoint>>& sections,
                        const Colour& colour)
{
    for (const std::vector<CutPoint>& section : sections) {
        for (std::size_t k = 0; k + 1 < section.size(); ++k) {
            out.push_back(vertex(colour, section[k].x, section[k].y, section[k].z));
            out.push_back(vertex(colour, section[k + 1].x, section[k + 1].y, section[k + 1].z));
        }
    }
}

bool isDcpVertical(ComponentCode code)
{
    switch (code) {
    case component::VerticalTail:
    case component::VerticalEngine:
    case component::VerticalPylon:
    case component::VerticalFuselage:
    case component::Rudder:
        return true;
    default:
        return false;
    }
}

}  // namespace

void buildCfdSurfaceMesh(const std::vector<CfdTriangle>& surface, ColourVertexArray& faces,
                         ColourVertexArray& edges)
{
    const std::size_t n = surface.size();
    faces.reset(3 * n);
    edges.reset(6 * n);
    for (std::size_t j = 0; j < n; ++j) {
        const CfdTriangle& t = surface[j];
        const Point3* corners[3] = {&t.p1, &t.p2, &t.p3};
        for (std::size_t c = 0; c < 3; ++c) {
            faces.vertices[3 * j + c] = vertex(blue, *corners[c]);
            edges.vertices[6 * j + 2 * c] = vertex(white, *corners[c]);
            edges.vertices[6 * j + 2 * c + 1] = vertex(white, *corners[(c + 1) % 3]);
        }
    }
}

void buildCutPlaneQuads(AeroModelData& model, std::uint64_t selectedPlane)
{
    std::vector<VertexC4UB> quads;
    quads.reserve(4 * model.cutPlanes.size());
    for (std::size_t i = 0; i < model.cutPlanes.size(); ++i) {
        const CutPlane& plane = model.cutPlanes[i];
        const bool selected = i == selectedPlane;
        const Point3 third{plane.p2[0], plane.p3[1], plane.p3[2]};
        for (const Point3* p : {&plane.p1, &plane.p2, &third, &plane.p3}) {
            VertexC4UB v;
            v.r = selected ? 255 : 0;
            v.g = selected ? 0 : 255;
            v.b = 0;
            v.a = quadAlpha;
            v.x = static_cast<float>((*p)[0]);
            v.y = static_cast<float>((*p)[1]);
            v.z = static_cast<float>((*p)[2]);
            quads.push_back(v);
        }
    }
    model.cutPlaneVertices.vertices = std::move(quads);
    model.cutPlaneVertices.count = model.cutPlaneVertices.vertices.size();
}

void buildFoilSectionLines(AeroModelData& model)
{
    std::vector<VertexC3F> vertices;
    appendSectionLines(vertices, model.cutSectionsA, red);
    appendSectionLines(vertices, model.cutSectionsB, blue);
    store(model.foilSectionVertices, std::move(vertices));
}

void buildCpLines(AeroModelData& model)
{
    const Offset offset = unscaled(model.selectedComponent == component::VerticalTail);
    std::vector<VertexC3F> vertices;
    const auto appendHalves = [&](const std::vector<std::vector<CutPoint>>& halves, const Colour& colour) {
        for (std::size_t s = 0; s < halves.size(); ++s) {
            if (s < model.resampledSections.size() && !model.resampledSections[s].empty())
                appendOffsetLines(vertices, halves[s], model.resampledSections[s].front(), model.cfdShownCut,
                                  colour, offset);
        }
    };
    appendHalves(model.cutSectionsA, red);
    appendHalves(model.cutSectionsB, blue);
    store(model.cpLineVertices, std::move(vertices));
}

void buildDcpLines(AeroModelData& model)
{
    store(model.dcpLineVertices, sectionOffsetLines(model.resampledSections, model.cfdShownCut, green,
                                                    unscaled(isDcpVertical(model.selectedComponent))));
}

void buildDcpAlphaLines(AeroModelData& model)
{
    const bool vertical = model.selectedComponent == component::VerticalTail;
    const double divisor = vertical ? 15.0 : 30.0;
    const Offset offset{vertical, [divisor](double base, double value) {
                            return static_cast<float>(base + value / divisor);
                        }};
    store(model.dcpAlphaVertices,
          sectionOffsetLines(model.dcpAlphaSections, model.cfdShownPair, white, offset));
}

}  // namespace aero
