#pragma once
// The spider builder's whole run: for each node selection, a new node at the
// selection's centroid and an interpolating rigid element on it that lists the
// selected nodes; it ends when the user cancels a selection.

#include "common/core_ui.h"
#include "nodehub3/core/model_interface.h"

namespace nodehub3 {

inline constexpr const char* selectionTitle = "Select Nodes for RBE3 Spider";

// Failures of a pass are reported through `ui`; the loop then asks again. A
// selection whose nodes lie on one line (or at one point) would leave the
// reference node's rotations undetermined: the user is asked whether to change
// it, and the set is then offered again as it stands; only "No" writes it.
void MainCode(Model& model, common::CoreUi& ui);

}  // namespace nodehub3
