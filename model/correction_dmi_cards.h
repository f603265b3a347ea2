#pragma once
// DMI cards of the fitted correction matrices and of the per-box ALFA factors,
// as Nastran reads them in the files of the WKK tab: appended to a text, or
// (the matrices of n x n entries) written into a file column by column
// (writeCards), after the report of "$" lines where there is one. The
// small-field WDOWNJJ of a downwash matrix is dmiWdownjjCards
// (model/dmi_cards.h).
//
// A value whose fixed-point text would be wider than its field is written in
// a form that fits it (common/text_format.h), so columns never shift.

#include <string>

#include <libalglib/ap.h>

#include "model/dmi_card_layout.h"

namespace aero {

struct AeroModelData;

enum class WkkComments { ComponentOnly, WithBoxIdAndCentre };

// WKK of 2n rows, n the boxes, diagonal: each box's ALFA factor (column 0 of
// correctionFactors, which must hold a row per box) at rows 2i+1 and 2i+2, one
// card each, with the box's component (and its id and centre) in a comment
// whose numbers stand apart however wide they are.
void appendWkkDiagonalDmi(const AeroModelData& model, WkkComments comments, std::string& out);

// The cards of the matrices hold a reference to it: it must outlive them.

// WKK of 2n rows from an n x n matrix M, in double precision: M(i, j) at
// (2i-1, 2j-1) and (2i, 2j), every entry with its row index; entries of
// magnitude `threshold` or less are left out.
DmiMatrixCards wkkLargeCards(const alglib::real_2d_array& source, double threshold);
void appendWkkLargeDmi(const alglib::real_2d_array& source, double threshold, std::string& out);

// WDOWNJJ in double precision with exponent "D0"; entries of magnitude 1e-9
// or less are left out, a row index before each run of consecutive rows.
DmiMatrixCards wdownjjLargeCards(const alglib::real_2d_array& wdownjj);
void appendWdownjjLargeDmi(const alglib::real_2d_array& wdownjj, std::string& out);

// WJJ with every entry, zeros included.
DmiMatrixCards wjjLargeCards(const alglib::real_2d_array& wjj);
void appendWjjLargeDmi(const alglib::real_2d_array& wjj, std::string& out);

}  // namespace aero
