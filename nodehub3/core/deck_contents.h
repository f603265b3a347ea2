#pragma once
// What the spider builder needs of a bulk-data deck: GRID points with their
// coordinate systems, the coordinate systems, and every node and element id in
// use, so that new ids never collide.

#include <array>
#include <cstddef>
#include <string>
#include <vector>

#include "common/coordinate_systems.h"
#include "common/core_ui.h"
#include "common/deck_text.h"
#include "common/scalar_points.h"

namespace nodehub3 {

using common::DeckText;
using common::highestCardId;
using common::readDeckText;

struct GridRecord {
    int id = 0;
    int cp = 0;                        // 0: basic
    std::array<double, 3> position{};  // in system cp
    std::size_t line = 0;              // index into DeckText::lines
    int cd = 0;                        // system of its displacements; 0: basic, -1: fluid point
};

using common::IdRange;

struct DeckContents {
    std::vector<GridRecord> grids;
    std::vector<common::CoordinateSystem> systems;  // line: index into DeckText::lines
    std::vector<IdRange> scalarPoints;  // SPOINT and EPOINT
    std::vector<int> elementIds;        // element and rigid-element cards
    int highestNodeId = 0;
    int highestElementId = 0;
    common::GridFieldDefaults gridDefaults;  // GRDSET's CP, CD and PS
    // What the read passed over that the user should hear of, naming file and
    // line: the first tab that leaves a field blank after a full one.
    std::vector<std::string> notes;
};

// On malformed cards `contents` is left as it was and `error` names the card,
// its file and line. `ui` is told one progress step per batch of cards.
bool parseDeckContents(const DeckText& text, DeckContents& contents, std::string& error,
                       common::CoreUi& ui = common::SilentUi::instance());

}  // namespace nodehub3
