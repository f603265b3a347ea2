#include "ponderel/core/mesh_agreement.h"

#include <cmath>

#include "common/text_format.h"
#include "ponderel/core/length_unit.h"

namespace ponderel {

namespace {

// A millimetre for a bay of a few metres given in metres: a mesh written again
// with rounded coordinates still holds the GRIDs where they were.
constexpr double kSamePlace = 0.001;

}  // namespace

std::string gridsOffTheMesh(const MassModel& model, int bayId, std::span<const GridMass> picked,
                            const OffMeshAdvice& advice)
{
    if (model.grids().empty())
        return {};
    const double reach = kSamePlace * lengthUnit(picked);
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
