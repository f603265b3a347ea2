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
// mass reaches it, and it stays unfitted. Cancel leaves it unfitted. Retry
// repeats the step, asking again after each failure; for an inertia it widens
// the bay's tolerance by 1 percent per attempt instead, without asking, and
// says what tolerance was reached. After kMaxFitRetries attempts the quantity is given up with a
// message (an inertia's tolerance returns to its start value).
//
// Each driver fills the bay's GRID masses and model values, marks in the
// bay's `unconverged` the centre-of-gravity quantities left unfitted and the
// inertias (or Ihh) whose result the listing shows outside the tolerance, and
// returns the listing; nothing when prepareFit refuses the request. A fit
// whose population (a mass per picked GRID for every picked GRID) the
// available memory (MassModel::availableMemory) cannot hold is refused before
// anything is built, naming the GRIDs, the memory needed and available, and
// how many GRIDs would fit; so is one that runs out of memory on the way.
//
// One bar of eight stages shows the progress: the population built, the
// quantities up to their positions 1 to 6 below, the most even candidate
// chosen. All the work runs aside (CoreUi::runAside) in parts of a fraction of
// a second, and the user's cancel (CoreUi::cancelRequested) is looked for
// before each. The fit works on a copy of the bay, which replaces the bay only
// at its end: a stopped fit returns nothing and leaves the model as it was.

#include <cstdint>
#include <optional>

#include "ponderel/core/fit_listing.h"
#include "ponderel/core/fit_request.h"

namespace ponderel {

inline constexpr int kMaxFitRetries = 100;

// "Wing", "Fuel Sym", "Fuel Asy": CG X, CG Y, CG Z, Iyy, Ixx, Izz, at positions 1
// to 6.
std::optional<FitListing> fitWingGenetic(MassModel& model, const FitRequest& request);
// "Fuselage", mirrors at id + request.rightSideOffset: CG X, CG Z, Ixx, Iyy, Izz,
// at positions 1, 3, 4, 5, 6.
std::optional<FitListing> fitFuselageGenetic(MassModel& model, const FitRequest& request);
// "VFin", mirrors at id + request.rightSideOffset: CG X, CG Z, Izz, Ixx, Iyy, at
// positions 1, 3, 4, 5, 6.
std::optional<FitListing> fitVFinGenetic(MassModel& model, const FitRequest& request);
// "Ihh ": Ihh (about the model's hinge line), CG X, CG Y, CG Z, at positions 1, 1,
// 2 and 3.
std::optional<FitListing> fitIhhGenetic(MassModel& model, const FitRequest& request);

// The memory, in bytes, a fit of `picked` GRIDs takes at its peak (with their
// mirror images when `mirrored`) on this machine's threads, to within a few
// per cent; never less for more GRIDs.
std::uint64_t geneticFitMemory(std::size_t picked, bool mirrored);

}  // namespace ponderel
