#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "vibrascan/app/data/series_rows.h"

using namespace vibrascan;

namespace {

std::shared_ptr<EVM> evolutionOfModes(const std::string& name, int modeCount)
{
    auto evolution = std::make_shared<EVM>();
    evolution->Name = name;
    evolution->na = modeCount;
    for (int i = 1; i <= modeCount; ++i) {
        auto mode = std::make_shared<AeMode>();
        mode->Id = static_cast<std::int16_t>(i);
        mode->Parent = evolution;
        evolution->Modes.push_back(mode);
    }
    return evolution;
}

class GridRows : public ::testing::Test {
protected:
    GridRows()
    {
        evolutions.add(evolutionOfModes("a.evm", 3));
        evolutions.add(evolutionOfModes("b.ev2", 2));
    }
    EvolutionCollection evolutions;
};

TEST_F(GridRows, EachRowBecomesASeriesOfTheModeAtItsPosition)
{
    const SeriesOfRows result = seriesOfRows(
        {{"a.evm", "1", "3", "255", "first"}, {"b.ev2", "x", "2", "32768", ""}, {"a.evm", "1", "3", "0", "again"}},
        evolutions);

    EXPECT_TRUE(result.replacePlot);
    EXPECT_EQ(result.message, "");
    ASSERT_EQ(result.series.size(), 3u);
    EXPECT_EQ(result.series[0].mode, evolutions.find("a.evm")->Modes[2]);
    EXPECT_EQ(result.series[0].tag, "1");
    EXPECT_EQ(result.series[0].colour, 255);
    EXPECT_EQ(result.series[0].legend, "first");
    EXPECT_EQ(result.series[1].mode, evolutions.find("b.ev2")->Modes[1]);
    EXPECT_EQ(result.series[2].mode, result.series[0].mode);  // one mode twice: two series
}

TEST_F(GridRows, AModeTheEvolutionLacksKeepsTheRowsAboveIt)
{
    for (const char* mode : {"0", "3", "-1"}) {
        const SeriesOfRows result =
            seriesOfRows({{"a.evm", "1", "2", "255", ""}, {"b.ev2", "2", mode, "255", ""},
                          {"a.evm", "3", "1", "255", ""}},
                         evolutions);
        EXPECT_TRUE(result.replacePlot);
        EXPECT_EQ(result.message, std::string("There is no mode ") + mode + " in modal evolution b.ev2");
        EXPECT_EQ(result.series.size(), 1u);
    }
}

TEST_F(GridRows, ARowThatCannotBeReadLeavesThePlotAlone)
{
    struct Case {
        SeriesRow row;
        const char* message;
    };
    const Case cases[] = {
        {{"gone.evm", "1", "1", "255", ""}, "Row 2: no modal evolution \"gone.evm\" is loaded."},
        {{"a.evm", "1", "", "255", ""}, "Row 2: the mode \"\" is not a whole number."},
        {{"a.evm", "1", "two", "255", ""}, "Row 2: the mode \"two\" is not a whole number."},
        {{"a.evm", "1", "1", "red", ""}, "Row 2: the colour \"red\" is not a whole number."},
    };
    for (const Case& c : cases) {
        const SeriesOfRows result = seriesOfRows({{"a.evm", "1", "1", "255", ""}, c.row}, evolutions);
        EXPECT_FALSE(result.replacePlot);
        EXPECT_EQ(result.message, c.message);
    }
}

TEST(SteppedMode, StaysWithinOneAndTheModeCount)
{
    struct Case {
        const char* cell;
        int step;
        std::optional<std::string> result;
    };
    const Case cases[] = {
        {"2", 1, "3"}, {"3", 1, std::nullopt}, {"5", 1, std::nullopt}, {"2", -1, "1"},
        {"1", -1, std::nullopt}, {"0", -1, std::nullopt}, {"", 1, std::nullopt}, {"x", -1, std::nullopt},
    };
    for (const Case& c : cases)
        EXPECT_EQ(steppedMode(c.cell, 3, c.step), c.result) << c.cell << " " << c.step;
}

TEST(ResetColours, RowsTakeTheTableFromItsSecondEntryRound)
{
    std::vector<std::int32_t> colours;
    for (int row = 1; row <= 8; ++row)
        colours.push_back(resetColourOfRow(row));
    EXPECT_EQ(colours, (std::vector<std::int32_t>{ModeColorTable[1], ModeColorTable[2], ModeColorTable[3],
                                                  ModeColorTable[4], ModeColorTable[5], ModeColorTable[6],
                                                  ModeColorTable[0], ModeColorTable[1]}));
    EXPECT_EQ(ModeColorTable[0], 128 + 256 * 128 + 65536 * 128);
    EXPECT_EQ(ModeColorTable[4], 0 + 256 * 191 + 65536 * 191);
}

}  // namespace
