#pragma once
// The "Gradient" fitting drivers: a single distribution, starting from the bay
// mass spread evenly over the records, whose GRID masses are multiplied pass
// after pass by factors that push the centre of gravity (and the inertias, or
// for "Ihh " the mass away from the origin) towards the bay's targets, then
// rescaled to the bay mass, until the centre of gravity is within 1e-4 length
// units of its target on every fitted axis. The unit is the power of ten
// nearest to the size of the picked GRIDs (1 for a bay of a few metres given
// in metres, 1000 for it in millimetres), so a model gives the same masses in
// any decimal unit. The inertias are followed only while the centre of
// gravity still moves; the tolerances are stored, not used.
//
// No mass is ever negative: a factor that would make one so leaves it at zero.
// A factor whose weights all agree, or whose inertia target is zero, is left
// out. A pass that leaves no mass to rescale ends the run, with the user told,
// on the last distribution that had mass.
//
// Every kGradientPassesPerQuestion passes the user is asked "Continue!"
// (Retry/Cancel); Cancel keeps the current masses. After kMaxGradientRetries
// answers Retry the run gives up with a message and keeps them too.
//
// Each driver steps the progress indicator once per pass (starting over after
// 100), fills the bay's GRID masses and model values, marks the bay's
// `unconverged` when the run ended before the centre of gravity converged
// (with "CG" and every inertia outside its tolerance), and returns the
// listing; nothing when prepareFit refuses the request.

#include <optional>

#include "ponderel/core/fit_listing.h"
#include "ponderel/core/fit_request.h"

namespace ponderel {

inline constexpr int kGradientPassesPerQuestion = 1000;
inline constexpr int kMaxGradientRetries = 100;

// "Wing", "Fuel Sym", "Fuel Asy": CG x, y, z and the three inertias.
std::optional<FitListing> fitWingGradient(MassModel& model, const FitRequest& request);
// "Fuselage", mirrors at id + request.rightSideOffset: CG x and z, inertias.
std::optional<FitListing> fitFuselageGradient(MassModel& model, const FitRequest& request);
// "VFin", mirrors at id + request.rightSideOffset: CG x and z, inertias.
std::optional<FitListing> fitVFinGradient(MassModel& model, const FitRequest& request);
// "Ihh ": CG x, y, z, each pass first favouring the GRIDs far from the origin.
std::optional<FitListing> fitIhhGradient(MassModel& model, const FitRequest& request);

}  // namespace ponderel
