#pragma once
// An output file read so that new cards can follow its own: its bytes as they
// stand, its ids and its GRIDs. Nastran reads it together with the deck, so a
// file whose cards it would not take with the deck is refused.

#include <filesystem>
#include <optional>
#include <span>
#include <string>

#include "nodehub3/core/basic_positions.h"
#include "nodehub3/core/deck_contents.h"

namespace nodehub3 {

// What of the read deck an output is read beside.
struct DeckView {
    std::span<const std::filesystem::path> files;        // the deck and its INCLUDEs
    std::span<const PlacedNode> placed;                  // by increasing id
    std::span<const UnplacedNode> unplaced;              // by increasing id
    std::span<const common::CoordinateSystem> systems;
};

struct OutputRead {
    std::string bytes;  // byte for byte
    DeckContents contents;
    NodePlacement placement;  // its GRIDs, placed as Nastran places them with the deck's
};

// Nothing, with `why` set, when `output` cannot be read as bulk data, is a
// binary file or UTF-16 text, ends its bulk data with ENDDATA, INCLUDEs a file
// of the deck or defines a GRID of the deck again (wherever it puts it).
std::optional<OutputRead> readOutputToAddTo(const std::filesystem::path& output,
                                            const DeckView& deck, std::string& why);

}  // namespace nodehub3
