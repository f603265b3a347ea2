#pragma once
// What the spider builder needs of a bulk-data deck: GRID points with their
// coordinate systems, the rectangular and other coordinate systems, and every
// node and element id in use, so that new ids never collide.

#include <array>
#include <cstddef>
#include <string>
#include <vector>

#include "nodehub3/core/deck_text.h"

namespace nodehub3 {

// Ids above this do not fit a small-field card.
constexpr int highestCardId = 99999999;

struct GridRecord {
    int id = 0;
    int cp = 0;                        // 0: basic
    std::array<double, 3> position{};  // in system cp
    std::size_t line = 0;              // index into DeckText::lines
};

enum class SystemKind {
    ThreePoints,  // CORD2R: points A, B, C given in system `reference`
    ThreeGrids,   // CORD1R: points A, B, C at three GRIDs
    Curvilinear,  // cylindrical, spherical or general: not resolved here
};

struct SystemRecord {
    int id = 0;
    SystemKind kind = SystemKind::ThreePoints;
    std::string card;  // the card name, for messages
    int reference = 0;
    std::array<std::array<double, 3>, 3> points{};  // A, B, C of ThreePoints
    std::array<int, 3> grids{};                     // G1, G2, G3 of ThreeGrids
    std::size_t line = 0;
};

struct IdRange {
    int first = 0;
    int last = 0;
};

struct DeckContents {
    std::vector<GridRecord> grids;
    std::vector<SystemRecord> systems;
    std::vector<IdRange> scalarPoints;  // SPOINT and EPOINT
    std::vector<int> elementIds;        // element and rigid-element cards
    int highestNodeId = 0;
    int highestElementId = 0;
};

// On malformed cards `contents` is left as it was and `error` names the card,
// its file and line.
bool parseDeckContents(const DeckText& text, DeckContents& contents, std::string& error);

}  // namespace nodehub3
