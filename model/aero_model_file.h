#pragma once
// Readers of the aerodynamic model file: Nastran bulk data (CAERO1, AEFACT,
// SPLINE1, SET1, CORD2R and GRID cards, in small-field, large-field or
// free-field form) with configuration keys written at fixed columns, usually
// in "$" comment lines (component id ranges, reference values, hinge-axis
// CORD2R ids). A card is told by its name; a SPLINE2 is read as a SPLINE1, and
// any other spline card (whose boxes are not a range BOX1-BOX2) is refused. GRIDs, CORD2R points and the leading-edge points of CAERO1
// panels given in a local system (CP, RID) are placed in basic coordinates
// through the file's CORD1R/C/S and CORD2R/C/S cards (and GRDSET for GRIDs),
// and a GRID's displacement system (CD) is kept as the basic directions of its
// components, in which punch files give its modes. The panels' chords run
// along basic x, the flow's direction: an AERO or AEROS card whose ACSID names
// another system is refused.
//
// The file is read as Nastran reads a deck (model/model_file_text.h): INCLUDE
// files are followed, nothing after ENDDATA counts, and of a whole deck only
// the bulk data holds cards. An id Nastran refuses twice (CAERO1, SET1, CORD2R,
// GRID, and box ids of two CAERO1 cards) is refused, naming both lines.
//
// Both readers either read the whole file or leave the model as it was: on
// failure they tell the user why through the model's interface (naming the
// file and line) and return false. A model file's GRIDs are part of it: a
// GRID refused refuses the whole file.

#include <filesystem>

namespace aero {

struct AeroModelData;

// Replaces the cards, keys and GRID points of the model with those of the
// file, then builds everything that depends on them: boxes and their geometry,
// component codes, mirror pairs, the box vertex arrays and the per-box case
// matrices (zero, with the correction factors at 1 and the complex factors at
// 1 + 0i); the structural elements are emptied and everything computed for the
// boxes of before is dropped. Keys that the file does not name keep their
// values. A file that makes no box is refused, and so is one that makes a box
// of no area (named with its CAERO1 card), or one with a CORD2R, CAERO1 or
// GRID given in a system that cannot be placed, or an aerodynamic system
// (ACSID) other than basic. A file read that lacks a reference key (AREA_REF,
// CHORD_REF, SPAN_REF, X_REF) or names no component range is told in a
// warning, with what cannot be computed without them; so is one whose splines
// find no GRID card (a file of the aerodynamic cards alone is read without a
// word, and the model then holds no GRID).
bool readAeroModelFile(AeroModelData& model, const std::filesystem::path& path);

// Replaces the GRID points of the model with the GRID cards of the file and
// empties the structural elements. A file without GRID cards is refused, and so
// is one with a GRID whose CP or CD names no system of the file, or one that
// cannot be placed (named with the GRID and its line).
bool readGridPoints(AeroModelData& model, const std::filesystem::path& path);

}  // namespace aero
