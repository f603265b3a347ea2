#include "nodehub3/core/deck_contents.h"

#include <algorithm>
#include <optional>
#include <string_view>

#include "common/deck_cards.h"
#include "common/element_cards.h"
#include "common/nastran_cards.h"
#include "common/text_format.h"

namespace nodehub3 {

namespace {

using common::BulkCard;

// A GRID's CP and CD until the whole deck is read: the GRDSET default, else
// basic. (A CD of -1 marks a fluid point.)
constexpr int blankCp = -1;
constexpr int blankCd = -2;

// What one batch of cards holds, up to its first fault.
struct BatchContents {
    std::vector<GridRecord> grids;
    std::vector<BulkCard> systemCards;  // read in the deck's order once every batch is in
    std::vector<IdRange> scalarPoints;
    std::vector<int> elementIds;
    int highestNodeId = 0;
    int highestElementId = 0;
    std::optional<common::CardFault> fault;
    std::optional<std::string> tabSkipNote;  // the batch's first
};

class CardParser {
public:
    CardParser(const DeckText& text, BatchContents& batch) : text_(text), batch_(batch) {}

    // False, with the batch's fault set, at the first malformed card.
    bool take(const BulkCard& card);

private:
    bool readGrid(const BulkCard& card);
    bool readScalarPoints(const BulkCard& card);
    bool readElementId(const BulkCard& card);

    std::optional<int> id(const BulkCard& card, std::size_t field);
    std::optional<int> optionalId(const BulkCard& card, std::size_t field);
    std::optional<double> real(const BulkCard& card, std::size_t field);
    // `message` after the card's name.
    bool fail(const BulkCard& card, const std::string& message);
    // `message` whole, as the shared card code tells a field.
    bool failWith(const BulkCard& card, const std::string& message);

    const DeckText& text_;
    BatchContents& batch_;
};

// The cards whose content this reader takes.
bool isCardRead(std::string_view name)
{
    return name == "GRID" || common::isScalarPointCard(name)
           || common::CoordinateSystemCards::reads(name) || !common::elementCardName(name).empty();
}

bool CardParser::take(const BulkCard& card)
{
    // A line read otherwise than written (a tab after a text too long for its
    // field, a number where the continuation mark belongs, a continuation of
    // another card), a value past the card's last field, or no card at all.
    if (const auto fault = common::refusedFault(card, isCardRead)) {
        const auto place = [this](std::size_t line) { return text_.where(line - 1); };
        batch_.fault = common::CardFault{card.line - 1, place(fault->line) + ": "
                                                            + common::cardFaultMessage(card, *fault, place)};
        return false;
    }
    // A decimal comma would drop the card without a word.
    const std::string_view cutName = common::nameOfCardCutByComma(card);
    if (!cutName.empty()) {
        if (!isCardRead(cutName))
            return true;
        batch_.fault = common::CardFault{
            card.line - 1, text_.where(card.line - 1) + ": "
                               + common::cardCutByCommaMessage(card, text_.lines[card.line - 1])};
        return false;
    }
    if (card.tabSkip && !batch_.tabSkipNote && isCardRead(card.name))
        batch_.tabSkipNote = text_.where(card.tabSkip->line - 1) + ": " + card.name + ": "
                             + common::tabSkipMessage(card.tabSkip->skip);
    if (card.name == "GRID")
        return readGrid(card);
    if (common::CoordinateSystemCards::reads(card.name)) {
        batch_.systemCards.push_back(card);
        return true;
    }
    if (common::isScalarPointCard(card.name))
        return readScalarPoints(card);
    if (!common::elementCardName(card.name).empty())
        return readElementId(card);
    return true;
}

// Joins the batches in the deck's order: the systems are read and the faults
// met as card by card.
bool joinBatches(const DeckText& text, std::vector<BatchContents>& batches, DeckContents& read,
                 std::string& error)
{
    common::CoordinateSystemCards systems;
    std::size_t gridCount = 0;
    for (const BatchContents& batch : batches)
        gridCount += batch.grids.size();
    read.grids.reserve(gridCount);
    for (BatchContents& batch : batches) {
        for (const BulkCard& card : batch.systemCards) {
            std::string fault;
            if (!systems.read(card, card.line - 1, fault)) {
                error = text.where(card.line - 1) + ": " + fault;
                return false;
            }
        }
        if (batch.fault) {
            error = batch.fault->message;
            return false;
        }
        read.grids.insert(read.grids.end(), batch.grids.begin(), batch.grids.end());
        read.scalarPoints.insert(read.scalarPoints.end(), batch.scalarPoints.begin(),
                                 batch.scalarPoints.end());
        read.elementIds.insert(read.elementIds.end(), batch.elementIds.begin(),
                               batch.elementIds.end());
        read.highestNodeId = std::max(read.highestNodeId, batch.highestNodeId);
        read.highestElementId = std::max(read.highestElementId, batch.highestElementId);
        if (batch.tabSkipNote && read.notes.empty())
            read.notes.push_back(std::move(*batch.tabSkipNote));
        batch = {};
    }
    std::vector<int> gridIds(read.grids.size());
    for (std::size_t k = 0; k < read.grids.size(); ++k)
        gridIds[k] = read.grids[k].id;
    if (const std::optional<common::RepeatedId> twice = common::firstRepeatedId(gridIds)) {
        const GridRecord& grid = read.grids[twice->second];
        error = text.where(grid.line) + common::cformat(": GRID %d is defined twice.", grid.id);
        return false;
    }
    for (GridRecord& grid : read.grids) {
        if (grid.cp == blankCp)
            grid.cp = systems.defaultCp();
        if (grid.cd == blankCd)
            grid.cd = systems.defaultCd();
        read.highestNodeId = std::max(read.highestNodeId, grid.id);
    }
    read.systems = systems.systems();
    read.gridDefaults = systems.gridFieldDefaults();
    return true;
}

bool CardParser::readGrid(const BulkCard& card)
{
    GridRecord grid;
    const std::optional<int> gridId = id(card, 0);
    const std::optional<int> cp = gridId ? optionalId(card, 1) : std::nullopt;
    if (!cp)
        return false;
    grid.id = *gridId;
    grid.cp = card.field(1).empty() ? blankCp : *cp;
    for (std::size_t axis = 0; axis < 3; ++axis) {
        const std::optional<double> value = real(card, 2 + axis);
        if (!value)
            return false;
        grid.position[axis] = *value;
    }
    const std::optional<int> cd = optionalId(card, 5);
    if (!cd)
        return false;
    grid.cd = card.field(5).empty() ? blankCd : *cd;
    grid.line = card.line - 1;
    batch_.grids.push_back(grid);
    return true;
}

bool CardParser::readScalarPoints(const BulkCard& card)
{
    std::vector<IdRange> ranges;
    std::string error;
    if (!common::readScalarPointIds(card, ranges, error))
        return fail(card, error);
    for (const IdRange& range : ranges)
        batch_.highestNodeId = std::max(batch_.highestNodeId, range.last);
    batch_.scalarPoints.insert(batch_.scalarPoints.end(), ranges.begin(), ranges.end());
    return true;
}

// The element's id, and a second element's where its line defines one.
bool CardParser::readElementId(const BulkCard& card)
{
    const std::optional<int> eid = id(card, 0);
    if (!eid)
        return false;
    const auto inUse = [this](int element) {
        batch_.elementIds.push_back(element);
        batch_.highestElementId = std::max(batch_.highestElementId, element);
    };
    inUse(*eid);
    if (const std::optional<int> second = common::secondElementId(card))
        inUse(*second);
    return true;
}

std::optional<int> CardParser::id(const BulkCard& card, std::size_t field)
{
    std::string error;
    const std::optional<int> value = common::cardId(card, field, error);
    if (!value)
        failWith(card, error);
    return value;
}

std::optional<int> CardParser::optionalId(const BulkCard& card, std::size_t field)
{
    std::string error;
    const std::optional<int> value = common::optionalCardId(card, field, error);
    if (!value)
        failWith(card, error);
    return value;
}

std::optional<double> CardParser::real(const BulkCard& card, std::size_t field)
{
    std::string error;
    const std::optional<double> value = common::cardReal(card, field, error);
    if (!value)
        failWith(card, error);
    return value;
}

bool CardParser::fail(const BulkCard& card, const std::string& message)
{
    return failWith(card, card.name + ": " + message);
}

bool CardParser::failWith(const BulkCard& card, const std::string& message)
{
    batch_.fault = common::CardFault{card.line - 1, text_.where(card.line - 1) + ": " + message};
    return false;
}

}  // namespace

bool parseDeckContents(const DeckText& text, DeckContents& contents, std::string& error,
                       common::CoreUi& ui)
{
    const std::vector<common::LineBatch> lineBatches = common::cardBatches(text);
    ui.progressBegin(static_cast<unsigned>(lineBatches.size()));
    std::vector<BatchContents> batches(lineBatches.size());
    common::parseCardBatches(text, lineBatches, ui,
                             [&](std::size_t b, std::vector<BulkCard>& cards) {
                                 CardParser parser(text, batches[b]);
                                 for (const BulkCard& card : cards) {
                                     if (!parser.take(card))
                                         break;
                                 }
                             });
    // Joining reports nothing of its own: it runs aside, so that windows paint.
    DeckContents read;
    bool joined = false;
    ui.runAside([&] { joined = joinBatches(text, batches, read, error); });
    if (!joined)
        return false;
    contents = std::move(read);
    return true;
}

}  // namespace nodehub3
