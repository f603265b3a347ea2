#include "ponderel/core/fit_listing.h"

#include <algorithm>
#include <cmath>
#include <span>

#include "common/numbers.h"
#include "common/text_format.h"
#include "ponderel/core/card_fields.h"

namespace ponderel {

namespace {

std::string number(const char* format, float value)
{
    return common::unsignedZero(common::cformat(format, value));
}

std::string inertiaLine(const char* label, float value, float target)
{
    // Without a target (zero) there is no error to give.
    const std::string error =
        target == 0.0f ? "     -" : number("%6.1f", inertiaErrorPercent(target, value));
    return label + number("%9.3f", value) + " Error:" + error;
}

// Masses that differ by less than this share differ by the rounding of the
// fit's single-precision sums (the masses a symmetric bay makes equal), which
// must not decide the GRID named.
constexpr float kRoundingShare = 1e-5f;

// The first record in record order whose mass equals `extreme` up to rounding.
std::size_t firstHolding(std::span<const float> masses, float extreme)
{
    const float reach = kRoundingShare * std::fabs(extreme);
    std::size_t r = 0;
    while (std::fabs(masses[r] - extreme) > reach)
        ++r;
    return r;
}

}  // namespace

float inertiaErrorPercent(float target, float value)
{
    return (target - value) * 100.0f / target;
}

bool metAsShown(float target, float value, float tolerance)
{
    if (target == 0.0f)
        return true;
    const float error = inertiaErrorPercent(target, value);
    if (!std::isfinite(error))
        return false;
    return std::fabs(common::leadingReal(common::cformat("%.1f", error))) <= tolerance;
}

std::string unconvergedText(const Bay& bay)
{
    std::string text;
    for (std::size_t i = 0; i < bay.unconverged.size(); ++i)
        text += (i == 0 ? "" : ", ") + bay.unconverged[i];
    return text;
}

FitListing listFitResults(const Bay& bay, const MassCandidate& result)
{
    FitListing listing;
    listing.lines = {
        "Mass: " + massNumber(result.mass, 10),
        "CG X: " + number("%10.4f", result.cg[0]),
        "CG Y: " + number("%10.4f", result.cg[1]),
        "CG Z: " + number("%10.4f", result.cg[2]),
        inertiaLine("Ixx: ", result.inertia[0], bay.ixx),
        inertiaLine("Iyy: ", result.inertia[1], bay.iyy),
        inertiaLine("Izz: ", result.inertia[2], bay.izz),
        inertiaLine("Ihh: ", result.hingeInertia, bay.ihhTarget),
    };
    if (!bay.unconverged.empty())
        listing.lines.push_back("Not converged: " + unconvergedText(bay));

    const std::size_t count = std::min(bay.gridMasses.size(), result.masses.size());
    if (count == 0)
        return listing;
    const std::span<const float> masses(result.masses.data(), count);
    const auto [smallest, largest] = std::minmax_element(masses.begin(), masses.end());
    const std::size_t lightest = firstHolding(masses, *smallest);
    const std::size_t heaviest = firstHolding(masses, *largest);
    listing.smallerMass = massNumber(masses[lightest], 8);
    listing.smallerMassGrid = common::cformat("%8i", bay.gridMasses[lightest].gridId);
    listing.biggerMass = massNumber(masses[heaviest], 8);
    listing.biggerMassGrid = common::cformat("%8i", bay.gridMasses[heaviest].gridId);
    return listing;
}

FitListing storedFitListing(const Bay& bay)
{
    // Records made from a new GRID list weigh nothing until the next fit; a
    // fit spreads the bay's mass, which is never zero, over them. Without
    // them the model values are no fit of these GRIDs (or none at all).
    const bool fitted = std::any_of(bay.gridMasses.begin(), bay.gridMasses.end(),
                                    [](const GridMass& g) { return g.mass != 0.0f; });
    if (!fitted)
        return {};
    MassCandidate stored;
    stored.mass = bay.mass;
    stored.cg = bay.modelCg;
    stored.inertia = {bay.modelIxx, bay.modelIyy, bay.modelIzz};
    stored.hingeInertia = bay.modelIhh;
    for (const GridMass& g : bay.gridMasses)
        stored.masses.push_back(g.mass);
    return listFitResults(bay, stored);
}

}  // namespace ponderel
