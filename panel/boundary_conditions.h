#pragma once
// The "Apply BC" step: the free stream of the step, the velocity of the shed
// wake at every collocation point, and the doublet strengths of the body panels
// from the influence matrices of the step.
//
// 3-D: source strengths sigma = onset velocity . normal, then
// doubletInfluence mu = -sourceInfluence sigma. 2-D: doubletInfluence mu =
// -(onset velocity . normal). The onset velocity is free stream + shed-wake
// velocity + motion velocity.

namespace aero {

struct AeroModelData;

// False when the doublet system is singular: the user is told, and the
// strengths (doublets, previousDoublets, sources) stay those of the step before.
bool applyBoundaryConditions3D(AeroModelData& model);
bool applyBoundaryConditions2D(AeroModelData& model);

}  // namespace aero
