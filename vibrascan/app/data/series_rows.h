#pragma once
// The series grid of the data window as plain texts, and the steps that turn its
// rows into the series of a plot: which mode each row names, its tag, colour
// and legend. Marker options are the window's; they are not part of a row.

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "vibrascan/app/data/program_state.h"

namespace vibrascan {

// The texts of the columns "Modal Evolution", "Tag", "Mode", colour, "Legend".
struct SeriesRow {
    std::string evolution;
    std::string tag;
    std::string mode;
    std::string colour;
    std::string legend;
};

struct SeriesOfRow {
    std::shared_ptr<AeMode> mode;
    std::string tag;
    std::int32_t colour = 0;
    std::string legend;
};

struct SeriesOfRows {
    std::vector<SeriesOfRow> series;
    std::string message;  // to show the user; empty when every row was taken
    // False when a row could not be read at all: the plot keeps what it has.
    // A mode number that the evolution lacks only ends the rows taken.
    bool replacePlot = true;
};

// Reads the rows in order. A mode number outside 1 to the evolution's mode
// count stops there with the series of the rows before it; an evolution that
// is not loaded, or a mode or colour that is not a number, refuses the whole
// grid with a message naming the row (rows count from 1).
SeriesOfRows seriesOfRows(const std::vector<SeriesRow>& rows, const EvolutionCollection& evolutions);

// The Mode cell after "+" (step 1) or "-" (step -1): a mode number stays within
// 1 to `modeCount`; nullopt when the cell stays as it is (at a bound, empty, or
// not a number).
std::optional<std::string> steppedMode(std::string_view cell, std::int32_t modeCount, int step);

// The colour "Reset Colors" gives grid row `row` (from 1): table entries 1 to 6,
// then 0, 1, ... again.
inline std::int32_t resetColourOfRow(int row)
{
    return ModeColorTable[static_cast<std::size_t>(row) % ModeColorTable.size()];
}

}  // namespace vibrascan
