#pragma once
// The aerodynamic boxes: every CAERO1 panel divided chordwise and spanwise into
// trapezoidal boxes, sorted by id, with their chord points, area and normal.

#include <cstdint>
#include <vector>

#include "model/aero_box.h"
#include "model/model_cards.h"

namespace aero {

struct AeroModelData;

// Division fractions of one direction of a card: k / count for k = 0..count in
// single precision, or, when count is 0, the values of every AEFACT list with
// SID `aefactId` in list order. A negative count gives none.
std::vector<float> divisionFractions(std::int32_t count, std::int32_t aefactId,
                                     const std::vector<AefactCard>& aefacts);

// Rebuilds `boxes` from the CAERO1 and AEFACT cards: ids, CAERO1 ids and
// corners, component code 0, ascending id. A card with fewer than two fractions
// in either direction makes no box.
void generateBoxes(AeroModelData& model);

// Edge mid-points, the 1/4-chord, centre and 3/4-chord points and the area of
// every box, from its corners.
void computeBoxPoints(AeroModelData& model);

// Unit normal of every box, from its corners.
void computeBoxNormals(AeroModelData& model);

// The first box that no computation can use, or null: one whose area is not
// above 0 or whose normal is not finite. Card values that pass every check of
// their own make such boxes when a division step or a chord is too small to
// move a corner in double precision.
const AeroBox* firstUnusableBox(const AeroModelData& model);

}  // namespace aero
