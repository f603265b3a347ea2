// A "Genetic" fit holds a mass per picked GRID for every picked GRID: one the
// machine's memory cannot hold is refused before anything is built, telling
// the GRIDs, the memory needed and available and the way out.

#include <algorithm>
#include <cstdint>
#include <functional>
#include <optional>
#include <regex>
#include <string>

#include <malloc.h>

#include <gtest/gtest.h>

#include "ponderel/core/genetic_fit.h"
#include "tests/support/ponderel_bay_generator.h"
#include "tests/support/recording_ui.h"
#include "tests/support/under_address_sanitizer.h"

using namespace ponderel;

namespace {

using Driver = std::optional<FitListing> (*)(MassModel&, const FitRequest&);

// The fit of `bay` with `available` bytes given, stopped as soon as it starts.
bool startsWith(testing_support::GeneratedBay& bay, Driver driver,
                std::optional<std::uint64_t> available, testing_support::RecordingUi& ui)
{
    bay.model.ui = &ui;
    bay.model.availableMemory = [available] { return available; };
    ui.cancelAfterSteps(0);
    const std::optional<FitListing> listing = driver(bay.model, bay.request);
    EXPECT_FALSE(listing);
    return !ui.progressTotals.empty();
}

}  // namespace

TEST(GeneticFitMemory, AFitTheMemoryCannotHoldIsRefusedBeforeAnythingIsBuilt)
{
    const struct {
        const char* name;
        testing_support::GeneratedBay (*bay)(std::size_t);
        Driver driver;
        std::uint64_t available;
        const char* expected;  // the message, as a pattern
    } cases[] = {
        // 20,000 candidates of 20,000 masses: 1.6 GB.
        {"wing", testing_support::generatedWingBay, fitWingGenetic, 1'000'000'000,
         R"(A "Genetic" fit of 20000 GRIDs needs about 1\.[6-9] GB of memory, but only 1\.0 GB are )"
         R"(available\. Select at most about (\d+) GRIDs, or fit the bay with "Gradient", which )"
         R"(needs little memory\.)"},
        // The mirror images' masses are those of their GRIDs: no more memory.
        {"fuselage", testing_support::generatedFuselageBay, fitFuselageGenetic, 1'000'000'000,
         R"(A "Genetic" fit of 20000 GRIDs needs about 1\.[6-9] GB of memory, but only 1\.0 GB are )"
         R"(available\. Select at most about (\d+) GRIDs, or .*)"},
        {"no memory", testing_support::generatedWingBay, fitWingGenetic, 1000,
         R"(A "Genetic" fit of 20000 GRIDs needs about 1\.[6-9] GB of memory, but only 1 KB are )"
         R"(available\. Close other programs, or fit the bay with "Gradient", which needs little memory\.)"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        testing_support::GeneratedBay bay = c.bay(20000);
        const Bay before = bay.model.bays[0];
        testing_support::RecordingUi ui;
        EXPECT_FALSE(startsWith(bay, c.driver, c.available, ui)) << "nothing begun";
        ASSERT_EQ(ui.messages.size(), 1u);
        EXPECT_EQ(ui.messages[0].caption, "Attention");
        std::smatch match;
        ASSERT_TRUE(std::regex_match(ui.messages[0].text, match, std::regex(c.expected)))
            << ui.messages[0].text;
        EXPECT_EQ(bay.model.bays[0].gridMasses.size(), before.gridMasses.size());
        EXPECT_EQ(bay.model.bays[0].modelIxx, before.modelIxx);
        if (match.size() < 2)
            continue;

        // As many GRIDs as the message offers start, and a few more do not.
        const std::size_t offered = std::stoul(match[1]);
        EXPECT_GT(offered, 10000u);
        EXPECT_LT(offered, 20000u);
        for (const auto& [count, starts] : {std::pair{offered, true}, std::pair{offered * 11 / 10, false}}) {
            bay.request.gridIds.resize(count);
            testing_support::RecordingUi again;
            EXPECT_EQ(startsWith(bay, c.driver, c.available, again), starts) << count;
            EXPECT_EQ(again.messages.size(), starts ? 0u : 1u);
        }
    }
}

// The number of GRIDs a refusal offers is searched for as if the memory grew
// with the GRIDs: it must, at every size, with or without mirror images.
TEST(GeneticFitMemory, TheEstimateGrowsWithTheGrids)
{
    for (const bool mirrored : {false, true}) {
        SCOPED_TRACE(mirrored ? "mirrored" : "alone");
        std::uint64_t before = 0;
        std::size_t shrinkings = 0;
        for (std::size_t grids = 1; grids <= 3'000'000; grids += grids < 100'000 ? 1 : grids / 1000) {
            const std::uint64_t need = geneticFitMemory(grids, mirrored);
            if (need < before && shrinkings++ < 5)
                ADD_FAILURE() << grids << " GRIDs need " << need << " bytes, fewer GRIDs " << before;
            before = need;
        }
    }
}

namespace {

// What the allocator has handed out and not got back: its arenas' blocks
// and the blocks it mapped.
std::uint64_t heapInUse()
{
    const struct mallinfo2 info = ::mallinfo2();
    return info.uordblks + info.hblkhd;
}

// Looks at the heap after every part of a fit's work and at every step of
// its bar, where the buffers of a step and of the search are all held; gives
// every quantity up at its first question.
class HeapWatchingUi : public common::SilentUi {
public:
    void progressStep() override { look(); }
    void runAside(const std::function<void()>& work) override
    {
        work();
        look();
    }
    common::Answer ask(const std::string&, const std::string&, common::Buttons) override
    {
        return common::Answer::Cancel;
    }

    std::uint64_t peak = 0;

private:
    void look() { peak = std::max(peak, heapInUse()); }
};

}  // namespace

// The estimate lies within 30 % of the heap a fit takes at its peak (a part's
// transient buffers, a few hundred kilobytes, are not seen).
TEST(GeneticFitMemory, TheEstimateIsNearWhatAFitTakes)
{
#if defined(UNDER_ADDRESS_SANITIZER)
    GTEST_SKIP() << "the sanitizer's allocator keeps its own counts";
#endif
    const struct {
        testing_support::GeneratedBay (*bay)(std::size_t);
        Driver driver;
        std::size_t grids;
        bool mirrored;
    } cases[] = {
        {testing_support::generatedWingBay, fitWingGenetic, 500, false},
        {testing_support::generatedWingBay, fitWingGenetic, 1000, false},
        {testing_support::generatedFuselageBay, fitFuselageGenetic, 600, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.grids);
        testing_support::GeneratedBay bay = c.bay(c.grids);
        HeapWatchingUi ui;
        bay.model.ui = &ui;
        bay.model.availableMemory = [] { return std::optional<std::uint64_t>(); };
        const std::uint64_t start = heapInUse();
        ASSERT_TRUE(c.driver(bay.model, bay.request));
        const double peak = double(ui.peak - start);
        EXPECT_NEAR(double(geneticFitMemory(c.grids, c.mirrored)), peak, 0.3 * peak);
    }
}

TEST(GeneticFitMemory, AMachineThatDoesNotTellIsTakenAtItsWord)
{
    testing_support::GeneratedBay bay = testing_support::generatedWingBay(20000);
    testing_support::RecordingUi ui;
    EXPECT_TRUE(startsWith(bay, fitWingGenetic, std::nullopt, ui));
    EXPECT_TRUE(ui.messages.empty());
}
