#pragma once
// Bays whose targets are the mass, centre of gravity, inertias and hinge-line
// inertia of a known spread of positive masses over their picked GRIDs (and
// the mirror images the fit adds): a fit can reach every target exactly.

#include <cmath>
#include <array>
#include <functional>
#include <optional>
#include <vector>

#include "ponderel/core/fit_request.h"
#include "ponderel/core/mass_properties.h"
#include "tests/support/ponderel_bay_generator.h"
#include "tests/support/recording_ui.h"

namespace ponderel_test {

struct KnownSpreadBay {
    // `massAt` gives each picked GRID its mass; a mirror record gets the mass
    // of its GRID. The request picks every GRID of `grids`, in order, with
    // tolerances of 10 percent.
    KnownSpreadBay(std::vector<ponderel::FemGrid> grids, ponderel::BayComponent component,
                   const std::function<float(const ponderel::FemGrid&)>& massAt,
                   const ponderel::HingeLine& hinge = {})
    {
        model.ui = &ui;
        model.hingeA = hinge.a;
        model.hingeB = hinge.b;
        for (const ponderel::FemGrid& g : grids)
            request.gridIds.push_back(g.id);
        ponderel::MassCandidate known;
        for (const ponderel::FemGrid& g : grids)
            known.masses.push_back(massAt(g));
        const std::optional<int> mirrorOffset =
            ponderel::mirrorOffsetFor(component, request.rightSideOffset);
        if (mirrorOffset) {
            const std::vector<float> picked = known.masses;
            known.masses.insert(known.masses.end(), picked.begin(), picked.end());
        }
        model.replaceMesh(std::move(grids), {}, {});
        const std::vector<ponderel::GridMass> records =
            ponderel::buildGridTable(model, request.gridIds, mirrorOffset);
        ponderel::computeMassProperties(records, hinge, known);

        ponderel::Bay bay = testing_support::bayMeeting(known);
        bay.id = 3;
        model.bays = {bay};
        model.componentType = component;
        request.tolerance = {10, 10, 10};
    }

    ponderel::Bay& bay() { return model.bays[0]; }

    testing_support::RecordingUi ui;
    ponderel::MassModel model;
    ponderel::FitRequest request;
};

// Five fuselage frames of radius 1 at x = 0 ... 4, each the half on the side
// y >= 0 with five GRIDs 45 degrees apart: the top and bottom ones on the
// plane y = 0, the others as far from the x axis up to rounding. More mass
// forward and up: the centre of gravity lies near (1.42, 0, 0.30).
inline std::vector<ponderel::FemGrid> fuselageFrames()
{
    std::vector<ponderel::FemGrid> grids;
    int id = 101;
    for (int station = 0; station < 5; ++station) {
        for (int step = -2; step <= 2; ++step) {
            const double angle = step * M_PI / 4.0;
            const bool onPlane = step == -2 || step == 2;
            grids.push_back({id++, float(station), onPlane ? 0.0f : float(std::cos(angle)),
                             float(std::sin(angle))});
        }
    }
    return grids;
}

inline float forwardAndUp(const ponderel::FemGrid& g)
{
    return float(std::exp(-0.3 * g.x) * (1.0 + 0.5 * g.z));
}

// A control surface of 4 x 5 GRIDs behind its hinge line, which runs along y
// at x = 2 from y = 4 to y = 6.
inline std::vector<ponderel::FemGrid> aileronGrids()
{
    std::vector<ponderel::FemGrid> grids;
    int id = 201;
    for (int chordwise = 0; chordwise < 4; ++chordwise) {
        for (int spanwise = 0; spanwise < 5; ++spanwise)
            grids.push_back({id++, 2.1f + 0.2f * float(chordwise), 4.0f + 0.5f * float(spanwise),
                             0.02f * float(chordwise)});
    }
    return grids;
}

inline const ponderel::HingeLine aileronHinge{{2.0f, 4.0f, 0.0f}, {2.0f, 6.0f, 0.0f}};

// Heavier near the hinge and outboard.
inline float noseHeavy(const ponderel::FemGrid& g)
{
    return float(std::exp(-1.5 * (g.x - 2.1)) * (1.0 + 0.2 * (g.y - 4.0)));
}

}  // namespace ponderel_test
