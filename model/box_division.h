#pragma once
// The division of one CAERO1 panel into boxes, as the AeroModel tab edits it:
// the fractions of one direction (span or chord) of a panel, and a new division
// written into the cards with the box model rebuilt from them.

#include <cstdint>
#include <string>
#include <vector>

namespace aero {

struct AeroModelData;

enum class DivisionDirection { Span, Chord };

struct CaeroDivision {
    // Of every AEFACT list of the direction (SID LSPAN or LCHORD), in card order.
    std::vector<float> fractions;
    // Intervals of those fractions, or the card's NSPAN or NCHORD without them.
    std::int32_t divisions = 0;
    std::uint64_t boxCount = 0;  // boxes the panel makes
};

// Makes CAERO1 `caeroId` the selected panel (selectedCaero, its boxes red in
// the view) and editedAefactId the AEFACT id of `direction`; gives its division
// in that direction. Without such a card nothing but the selection changes and
// the division is empty.
CaeroDivision selectCaeroDivision(AeroModelData& model, std::int32_t caeroId,
                                  DivisionDirection direction);

// Why `fractions` cannot divide a panel, or empty when they can: at least two,
// from 0 to 1, each larger than the one before.
std::string divisionProblem(const std::vector<float>& fractions);

struct AppliedDivision {
    bool applied = false;
    bool fractionsWritten = false;  // into an AEFACT list, as opposed to a count only
    std::uint64_t boxCount = 0;     // boxes the panel makes now
};

// Gives CAERO1 `caeroId` the division of `direction`: a card divided by count
// gets `divisions` as its NSPAN or NCHORD; the AEFACT list of that direction
// gets `fractions` (a list spread over several cards of one SID goes whole into
// the first, the others are dropped). Then rebuilds the box model as reading
// the model file does (component codes from the id ranges only, correction
// factors 1) and empties every result computed for the boxes of before (AIC,
// AJJ, WKK matrices, mode splines, box overlays), so that the commands that
// need them refuse until they are made again. Refused, with the user told why
// and the model as it was, when no card has that EID, when the count is below
// 1, when the fractions for an AEFACT list are none or no division, when a
// direction divided by count is given fractions other than its equal division
// (they could not be kept), when the panel is divided so already, or when the
// new division makes a box of no area (a step too small for the panel's size).
AppliedDivision applyDivision(AeroModelData& model, std::int32_t caeroId,
                              DivisionDirection direction, std::int32_t divisions,
                              const std::vector<float>& fractions);

}  // namespace aero
