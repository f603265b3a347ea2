#pragma once
// The speeds of a mode, as the readers take them: in the order of the file,
// never going backwards.

#include <cstdint>
#include <string_view>
#include <vector>

#include "vibrascan/app/data/field_place.h"
#include "vibrascan/app/data/point.h"

namespace vibrascan {

// Refuses, as error 5 naming the mode, both speeds and `where`, a point whose
// speed lies below that of the mode's last point so far: a flutter speed
// would be interpolated between them, a speed the run never computed. A
// repeated speed is taken.
void checkSpeedFollows(const std::vector<Point>& points, const Point& next, std::int16_t mode,
                       const FieldPlace& where);

}  // namespace vibrascan
