// The fits of generated bays of a few hundred GRIDs give the masses, the
// listing and the tolerances they gave when these files were recorded: any
// change of how a fit computes must leave its results within single
// precision's rounding.

#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "ponderel/core/genetic_fit.h"
#include "ponderel/core/gradient_fit.h"
#include "tests/ponderel/core/ponderel_test_files.h"
#include "tests/support/ponderel_bay_generator.h"
#include "tests/support/recording_ui.h"

using namespace ponderel;

namespace {

struct RecordedFit {
    std::array<float, 3> tolerance{};
    std::vector<std::string> listing;
    std::string smaller;  // "GRID mass" as the two edits show them
    std::string bigger;
    std::vector<std::pair<int, float>> masses;  // GRID id and mass, record order
};

RecordedFit readRecordedFit(const std::string& name)
{
    RecordedFit fit;
    std::ifstream in(ponderel_test::fixture(name));
    std::string line;
    while (std::getline(in, line)) {
        const std::size_t blank = line.find(' ');
        const std::string key = line.substr(0, blank);
        const std::string rest = line.substr(blank + 1);
        std::istringstream words(rest);
        if (key == "tolerance") {
            words >> fit.tolerance[0] >> fit.tolerance[1] >> fit.tolerance[2];
        } else if (key == "listing") {
            fit.listing.push_back(rest);
        } else if (key == "smaller") {
            fit.smaller = rest;
        } else if (key == "bigger") {
            fit.bigger = rest;
        } else if (key == "mass") {
            std::pair<int, float> record;
            words >> record.first >> record.second;
            fit.masses.push_back(record);
        }
    }
    return fit;
}

using Driver = std::optional<FitListing> (*)(MassModel&, const FitRequest&);

}  // namespace

TEST(GeneratedBayFits, GiveTheRecordedMassesListingAndTolerances)
{
    const struct {
        const char* recorded;
        testing_support::GeneratedBay (*bay)(std::size_t);
        std::size_t gridCount;
        float tolerance;
        Driver driver;
        std::size_t questions;
    } cases[] = {
        {"generated_wing_genetic.txt", testing_support::generatedWingBay, 300, 2, fitWingGenetic, 0},
        // Izz asks once; Retry widens its tolerance to 2.5 %.
        {"generated_fuselage_genetic.txt", testing_support::generatedFuselageBay, 200, 0.5f,
         fitFuselageGenetic, 1},
        {"generated_wing_gradient.txt", testing_support::generatedWingBay, 300, 2, fitWingGradient,
         0},
        {"generated_fuselage_gradient.txt", testing_support::generatedFuselageBay, 200, 0.5f,
         fitFuselageGradient, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.recorded);
        const RecordedFit recorded = readRecordedFit(c.recorded);
        ASSERT_FALSE(recorded.masses.empty());
        testing_support::GeneratedBay generated = c.bay(c.gridCount);
        testing_support::RecordingUi ui;
        generated.model.ui = &ui;
        generated.request.tolerance = {c.tolerance, c.tolerance, c.tolerance};

        const std::optional<FitListing> listing = c.driver(generated.model, generated.request);
        ASSERT_TRUE(listing);
        EXPECT_EQ(ui.questions.size(), c.questions);
        EXPECT_EQ(listing->lines, recorded.listing);
        EXPECT_EQ(listing->smallerMassGrid + " " + listing->smallerMass, recorded.smaller);
        EXPECT_EQ(listing->biggerMassGrid + " " + listing->biggerMass, recorded.bigger);
        const Bay& bay = generated.model.bays[0];
        EXPECT_EQ(bay.tolerance, recorded.tolerance);
        ASSERT_EQ(bay.gridMasses.size(), recorded.masses.size());
        for (std::size_t r = 0; r < recorded.masses.size(); ++r) {
            const auto [id, mass] = recorded.masses[r];
            EXPECT_EQ(bay.gridMasses[r].gridId, id);
            // A few roundings of single precision.
            EXPECT_NEAR(bay.gridMasses[r].mass, mass, 4e-7f * mass) << id;
        }
    }
}
