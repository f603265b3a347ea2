#pragma once
// The surface mesh of the panel method: a Nastran bulk-data file (small, large
// or free field) of GRID, CQUAD4, CTRIA3 and coordinate-system cards. CQUAD4
// cards of PID 20 are the wake row behind the trailing edge; the other elements
// are body panels; the CORD2R cards are the axes the trim turns the mesh about.
// GRIDs and CORD2R points given in a local system (CP, RID) are placed in basic
// coordinates through the file's CORD1R/C/S and CORD2R/C/S cards. Property and
// material cards are passed over; any other card is refused, since leaving it
// out would leave a hole in the surface.

#include <cstdint>
#include <filesystem>
#include <vector>

#include "panel/wake_layout.h"

namespace aero {

struct AeroModelData;

// What the coming run needs of the mesh.
struct SurfaceMeshNeeds {
    bool wakeRow = false;  // a lifting run
    TrailingEdges trailingEdges = TrailingEdges::Any;
};

struct SurfaceMeshRead {
    bool read = false;
    std::vector<std::uint32_t> reorientedWakeElements;  // wake-row elements whose corner order was reversed

    explicit operator bool() const { return read; }
};

// Replaces the nodes, body panels (sorted by element id, with their geometry
// and neighbours), wake row, shed wake and wake nodes of the model, its
// panelCord2rCards and beta = sqrt(1 - mach^2). The shed wake is laid out for
// steadySteps + unsteadySteps time steps. On any fault of the file, or a Mach
// number of 1 or more, the user is told and the model stays as it was. A tab
// right after a full field that leaves the next field blank (a value meant
// for it read one field on) is told as a warning with the mesh read, at the
// first card line that has one.
SurfaceMeshRead readSurfaceMesh(AeroModelData& model, const std::filesystem::path& path,
                                const SurfaceMeshNeeds& needs = {});

}  // namespace aero
