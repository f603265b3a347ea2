#pragma once
// The model interface over a Nastran bulk-data deck: nodes are offered from
// the deck's GRIDs in basic coordinates, and new nodes and RBE3 elements go to
// an output file of their own; the deck and its INCLUDE files are only read.

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "common/core_ui.h"
#include "nodehub3/core/basic_positions.h"
#include "nodehub3/core/bulk_store.h"
#include "nodehub3/core/deck_contents.h"
#include "nodehub3/core/model_interface.h"
#include "nodehub3/core/node_picker.h"

namespace nodehub3 {

enum class OutputUse { Replace, AddTo };

class BulkDataModel : public Model {
public:
    // `ui` hears of failed reads and writes, and waits for another program
    // writing the output; none given, nothing is shown, and such a wait is
    // given up after half a minute.
    explicit BulkDataModel(NodePicker& picker, common::CoreUi* ui = nullptr);

    // Reads the deck and reports, with the place of their cards, the GRIDs
    // that are not offered: their position or the directions of their
    // displacements cannot be placed in basic coordinates. On failure it
    // reports why and the model stays as it was.
    bool read(const std::filesystem::path& deck);
    const std::vector<std::filesystem::path>& deckFiles() const { return store_.deckFiles(); }

    // Refused, with a report, when `output` is one of the files read.
    bool acceptsOutput(const std::filesystem::path& output) const;

    // Where the new cards go. Replace: a file of their own, which replaces
    // `output` at the first card. AddTo: after the cards `output` holds, with
    // new ids free in it as well as in the deck. Refused, with a report, as
    // acceptsOutput refuses, and for AddTo when `output` cannot be read as bulk
    // data, is a binary file, ends its bulk data with ENDDATA, INCLUDEs a file
    // of the deck or defines a GRID of the deck again (wherever it puts it);
    // the output chosen before then stays. The GRIDs of an output added to are
    // offered as the deck's are. What another writer puts in the output
    // meanwhile is kept (BulkStore::followOutput).
    bool setOutput(const std::filesystem::path& output, OutputUse use = OutputUse::Replace);

    std::unique_ptr<Set> feSet() override;
    std::unique_ptr<Node> feNode() override;
    std::unique_ptr<Element> feElem() override;

private:
    void reportUnplaced(const std::vector<UnplacedNode>& unplaced) const;
    bool addToOutput(const std::filesystem::path& output);

    NodePicker& picker_;
    common::CoreUi* ui_;
    BulkStore store_;
};

}  // namespace nodehub3
