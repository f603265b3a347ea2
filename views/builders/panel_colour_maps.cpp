#include "views/builders/panel_colour_maps.h"

#include <cmath>
#include <limits>

#include "model/aero_model_data.h"

namespace aero {

namespace {

constexpr std::uint32_t wakePid = 20;
using Colour = std::array<float, 3>;

constexpr Colour byte(int r, int g, int b)
{
    return {float(r) / 255.0f, float(g) / 255.0f, float(b) / 255.0f};
}

constexpr Colour otherPidGrey = byte(100, 100, 100);

VertexC3F vertexAt(const AeroModelData& model, std::uint32_t node, const Colour& colour)
{
    const Vector3& p = model.nodes[node].position;
    return {colour[0], colour[1], colour[2], float(p[0]), float(p[1]), float(p[2])};
}

// Quads and outlines of every panel, the quad of panel i in colourOf(i).
template <class ColourOf>
void writePanels(AeroModelData& model, ColourOf colourOf)
{
    const std::size_t n = model.panels.size();
    model.panelQuadVertices.reset(4 * n);
    model.panelOutlineVertices.reset(8 * n);
    const Colour white{1.0f, 1.0f, 1.0f};
    for (std::size_t i = 0; i < n; ++i) {
        const auto& corner = model.panels[i].node;
        const Colour colour = colourOf(i);
        for (std::size_t k = 0; k < 4; ++k) {
            model.panelQuadVertices.vertices[4 * i + k] = vertexAt(model, corner[k], colour);
            model.panelOutlineVertices.vertices[8 * i + 2 * k] = vertexAt(model, corner[k], white);
            model.panelOutlineVertices.vertices[8 * i + 2 * k + 1] = vertexAt(model, corner[(k + 1) % 4], white);
        }
    }
}

}  // namespace

std::array<float, 3> panelTypeColour(std::uint32_t pid)
{
    static constexpr Colour palette[] = {
        byte(0, 0, 255),     byte(255, 0, 0),   byte(0, 255, 0),   byte(255, 255, 0),
        byte(0, 255, 255),   byte(255, 0, 255), byte(255, 127, 0), byte(153, 255, 153),
        byte(255, 0, 127),   byte(153, 0, 0),
    };
    if (pid >= 1 && pid <= 10)
        return palette[pid - 1];
    if (pid == wakePid)
        return byte(100, 100, 0);
    return otherPidGrey;
}

void buildPanelTypeColours(AeroModelData& model)
{
    writePanels(model, [&](std::size_t i) { return panelTypeColour(model.panels[i].pid); });
}

void buildPanelCpColours(AeroModelData& model)
{
    double cmin = std::numeric_limits<double>::infinity();
    double cmax = -cmin;
    for (const BodyPanel& p : model.panels) {
        if (!std::isfinite(p.cp))
            continue;
        cmin = std::min(cmin, p.cp);
        cmax = std::max(cmax, p.cp);
    }
    const double mid = (cmin + cmax) / 2.0;
    const double range = cmax - cmin;
    writePanels(model, [&](std::size_t i) -> Colour {
        const BodyPanel& p = model.panels[i];
        if (p.pid == wakePid)
            return {0.0f, 0.0f, 0.0f};
        if (!std::isfinite(p.cp))
            return otherPidGrey;
        float red = 0.0f, blue = 0.0f;
        if (p.cp > mid)
            red = float(2.0 / range * (p.cp - cmax) + 1.0);
        if (p.cp < mid)
            blue = float(-2.0 / range * (p.cp - cmin) + 1.0);
        return {red, 1.0f - red - blue, blue};
    });
}

}  // namespace aero
