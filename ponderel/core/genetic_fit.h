#pragma once
// The "Genetic" fitting drivers: one candidate per picked GRID with the whole bay
// mass on it (the fin and fuselage: half on the GRID, half on its mirror image),
// then the centre of gravity and the inertias (or the hinge-line inertia) brought
// to the bay's targets one after the other by pairwise steps, and the most even
// candidate kept.
//
// A quantity that no step reaches is asked about ("... does not converge!",
// Retry/Cancel, with the value of the candidate that comes nearest, the
// target and, for an inertia, its error and tolerance), unless it is an
// inertia (or Ihh) that every candidate already shows as met at the listing's
// precision. A centre of gravity beyond the extent of the picked GRIDs (and
// their mirrors) on its axis is told as such, without Retry: no spread of the
// mass reaches it, and it stays unfitted. Cancel leaves it unfitted. Retry repeats the step, asking again
// after each failure; for an inertia it widens the bay's tolerance by 1
// percent per attempt instead, without asking, and says what tolerance was
// reached. After kMaxFitRetries attempts the quantity is given up with a
// message (an inertia's tolerance returns to its start value).
//
// Each driver reports progress up to 6, fills the bay's GRID masses and model
// values, marks in the bay's `unconverged` the centre-of-gravity quantities
// left unfitted and the inertias (or Ihh) whose result the listing shows
// outside the tolerance, and returns the listing; nothing when prepareFit
// refuses the request. The fit works on a copy of the bay, which replaces the
// bay only at its end: when the user stops the run (CoreUi::cancelRequested,
// asked before every quantity and every retry), the driver returns nothing
// and the model is as it was. The steps run aside (CoreUi::runAside).

#include <optional>

#include "ponderel/core/fit_listing.h"
#include "ponderel/core/fit_request.h"

namespace ponderel {

inline constexpr int kMaxFitRetries = 100;

// "Wing", "Fuel Sym", "Fuel Asy": CG X, CG Y, CG Z, Iyy, Ixx, Izz.
std::optional<FitListing> fitWingGenetic(MassModel& model, const FitRequest& request);
// "Fuselage", mirrors at id + request.rightSideOffset: CG X, CG Z, Ixx, Iyy, Izz.
std::optional<FitListing> fitFuselageGenetic(MassModel& model, const FitRequest& request);
// "VFin", mirrors at id + request.rightSideOffset: CG X, CG Z, Izz, Ixx, Iyy.
std::optional<FitListing> fitVFinGenetic(MassModel& model, const FitRequest& request);
// "Ihh ": Ihh (about the model's hinge line), CG X, CG Y, CG Z; progress ends at 3.
std::optional<FitListing> fitIhhGenetic(MassModel& model, const FitRequest& request);

}  // namespace ponderel
