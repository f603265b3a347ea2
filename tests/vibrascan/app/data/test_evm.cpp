/*
 * Tests exchanging point ranges between modes of an evolution, and choosing the reader from a file
 * name. twoModesOfSixPoints builds two linked modes whose points record their mode of origin in G
 * and mpf. origins reads those marks back and checks that each point still names its enclosing
 * mode as parent. The tests compare the marks before and after Change, so they can tell which
 * values moved and which stayed.
 */
#include <filesystem>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "tests/vibrascan/app/data/load_evolution.h"
#include "tests/vibrascan/app/data/temp_folder.h"
#include "vibrascan/app/data/evm.h"

using namespace vibrascan;
using namespace vibrascan_test;

namespace {

using EvolutionFile = TempFolder;

// Two modes of six points; point i of mode m has speed 100 i and G m / 100.
std::shared_ptr<EVM> twoModesOfSixPoints()
{
    auto evm = std::make_shared<EVM>();
    for (int m = 1; m <= 2; ++m) {
        auto mode = std::make_shared<AeMode>();
        mode->Id = static_cast<std::int16_t>(m);
        mode->Parent = evm;
        for (int i = 1; i <= 6; ++i) {
            Point p;
            p.speed = 100.0f * i;
            // G carries the number of the mode the point was built in, divided by 100, so origins
            // can recover it after values move; mpf carries the same number as text.
            p.G = m / 100.0f;
            p.mpf = {"m" + std::to_string(m)};
            p.Parent = mode;
            mode->Points.push_back(p);
        }
        evm->Modes.push_back(mode);
    }
    return evm;
}

// The mode number each point's G tells, mode after mode.
std::vector<std::vector<int>> origins(const EVM& evm)
{
    std::vector<std::vector<int>> result;
    for (const auto& mode : evm.Modes) {
        result.emplace_back();
        for (const Point& p : mode->Points) {
            // G·100 plus 0.5, truncated, rounds to the nearest mode number: G 0.02 gives 2.5,
            // which becomes 2.
            result.back().push_back(static_cast<int>(p.G * 100.0f + 0.5f));
            // The parent must still be the enclosing mode, and mpf must still match G, so an
            // exchange moves values together but never moves a point's mode.
            EXPECT_EQ(p.Parent.lock(), mode) << "a point changed its mode";
            EXPECT_EQ(p.mpf.front(), "m" + std::to_string(result.back().back()));
        }
    }
    return result;
}

}  // namespace

// The .evm reader leaves hasParam false and the .ev2 reader sets it. "data.evm.bak" and
// "a.ev2.evm" both read as .evm, so the last suffix alone does not choose the reader.
TEST_F(EvolutionFile, TheNameChoosesTheReaderInAnyLetterCase)
{
    const struct {
        const char* name;
        const char* fixture;
        bool hasParam;
    } cases[] = {
        {"run.evm", "three_modes.evm", false},      {"RUN.EVM", "three_modes.evm", false},
        {"a.ev2.evm", "three_modes.evm", false},    {"data.evm.bak", "three_modes.evm", false},
        {"Result.Ev2", "current.ev2", true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        std::filesystem::copy_file(fixtures / c.fixture, folder / c.name);
        const Loaded loaded = load(folder / c.name);
        ASSERT_FALSE(loaded.status) << loaded.status->description;
        EXPECT_FALSE(loaded.evm->Modes.empty());
        EXPECT_EQ(loaded.evm->hasParam, c.hasParam);
    }

    // A name with neither suffix is refused with InvalidArgument, the message names the file, and
    // no modes are read.
    std::filesystem::copy_file(fixtures / "three_modes.evm", folder / "mixed.mix");
    const Loaded mixed = load(folder / "mixed.mix");
    ASSERT_TRUE(mixed.status);
    EXPECT_EQ(mixed.status->number, errnum::InvalidArgument);
    EXPECT_NE(mixed.status->description.find("mixed.mix"), std::string::npos);
    EXPECT_TRUE(mixed.evm->Modes.empty());
}

TEST(EvolutionChange, ExchangesPointValuesButNotTheirModes)
{
    const auto evm = twoModesOfSixPoints();
    // Points 3 to 5 (counted from 1, both ends included) are exchanged between modes 1 and 2, and
    // a false Status means success.
    ASSERT_FALSE(evm->Change(1, 2, 3, 5));
    EXPECT_EQ(origins(*evm), (std::vector<std::vector<int>>{{1, 1, 2, 2, 2, 1}, {2, 2, 1, 1, 1, 2}}));
    EXPECT_EQ(evm->Modes[0]->Points[2].speed, 300.0f);

    // Nothing to do: an empty range, or a mode with itself.
    ASSERT_FALSE(evm->Change(1, 2, 5, 3));
    // Mode 9 does not exist, yet an empty range still succeeds, so emptiness is decided before the
    // mode ids are checked.
    ASSERT_FALSE(evm->Change(9, 9, 5, 3));
    ASSERT_FALSE(evm->Change(2, 2, 1, 6));
    EXPECT_EQ(origins(*evm), (std::vector<std::vector<int>>{{1, 1, 2, 2, 2, 1}, {2, 2, 1, 1, 1, 2}}));
}

TEST(EvolutionChange, PositionsThatDoNotExistChangeNothing)
{
    const struct {
        std::int32_t mId1, mId2, ptIni, ptEnd;
        int number;
    } cases[] = {
        {1, 3, 1, 2, errnum::SubscriptOutOfRange},
        {0, 2, 1, 2, errnum::SubscriptOutOfRange},
        {1, 2, 4, 7, errnum::SubscriptOutOfRange},
        {1, 2, 0, 2, errnum::SubscriptOutOfRange},
        {1, 2, 1, 40000, errnum::Overflow},
        {1, 2, -40000, -39999, errnum::Overflow},
    };
    // Each case starts from a fresh evolution. Every case expects both modes unchanged, so nothing
    // moves before the check fails: in {1, 2, 4, 7}, points 4 to 6 exist but are not exchanged.
    // The values 40000 and -40000 lie outside the 16-bit range and report Overflow instead.
    for (const auto& c : cases) {
        const auto evm = twoModesOfSixPoints();
        const Status status = evm->Change(c.mId1, c.mId2, c.ptIni, c.ptEnd);
        ASSERT_TRUE(status) << c.mId1 << " " << c.mId2 << " " << c.ptIni << " " << c.ptEnd;
        EXPECT_EQ(status->number, c.number);
        EXPECT_EQ(origins(*evm), (std::vector<std::vector<int>>{{1, 1, 1, 1, 1, 1}, {2, 2, 2, 2, 2, 2}}));
    }
}
