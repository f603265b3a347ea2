#include "nodehub3/core/deck_contents.h"

#include <algorithm>
#include <cctype>
#include <optional>
#include <set>
#include <string_view>

#include "common/nastran_cards.h"
#include "common/text_format.h"

namespace nodehub3 {

namespace {

using common::BulkCard;

// A GRID's CP and CD until the whole deck is read: the GRDSET default, else
// basic. A CD of -1 marks a fluid point.
constexpr int blankCp = -1;
constexpr int blankCd = -2;
constexpr int fluidCd = -1;

bool isThru(std::string_view field)
{
    constexpr std::string_view thru = "THRU";
    return std::equal(field.begin(), field.end(), thru.begin(), thru.end(), [](char a, char b) {
        return std::toupper(static_cast<unsigned char>(a)) == b;
    });
}

class CardParser {
public:
    explicit CardParser(const DeckText& text) : text_(text) {}

    bool parse(DeckContents& contents, std::string& error);

private:
    bool readGrid(const BulkCard& card, std::vector<GridRecord>& grids);
    bool readSystemCard(const BulkCard& card);
    bool readScalarPoints(const BulkCard& card, DeckContents& contents);
    bool readElementId(const BulkCard& card, DeckContents& contents);

    std::optional<int> id(const BulkCard& card, std::size_t field, const char* what);
    std::optional<int> optionalId(const BulkCard& card, std::size_t field, const char* what);
    std::optional<double> real(const BulkCard& card, std::size_t field, const char* what);
    bool fail(const BulkCard& card, const std::string& message);

    const DeckText& text_;
    common::CoordinateSystemCards systems_;
    std::string error_;
};

// The cards whose content this reader takes.
bool isCardRead(std::string_view name)
{
    return name == "GRID" || name == "SPOINT" || name == "EPOINT"
           || common::CoordinateSystemCards::reads(name) || !common::elementCardName(name).empty();
}

bool CardParser::parse(DeckContents& contents, std::string& error)
{
    DeckContents read;
    for (const BulkCard& card : common::parseBulkCards(text_.lines)) {
        // A decimal comma would drop the card without a word.
        const std::string_view cutName = common::nameOfCardCutByComma(card);
        if (!cutName.empty()) {
            if (!isCardRead(cutName))
                continue;
            error = text_.where(card.line - 1) + ": "
                    + common::cardCutByCommaMessage(card, text_.lines[card.line - 1]);
            return false;
        }
        bool ok = true;
        if (card.name == "GRID")
            ok = readGrid(card, read.grids);
        else if (common::CoordinateSystemCards::reads(card.name))
            ok = readSystemCard(card);
        else if (card.name == "SPOINT" || card.name == "EPOINT")
            ok = readScalarPoints(card, read);
        else if (!common::elementCardName(card.name).empty())
            ok = readElementId(card, read);
        if (!ok) {
            error = error_;
            return false;
        }
    }
    std::set<int> gridIds;
    for (GridRecord& grid : read.grids) {
        if (!gridIds.insert(grid.id).second) {
            error = text_.where(grid.line)
                    + common::cformat(": GRID %d is defined twice.", grid.id);
            return false;
        }
        if (grid.cp == blankCp)
            grid.cp = systems_.defaultCp();
        if (grid.cd == blankCd)
            grid.cd = systems_.defaultCd();
        read.highestNodeId = std::max(read.highestNodeId, grid.id);
    }
    read.systems = systems_.systems();
    contents = std::move(read);
    return true;
}

bool CardParser::readGrid(const BulkCard& card, std::vector<GridRecord>& grids)
{
    GridRecord grid;
    const std::optional<int> gridId = id(card, 0, "GRID id");
    const std::optional<int> cp = optionalId(card, 1, "CP");
    if (!gridId || !cp)
        return false;
    grid.id = *gridId;
    grid.cp = card.field(1).empty() ? blankCp : *cp;
    for (std::size_t axis = 0; axis < 3; ++axis) {
        const std::optional<double> value = real(card, 2 + axis, "coordinate");
        if (!value)
            return false;
        grid.position[axis] = *value;
    }
    if (card.field(5).empty()) {
        grid.cd = blankCd;
    } else if (card.integer(5) == fluidCd) {
        grid.cd = fluidCd;
    } else {
        const std::optional<int> cd = optionalId(card, 5, "CD");
        if (!cd)
            return false;
        grid.cd = *cd;
    }
    grid.line = card.line - 1;
    grids.push_back(grid);
    return true;
}

bool CardParser::readSystemCard(const BulkCard& card)
{
    std::string error;
    if (systems_.read(card, card.line - 1, error))
        return true;
    error_ = text_.where(card.line - 1) + ": " + error;
    return false;
}

// Ids one by one, or "id1 THRU id2".
bool CardParser::readScalarPoints(const BulkCard& card, DeckContents& contents)
{
    for (std::size_t i = 0; i < card.data.size(); ++i) {
        if (card.field(i).empty())
            continue;
        const std::optional<int> first = id(card, i, "point id");
        if (!first)
            return false;
        IdRange range{*first, *first};
        if (i + 2 < card.data.size() && isThru(card.field(i + 1))) {
            const std::optional<int> last = id(card, i + 2, "point id");
            if (!last)
                return false;
            if (*last < *first)
                return fail(card, common::cformat("%d THRU %d runs backwards.", *first, *last));
            range.last = *last;
            i += 2;
        }
        contents.scalarPoints.push_back(range);
        contents.highestNodeId = std::max(contents.highestNodeId, range.last);
    }
    return true;
}

bool CardParser::readElementId(const BulkCard& card, DeckContents& contents)
{
    const std::optional<int> eid = id(card, 0, "element id");
    if (!eid)
        return false;
    contents.elementIds.push_back(*eid);
    contents.highestElementId = std::max(contents.highestElementId, *eid);
    return true;
}

std::optional<int> CardParser::id(const BulkCard& card, std::size_t field, const char* what)
{
    std::string error;
    const std::optional<int> value = common::cardId(card, field, what, error);
    if (!value)
        fail(card, error);
    return value;
}

std::optional<int> CardParser::optionalId(const BulkCard& card, std::size_t field, const char* what)
{
    std::string error;
    const std::optional<int> value = common::optionalCardId(card, field, what, error);
    if (!value)
        fail(card, error);
    return value;
}

std::optional<double> CardParser::real(const BulkCard& card, std::size_t field, const char* what)
{
    std::string error;
    const std::optional<double> value = common::cardReal(card, field, what, error);
    if (!value)
        fail(card, error);
    return value;
}

bool CardParser::fail(const BulkCard& card, const std::string& message)
{
    error_ = text_.where(card.line - 1) + ": " + card.name + ": " + message;
    return false;
}

}  // namespace

bool parseDeckContents(const DeckText& text, DeckContents& contents, std::string& error)
{
    return CardParser(text).parse(contents, error);
}

}  // namespace nodehub3
