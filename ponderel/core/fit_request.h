#pragma once
// What a RUN hands to a fitting driver, and the preparation of the bay that
// every driver does first.

#include <array>
#include <cstddef>
#include <optional>
#include <string>
#include <vector>

#include "ponderel/core/mass_model.h"
#include "ponderel/core/mass_properties.h"

namespace ponderel {

struct FitRequest {
    std::size_t bayIndex = 0;                       // index into the model's bays
    std::vector<int> gridIds;                       // the GRID list, in list order
    std::array<float, 3> tolerance{};               // "Error [%]" of Ixx, Iyy, Izz
    int rightSideOffset = kDefaultRightSideOffset;  // "Right side GRID" (VFin, Fuselage)
};

// A copy of the bay of the request, for the fit to work on, with its GRID
// records rebuilt from the request's GRIDs (with the mirror records of
// `component`), its tolerances taken from it and no quantity marked
// unconverged yet; the model is not changed. Nothing when there is no such
// bay, and, with the user told, when the list is empty or names a GRID the
// mesh lacks, or for "Ihh " when the model's two hinge points coincide.
std::optional<Bay> prepareFit(const MassModel& model, BayComponent component,
                              const FitRequest& request);

// The bay keeps `result`: its masses on the GRID records (as many as both
// hold), its centre of gravity, inertias and hinge-line inertia as the model
// values.
void keepFitResult(Bay& bay, const MassCandidate& result);

// What the user is told of hinge points A and B both at `point`.
std::string coincidentHingePointsText(const std::array<float, 3>& point);

// What the user is told of a GRID id the FEM mesh does not hold.
std::string gridNotInMeshText(int id);

}  // namespace ponderel
