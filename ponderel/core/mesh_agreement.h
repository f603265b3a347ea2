#pragma once
// Whether a bay's picked GRIDs are still those of the mesh. A mesh read after
// they were taken may lack some or place them elsewhere; a file written for it
// would then name GRIDs that the model has not, or carry values fitted at other
// places.

#include <cstdint>
#include <span>
#include <string>

#include "ponderel/core/mass_model.h"

namespace ponderel {

// What the user is to do about a GRID that the mesh lacks, and about one that
// it places elsewhere; without the latter the places are not compared (a file
// that names the GRIDs only).
struct OffMeshAdvice {
    const char* missing;
    const char* moved = nullptr;
};

// How far a GRID of the mesh may lie from a place of the bay `picked` and
// still be taken for a GRID there: a thousandth of the bay's length unit.
double samePlaceReach(std::span<const GridMass> picked);

// Why GRID `mirrorId` of the mesh cannot stand for the mirror image of
// `picked` across y = 0 (GRID id + `rightSideOffset`, the "Right side GRID"
// number): it lies farther than `reach` from the mirror point, or the mesh
// gives the id to a scalar or extra point. Empty when it lies there or the
// mesh lacks it.
std::string mirrorGridElsewhere(const BayMeshData& mesh, int bayId, const GridMass& picked,
                                std::int64_t mirrorId, std::int64_t rightSideOffset, double reach);

// Why `picked`, the GRIDs of bay `bayId`, do not go with the mesh: the first
// that it lacks or places farther from the record than a thousandth of the
// bay's length unit, with the advice. Empty when they all agree, or when no
// mesh is read (nothing to hold them against).
std::string gridsOffTheMesh(const MassModel& model, int bayId, std::span<const GridMass> picked,
                            const OffMeshAdvice& advice);

}  // namespace ponderel
