#pragma once
// What the commands on the bay shown (the GRID list and RUN) need before they
// act: a bay table read, and one of its bays shown. Without either they
// change nothing.

#include <optional>
#include <string>

#include "ponderel/core/mass_model.h"

namespace ponderel {

// What the user is told when the commands on the bay shown cannot act;
// nothing when they can. `bayShown`: the panel shows one of the table's bays.
std::optional<std::string> shownBayRefusal(const BayMeshData& model, bool bayShown);

}  // namespace ponderel
