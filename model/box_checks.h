#pragma once
// Box sizes against two rules of thumb, the boxes that break one picked out in
// the view: a box chord should not exceed 0.02 V / f for the lowest speed and
// highest frequency of interest, and a box's span over its chord should stay
// below a limit.

#include <optional>

namespace aero {

struct AeroModelData;

// 0.02 V / f in metres for V in knots and f in Hz (0.010288879 = 0.02 x the
// metres per second of a knot), in single precision.
float recommendedBoxChord(float speedKnots, float frequencyHz);

// Colours the boxes longer than the recommended chord red, the others blue, and
// gives that chord; nullopt, with the user told which field is at fault and the
// view as it was, unless both V and f are above 0.
std::optional<float> checkBoxChords(AeroModelData& model, float speedKnots, float frequencyHz);

// Colours the boxes whose span over chord exceeds `limit` red, the others blue;
// false, with the user told and the view as it was, unless the limit is above
// 0 (at 0 or below every box would be picked out).
bool checkBoxAspectRatios(AeroModelData& model, float limit);

}  // namespace aero
