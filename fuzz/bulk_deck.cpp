#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>

#include "fuzz/fuzz_support.h"
#include "nodehub3/core/basic_positions.h"
#include "nodehub3/core/bulk_data_model.h"
#include "nodehub3/core/deck_contents.h"

namespace fuzz {

StateBytes& operator<<(StateBytes& out, const std::filesystem::path& path)
{
    return out << path.string();
}

StateBytes& operator<<(StateBytes& out, const common::CoordinateSystem& s)
{
    return out << s.id << s.card << s.reference << s.points << s.grids << s.line;
}

StateBytes deckState(const common::DeckText& text, const nodehub3::DeckContents& contents)
{
    StateBytes out;
    out << text.files << text.lines << text.origins << text.notes << text.partitionAt << text.partitionRemark
        << contents.grids
        << contents.systems << contents.scalarPoints << contents.elementIds << contents.highestNodeId
        << contents.highestElementId << contents.notes;
    return out;
}

class NoPicker : public nodehub3::NodePicker {
public:
    std::optional<std::vector<int>> pickNodes(const nodehub3::NodeChoice&) override
    {
        return std::nullopt;
    }
};

}  // namespace fuzz

// The deck may INCLUDE files by name, but only from the fuzz input's own
// folder: an input that could name a path elsewhere is passed over.
extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    if (std::find_if(data, data + size, [](std::uint8_t c) { return c == '/' || c == '\\'; }) != data + size)
        return 0;
    const fuzz::InputFile input(data, size, "deck.bdf");
    common::DeckText text;
    text.files = {"earlier.bdf"};
    text.lines = {"GRID    1               0.0     0.0     0.0"};
    text.origins = {{0, 1}};
    nodehub3::DeckContents contents;
    contents.grids = {{1, 0, {0.0, 0.0, 0.0}, 0}};
    contents.highestNodeId = 1;
    std::string error;
    const fuzz::StateBytes before = fuzz::deckState(text, contents);
    bool read = common::readDeckText(input.path(), text, error);
    fuzz::checkUnchanged(read, before, fuzz::deckState(text, contents), "readDeckText");
    if (!read)
        return 0;
    const fuzz::StateBytes parsed = fuzz::deckState(text, contents);
    read = nodehub3::parseDeckContents(text, contents, error);
    fuzz::checkUnchanged(read, parsed, fuzz::deckState(text, contents), "parseDeckContents");
    if (!read)
        return 0;
    for (const nodehub3::PlacedNode& node : nodehub3::placeNodes(contents, text).placed) {
        if (!std::all_of(node.basic.begin(), node.basic.end(), [](double v) { return std::isfinite(v); })) {
            std::fprintf(stderr, "placeNodes placed GRID %d at a NaN or an infinity\n", node.id);
            std::abort();
        }
    }
    // The whole model read places the GRIDs in basic coordinates.
    fuzz::NoPicker picker;
    nodehub3::BulkDataModel model(picker);
    model.read(input.path());
    return 0;
}
