#pragma once
// GRID positions in basic coordinates. Rectangular systems (CORD2R, CORD1R) are
// resolved through any chain of references; a GRID whose position depends on a
// curvilinear, missing, looping or degenerate system stays unplaced, with the
// reason.

#include <array>
#include <string>
#include <vector>

#include "nodehub3/core/deck_contents.h"

namespace nodehub3 {

struct PlacedNode {
    int id = 0;
    std::array<double, 3> basic{};
};

struct UnplacedNode {
    int id = 0;
    std::string reason;
};

struct NodePlacement {
    std::vector<PlacedNode> placed;  // by increasing id
    std::vector<UnplacedNode> unplaced;
};

NodePlacement placeNodes(const DeckContents& contents);

}  // namespace nodehub3
