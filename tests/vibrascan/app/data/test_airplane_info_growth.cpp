// Reading an aircraft information file costs in proportion to its rows, in
// every line-end habit: each row's key is checked against the rows before it
// without walking them.

#include <filesystem>
#include <string>

#include <gtest/gtest.h>

#include "tests/support/read_growth.h"
#include "vibrascan/app/data/airplane_info.h"

using namespace testing_support;
namespace fs = std::filesystem;

namespace {

// `rows` rows in each of the three sections, every key its own.
std::string aircraftText(std::size_t rows)
{
    std::string text = "; generated aircraft\n[MASS CONFIG. DESCRIPTION]\n";
    for (std::size_t k = 0; k < rows; ++k)
        text += "M" + std::to_string(k) + "=S" + std::to_string(k) + "|1000|Mass " + std::to_string(k) + "|25%|0.25\n";
    text += "\n[FLUTTER MECHANISM]\n";
    for (std::size_t k = 0; k < rows; ++k)
        text += "F" + std::to_string(k) + "|Mechanism|0|12|6|-0.1|0.05|3|100|700|6\n";
    text += "\n[FLUTTER ENVELOPE]\nTAG=Ceiling|VD|VL\n";
    // Mach numbers apart by a thousandth, as the envelopes must show apart.
    for (std::size_t k = 0; k < rows; ++k)
        text += std::to_string(k / 1000) + "." + std::to_string(1000 + k % 1000).substr(1) + "=350|420|470\n";
    return text;
}

class AirplaneInfoGrowth : public GrowthTest {};

}  // namespace

TEST_F(AirplaneInfoGrowth, ReadGrowsWithTheRowsInEveryHabit)
{
    const std::size_t rows = 1000;
    const std::string small = aircraftText(rows);
    const std::string large = aircraftText(growthFactor * rows);
    for (const TextHabit& habit : lineEndHabits) {
        SCOPED_TRACE(habit.name);
        EXPECT_TRUE(fileReadGrowsLinearly(
            [](const fs::path& file) {
                vibrascan::AirplaneInfo info;
                info.Filename = file.string();
                return !info.Create() && info.MassConfs.size() == info.FlutterEnvs.size();
            },
            writeInHabit(folder / "small.inp", small, habit), writeInHabit(folder / "large.inp", large, habit)));
    }
}
