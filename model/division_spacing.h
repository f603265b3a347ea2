#pragma once
// Generated divisions of a panel edge: n + 1 fractions from 0 to 1, clustered by
// a parameter p towards the leading edge or towards both edges, computed in
// single precision.

#include <optional>
#include <vector>

#include "common/core_ui.h"

namespace aero {

enum class DivisionSpacing {
    LeadingEdge,  // fraction(t) = t (2 + p t) / (2 + p), t = i / n: p > 0 widens towards 1
    BothEdges,    // intervals weighted by a parabola, 1 at both ends, 1 + p in the middle
};

// The fractions for i = 0..n; nothing for n below 1.
std::vector<float> spacedFractions(DivisionSpacing spacing, int n, float p);

// The fractions, or nullopt after telling the user why they make no division
// (n below 1, or a p that takes them outside 0 to 1 or backwards).
std::optional<std::vector<float>> generateDivision(common::CoreUi& ui, DivisionSpacing spacing,
                                                   int n, float p);

}  // namespace aero
