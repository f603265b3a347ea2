#pragma once

namespace aero {

struct AeroModelData;

// Sizes the influence matrices and strength vectors of the panel method for the
// panels and wake-row panels of the mesh read last, all zero. A 2-D run
// (threeD false) leaves the source matrix and vector as they are. On failure
// (out of memory) it says so through the model's interface and returns false,
// with the arrays of the model unchanged. Without wake-row panels the wake
// influence matrix is 0 x 0.
bool sizePanelSolverArrays(AeroModelData& model, bool threeD);

}  // namespace aero
