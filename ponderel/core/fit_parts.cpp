#include "ponderel/core/fit_parts.h"

#include <algorithm>
#include <cmath>

namespace ponderel {

bool runParts(common::CoreUi& ui, std::size_t count, const std::function<void(std::size_t)>& part)
{
    for (std::size_t p = 0; p < count; ++p) {
        if (ui.cancelRequested())
            return false;
        ui.runAside([&] { part(p); });
        ui.progressStep();
    }
    return true;
}

std::size_t partsFor(double units, double perPart)
{
    return std::max<std::size_t>(1, static_cast<std::size_t>(std::ceil(units / perPart)));
}

}  // namespace ponderel
