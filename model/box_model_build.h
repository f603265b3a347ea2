#pragma once
// The box model that the CAERO1 and AEFACT cards determine, built aside and
// then handed to the model whole, so that running out of memory half-way never
// leaves the model with boxes and per-box arrays of different sizes.

#include <cstdint>
#include <optional>
#include <string>

namespace aero {

struct AeroModelData;

// A box of the cards that no computation can use (no area, or a normal that
// is no number), with why in words that name the box, its CAERO1 card and the
// AEFACT lists dividing the card.
struct UnusableBox {
    std::int32_t caeroId = 0;
    std::string why;
};

// From the cards and keys of `staged`: the boxes and their geometry, component
// codes, mirror pairs, the box vertex arrays and the per-box case matrices
// (zero, with the correction factors at 1 and the complex factors at 1 + 0i).
// Stops after the box geometry, giving the first unusable box, when there is
// one: such a model must not be adopted.
[[nodiscard]] std::optional<UnusableBox> buildBoxModel(AeroModelData& staged);

// Hands the cards, keys, boxes, box vertex arrays and per-box case matrices of
// `staged` to `model` by exchange (the complex factors then come from no
// file) and counts a new boxModelBuild; nothing here allocates, so it cannot
// fail.
void adoptBoxModel(AeroModelData& model, AeroModelData& staged);

// Empties what was computed for the boxes of before (AIC, correction matrices,
// AJJ, mode splines, selections, per-box overlays): it no longer describes the
// boxes, even when their number is the same, and once empty every command that
// needs it refuses until it is made again.
void discardBoxResults(AeroModelData& model);

}  // namespace aero
