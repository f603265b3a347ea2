#pragma once
// Unsteady tunnel (or CFD) pressures of one case of one reduced frequency:
// "TUNEL" lines with x, y, z (columns 17-40), the real part (41-48) and the
// imaginary part (49-56), laid straight onto the left-side boxes of a main
// surface, its control surface and that surface's tab by inverse-distance
// weighting.

#include <cstdint>
#include <filesystem>

namespace aero {

struct AeroModelData;

// Writes column (modeCount + 15) block + caseColumn + offset of
// unsteadyTunnelCp (the column layout of the unsteady case columns) for every
// box with centre y below the model's position tolerance (model/model_lengths.h)
// of surface 0 (wing, aileron and aileron tab), 1 (horizontal tail, elevator
// and its tab) or 2 (vertical tail, rudder and its tab). Each box takes the
// points closer than 0.06 of the model's size (2 on a 33 m aircraft) to its
// centre, in x-y (vertical tail: x-z), weighted by one over the fourth power of
// the distance; a point within the position tolerance is taken alone, and a
// box without any point keeps its value. A point at the in-plane position of
// an earlier one (given twice, or the file's points again) is left out, and
// the user is told its line and the earlier one's.
//
// False, telling the user why and changing nothing, when the file cannot be
// read or has no valid record, the surface is not 0-2, caseColumn + offset
// lies outside its block (the file of a mode beyond modeCount), or the column
// lies outside unsteadyTunnelCp.
bool readUnsteadyTunnelFile(AeroModelData& model, std::uint32_t block, std::uint32_t surface,
                            std::uint32_t caseColumn, std::uint32_t offset,
                            const std::filesystem::path& path);

}  // namespace aero
