#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "ponderel/core/best_candidate.h"
#include "ponderel/core/fit_listing.h"

using namespace ponderel;

namespace {

FitWorkspace workspaceWith(const std::vector<std::vector<float>>& masses)
{
    std::vector<GridMass> records;
    for (std::size_t k = 0; k < masses[0].size(); ++k)
        records.push_back(
            {static_cast<int>(10 * (k + 1)), 0.0f, static_cast<float>(k), 0.0f, 0.0f});
    FitWorkspace w(records, {{0, 0, 0}, {1, 0, 0}});
    w.population.resize(masses.size());
    for (std::size_t i = 0; i < masses.size(); ++i) {
        w.population[i].masses = masses[i];
        w.recompute(w.population[i]);
    }
    return w;
}

common::CoreUi& ui = common::SilentUi::instance();

Bay bayFor(const FitWorkspace& w)
{
    Bay bay;
    bay.gridMasses = w.records;
    bay.mass = 99.0f;
    bay.tolerance = {1, 2, 3};
    return bay;
}

}  // namespace

TEST(SelectBestCandidate, TheMostEvenCandidateOrPairMeanBecomesTheBaysResult)
{
    // The mean of (3,1,0) and (0,2,2) is more even than any candidate and than
    // the other pair means.
    FitWorkspace w = workspaceWith({{4, 0, 0}, {3, 1, 0}, {0, 2, 2}});
    Bay bay = bayFor(w);
    const MassCandidate best = *selectBestCandidate(w, bay, ui);
    EXPECT_EQ(best.masses, (std::vector<float>{1.5f, 1.5f, 1}));
    EXPECT_EQ(bay.gridMasses[0].mass, 1.5f);
    EXPECT_EQ(bay.gridMasses[2].mass, 1.0f);
    EXPECT_FLOAT_EQ(bay.modelCg[0], 0.875f);
    EXPECT_EQ(bay.modelIxx, best.inertia[0]);
    EXPECT_FLOAT_EQ(bay.modelIzz, best.inertia[2]);
    EXPECT_EQ(bay.modelIhh, best.hingeInertia);
    EXPECT_EQ(bay.mass, 99.0f) << "the target stays";
    EXPECT_EQ(bay.tolerance, (std::array<float, 3>{1, 2, 3}));
}

TEST(SelectBestCandidate, AmongEqualSpreadsTheFirstMetStaysAndOneCandidateIsEnough)
{
    // (2,0), (4,2) and their mean (3,1) all have the spread 1, exactly.
    FitWorkspace w = workspaceWith({{2, 0}, {4, 2}});
    Bay bay = bayFor(w);
    EXPECT_EQ(selectBestCandidate(w, bay, ui)->masses, (std::vector<float>{2, 0}));
    FitWorkspace reversed = workspaceWith({{4, 2}, {2, 0}});
    EXPECT_EQ(selectBestCandidate(reversed, bay, ui)->masses, (std::vector<float>{4, 2}));

    FitWorkspace one = workspaceWith({{5}});
    Bay single = bayFor(one);
    EXPECT_EQ(selectBestCandidate(one, single, ui)->masses, std::vector<float>{5});
    EXPECT_EQ(single.gridMasses[0].mass, 5.0f);
}

// Candidates of nearly even masses, whose spreads differ by little more than
// single precision's rounding of them: the search that leaves out pairs
// which cannot win picks what trying every pair in turn picks.
TEST(SelectBestCandidate, NearlyEvenCandidatesGiveTheWinnerOfTryingEveryPair)
{
    const std::size_t candidates = 60;
    const std::size_t records = 50;
    std::vector<std::vector<float>> masses(candidates, std::vector<float>(records));
    unsigned state = 12345;
    for (std::vector<float>& m : masses) {
        for (float& v : m) {
            state = state * 1103515245u + 12345u;
            v = 2.0f + 1e-6f * float(state >> 16 & 0xff);
        }
    }
    FitWorkspace w = workspaceWith(masses);

    std::vector<float> tried = w.population[0].masses;
    float smallest = w.population[0].massSpread;
    const auto tryMasses = [&](const std::vector<float>& m) {
        const float spread = massSpread(m, totalMass(m));
        if (spread < smallest) {
            smallest = spread;
            tried = m;
        }
    };
    for (const std::vector<float>& m : masses)
        tryMasses(m);
    for (std::size_t k = 0; k < candidates; ++k) {
        for (std::size_t l = k + 1; l < candidates; ++l) {
            std::vector<float> mean(records);
            for (std::size_t r = 0; r < records; ++r)
                mean[r] = (masses[k][r] + masses[l][r]) / 2.0f;
            tryMasses(mean);
        }
    }

    Bay bay = bayFor(w);
    EXPECT_EQ(selectBestCandidate(w, bay, ui)->masses, tried);
}

// The same search over the masses of the picked GRIDs alone, their mirror
// images' being the same, chooses what it chooses over the whole masses.
TEST(SelectBestCandidate, AMirroredPopulationChoosesAsItsWholeMassesDo)
{
    const std::vector<std::vector<float>> held = {
        {4, 0, 0.5f}, {3, 1, 0}, {0, 2, 2}, {1.25f, 1.5f, 1}, {1.5f, 1.25f, 1}};
    FitWorkspace whole = workspaceWith(held);
    FitWorkspace mirrored(whole.records, whole.hinge, true);
    for (GridMass mirror : whole.records) {
        mirror.y = -mirror.y;
        mirrored.records.push_back(mirror);
    }
    whole.records = mirrored.records;
    for (std::size_t i = 0; i < held.size(); ++i) {
        MassCandidate& candidate = mirrored.population.emplace_back();
        candidate.masses = held[i];
        mirrored.recompute(candidate);
        mirrored.wholeMasses(held[i], whole.population[i].masses);
        whole.recompute(whole.population[i]);
    }
    Bay mirroredBay = bayFor(mirrored);
    Bay wholeBay = bayFor(whole);
    const MassCandidate fromHeld = *selectBestCandidate(mirrored, mirroredBay, ui);
    const MassCandidate fromWhole = *selectBestCandidate(whole, wholeBay, ui);
    EXPECT_EQ(fromHeld.masses, (std::vector<float>{1.375f, 1.375f, 1, 1.375f, 1.375f, 1}));
    EXPECT_EQ(fromHeld.masses, fromWhole.masses);
    EXPECT_EQ(fromHeld.inertia, fromWhole.inertia);
    EXPECT_EQ(mirroredBay.gridMasses[4].mass, 1.375f);
}

TEST(FitListing, ListsTheResultAgainstTheTargetsAndTheSmallestAndLargestMass)
{
    FitWorkspace w = workspaceWith({{2, 1, 1}});
    Bay bay = bayFor(w);
    bay.ixx = 1.0f;
    bay.iyy = 2.751f;  // an error that rounds to zero is not signed
    bay.izz = 0.5f;
    bay.ihhTarget = 0.0f;  // no target: no error
    const MassCandidate& result = w.population[0];
    const FitListing listing = listFitResults(bay, result);
    const std::vector<std::string> expected = {
        "Mass:      4.000",
        "CG X:     0.7500",
        "CG Y:     0.0000",
        "CG Z:     0.0000",
        "Ixx:     0.000 Error: 100.0",  // the distribution file's sign: short of the target
        "Iyy:     2.750 Error:   0.0",
        "Izz:     2.750 Error:-450.0",
        "Ihh:     0.000 Error:     -",
    };
    EXPECT_EQ(listing.lines, expected);

    bay.unconverged = {"CG in Z", "Izz"};
    std::vector<std::string> marked = expected;
    marked.push_back("Not converged: CG in Z, Izz");
    EXPECT_EQ(listFitResults(bay, result).lines, marked);
    EXPECT_EQ(listing.smallerMass, "   1.000");
    EXPECT_EQ(listing.smallerMassGrid, "      20");
    EXPECT_EQ(listing.biggerMass, "   2.000");
    EXPECT_EQ(listing.biggerMassGrid, "      10");
}

// The GRID named holds the smallest (largest) mass, shown with four
// significant digits at least in any unit; masses a symmetric bay makes equal
// differ by rounding only, and the first of them is named, whichever of them
// rounding made smaller.
TEST(FitListing, SmallestAndLargestMassNameTheGridThatHoldsThem)
{
    const struct {
        std::vector<float> masses;
        const char* smaller;
        const char* smallerGrid;
        const char* bigger;
        const char* biggerGrid;
        const char* mass;  // the result list's line
    } cases[] = {
        {{4.0504770f, 11.9384136f, 4.0504761f, 11.9384212f}, "   4.050", "      10", "  11.938",
         "      20", "Mass:     31.978"},
        {{2.0f, 2.0004f, 1.9996f, 3.0f}, "   2.000", "      30", "   3.000", "      40", "Mass:      9.000"},
        {{1.0f, 1.0006f, 0.9996f}, "  0.9996", "      30", "   1.001", "      20", "Mass:      3.000"},
        // A bay in tonnes: masses of about 9 kg, then of about 80 g.
        {{0.0090f, 0.0087541f, 0.0087536f, 0.010257f, 0.0102f}, "0.008754", "      30",
         " 0.01026", "      40", "Mass:    0.04696"},
        {{8.3333e-5f, 8.2e-5f, 8.4e-5f}, "0.00008200", "      20", "0.00008400", "      30",
         "Mass:  0.0002493"},
    };
    for (const auto& c : cases) {
        FitWorkspace w = workspaceWith({c.masses});
        const FitListing listing = listFitResults(bayFor(w), w.population[0]);
        EXPECT_EQ(listing.smallerMass, c.smaller);
        EXPECT_EQ(listing.smallerMassGrid, c.smallerGrid);
        EXPECT_EQ(listing.biggerMass, c.bigger);
        EXPECT_EQ(listing.biggerMassGrid, c.biggerGrid);
        EXPECT_EQ(listing.lines[0], c.mass);
    }
}
