#pragma once
// The RBE3 that ties a bay's lumped mass to the structure: its independent
// GRIDs (the picked ones and, for the mirrored components, the mirror GRIDs
// that the mesh holds) and the components of the reference GRID that they can
// carry.

#include <array>
#include <optional>
#include <span>
#include <string>
#include <vector>

#include "ponderel/core/mass_model.h"

namespace ponderel {

// How independent GRIDs with components 123 lie, and the components of the
// reference GRID that they carry: "123456" when they do not lie on one line;
// on one line, "123" and the rotations about the basic axes square to it (a
// line along y gives "12346"); at one point, "123".
struct CarriedComponents {
    enum class Places { Spread, OnOneLine, AtOnePoint };
    Places places = Places::Spread;
    std::string components = "123456";
};

// `points` holds one at least; points within `reach` of a line or a point lie
// on it.
CarriedComponents carriedComponents(std::span<const std::array<double, 3>> points, double reach);

struct Rbe3Tie {
    std::vector<int> gridIds;            // the independent GRIDs, picked ones first
    std::vector<int> mirrorsNotInMesh;   // mirror GRIDs of the bay that the mesh lacks
    CarriedComponents reference;         // REFC, and why it is what it is
};

// The tie of `bay`, which has picked GRIDs. A picked GRID on the plane y = 0
// is its own mirror. GRID places are the mesh's (the records' where the mesh
// lacks them); without a mesh they are unknown and REFC is 123456. Nothing,
// with `fault` telling why, when the mesh holds a mirror GRID's id elsewhere
// than at the mirror point.
std::optional<Rbe3Tie> rbe3TieOf(const BayMeshData& model, const Bay& bay, std::string& fault);

}  // namespace ponderel
