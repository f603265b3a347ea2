#pragma once
// The structural mode shapes of the Non Stationary tab: a punch file of real
// eigenvectors whose grid points are the boxes, one to one and in box order,
// turned into the downwash of every mode at every reduced frequency.

#include <filesystem>
#include <vector>

namespace aero {

struct AeroModelData;

// Sizes unsteadyDownwash and initialUnsteadyDownwash to one row per box and
// (modes + 15) columns per reduced frequency, all zero, and sets modeCount and
// frequencyCount. For mode number n (column 15 + n - 1 of each block) and box
// i the value is (-R2, 2 k / CHORD_REF x T3), k the block's reduced frequency.
// Then unsteadyDownwash is made symmetric or antisymmetric between mirrored
// boxes; initialUnsteadyDownwash keeps the values as read. modeNumbers gets the
// file's mode numbers in file order.
//
// False, telling the user (naming the line) and changing nothing, when the
// file cannot be read ("cannot open Mode Shape file "), holds no real
// eigenvectors, has grid points under no "$EIGENVALUE = ... MODE = n" line,
// its modes are not numbered 1 to their count in file order, a mode does not
// give one grid point a box, or CHORD_REF is 0.
bool readUnsteadyModeShapes(AeroModelData& model, const std::filesystem::path& path,
                            const std::vector<double>& reducedFrequencies, std::vector<int>& modeNumbers);

}  // namespace aero
