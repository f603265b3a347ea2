#pragma once
// Editing the corrected unsteady pressures (correctedUnsteadyCp) towards the
// reference ones (unsteadyTunnelCp): the real or the imaginary part of a set of
// boxes, in the shown block or in every block, in the shown column or in every
// column of a block, is scaled by a factor or takes the reference value.

#include <cstdint>
#include <optional>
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
};

// Applies the edit to correctedUnsteadyCp (ids that name no box and columns
// beyond a matrix are passed over), then mirrors the corrected pressures to the
// right side (mirrorUnsteadyCp) and refills the unsteady strip list.
void editCorrectedUnsteadyCp(AeroModelData& model, const UnsteadyEdit& edit,
                             const std::vector<std::uint32_t>& rowIds = {});

}  // namespace aero
