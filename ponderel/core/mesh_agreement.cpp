#include "ponderel/core/mesh_agreement.h"

#include <cmath>
#include <string_view>

#include "common/text_format.h"
#include "ponderel/core/length_unit.h"

namespace ponderel {

namespace {

// A millimetre for a bay of a few metres given in metres: a mesh written again
// with rounded coordinates still holds the GRIDs where they were.
constexpr double kSamePlace = 0.001;

}  // namespace

double samePlaceReach(std::span<const GridMass> picked)
{
    return kSamePlace * lengthUnit(picked);
}

std::string mirrorGridElsewhere(const BayMeshData& mesh, int bayId, const GridMass& picked,
                                std::int64_t mirrorId, std::int64_t rightSideOffset, double reach)
{
    const FemGrid* grid = mesh.findGrid(static_cast<int>(mirrorId));
    if (!grid) {
        const std::string_view point = mesh.scalarPoints().cardOf(static_cast<int>(mirrorId));
        if (point.empty())
            return {};
        return common::cformat("Bay %d: the right side of GRID %d goes on GRID %lld (GRID id + \"Right side "
                               "GRID\" %lld), but the mesh gives that id to %s %lld (grid and scalar points "
                               "share their ids); the file was not written.",
                               bayId, picked.gridId, static_cast<long long>(mirrorId),
                               static_cast<long long>(rightSideOffset), std::string(point).c_str(),
                               static_cast<long long>(mirrorId));
    }
    if (std::fabs(grid->x - picked.x) <= reach && std::fabs(grid->y + picked.y) <= reach &&
        std::fabs(grid->z - picked.z) <= reach)
        return {};
    return common::cformat("Bay %d: the right side of GRID %d goes on GRID %lld (GRID id + "
                           "\"Right side GRID\" %lld), but GRID %lld of the mesh lies at (%g, %g, "
                           "%g), not at the mirror point (%g, %g, %g); the file was not written.",
                           bayId, picked.gridId, static_cast<long long>(mirrorId),
                           static_cast<long long>(rightSideOffset),
                           static_cast<long long>(mirrorId), double(grid->x), double(grid->y),
                           double(grid->z), double(picked.x), 0.0 - double(picked.y),
                           double(picked.z));
}

std::string gridsOffTheMesh(const MassModel& model, int bayId, std::span<const GridMass> picked,
                            const OffMeshAdvice& advice)
{
    if (model.grids().empty())
        return {};
    const double reach = samePlaceReach(picked);
    for (const GridMass& r : picked) {
        const FemGrid* grid = model.findGrid(r.gridId);
        if (!grid)
            return common::cformat("Bay %d: GRID %d is not in the FEM mesh (read after the bay's "
                                   "GRIDs were taken): %s",
                                   bayId, r.gridId, advice.missing);
        if (advice.moved &&
            (std::fabs(grid->x - r.x) > reach || std::fabs(grid->y - r.y) > reach ||
             std::fabs(grid->z - r.z) > reach))
            return common::cformat("Bay %d: GRID %d lies at (%g, %g, %g) in the FEM mesh, not at "
                                   "(%g, %g, %g) where the bay's masses were fitted: %s",
                                   bayId, r.gridId, double(grid->x), double(grid->y),
                                   double(grid->z), double(r.x), double(r.y), double(r.z),
                                   advice.moved);
    }
    return {};
}

}  // namespace ponderel
