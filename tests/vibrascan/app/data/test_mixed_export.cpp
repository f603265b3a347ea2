#include <memory>
#include <optional>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "tests/vibrascan/app/data/load_evolution.h"
#include "tests/vibrascan/app/data/temp_folder.h"
#include "vibrascan/app/data/evm_file.h"
#include "vibrascan/app/data/mixed_export.h"

using namespace vibrascan;
using vibrascan_test::fixtures;
using vibrascan_test::load;

namespace {

class MixedExport : public vibrascan_test::TempFolder {
protected:
    void SetUp() override
    {
        vibrascan_test::TempFolder::SetUp();
        for (const char* name : {"three_modes.evm", "current.ev2"}) {
            const vibrascan_test::Loaded loaded = load(fixtures / name);
            ASSERT_FALSE(loaded.status);
            evolutions.push_back(loaded.evm);
        }
    }

    std::vector<std::shared_ptr<EVM>> evolutions;
};

}  // namespace

TEST_F(MixedExport, ChosenModesAreCopiedUnderTheirTags)
{
    const Result<MixedEvolution> mixed = buildMixedEvolution(
        evolutions, {{"three_modes.evm", "12", "3"}, {"current.ev2", "14", "1"}});
    ASSERT_TRUE(mixed.ok()) << mixed.error().description;
    const EVM& result = *mixed.value().evolution;
    EXPECT_EQ(result.na, 2);
    EXPECT_EQ(result.ns, evolutions[1]->ns);
    ASSERT_EQ(result.Modes.size(), 2u);
    EXPECT_EQ(result.Modes[0]->Id, 12);
    EXPECT_EQ(result.Modes[1]->Id, 14);
    EXPECT_EQ(result.Modes[0]->Points.size(), evolutions[0]->Modes[2]->Points.size());
    EXPECT_EQ(mixed.value().pointCountsDiffer,
              evolutions[0]->Modes[2]->Points.size() != evolutions[1]->Modes[0]->Points.size());
    EXPECT_EQ(result.Modes[1]->Points[0].speed, evolutions[1]->Modes[0]->Points[0].speed);
    // The loaded evolutions keep their own numbers.
    EXPECT_EQ(evolutions[0]->Modes[2]->Id, 3);
    EXPECT_EQ(evolutions[1]->Modes[0]->Id, 1);

    // Written and read back: records numbered 1 and 2, the list of tags at the end.
    const std::filesystem::path file = folder / "mixed.mix";
    ASSERT_FALSE(result.PrintEVM(file));
    const EvmFileContent back = ReadEvm(file);
    EXPECT_EQ(back.na, 2);
    ASSERT_EQ(back.Modes.size(), 2u);
    EXPECT_EQ(back.Modes[1]->Points.size(), result.Modes[1]->Points.size());
    EXPECT_NE(read(file).find("12"), std::string::npos);
}

TEST_F(MixedExport, GridRowsThatDoNotFitAreRefused)
{
    const struct {
        std::vector<MixRow> rows;
        int error;
    } cases[] = {
        {{{"three_modes.evm", "1", "1"}}, errnum::SubscriptOutOfRange},                      // too few rows
        {{{"current.ev2", "1", "1"}, {"three_modes.evm", "2", "1"}}, errnum::SubscriptOutOfRange},
        {{{"three_modes.evm", "1", "4"}, {"current.ev2", "2", "1"}}, errnum::SubscriptOutOfRange},
        {{{"three_modes.evm", "1", "x"}, {"current.ev2", "2", "1"}}, errnum::SubscriptOutOfRange},
        {{{"three_modes.evm", "", "1"}, {"current.ev2", "2", "1"}}, errnum::TypeMismatch},
        {{{"three_modes.evm", "40000", "1"}, {"current.ev2", "2", "1"}}, errnum::TypeMismatch},
    };
    for (const auto& c : cases) {
        const Result<MixedEvolution> mixed = buildMixedEvolution(evolutions, c.rows);
        ASSERT_FALSE(mixed.ok());
        EXPECT_EQ(mixed.error().number, c.error) << mixed.error().description;
    }
    EXPECT_EQ(evolutions[0]->Modes[0]->Id, 1);
}

// A "Mode" the evolution lacks is told as what the row names and what the
// evolution holds, in the grid's words.
TEST_F(MixedExport, AChosenModeTheEvolutionLacksIsToldPlainly)
{
    auto single = std::make_shared<EVM>();
    single->Name = "one.evm";
    single->Modes.push_back(std::make_shared<AeMode>());
    auto none = std::make_shared<EVM>();
    none->Name = "none.evm";
    const struct {
        std::vector<std::shared_ptr<EVM>> loaded;
        std::vector<MixRow> rows;
        std::optional<std::string> told;
    } cases[] = {
        {evolutions, {{"three_modes.evm", "1", "3"}, {"current.ev2", "2", "7"}},
         "Row 2 names mode 7; current.ev2 holds modes 1 to 2."},
        {evolutions, {{"three_modes.evm", "1", "0"}, {"current.ev2", "2", "7"}},
         "Row 1 names mode 0; three_modes.evm holds modes 1 to 3."},
        {evolutions, {{"three_modes.evm", "1", "x"}, {"current.ev2", "2", "1"}},
         "Row 1 names mode x; three_modes.evm holds modes 1 to 3."},
        {evolutions, {{"three_modes.evm", "1", ""}, {"current.ev2", "2", "1"}},
         "Row 1 names no mode; three_modes.evm holds modes 1 to 3."},
        {{single}, {{"one.evm", "1", "2"}}, "Row 1 names mode 2; one.evm holds mode 1 only."},
        {{none}, {{"none.evm", "1", "1"}}, "Row 1 names mode 1; none.evm holds no mode."},
        {evolutions, {{"three_modes.evm", "1", "3"}, {"current.ev2", "2", "2"}}, std::nullopt},
        // Rows out of step with the evolutions are the export's own refusal.
        {evolutions, {{"current.ev2", "1", "9"}, {"three_modes.evm", "2", "9"}}, std::nullopt},
        {evolutions, {{"three_modes.evm", "1", "1"}}, std::nullopt},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(chosenModeFault(c.loaded, c.rows), c.told);
    }
}
