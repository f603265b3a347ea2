#include "model/model_file_text.h"

#include <optional>
#include <string_view>

#include "common/deck_sections.h"
#include "common/text_lines.h"
#include "model/card_text.h"

namespace aero {

namespace {

// The index of the deck file's BEGIN BULK line that starts its bulk data (the
// last one before ENDDATA), if it has one.
std::optional<std::size_t> beginBulkLine(const std::vector<std::string_view>& lines)
{
    std::optional<std::size_t> begin;
    for (std::size_t k = 0; k < lines.size() && !common::isEndData(lines[k]); ++k) {
        if (common::isBeginBulk(lines[k]))
            begin = k;
    }
    return begin;
}

std::string quoted(const std::filesystem::path& file)
{
    return "\"" + file.string() + "\"";
}

}  // namespace

std::string ModelFileText::placeOf(std::size_t number) const
{
    if (number == 0 || number > origins.size())
        return "line " + std::to_string(number);
    const common::LineOrigin& origin = origins[number - 1];
    const std::string line = "line " + std::to_string(origin.line);
    return origin.file == 0 ? line : line + " of " + quoted(files[origin.file]);
}

std::string ModelFileText::placesOf(std::size_t first, std::size_t second) const
{
    if (first == 0 || second == 0 || first > origins.size() || second > origins.size() ||
        origins[first - 1].file != origins[second - 1].file)
        return placeOf(first) + " and " + placeOf(second);
    const std::size_t file = origins[first - 1].file;
    const std::string lines = "lines " + std::to_string(origins[first - 1].line) + " and " +
                              std::to_string(origins[second - 1].line);
    return file == 0 ? lines : lines + " of " + quoted(files[file]);
}

bool readModelFileText(const std::filesystem::path& path, ModelFileText& text, std::string& error)
{
    common::DeckText deck;
    if (!common::readDeckText(path, deck, error))
        return false;
    ModelFileText read;
    read.files = deck.files;
    read.notes = std::move(deck.notes);
    read.partitionRemark = std::move(deck.partitionRemark);
    // The deck reader drops what stands before BEGIN BULK; its "$" lines are
    // taken up again from the deck file's own text.
    if (!deck.contents.empty()) {
        const std::vector<std::string_view> own = common::lineViews(deck.contents.front()->text());
        if (const std::optional<std::size_t> begin = beginBulkLine(own)) {
            for (std::size_t k = 0; k < *begin; ++k) {
                if (isCommentLine(own[k])) {
                    read.lines.emplace_back(own[k]);
                    read.origins.push_back({0, k + 1});
                }
            }
        }
    }
    read.lines.reserve(read.lines.size() + deck.lines.size());
    read.origins.reserve(read.lines.size() + deck.lines.size());
    for (std::size_t k = 0; k < deck.lines.size(); ++k) {
        read.lines.emplace_back(deck.lines[k]);
        read.origins.push_back(deck.origins[k]);
    }
    text = std::move(read);
    return true;
}

}  // namespace aero
