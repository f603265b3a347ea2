#pragma once
// Which rows of the node table a "Filter" text shows: those where the text,
// whatever the case of its letters, is part of the ID or of X, Y or Z as the
// table writes them (four decimals). An empty text shows every row.

#include <atomic>
#include <cstddef>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "nodehub3/core/node_picker.h"

namespace nodehub3 {

enum class NodeColumn { Id, X, Y, Z };
inline constexpr int nodeColumnCount = 4;

// A cell as the table shows it: the id in decimal, a coordinate as
// printf("%.4f") writes it.
std::string nodeCellText(const NodeRow& row, NodeColumn column);

// The rule for one row, each of its texts written afresh.
bool rowShowsFilter(const NodeRow& row, std::string_view filter);

// The table's texts written once, so that each text typed into "Filter" is a
// search through them rather than a million rows formatted again. Built and
// searched on all threads.
class NodeFilterIndex {
public:
    // Once `abandon` turns true the rest of the rows are left out: the index is
    // then of no use, and dropping a dialog need not wait for it.
    explicit NodeFilterIndex(std::span<const NodeRow> rows,
                             const std::atomic<bool>* abandon = nullptr);

    std::size_t rowCount() const { return rowStarts_.size() - 1; }

    // One flag per row, in the order the rows were given: 1 when `filter`
    // shows it, as rowShowsFilter tells.
    std::vector<char> shownRows(std::string_view filter) const;

private:
    std::string text_;                    // each row's four texts, each closed by separator
    std::vector<std::size_t> rowStarts_;  // where each row begins in text_, then its end
};

}  // namespace nodehub3
