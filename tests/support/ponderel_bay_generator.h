#pragma once
// Bays of any number of GRIDs for the fitting tests and benchmarks: the GRIDs
// of a wing box or of a fuselage's half frames at fixed pseudo-random places
// (no two alike, no symmetry a fit could settle by rounding), and targets that
// a known uneven spread of the mass meets, so that every target is reachable.

#include <cmath>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <vector>

#include "ponderel/core/fit_request.h"
#include "ponderel/core/mass_properties.h"

namespace testing_support {

struct GeneratedBay {
    ponderel::MassModel model;  // the mesh of the bay's GRIDs and one bay
    ponderel::FitRequest request;  // every GRID, in mesh order, tolerances 10 %
};

// A bay whose targets are the mass properties of `known`.
inline ponderel::Bay bayMeeting(const ponderel::MassCandidate& known)
{
    ponderel::Bay bay;
    bay.mass = known.mass;
    bay.cg = known.cg;
    bay.ixx = known.inertia[0];
    bay.iyy = known.inertia[1];
    bay.izz = known.inertia[2];
    bay.ihhTarget = known.hingeInertia;
    return bay;
}

namespace generated_bay_detail {

// The same numbers on every platform, in [0, 1).
class Sequence {
public:
    double next()
    {
        state_ = state_ * 6364136223846793005ULL + 1442695040888963407ULL;
        return double(state_ >> 11) / double(1ULL << 53);
    }

private:
    std::uint64_t state_ = 20240611;
};

inline GeneratedBay bayOf(std::vector<ponderel::FemGrid> grids, const std::vector<float>& masses,
                          ponderel::BayComponent component)
{
    GeneratedBay bay;
    for (const ponderel::FemGrid& g : grids)
        bay.request.gridIds.push_back(g.id);
    bay.request.tolerance = {10, 10, 10};
    bay.model.replaceMesh(std::move(grids), {}, {});
    const std::optional<int> mirrorOffset =
        ponderel::mirrorOffsetFor(component, bay.request.rightSideOffset);
    const std::vector<ponderel::GridMass> records =
        ponderel::buildGridTable(bay.model, bay.request.gridIds, mirrorOffset);
    ponderel::MassCandidate known;
    known.masses = masses;
    if (mirrorOffset)
        known.masses.insert(known.masses.end(), masses.begin(), masses.end());
    ponderel::computeMassProperties(records, {}, known);

    ponderel::Bay target = bayMeeting(known);
    target.id = 1;
    bay.model.bays = {target};
    bay.model.componentType = component;
    return bay;
}

}  // namespace generated_bay_detail

// A wing box 2 m in chord and 3 m in span, swept, its GRIDs on both skins;
// heavier aft and outboard.
inline GeneratedBay generatedWingBay(std::size_t gridCount)
{
    generated_bay_detail::Sequence random;
    std::vector<ponderel::FemGrid> grids;
    std::vector<float> masses;
    for (std::size_t k = 0; k < gridCount; ++k) {
        const double chordwise = random.next();
        const double spanwise = random.next();
        const double skin = k % 2 == 0 ? 1.0 : -1.0;
        const double depth = 0.15 + 0.05 * std::sin(M_PI * chordwise);
        grids.push_back({int(1001 + k), float(2.0 * chordwise + 0.4 * spanwise),
                         float(3.0 * spanwise), float(skin * depth + 0.1 * spanwise)});
        masses.push_back(float(1.0 + chordwise + 0.5 * spanwise * spanwise));
    }
    return generated_bay_detail::bayOf(std::move(grids), masses, ponderel::BayComponent::Wing);
}

// Half frames (y >= 0) of a fuselage 1.8 m in radius over 2.5 m of its length;
// heavier at the floor and forward. The fit adds the mirror images.
inline GeneratedBay generatedFuselageBay(std::size_t gridCount)
{
    generated_bay_detail::Sequence random;
    std::vector<ponderel::FemGrid> grids;
    std::vector<float> masses;
    for (std::size_t k = 0; k < gridCount; ++k) {
        const double station = random.next();
        const double angle = M_PI * (random.next() - 0.5);
        const double radius = 1.8 + 0.02 * random.next();
        grids.push_back({int(2001 + k), float(10.0 + 2.5 * station),
                         float(radius * std::cos(angle)), float(radius * std::sin(angle))});
        masses.push_back(float(1.0 + 0.6 * std::exp(-2.0 * (angle + 0.6) * (angle + 0.6)) +
                               0.3 * (1.0 - station)));
    }
    return generated_bay_detail::bayOf(std::move(grids), masses,
                                       ponderel::BayComponent::Fuselage);
}

}  // namespace testing_support
