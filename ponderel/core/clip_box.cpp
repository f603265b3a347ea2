#include "ponderel/core/clip_box.h"

#include <algorithm>
#include <cmath>
#include <unordered_set>

namespace ponderel {

namespace {

struct AxisRange {
    float min;
    float max;
};

AxisRange axisRange(const BayMeshData& model, int axis)
{
    switch (axis) {
    case 0: return {model.minX, model.maxX};
    case 1: return {model.minY, model.maxY};
    default: return {model.minZ, model.maxZ};
    }
}

int positionOf(float coordinate, AxisRange range, int endPosition)
{
    const float extent = range.max - range.min;
    if (!(extent > 0.0f))
        return endPosition;
    const float position =
        (coordinate - range.min) * float(kClipSliderMaximum) / extent;
    if (!(position > 0.0f))
        return 0;
    return int(std::min(std::trunc(position), float(kClipSliderMaximum)));
}

bool inside(const ClipBox& box, const FemGrid& grid)
{
    const float p[3] = {grid.x, grid.y, grid.z};
    for (int axis = 0; axis < 3; ++axis) {
        if (!(box.lower[std::size_t(axis)] <= p[axis] && p[axis] <= box.upper[std::size_t(axis)]))
            return false;
    }
    return true;
}

}  // namespace

float clipCoordinate(const BayMeshData& model, int axis, int position)
{
    const AxisRange range = axisRange(model, axis);
    // The ends are the bounding box itself: (max - min) + min need not give
    // max back in single precision, and would leave out the GRIDs on it.
    if (position <= 0)
        return range.min;
    if (position >= kClipSliderMaximum)
        return range.max;
    return (range.max - range.min) * float(position) / float(kClipSliderMaximum) + range.min;
}

ClipBox clipBoxAt(const BayMeshData& model, const ClipSliderPositions& positions)
{
    ClipBox box;
    for (int axis = 0; axis < 3; ++axis) {
        const std::size_t a = std::size_t(axis);
        box.lower[a] = clipCoordinate(model, axis, positions[2 * a]);
        box.upper[a] = clipCoordinate(model, axis, positions[2 * a + 1]);
    }
    return box;
}

ClipSliderPositions clipSliderPositionsFor(const BayMeshData& model, const ClipBox& box)
{
    ClipSliderPositions positions{};
    for (int axis = 0; axis < 3; ++axis) {
        const std::size_t a = std::size_t(axis);
        const AxisRange range = axisRange(model, axis);
        positions[2 * a] = positionOf(box.lower[a], range, 0);
        positions[2 * a + 1] = positionOf(box.upper[a], range, kClipSliderMaximum);
    }
    return positions;
}

std::vector<int> gridsInside(const BayMeshData& model, const ClipBox& box)
{
    std::vector<int> ids;
    std::unordered_set<int> listed;
    for (const FemGrid& grid : model.grids()) {
        if (inside(box, grid) && listed.insert(grid.id).second)
            ids.push_back(grid.id);
    }
    return ids;
}

}  // namespace ponderel
