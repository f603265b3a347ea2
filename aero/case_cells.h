#pragma once
// Checked access to the per-box case matrices: the strip operations read one
// column for many boxes and must never step outside a matrix that was sized
// for another model or another set of reduced frequencies.

#include <cstddef>
#include <cstdint>

#include "aero/case_columns.h"
#include "model/aero_model_data.h"

namespace aero {

// Whether `m` has a row for each of the model's boxes and the column `column`.
template <class Matrix>
bool coversBoxColumn(const Matrix& m, std::size_t boxCount, std::int64_t column)
{
    return column >= 0 && column < m.cols() && static_cast<std::int64_t>(boxCount) <= m.rows();
}

// Whether box b holds a wind-tunnel DCP in `column`. The DCP read writes only
// onto the boxes of its own component that lie near its taps; every other box
// (a control surface's, a strip beyond the taps, a box model built since) keeps
// zero there.
inline bool hasTunnelDcpAt(const AeroModelData& model, std::size_t b, std::int64_t column)
{
    return coversBoxColumn(model.tunnelDcpCentre, model.boxes.size(), column) &&
           model.tunnelDcpCentre[static_cast<alglib::ae_int_t>(b)][static_cast<alglib::ae_int_t>(column)] != 0.0;
}

// Column of the unsteady matrices that the tabs' selections name: case column
// selectedCase + selectedModeOffset of the block of currentFrequency, taken as
// a signed 32-bit number as the tabs take it.
inline std::int64_t selectedUnsteadyColumn(const AeroModelData& model)
{
    const std::uint32_t column =
        unsteadyColumnIndex(model.modeCount, model.currentFrequency, model.selectedCase + model.selectedModeOffset);
    return static_cast<std::int32_t>(column);
}

}  // namespace aero
