#pragma once
// Editing the corrected unsteady pressures (correctedUnsteadyCp) towards the
// reference ones (unsteadyTunnelCp): the real or the imaginary part of a set of
// boxes, in the shown block or in every block, in the shown column or in every
// column of a block, is scaled by a factor or takes the reference value.

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace aero {

struct AeroModelData;

enum class ComplexPart { Real, Imaginary };

enum class EditBoxes {
    Component,  // the boxes of selectedComponent (inUnsteadyComponent)
    Strip,      // the boxes of selectedBoxIds
    Rows,       // the boxes of the given ids
};

enum class EditBlocks { Current, All };      // currentFrequency's block, or every block
enum class EditColumns { Shown, WholeBlock };  // the shown case or mode, or every column

struct UnsteadyEdit {
    ComplexPart part = ComplexPart::Real;
    EditBoxes boxes = EditBoxes::Component;
    EditBlocks blocks = EditBlocks::Current;
    EditColumns columns = EditColumns::Shown;
    std::optional<double> factor;  // rounded to single precision; none: take the reference value
    std::string factorField;       // the field the factor was typed into, for the refusals
};

// Applies the edit to correctedUnsteadyCp (ids that name no box are passed
// over), then mirrors the corrected pressures to the right side
// (mirrorUnsteadyCp) and refills the unsteady strip list.
//
// False, told to the user with nothing changed, when no unsteady pressures
// have been computed for the blocks and columns the edit reaches, the factor
// is 0 (it would delete the pressures) or beyond single precision, or the set
// holds no box.
bool editCorrectedUnsteadyCp(AeroModelData& model, const UnsteadyEdit& edit,
                             const std::vector<std::uint32_t>& rowIds = {});

}  // namespace aero
