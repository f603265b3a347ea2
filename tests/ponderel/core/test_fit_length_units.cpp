// The fits in any length unit: the example wing in metres, and the same wing
// with every length scaled (cg and box by the scale, inertias by its square),
// give the same GRID masses; the fitted cg and inertias follow the scale.

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "ponderel/core/bay_table_reader.h"
#include "ponderel/core/fem_mesh_reader.h"
#include "ponderel/core/genetic_fit.h"
#include "ponderel/core/gradient_fit.h"
#include "tests/support/recording_ui.h"

using namespace ponderel;

namespace {

const std::filesystem::path exampleFolder =
    std::filesystem::path(FIXTURES_DIR) / ".." / ".." / "examples" / "ponderel";

using Driver = std::optional<FitListing> (*)(MassModel&, const FitRequest&);

struct FittedBay {
    std::vector<float> masses;
    std::array<float, 3> cg{};
    std::array<float, 3> inertia{};
    std::vector<std::string> listing;
    // "Smaller Mass" and "Bigger Mass": GRID and mass of each.
    std::array<std::string, 4> massFields;
};

// The example wing and its bay table with every length multiplied by `scale`.
class ScaledExampleWing {
public:
    explicit ScaledExampleWing(float scale)
    {
        model_.ui = &ui_;
        read_ = readFemMesh(model_, exampleFolder / "wing_mesh.dat") &&
                readBayTable(model_, exampleFolder / "wing_bays.dat", BayComponent::Wing);
        std::vector<FemGrid> grids = model_.grids();
        for (FemGrid& g : grids) {
            g.x *= scale;
            g.y *= scale;
            g.z *= scale;
        }
        model_.replaceMesh(std::move(grids), model_.quads(), model_.bars());
        for (Bay& bay : model_.bays) {
            for (std::size_t a = 0; a < 3; ++a) {
                bay.cg[a] *= scale;
                bay.boxMin[a] *= scale;
                bay.boxMax[a] *= scale;
            }
            bay.ixx *= scale * scale;
            bay.iyy *= scale * scale;
            bay.izz *= scale * scale;
        }
    }

    bool read() const { return read_; }

    // The bay fitted over the GRIDs inside its box, as SELECTION lists them,
    // with the tolerances the panel shows; every question answered Retry.
    FittedBay fit(Driver driver, std::size_t bayIndex)
    {
        const Bay& bay = model_.bays[bayIndex];
        FitRequest request;
        request.bayIndex = bayIndex;
        request.tolerance = bay.tolerance;
        for (const FemGrid& g : model_.grids()) {
            const float p[3] = {g.x, g.y, g.z};
            bool inside = true;
            for (std::size_t a = 0; a < 3; ++a)
                inside = inside && bay.boxMin[a] <= p[a] && p[a] <= bay.boxMax[a];
            if (inside)
                request.gridIds.push_back(g.id);
        }
        FittedBay fitted;
        const std::optional<FitListing> listing = driver(model_, request);
        if (!listing)
            return fitted;
        fitted.listing = listing->lines;
        fitted.massFields = {listing->smallerMassGrid, listing->smallerMass,
                             listing->biggerMassGrid, listing->biggerMass};
        for (const GridMass& g : bay.gridMasses)
            fitted.masses.push_back(g.mass);
        fitted.cg = bay.modelCg;
        fitted.inertia = {bay.modelIxx, bay.modelIyy, bay.modelIzz};
        return fitted;
    }

private:
    testing_support::RecordingUi ui_;
    MassModel model_;
    bool read_ = false;
};

}  // namespace

TEST(FitLengthUnits, MetreExampleGivesTheFiguresOfItsReadme)
{
    ScaledExampleWing wing(1.0f);
    ASSERT_TRUE(wing.read());
    const FittedBay inner = wing.fit(fitWingGradient, 0);
    EXPECT_EQ(inner.listing, (std::vector<std::string>{
                                 "Mass:    120.000", "CG X:     0.7501", "CG Y:     1.5000",
                                 "CG Z:     0.0200", "Ixx:   180.034 Error:   0.0",
                                 "Iyy:    52.528 Error:   0.0", "Izz:   232.498 Error:   0.0",
                                 "Ihh:     0.000 Error:     -"}));
    ASSERT_EQ(inner.masses.size(), 15u);
    EXPECT_NEAR(inner.masses.front(), 11.9384f, 5e-5);
    EXPECT_NEAR(inner.masses[4], 4.0505f, 5e-5);
    EXPECT_EQ(inner.massFields,
              (std::array<std::string, 4>{"    1005", "   4.050", "    1011", "  11.940"}));

    const FittedBay outer = wing.fit(fitWingGradient, 1);
    EXPECT_EQ(outer.listing[1], "CG X:     0.7501");
    EXPECT_EQ(outer.listing[6], "Izz:    44.999 Error:   0.0");
    ASSERT_EQ(outer.masses.size(), 10u);
    EXPECT_NEAR(outer.masses.front(), 6.7154f, 5e-5);
    EXPECT_NEAR(outer.masses.back(), 2.2788f, 5e-5);
    EXPECT_EQ(outer.massFields,
              (std::array<std::string, 4>{"    1035", "   2.279", "    1031", "   6.715"}));
}

TEST(FitLengthUnits, EveryScaleGivesTheMassesOfTheMetreRun)
{
    const struct {
        const char* name;
        Driver driver;
    } methods[] = {{"Gradient", fitWingGradient}, {"Genetic", fitWingGenetic}};
    const float scales[] = {0.001f, 0.1f, 1.0f, 10.0f, 1000.0f};

    for (const auto& method : methods) {
        ScaledExampleWing metres(1.0f);
        ASSERT_TRUE(metres.read());
        const FittedBay reference[] = {metres.fit(method.driver, 0), metres.fit(method.driver, 1)};
        for (float scale : scales) {
            ScaledExampleWing wing(scale);
            for (std::size_t b = 0; b < 2; ++b) {
                SCOPED_TRACE(std::string(method.name) + " bay " + std::to_string(b + 1) +
                             " scale " + std::to_string(scale));
                const FittedBay fitted = wing.fit(method.driver, b);
                ASSERT_EQ(fitted.masses.size(), reference[b].masses.size());
                float largestDifference = 0.0f;
                for (std::size_t k = 0; k < fitted.masses.size(); ++k)
                    largestDifference = std::max(
                        largestDifference, std::fabs(fitted.masses[k] - reference[b].masses[k]));
                // The distribution file prints the masses with four decimals.
                EXPECT_LE(largestDifference, 5e-5f);
                for (std::size_t a = 0; a < 3; ++a) {
                    EXPECT_NEAR(fitted.cg[a], scale * reference[b].cg[a], scale * 5e-5) << a;
                    EXPECT_NEAR(fitted.inertia[a], scale * scale * reference[b].inertia[a],
                                scale * scale * 5e-4)
                        << a;
                }
            }
        }
    }
}

// A unit that is no power of ten moves the thresholds a little against the
// wing's size: inches give the metre masses within 0.06 percent, every target
// still met.
TEST(FitLengthUnits, InchesGiveTheMetreMassesWithinAFewHundredthsOfAPercent)
{
    const struct {
        const char* name;
        Driver driver;
    } methods[] = {{"Gradient", fitWingGradient}, {"Genetic", fitWingGenetic}};
    constexpr float kInchesPerMetre = 39.370079f;
    for (const auto& method : methods) {
        ScaledExampleWing metres(1.0f);
        ScaledExampleWing inches(kInchesPerMetre);
        for (std::size_t b = 0; b < 2; ++b) {
            SCOPED_TRACE(std::string(method.name) + " bay " + std::to_string(b + 1));
            const FittedBay reference = metres.fit(method.driver, b);
            const FittedBay fitted = inches.fit(method.driver, b);
            ASSERT_EQ(fitted.masses.size(), reference.masses.size());
            for (std::size_t k = 0; k < fitted.masses.size(); ++k)
                EXPECT_NEAR(fitted.masses[k], reference.masses[k], 6e-4 * reference.masses[k]) << k;
            EXPECT_EQ(fitted.listing.size(), 8u) << "no \"Not converged\" line";
            for (std::size_t a = 0; a < 3; ++a)
                EXPECT_NEAR(fitted.cg[a], kInchesPerMetre * reference.cg[a], 0.01f) << a;
        }
    }
}
