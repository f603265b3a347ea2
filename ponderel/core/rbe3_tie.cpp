#include "ponderel/core/rbe3_tie.h"

#include <cmath>
#include <unordered_set>

#include "ponderel/core/mesh_agreement.h"

namespace ponderel {

namespace {

using Point = std::array<double, 3>;

Point minus(const Point& a, const Point& b)
{
    return {a[0] - b[0], a[1] - b[1], a[2] - b[2]};
}

double length(const Point& v)
{
    return std::sqrt(v[0] * v[0] + v[1] * v[1] + v[2] * v[2]);
}

Point cross(const Point& a, const Point& b)
{
    return {a[1] * b[2] - a[2] * b[1], a[2] * b[0] - a[0] * b[2], a[0] * b[1] - a[1] * b[0]};
}

Point placeOf(const BayMeshData& model, const GridMass& record)
{
    if (const FemGrid* grid = model.findGrid(record.gridId))
        return {grid->x, grid->y, grid->z};
    return {record.x, record.y, record.z};
}

}  // namespace

CarriedComponents carriedComponents(std::span<const std::array<double, 3>> points, double reach)
{
    using Places = CarriedComponents::Places;
    // The line through the first point and the one farthest from it.
    const Point& first = points.front();
    Point farthest = first;
    double extent = 0.0;
    for (const Point& p : points) {
        const double d = length(minus(p, first));
        if (d > extent) {
            extent = d;
            farthest = p;
        }
    }
    // Translations alone move one point: a rotation about it moves nothing.
    if (extent <= reach)
        return {Places::AtOnePoint, "123"};
    const Point along = minus(farthest, first);
    for (const Point& p : points) {
        if (length(cross(minus(p, first), along)) / extent > reach)
            return {};
    }
    // A rotation about the line moves none of its points; one about an axis
    // square to it moves them all but one.
    CarriedComponents line{Places::OnOneLine, "123"};
    for (std::size_t axis = 0; axis < 3; ++axis) {
        if (std::fabs(along[axis]) <= reach)
            line.components += char('4' + axis);
    }
    return line;
}

std::optional<Rbe3Tie> rbe3TieOf(const BayMeshData& model, const Bay& bay, std::string& fault)
{
    const std::span<const GridMass> picked = pickedGrids(bay, model.componentType);
    const std::span<const GridMass> mirrors = mirrorGrids(bay, model.componentType);
    const double reach = samePlaceReach(picked);
    Rbe3Tie tie;
    std::vector<Point> places;
    std::unordered_set<int> tied;
    for (const GridMass& g : picked) {
        tie.gridIds.push_back(g.gridId);
        places.push_back(placeOf(model, g));
        tied.insert(g.gridId);
    }
    for (std::size_t k = 0; k < mirrors.size(); ++k) {
        const GridMass& mirror = mirrors[k];
        if (std::fabs(picked[k].y) < reach || tied.contains(mirror.gridId))
            continue;
        if (!model.findGrid(mirror.gridId)) {
            tie.mirrorsNotInMesh.push_back(mirror.gridId);
            continue;
        }
        fault = mirrorGridElsewhere(model, bay.id, picked[k], mirror.gridId,
                                    mirror.gridId - picked[k].gridId, reach);
        if (!fault.empty())
            return std::nullopt;
        tie.gridIds.push_back(mirror.gridId);
        places.push_back(placeOf(model, mirror));
        tied.insert(mirror.gridId);
    }
    // Without a mesh the places are unknown: the card asks for every component.
    if (!model.grids().empty())
        tie.reference = carriedComponents(places, reach);
    return tie;
}

}  // namespace ponderel
