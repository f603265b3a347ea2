#pragma once
// The "Compute AIC" step: influence matrices of the body panels and of the wake
// row on every collocation point, and the Kutta condition that folds the wake
// row into the doublet matrix. Row i is the equation of body panel i.
//
// 3-D (potential form): entries are perturbation potentials per unit constant
// source or doublet density of the sending panel. 2-D (thin vortex-ring
// surface): entries are normal velocities per unit ring circulation.
//
// The matrices must have been sized for the current mesh
// (sizePanelSolverArrays) and the wake-row geometry be current
// (updateWakeRowGeometry). Each fill runs in parallel over the receiving
// panels; every thread writes its own rows, so the result does not depend on
// the number of threads.

namespace aero {

struct AeroModelData;

// sourceInfluence and doubletInfluence; the doublet diagonal is 0.5.
void computePanelAic3D(AeroModelData& model);
// wakeInfluence: potential of each wake-row panel's unit doublet. Panels
// without length give a zero column.
void computeWakeInfluence3D(AeroModelData& model);
// Adds wake column k to the column of its upper and subtracts it from that of
// its lower trailing-edge panel: the wake strength is their difference. Runs
// once on each freshly filled doublet matrix.
void applyKuttaCondition3D(AeroModelData& model);

// doubletInfluence: normal velocity of each body panel's unit vortex ring.
void computePanelAic2D(AeroModelData& model);
// wakeInfluence: normal velocity of each wake-row panel's unit vortex ring;
// panels without length give a zero column.
void computeWakeInfluence2D(AeroModelData& model);
// Adds wake column k to the column of its trailing-edge panel (lowerPanel).
void applyKuttaCondition2D(AeroModelData& model);

}  // namespace aero
