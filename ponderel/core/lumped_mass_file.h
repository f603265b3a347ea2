#pragma once
// The lumped-mass file: each bay's whole mass on one new GRID at its target
// centre of gravity (GRID and CONM2 cards) and an RBE3 that ties that GRID to the
// bay's picked GRIDs. It needs the bay table only, no fit.

#include <filesystem>

#include "ponderel/core/mass_model.h"

namespace ponderel {

// GRID and CONM2 600000 + 10 x bay id, RBE3 650000 + 10 x bay id. The RBE3 takes
// the bay's picked GRIDs as independent GRIDs (components 123, weight 1.0), and
// for VFin and Fuselage also their mirror GRIDs that the mesh holds (the user
// is told of those it lacks), so that a mass on the plane y = 0 hangs on both
// sides. Its reference components are 123456 where the independent GRIDs can
// carry them, else those they carry, and the user is told. A bay without
// picked GRIDs gets none of the three cards, a "$" line in their place, and
// the user is told once the file is written. An id that the mesh (GRIDs,
// SPOINTs and EPOINTs; elements of every kind for CONM2 and RBE3) or an
// earlier card of the file holds is replaced by the next free one; the user is
// told, and "$" lines at the head of the file record every one. No bay table read, an id that cannot
// be given within 8 columns, a picked GRID that the mesh (read after the GRIDs
// were taken) lacks, a mirror GRID of the mesh away from the mirror point, or
// a file that cannot be written, is reported and the old file stays.
bool writeLumpedMassFile(const MassModel& model, const std::filesystem::path& path);

}  // namespace ponderel
