#pragma once
// The result of a fit as the control panel lists it.

#include <string>
#include <vector>

#include "ponderel/core/mass_properties.h"

namespace ponderel {

struct FitListing {
    // "Mass: " (massNumber, 10 columns), "CG X: ", "CG Y: ", "CG Z: ", then "Ixx: ", "Iyy: ", "Izz: ",
    // "Ihh: " each with its error, (target - value) x 100 / target; then, when
    // the bay's last fit left quantities unmet, "Not converged:" naming them.
    std::vector<std::string> lines;
    // "Smaller Mass" and "Bigger Mass": the GRID ("%8i") of the smallest
    // (largest) mass and its mass (massNumber, 8 columns); of masses equal up
    // to the fit's rounding, the first in record order.
    std::string smallerMass;
    std::string smallerMassGrid;
    std::string biggerMass;
    std::string biggerMassGrid;
};

// An inertia's error in percent, (target - value) x 100 / target: positive when
// the fit falls short of the target, as the distribution file writes it.
float inertiaErrorPercent(float target, float value);

// True when the error of `value`, as the listing shows it (one decimal),
// lies within `tolerance` percent of `target`: a quantity shown as met is
// met, whatever lies below the shown precision. Without a target (zero) there
// is no error to judge, and the quantity counts as met.
bool metAsShown(float target, float value, float tolerance);

// The quantities the bay's last fit left unmet, as "CG in X, Ixx".
std::string unconvergedText(const Bay& bay);

// `result` holds one mass per record of `bay.gridMasses`, in the same order.
FitListing listFitResults(const Bay& bay, const MassCandidate& result);

// What the bay keeps of its last fit, listed as the fit listed it: the target
// mass with the fitted centre of gravity and inertias, "Smaller Mass" and
// "Bigger Mass", while its GRID records hold fitted masses. Empty otherwise:
// before the first RUN, and after the GRID list changed or was read back.
FitListing storedFitListing(const Bay& bay);

}  // namespace ponderel
