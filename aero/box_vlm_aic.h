#pragma once

#include <optional>

#include <libalglib/ap.h>

#include "common/core_ui.h"
#include "model/dense_linear_algebra.h"

namespace aero {

struct AeroModelData;

// The steady AIC of the box model by a horseshoe-vortex lattice at the model's
// Mach number: one horseshoe on the quarter-chord line of every box, its legs
// trailing downstream to infinity, its collocation point at the
// three-quarter-chord point, Prandtl-Glauert scaled. The AIC is the same for
// the model in any length unit.
// Stores the inverse of the influence matrix scaled so that aic * w gives the
// pressure jumps for normal-wash w. False, told to the user, for Mach >= 1, a
// model without boxes or a singular influence matrix, and false without a word
// when the user cancels (looked for between row blocks and between the steps
// of the inverse); aic is then unchanged.
bool computeBoxVlmAic(AeroModelData& model);

// The checks computeBoxVlmAic makes before it computes, a refusal told: true
// when it would run.
bool boxVlmAicReady(const AeroModelData& model);

// The influence matrix alone: entry (i, j) is the normal-wash at box i's
// collocation point of box j's unit horseshoe. Rows are computed in parallel;
// `influence` must be boxes x boxes. False when the user cancelled (influence
// then partly filled).
bool assembleBoxInfluence(const AeroModelData& model, double beta, alglib::real_2d_array& influence);

// The influence matrix inverted where it lies, as computeBoxVlmAic inverts
// it: step by step (linalg::SteppedInverse), its two long library calls run
// aside, the bar of `ui` moved by the work each step did. nullopt when the
// user cancelled, which is looked for after every step (influence then holds
// nothing of use), else the inverse's result.
std::optional<linalg::Result> invertBoxInfluence(common::CoreUi& ui, alglib::real_2d_array& influence);

}  // namespace aero
