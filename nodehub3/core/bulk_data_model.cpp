#include "nodehub3/core/bulk_data_model.h"

#include <string>

#include "common/deck_sections.h"
#include "common/staged_progress.h"
#include "common/text_format.h"
#include "nodehub3/core/bulk_objects.h"
#include "nodehub3/core/deck_contents.h"

namespace nodehub3 {

namespace {

const char* const caption = "nodehub3";
constexpr std::size_t unplacedListed = 10;

}  // namespace

BulkDataModel::BulkDataModel(NodePicker& picker, common::CoreUi* ui)
    : picker_(picker), ui_(ui ? ui : &common::SilentUi::instance()), store_(*ui_)
{
}

bool BulkDataModel::read(const std::filesystem::path& deck)
{
    // One bar over the files' text, the cards and the nodes' places; the stages
    // that report nothing of their own run aside, so that windows paint.
    common::StagedProgress progress(*ui_, 3);
    DeckText text;
    DeckContents contents;
    std::string error;
    bool readText = false;
    progress.runAside([&] { readText = readDeckText(deck, text, error); });
    if (readText) {
        progress.nextStage();
        readText = parseDeckContents(text, contents, error, progress);
    }
    if (!readText) {
        ui_->message(error, caption, common::MessageIcon::Error);
        return false;
    }
    // A text, empty or binary file reads as a deck without cards; it has no node
    // to offer.
    if (contents.grids.empty()) {
        ui_->message(common::withPartitionRemark("no GRID in \"" + deck.string() + "\"", text.partitionRemark),
                     caption, common::MessageIcon::Error);
        return false;
    }
    progress.nextStage();
    progress.runAside([&] { store_.load(contents, placeNodes(contents, text), text.files); });
    progress.nextStage();
    for (const std::vector<std::string>* notes : {&text.notes, &contents.notes})
        for (const std::string& note : *notes)
            ui_->message(note, caption, common::MessageIcon::Warning);
    reportUnplaced(store_.unplacedNodes());
    return true;
}

bool BulkDataModel::acceptsOutput(const std::filesystem::path& output) const
{
    for (const std::filesystem::path& file : store_.deckFiles()) {
        std::error_code ec;
        if (std::filesystem::equivalent(file, output, ec)) {
            ui_->message("\"" + output.string()
                             + "\" is read as bulk data; the new cards need a file of their own.",
                         caption, common::MessageIcon::Error);
            return false;
        }
    }
    return true;
}

bool BulkDataModel::setOutput(const std::filesystem::path& output, OutputUse use)
{
    if (!acceptsOutput(output))
        return false;
    if (use == OutputUse::AddTo)
        return addToOutput(output);
    store_.replaceOutput(output);
    return true;
}

// Its cards are kept as they stand, byte for byte; its ids are read as a deck's.
bool BulkDataModel::addToOutput(const std::filesystem::path& output)
{
    std::string why;
    if (!store_.addToOutput(output, why)) {
        ui_->message("Cannot add the new cards to \"" + output.string() + "\": " + why, caption,
                     common::MessageIcon::Error);
        return false;
    }
    reportUnplaced(store_.outputUnplacedNodes());
    return true;
}

std::unique_ptr<Set> BulkDataModel::feSet()
{
    return std::make_unique<BulkSet>(picker_, store_);
}

std::unique_ptr<Node> BulkDataModel::feNode()
{
    return std::make_unique<BulkNode>(store_, *ui_);
}

std::unique_ptr<Element> BulkDataModel::feElem()
{
    return std::make_unique<BulkElement>(store_, *ui_);
}

void BulkDataModel::reportUnplaced(const std::vector<UnplacedNode>& unplaced) const
{
    if (unplaced.empty())
        return;
    std::string text = common::cformat(
        "%zu GRID point(s) are not offered: their position (CP) or the directions of their "
        "displacements (CD) are not known in basic coordinates.",
        unplaced.size());
    for (std::size_t i = 0; i < unplaced.size() && i < unplacedListed; ++i)
        text += "\n" + unplacedGridLine(unplaced[i]);
    if (unplaced.size() > unplacedListed)
        text += common::cformat("\n... and %zu more.", unplaced.size() - unplacedListed);
    ui_->message(text, caption, common::MessageIcon::Warning);
}

}  // namespace nodehub3
