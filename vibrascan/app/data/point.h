#pragma once
// One speed point of a vavivozavev mode, or a flutter crossing interpolated
// between two of them. Plain data: copying a point copies its marker labels.

#include <memory>
#include <string>
#include <vector>

namespace vibrascan {

class AeMode;

struct Point {
    float kfreq = 0.0f;  // reduced frequency (.evm files only)
    float sigma = 0.0f;  // sigma of the root (.ev2 files only)
    float Mach = 0.0f;   // .ev2 files only
    float speed = 0.0f;  // equivalent airspeed
    float re = 0.0f;     // angular frequency, flutter points only
    float im = 0.0f;     // flutter points only
    float G = 0.0f;      // damping g
    float f = 0.0f;      // frequency in Hz
    std::vector<std::string> mpf;  // marker labels of .ev2 rows
    std::weak_ptr<AeMode> Parent;  // the mode holding the point; unset on flutter points
};

}  // namespace vibrascan
