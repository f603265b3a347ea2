#pragma once
// The result of a fit as the control panel lists it.

#include <string>
#include <vector>

#include "ponderel/core/mass_properties.h"

namespace ponderel {

struct FitListing {
    // "Mass: ", "CG X: ", "CG Y: ", "CG Z: ", then "Ixx: ", "Iyy: ", "Izz: ",
    // "Ihh: " each with its error against the bay's target in percent.
    std::vector<std::string> lines;
    // "Smaller Mass" and "Bigger Mass": the mass ("%8.3f") and the first GRID in
    // record order that holds it ("%8i").
    std::string smallerMass;
    std::string smallerMassGrid;
    std::string biggerMass;
    std::string biggerMassGrid;
};

// `result` holds one mass per record of `bay.gridMasses`, in the same order.
FitListing listFitResults(const Bay& bay, const MassCandidate& result);

}  // namespace ponderel
