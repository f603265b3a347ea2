#include "ponderel/core/view_framing.h"

#include <algorithm>
#include <cmath>

namespace ponderel {

std::optional<ViewCamera> framedCamera(ViewCamera camera, const std::array<float, 3>& pivot,
                                       const Bounds& box)
{
    const std::array<float, 3>& low = box.low;
    const std::array<float, 3>& high = box.high;
    camera.pivot = pivot;
    camera.panX = 0.0f;
    camera.panY = 0.0f;
    // Projected with a unit zoom on a 2 x 2 viewport, a point's offset from the
    // centre is its distance in units of the zoom: the box needs the largest.
    ViewCamera unit = camera;
    unit.zoom = 1.0f;
    unit.viewportWidth = 2;
    unit.viewportHeight = 2;
    double reach = 0.0;
    for (int corner = 0; corner < 8; ++corner) {
        const float x = (corner & 1) ? high[0] : low[0];
        const float y = (corner & 2) ? high[1] : low[1];
        const float z = (corner & 4) ? high[2] : low[2];
        const WindowPoint w = projectToWindow(unit, x, y, z);
        reach = std::max({reach, std::fabs(w.x - 1.0), std::fabs(w.y - 1.0)});
    }
    if (!(reach > 0.0) || !std::isfinite(reach))
        return std::nullopt;
    camera.zoom = float(reach / double(kFramedFill));
    return camera;
}

}  // namespace ponderel
