#pragma once
// Foil sections from the cuts of the CFD surface: each cut is split into its two
// surfaces, ordered from the leading to the trailing edge, and both are sampled
// at the same chordwise stations to give the pressure jump (lower surface less
// upper surface) of every result file.
//
// A cut that cannot give a section (no points, fewer than two points on a
// surface, all points at one x, surfaces that do not overlap along x) is left
// empty, and the user is told which planes gave none; the run goes on.

#include <cstddef>

namespace aero {

struct AeroModelData;

inline constexpr std::size_t resampledStationCount = 50;

// Replaces cutSectionsA (points above the cut's mean line; for vertical
// components the points with y > 0) and cutSectionsB (the others), one list
// each per cut of cutPolylines, ordered by x. Steps the progress once per cut.
void buildCutSections(AeroModelData& model);

// Replaces resampledSections: per cut, 50 points at equal steps strictly between
// the common first and last x of its two surfaces, at the y and z where the
// plane crosses the leading edge of a box of selectedComponent (without such a
// box, those of the section's leading point), each with the pressure jump of
// every result file. Steps the progress once per cut.
void resampleCutSections(AeroModelData& model);

}  // namespace aero
