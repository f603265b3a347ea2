#pragma once
// What the commands on the bay table need before they act: the commands on
// the bay shown (the GRID list and RUN) a table read and one of its bays
// shown, the files a table read, and RUN and the files the Component radio
// the table was read with. Without it they change nothing.

#include <optional>
#include <string>

#include "ponderel/core/mass_model.h"

namespace ponderel {

// What the user is told when the commands on the bay shown cannot act;
// nothing when they can. `bayShown`: the panel shows one of the table's bays.
std::optional<std::string> shownBayRefusal(const BayMeshData& model, bool bayShown);

// What the user is told when the distribution or lumped-mass file cannot be
// written: no bay table is read, so either would hold nothing.
std::optional<std::string> bayTableRefusal(const BayMeshData& model);

// What the user is told when `radio` is of another component than the one
// the bay table was read as: RUN would fit its bays, and the files give them
// cards, as that component. "Wing", "Fuel Sym" and "Fuel Asy" are one
// component and may be swapped.
std::optional<std::string> componentRefusal(const BayMeshData& model, ComponentRadio radio);

}  // namespace ponderel
