#include "ponderel/core/fit_listing.h"

#include <algorithm>
#include <cmath>

#include "common/text_format.h"

namespace ponderel {

namespace {

std::string inertiaLine(const char* label, float value, float target)
{
    const float error = (value - target) * 100.0f / target;
    // A zero target gives "nan" (a NaN's sign means nothing) or "inf".
    return common::cformat("%s%9.3f Error:%6.1f", label, value,
                           std::isnan(error) ? std::fabs(error) : error);
}

}  // namespace

FitListing listFitResults(const Bay& bay, const MassCandidate& result)
{
    FitListing listing;
    listing.lines = {
        common::cformat("Mass: %10.3f", result.mass),
        common::cformat("CG X: %10.4f", result.cg[0]),
        common::cformat("CG Y: %10.4f", result.cg[1]),
        common::cformat("CG Z: %10.4f", result.cg[2]),
        inertiaLine("Ixx: ", result.inertia[0], bay.ixx),
        inertiaLine("Iyy: ", result.inertia[1], bay.iyy),
        inertiaLine("Izz: ", result.inertia[2], bay.izz),
        inertiaLine("Ihh: ", result.hingeInertia, bay.ihhTarget),
    };

    const std::size_t count = std::min(bay.gridMasses.size(), result.masses.size());
    if (count == 0)
        return listing;
    std::size_t smallest = 0;
    std::size_t largest = 0;
    for (std::size_t r = 1; r < count; ++r) {
        if (result.masses[r] < result.masses[smallest])
            smallest = r;
        if (result.masses[r] > result.masses[largest])
            largest = r;
    }
    listing.smallerMass = common::cformat("%8.3f", result.masses[smallest]);
    listing.smallerMassGrid = common::cformat("%8i", bay.gridMasses[smallest].gridId);
    listing.biggerMass = common::cformat("%8.3f", result.masses[largest]);
    listing.biggerMassGrid = common::cformat("%8i", bay.gridMasses[largest].gridId);
    return listing;
}

}  // namespace ponderel
