#include "ponderel/core/bay_readiness.h"

namespace ponderel {

std::optional<std::string> shownBayRefusal(const BayMeshData& model, bool bayShown)
{
    // The GRID list and the clip box belong to a bay: without a table they
    // would gather GRIDs that no bay takes.
    if (model.bays.empty())
        return "No bay table is read: read one first, then choose a bay in the bay combo.";
    if (!bayShown)
        return "No bay is shown: choose one in the bay combo first.";
    return std::nullopt;
}

}  // namespace ponderel
