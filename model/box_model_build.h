#pragma once
// The box model that the CAERO1 and AEFACT cards determine, built aside and
// then handed to the model whole, so that running out of memory half-way never
// leaves the model with boxes and per-box arrays of different sizes.

namespace aero {

struct AeroModelData;

// From the cards and keys of `staged`: the boxes and their geometry, component
// codes, mirror pairs, the box vertex arrays and the per-box case matrices
// (zero, with the correction factors at 1 and the complex factors at 1 + 0i).
void buildBoxModel(AeroModelData& staged);

// Hands the cards, keys, boxes, box vertex arrays and per-box case matrices of
// `staged` to `model` by exchange; nothing here allocates, so it cannot fail.
void adoptBoxModel(AeroModelData& model, AeroModelData& staged);

// Empties what was computed for the boxes of before (AIC, correction matrices,
// AJJ, mode splines, selections, per-box overlays): it no longer describes the
// boxes, even when their number is the same, and once empty every command that
// needs it refuses until it is made again.
void discardBoxResults(AeroModelData& model);

}  // namespace aero
