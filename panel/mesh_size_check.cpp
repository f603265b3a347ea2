#include "panel/mesh_size_check.h"

#include <algorithm>
#include <array>
#include <limits>

#include "common/text_format.h"

namespace aero {

std::optional<std::string> meshSizeWarning(const std::vector<BodyPanel>& panels, const std::vector<PanelNode>& nodes)
{
    constexpr double unset = std::numeric_limits<double>::infinity();
    std::array<double, 3> low{unset, unset, unset};
    std::array<double, 3> high{-unset, -unset, -unset};
    for (const BodyPanel& panel : panels) {
        for (const std::uint32_t corner : panel.node) {
            const Vector3& p = nodes[corner].position;
            for (std::size_t k = 0; k < 3; ++k) {
                low[k] = std::min(low[k], p[k]);
                high[k] = std::max(high[k], p[k]);
            }
        }
    }
    std::size_t largest = 0;
    for (std::size_t k = 1; k < 3; ++k)
        if (high[k] - low[k] > high[largest] - low[largest])
            largest = k;
    const double extent = high[largest] - low[largest];
    if (!(extent > largestMeshInMetres))  // no panel at all: -inf
        return std::nullopt;
    static constexpr const char* directions[] = {"length (x)", "span (y)", "height (z)"};
    return common::cformat("The mesh measures %.0f m in %s. The panel method computes in metres, and a mesh larger "
                           "than %.0f m is most likely in millimetres: it would be computed as a body of that size. "
                           "Scale the mesh to metres and read it again; it was read as it is.",
                           extent, directions[largest], largestMeshInMetres);
}

}  // namespace aero
