#include "vibrascan/app/data/speed_order.h"

#include <string>

#include "common/text_format.h"
#include "vibrascan/app/data/app_error.h"

namespace vibrascan {

void checkSpeedFollows(const std::vector<Point>& points, const Point& next, std::int16_t mode,
                       const FieldPlace& where)
{
    if (points.empty() || !(next.speed < points.back().speed))
        return;
    throwError(errnum::InvalidArgument,
               common::cformat("mode %d: the speed %.7g comes after %.7g; the speeds of a mode must not go "
                               "backwards (",
                               int(mode), double(next.speed), double(points.back().speed)) +
                   where.text() + ")");
}

}  // namespace vibrascan
