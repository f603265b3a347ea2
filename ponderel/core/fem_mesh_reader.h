#pragma once
// The FEM mesh on which the bays' GRIDs are picked: GRID, CQUAD4 and CBAR cards
// of a Nastran bulk-data deck and its INCLUDE files, in small-field, large-field
// or free-field form, with the coordinate systems (CORD1x, CORD2x) and GRDSET
// that place the GRIDs.

#include <filesystem>

#include "ponderel/core/mass_model.h"

namespace ponderel {

// Replaces the model's mesh by the file's, every GRID in basic coordinates, and
// sets the bounding box to the GRIDs'. Of the other element cards (rigid and
// mass elements included) only the ids are kept, and so are those of the
// scalar and extra points (SPOINT, EPOINT), whose ids no GRID may take, so
// that the files ponderel writes can keep clear of them; other cards and
// comments are ignored. A
// CQUAD4 or CBAR that names a GRID the file lacks is left out and the user told;
// so is the first card read whose tab right after a full field leaves the next
// field blank (the value after it was almost always meant for that field).
// A file that cannot be read, holds no GRID, a GRID id twice, a GRID whose
// coordinate system cannot be placed or a malformed card (a line that starts
// with a number where a continuation mark belongs among them) is reported,
// with the file and line, and leaves the model as it was. The cards are parsed on all
// threads; the model's interface hears one progress step per batch of cards.
bool readFemMesh(MassModel& model, const std::filesystem::path& path);

}  // namespace ponderel
