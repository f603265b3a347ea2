#pragma once
// Structural mode shapes from a Nastran punch file of real eigenvectors.
//
// Both readers read the whole file or change nothing: a file that cannot be
// read, or a malformed data line, is told to the user through the model's
// interface (naming the line) and gives false. Blocks other than real
// eigenvectors (complex modes, other result types) and scalar or extra points
// are left out, and the user is told so.

#include <filesystem>

namespace aero {

struct AeroModelData;

// Replaces modeShapes with one list of grid displacements per eigenvector
// block, in file order, each value rounded to single precision. A block
// without grids gives an empty mode, unless it is the file's last one. The
// modes must be numbered 1 to their count in file order: a "MODE =" heading
// out of that sequence (modes 1, 2, 4) refuses the file, naming its line.
// Where the model's splines name GRIDs (the GRID points the SET1 cards of
// splines that reach a box list), a file that gives none of them is refused, naming how many grid
// points it holds and one GRID the splines need; one whose modes lack some is
// read, and the user is told how many each mode lacks and the first ids.
// The file is read and parsed aside, and a cancel is looked for between the
// stages and the modes: false, without a word, and modeShapes as they were.
bool readPunchModes(AeroModelData& model, const std::filesystem::path& path);

// Fills column `column` of unsteadyDownwash from the eigenvector of mode
// number `mode` (its "$EIGENVALUE ... MODE =" heading), whose grid points must
// be the boxes in box order: imaginary part (2 k / CHORD_REF) T3, real part
// -R2, at reduced frequency k.
bool readPunchModeDownwash(AeroModelData& model, const std::filesystem::path& path, int mode, int column,
                           float k);

}  // namespace aero
