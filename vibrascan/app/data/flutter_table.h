#pragma once
// The flutter table: one row per plotted mode with its evolution, case, mass,
// Mach number, mode number, maximum damping below a speed limit and its speed,
// then the speed, frequency, pressure altitude and first marker label of each
// flutter point, laid out as spreadsheet cells (rows and columns from 1). The
// whole table is built before anything is written, so an error part-way
// writes nothing.

#include <cstdint>
#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <variant>
#include <vector>

#include "vibrascan/app/data/ae_mode.h"
#include "vibrascan/app/data/app_error.h"

namespace vibrascan {

// One series of the active plot: its mode and its legend text.
struct FlutterTableSeries {
    std::shared_ptr<AeMode> mode;
    std::string legendText;
};

// A cell's value in its own type: text, a whole number, or a number.
using CellValue = std::variant<std::string, std::int32_t, double>;

struct TableCell {
    int row = 0;
    int column = 0;
    CellValue value;
    // Words shown before a number that is a bound rather than a crossing
    // ("at or below"); the cell keeps the number itself.
    std::string bound = {};
};

struct FlutterTable {
    // In the order written; a later cell at the same place replaces an earlier
    // one, as the headings do when no mode has a flutter point.
    std::vector<TableCell> cells;
};

// Asked once for each evolution whose flutter points carry no Mach number, with
// its name (the file's): the text the user typed, or nullopt when the question
// was cancelled.
using MachQuestion = std::function<std::optional<std::string>(const std::string& evolutionName)>;

// `referenceDamping` is the damping g typed by the user (the crossings of that
// level are the flutter points); `speedLimit` bounds the maximum damping. The
// modes' flutter points are recomputed. The "Mach No." of a row with flutter
// points is the Mach number its altitudes were computed with: the points' own,
// else the one typed for its evolution (read with a point or a comma), which
// serves every row of that evolution. Mach numbers and maximum
// dampings of the files are given as the files write them (0.8, not the
// nearest single-precision value). A typed Mach number that is not a number is
// error 13, one that is not above 0 error 5; a cancelled question gives no
// table and no error; a pressure
// altitude that cannot be computed passes its error on. A mode unstable from
// its first speed point shows that point's speed "at or below" and its
// altitude "at or above"; one that reaches the level at its last speed point,
// the end of the computed range, shows that speed "at or above" and its
// altitude "at or below".
Result<std::optional<FlutterTable>> buildFlutterTable(const std::vector<FlutterTableSeries>& series,
                                                      double referenceDamping, double speedLimit,
                                                      const MachQuestion& askMach);

// The table as the first sheet of a new .xlsx workbook; the file is replaced
// only when the whole workbook was written, and never when its owner made it
// read-only. Error 75 says why not.
Status writeFlutterWorkbook(const FlutterTable& table, const std::filesystem::path& file);

}  // namespace vibrascan
