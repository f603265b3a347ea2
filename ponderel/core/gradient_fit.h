#pragma once
// The "Gradient" fitting drivers: a single distribution, starting from the bay
// mass spread evenly over the records, whose GRID masses are multiplied pass
// after pass by factors that push the centre of gravity (and the inertias, or
// for "Ihh " the hinge-line inertia) towards the bay's targets, then rescaled
// to the bay mass, until the centre of gravity is within 1e-4 length units of
// its target on every fitted axis (and for "Ihh " the hinge-line inertia within
// 0.01 percent of its target). The unit is the power of ten nearest to the
// size of the picked GRIDs (1 for a bay of a few metres given in metres, 1000
// for it in millimetres), so a model gives the same masses in any decimal
// unit. The inertias are followed only while the centre of gravity still
// moves; their tolerances only judge the result.
//
// No mass is ever negative: a factor that would make one so leaves it at zero.
// The factors of the inertias weigh each GRID by its squared distance beyond
// the smallest one, so the GRIDs nearest the axis keep their mass; a factor
// whose weights all agree (up to rounding), or whose target is zero, is left
// out. A pass that leaves no mass to rescale ends the run, with the user told
// why, on the last distribution that had mass.
//
// Every kGradientPassesPerQuestion passes the user is asked "Continue!"
// (Retry/Cancel), with what is not met yet and by how much; Cancel keeps the
// current masses. After kMaxGradientRetries answers Retry the run gives up with
// a message and keeps them too.
//
// Each driver steps the progress indicator once per pass (starting over after
// 100), fills the bay's GRID masses and model values, names in the bay's
// `unconverged` what the result misses ("CG" when the centre of gravity did not
// converge, and every inertia or Ihh the listing shows outside its tolerance),
// and returns the listing; nothing when prepareFit refuses the request. The
// fit works on a copy of the bay, which replaces the bay only at its end:
// when the user stops the run (CoreUi::cancelRequested, asked before every
// pass), the driver returns nothing and the model is as it was.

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
// "Ihh ": CG x, y, z and the inertia about the model's hinge line.
std::optional<FitListing> fitIhhGradient(MassModel& model, const FitRequest& request);

}  // namespace ponderel
