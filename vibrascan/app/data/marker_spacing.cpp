#include "vibrascan/app/data/marker_spacing.h"

#include "common/numbers.h"

namespace vibrascan {

std::optional<SpacingRefusal> markerSpacingRefusal(std::string_view typed)
{
    const std::optional<double> spacing = common::typedRealOrInfinity(typed);
    if (!spacing || !(*spacing > 0.0))
        return SpacingRefusal{"The spacing must be greater than zero!", "1"};
    if (*spacing > double(largestMarkerSpacing)) {
        const std::string largest = std::to_string(largestMarkerSpacing);
        return SpacingRefusal{"The spacing is too large: the largest is " + largest + "!", largest};
    }
    return std::nullopt;
}

}  // namespace vibrascan
