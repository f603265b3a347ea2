#pragma once
// Punch files of real eigenvectors for tests and benchmarks: modes of as many
// GRID points as asked, as Nastran punches them (a "$" header per mode, then
// for each GRID a line of its translations and a -CONT- line of its
// rotations).

#include <cmath>
#include <cstdint>
#include <string>

#include "common/text_format.h"

namespace testing_support {

// Mode `mode` (1-based) of `grids` GRID points.
inline std::string punchModeText(std::int64_t grids, int mode)
{
    std::string text = "$TITLE   = BENCH MODES\n$SUBTITLE=\n$LABEL   =\n$EIGENVECTOR\n$REAL OUTPUT\n"
                       "$SUBCASE ID =           1\n";
    text += common::cformat("$EIGENVALUE =  %13.7E  MODE = %5d\n", 100.0 * mode * mode, mode);
    for (std::int64_t g = 0; g < grids; ++g) {
        const double t3 = std::sin(1e-3 * static_cast<double>(mode * g));
        text += common::cformat("%10lld       G%18.6E%18.6E%18.6E\n", static_cast<long long>(g + 1), 0.0, 0.0, t3);
        text += common::cformat("-CONT-            %18.6E%18.6E%18.6E\n", 0.0, 1e-3 * t3, 0.0);
    }
    return text;
}

// Modes 1 to `modes`.
inline std::string punchModesText(std::int64_t grids, int modes)
{
    std::string text;
    for (int mode = 1; mode <= modes; ++mode)
        text += punchModeText(grids, mode);
    return text;
}

}  // namespace testing_support
