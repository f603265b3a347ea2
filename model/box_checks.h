#pragma once
// Box sizes against the rule of thumb that a box chord should not exceed
// 0.02 V / f: the boxes too long for the lowest speed and highest frequency of
// interest are picked out in the view.

#include <optional>

namespace aero {

struct AeroModelData;

// 0.02 V / f in metres for V in knots and f in Hz (0.010288879 = 0.02 x the
// metres per second of a knot), in single precision.
float recommendedBoxChord(float speedKnots, float frequencyHz);

// Colours the boxes longer than the recommended chord red, the others blue, and
// gives that chord; nullopt, with the user told and the view as it was, unless
// both V and f are above 0.
std::optional<float> checkBoxChords(AeroModelData& model, float speedKnots, float frequencyHz);

}  // namespace aero
