#pragma once
// The end of a "Genetic" fit: of the candidates and the means of every two of
// them, the one whose masses are spread most evenly becomes the bay's result.

#include "ponderel/core/pairwise_step.h"

namespace ponderel {

// Puts the winner into trialPopulation[0] and returns it; its masses go to the
// bay's GRID records, its cg, inertias and hinge inertia to the bay's model
// values. Among equal spreads the one met first stays: single candidates before
// pair means. The bay's targets and tolerances are left alone.
const MassCandidate& selectBestCandidate(FitWorkspace& workspace, Bay& bay);

}  // namespace ponderel
