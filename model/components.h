#pragma once
// Aircraft components of the boxes and the mirror pairs of the two sides.
//
// A box's component follows from its id and the id ranges of the model. The
// aircraft is modelled on both sides: a left box (centre y < -0.0001) and a
// right box (centre y > 0.0001) form a mirror pair when the right centre lies
// within 0.001 of the left centre reflected in y = 0.

#include <cstddef>
#include <cstdint>
#include <vector>

#include "model/aero_box.h"

namespace aero {

struct AeroModelData;

// Sets the component code of every box from the model's id ranges; a box in no
// range keeps its code. Control surfaces and tabs are tested after their main
// surfaces and the winglet last, so the last matching range wins.
void assignComponentCodes(AeroModelData& model);

bool isMirrorPair(const AeroBox& left, const AeroBox& right);

struct MirrorPair {
    std::size_t left = 0;   // index in the model's boxes
    std::size_t right = 0;
};

// Every mirror pair, ordered by left index and then by right index.
std::vector<MirrorPair> mirrorPairs(const AeroModelData& model);

// Copies the correction-factor row (when the factor matrix has rows for both
// boxes) and the component code of every left box to its right partner. A right
// box with several partners ends with the last one's.
void mirrorBoxes(AeroModelData& model);

// Position of the first box with this id, or the number of boxes when none has it.
std::size_t findBoxIndex(const AeroModelData& model, std::uint32_t id);

}  // namespace aero
