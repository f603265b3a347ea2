#include "nodehub3/core/node_filter.h"

#include <algorithm>
#include <charconv>
#include <cstring>

namespace nodehub3 {

namespace {

// Closes each cell in the index; no cell holds it, so a filter that holds it
// shows nothing, and a match never runs from one cell into the next.
constexpr char separator = '\n';

// Rows searched together by one thread.
constexpr std::size_t rowsPerBlock = 8192;

// The cells hold digits, '-', '.' and at most the lower-case letters of "nan"
// and "inf"; a filter matches them whatever the case of its letters.
std::string foldedFilter(std::string_view filter)
{
    std::string folded(filter);
    for (char& c : folded)
        if (c >= 'A' && c <= 'Z')
            c = static_cast<char>(c - 'A' + 'a');
    return folded;
}

void appendCellText(std::string& text, const NodeRow& row, NodeColumn column)
{
    // Wide enough for the largest double with four decimals.
    char buffer[400];
    std::to_chars_result written{};
    switch (column) {
    case NodeColumn::Id:
        written = std::to_chars(buffer, buffer + sizeof buffer, row.id);
        break;
    case NodeColumn::X:
        written = std::to_chars(buffer, buffer + sizeof buffer, row.x, std::chars_format::fixed, 4);
        break;
    case NodeColumn::Y:
        written = std::to_chars(buffer, buffer + sizeof buffer, row.y, std::chars_format::fixed, 4);
        break;
    case NodeColumn::Z:
        written = std::to_chars(buffer, buffer + sizeof buffer, row.z, std::chars_format::fixed, 4);
        break;
    }
    text.append(buffer, written.ptr);
}

constexpr NodeColumn columns[nodeColumnCount] = {NodeColumn::Id, NodeColumn::X, NodeColumn::Y,
                                                 NodeColumn::Z};

}  // namespace

std::string nodeCellText(const NodeRow& row, NodeColumn column)
{
    std::string text;
    appendCellText(text, row, column);
    return text;
}

bool rowShowsFilter(const NodeRow& row, std::string_view filter)
{
    const std::string folded = foldedFilter(filter);
    return std::any_of(std::begin(columns), std::end(columns), [&](NodeColumn column) {
        return nodeCellText(row, column).find(folded) != std::string::npos;
    });
}

NodeFilterIndex::NodeFilterIndex(std::span<const NodeRow> rows, const std::atomic<bool>* abandon)
{
    // Each block of rows is written on its own, then the blocks are joined.
    const std::size_t blocks = (rows.size() + rowsPerBlock - 1) / rowsPerBlock;
    std::vector<std::string> blockTexts(blocks);
    std::vector<std::vector<std::size_t>> blockStarts(blocks);
#pragma omp parallel for schedule(dynamic)
    for (std::ptrdiff_t b = 0; b < static_cast<std::ptrdiff_t>(blocks); ++b) {
        if (abandon && abandon->load(std::memory_order_relaxed))
            continue;
        const std::size_t first = static_cast<std::size_t>(b) * rowsPerBlock;
        const std::size_t end = std::min(rows.size(), first + rowsPerBlock);
        std::string& text = blockTexts[static_cast<std::size_t>(b)];
        std::vector<std::size_t>& starts = blockStarts[static_cast<std::size_t>(b)];
        text.reserve((end - first) * 48);
        starts.reserve(end - first);
        for (std::size_t r = first; r < end; ++r) {
            starts.push_back(text.size());
            for (const NodeColumn column : columns) {
                appendCellText(text, rows[r], column);
                text += separator;
            }
        }
    }
    std::vector<std::size_t> offsets(blocks + 1, 0);
    for (std::size_t b = 0; b < blocks; ++b)
        offsets[b + 1] = offsets[b] + blockTexts[b].size();
    text_.resize(offsets[blocks]);
    rowStarts_.resize(rows.size() + 1);
    rowStarts_[rows.size()] = text_.size();
#pragma omp parallel for schedule(static)
    for (std::ptrdiff_t b = 0; b < static_cast<std::ptrdiff_t>(blocks); ++b) {
        const auto block = static_cast<std::size_t>(b);
        std::copy(blockTexts[block].begin(), blockTexts[block].end(),
                  text_.begin() + static_cast<std::ptrdiff_t>(offsets[block]));
        const std::size_t first = block * rowsPerBlock;
        for (std::size_t k = 0; k < blockStarts[block].size(); ++k)
            rowStarts_[first + k] = offsets[block] + blockStarts[block][k];
    }
}

std::vector<char> NodeFilterIndex::shownRows(std::string_view filter) const
{
    const std::string needle = foldedFilter(filter);
    if (needle.empty())
        return std::vector<char>(rowCount(), 1);
    std::vector<char> shown(rowCount(), 0);
    if (needle.find(separator) != std::string::npos)
        return shown;
    const std::size_t blocks = (rowCount() + rowsPerBlock - 1) / rowsPerBlock;
    const char* const text = text_.data();
#pragma omp parallel for schedule(dynamic)
    for (std::ptrdiff_t b = 0; b < static_cast<std::ptrdiff_t>(blocks); ++b) {
        std::size_t row = static_cast<std::size_t>(b) * rowsPerBlock;
        const std::size_t end = std::min(rowCount(), row + rowsPerBlock);
        const char* from = text + rowStarts_[row];
        const char* const stop = text + rowStarts_[end];
        // After a hit, the search goes on at the next row: one hit shows a row.
        while (from < stop) {
            const void* hit = memmem(from, static_cast<std::size_t>(stop - from), needle.data(),
                                     needle.size());
            if (!hit)
                break;
            const auto at = static_cast<std::size_t>(static_cast<const char*>(hit) - text);
            while (rowStarts_[row + 1] <= at)
                ++row;
            shown[row] = 1;
            ++row;
            from = text + rowStarts_[row];
        }
    }
    return shown;
}

}  // namespace nodehub3
