// WKK from the ALFA correction factors and the linking of compatible factor columns.

#include <cfloat>
#include <cmath>
#include <optional>
#include <random>
#include <vector>

#include <gtest/gtest.h>

#include "aero/box_vlm_aic.h"
#include "aero/wkk_from_factors.h"
#include "model/aero_model_data.h"
#include "model/matrix_shape.h"
#include "tests/aero/box_test_models.h"
#include "tests/support/matrix_rounding.h"
#include "tests/support/recording_ui.h"

using namespace aero;
using alglib::ae_int_t;

namespace {

class WkkFromFactorsTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        model.ui = &ui;
        testing_support::flatWing(model, 4.0, 1.0, 4, 3);
        ASSERT_TRUE(computeBoxVlmAic(model));
        n = static_cast<ae_int_t>(model.boxes.size());
        resizeZeroed(model.correctionFactors, n, 20);
    }

    // A factor per box, uniform in [low, high).
    std::vector<double> randomFactors(unsigned seed, double low, double high) const
    {
        std::mt19937 random(seed);
        std::uniform_real_distribution<double> value(low, high);
        std::vector<double> f(static_cast<std::size_t>(n));
        for (double& x : f)
            x = value(random);
        return f;
    }

    void setAlfaFactors(const std::vector<double>& f)
    {
        for (ae_int_t i = 0; i < n; ++i)
            model.correctionFactors[i][0] = f[static_cast<std::size_t>(i)];
    }

    linalg::LuFactors& aic()
    {
        if (!factors_) {
            EXPECT_TRUE(factorAic(model, factors_.emplace()));
        }
        return *factors_;
    }

    testing_support::RecordingUi ui;
    AeroModelData model;
    ae_int_t n = 0;

private:
    std::optional<linalg::LuFactors> factors_;
};

TEST_F(WkkFromFactorsTest, EqualFactorsGiveAMultipleOfTheIdentity)
{
    for (double c : {1.0, 2.5}) {
        setAlfaFactors(std::vector<double>(static_cast<std::size_t>(n), c));
        // Other factor columns must not enter.
        for (ae_int_t i = 0; i < n; ++i)
            model.correctionFactors[i][1] = 7.0 + static_cast<double>(i);
        ASSERT_TRUE(buildWkkFromFactors(model));
        ASSERT_EQ(model.wkk.rows(), n);
        ASSERT_EQ(model.wkk.cols(), n);
        for (ae_int_t i = 0; i < n; ++i)
            for (ae_int_t j = 0; j < n; ++j)
                EXPECT_NEAR(model.wkk[i][j], i == j ? c : 0.0, 1e-12) << c << " " << i << "," << j;
    }
}

TEST_F(WkkFromFactorsTest, AicTimesWkkGivesTheFactorScaledPressures)
{
    const std::vector<double> f = randomFactors(5, 0.5, 1.5);
    setAlfaFactors(f);
    ASSERT_TRUE(buildWkkFromFactors(model));

    double offDiagonal = 0.0;
    for (ae_int_t i = 0; i < n; ++i)
        for (ae_int_t j = 0; j < n; ++j) {
            double aicWkk = 0.0;
            for (ae_int_t k = 0; k < n; ++k)
                aicWkk += model.aic[i][k] * model.wkk[k][j];
            EXPECT_NEAR(aicWkk, f[static_cast<std::size_t>(i)] * model.aic[i][j], 1e-10 * std::fabs(model.aic[i][i]));
            if (i != j)
                offDiagonal = std::max(offDiagonal, std::fabs(model.wkk[i][j]));
        }
    // Different factors give a full matrix, not the diagonal of the factors.
    EXPECT_GT(offDiagonal, 1e-3);
}

TEST_F(WkkFromFactorsTest, BadAicIsReportedAndWkkKept)
{
    setAlfaFactors(std::vector<double>(static_cast<std::size_t>(n), 1.5));
    model.wkk.setlength(1, 1);
    model.wkk[0][0] = 42.0;

    // Two equal rows make the AIC singular; a wrong shape cannot serve the boxes.
    alglib::real_2d_array singular = model.aic;
    for (ae_int_t j = 0; j < n; ++j)
        singular[1][j] = singular[0][j];
    alglib::real_2d_array wrongShape;
    resizeZeroed(wrongShape, n - 1, n - 1);
    for (const alglib::real_2d_array* aic : {&singular, &wrongShape}) {
        model.aic = *aic;
        ui.messages.clear();
        EXPECT_FALSE(buildWkkFromFactors(model));
        ASSERT_EQ(ui.messages.size(), 1u);
        EXPECT_EQ(ui.messages[0].caption, "Problema");
        ASSERT_EQ(model.wkk.rows(), 1);
        EXPECT_EQ(model.wkk[0][0], 42.0);
    }
    EXPECT_NE(ui.messages[0].text.find("AIC"), std::string::npos);
}

// The wkk of other factor sets, built from the model's: each what a build
// from its own factors gives, the model's factors and wkk kept. Sets that
// differ on a few boxes are updates of the model's wkk, which agree with a
// solve to its rounding (n eps cond(aic) |wkk|); a set that differs
// everywhere is solved as the build solves it (bit for bit).
TEST_F(WkkFromFactorsTest, VariantsAreTheWkkOfTheirFactors)
{
    const std::vector<double> current = randomFactors(9, 0.6, 1.4);
    setAlfaFactors(current);
    ASSERT_TRUE(buildWkkFromFactors(model));
    const alglib::real_2d_array currentWkk = model.wkk;
    const double solveRounding = static_cast<double>(n) * DBL_EPSILON * testing_support::conditionNumber(model.aic);

    const auto scaledOn = [&](ae_int_t first, ae_int_t last, double scale) {
        std::vector<double> set = current;
        for (ae_int_t i = first; i <= last; ++i)
            set[static_cast<std::size_t>(i)] *= scale;
        return set;
    };
    const struct {
        const char* name;
        std::vector<std::vector<double>> sets;
        bool bitForBit;
    } cases[] = {
        {"two sets scaled on the same boxes", {scaledOn(2, 5, 1.1), scaledOn(2, 5, 0.9)}, false},
        {"sets scaled on different boxes, one unchanged", {scaledOn(0, 1, 1.2), current, scaledOn(9, 11, 0.7)}, false},
        {"every box changed", {scaledOn(0, n - 1, 1.3), scaledOn(1, n - 1, 0.8)}, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        WkkVariants variants(model, c.sets);
        for (std::size_t s = 0; s < c.sets.size(); ++s) {
            alglib::real_2d_array wkk;
            ASSERT_TRUE(variants.build(model, aic(), s, wkk));
            AeroModelData own;
            own.ui = &ui;
            own.boxes = model.boxes;
            own.aic = model.aic;
            own.correctionFactors = model.correctionFactors;
            for (ae_int_t i = 0; i < n; ++i)
                own.correctionFactors[i][0] = c.sets[s][static_cast<std::size_t>(i)];
            ASSERT_TRUE(buildWkkFromFactors(own));
            ASSERT_EQ(wkk.rows(), n);
            ASSERT_EQ(wkk.cols(), n);
            for (ae_int_t i = 0; i < n; ++i)
                for (ae_int_t j = 0; j < n; ++j) {
                    if (c.bitForBit)
                        ASSERT_EQ(wkk[i][j], own.wkk[i][j]) << "set " << s << " at " << i << "," << j;
                    else
                        ASSERT_NEAR(wkk[i][j], own.wkk[i][j], solveRounding * testing_support::largestEntry(own.wkk))
                            << "set " << s << " at " << i << "," << j;
                }
        }
        for (ae_int_t i = 0; i < n; ++i) {
            ASSERT_EQ(model.correctionFactors[i][0], current[static_cast<std::size_t>(i)]);
            for (ae_int_t j = 0; j < n; ++j)
                ASSERT_EQ(model.wkk[i][j], currentWkk[i][j]);
        }
    }
    EXPECT_TRUE(ui.messages.empty());
}

// Boxes: wing (ALFA set), vertical tail (BETA set), aileron (AILERON SYM set);
// factor columns 0, 1, 2 start as 1 2 3 / 4 5 6 / 7 8 9.
TEST(LinkCheckedCases, CopiesPairsBothWaysInAscendingOrder)
{
    struct Case {
        std::vector<int> flags;
        std::array<std::array<double, 3>, 3> expected;
    };
    const Case cases[] = {
        {{0, 1, 0}, {{{1, 2, 3}, {4, 5, 6}, {7, 8, 9}}}},  // one checked: nothing
        {{1, 1, 1}, {{{1, 1, 1}, {5, 5, 5}, {9, 9, 9}}}},
        {{1, 0, 1}, {{{1, 2, 1}, {4, 5, 6}, {9, 8, 9}}}},
        {{2, 1, 1}, {{{1, 2, 3}, {4, 5, 5}, {7, 9, 9}}}},  // only 1 means checked
        {{1, 1}, {{{1, 1, 3}, {5, 5, 6}, {7, 8, 9}}}},
    };
    for (const Case& c : cases) {
        AeroModelData model;
        testing_support::flatWing(model, 3.0, 1.0, 3, 1);
        model.boxes[1].componentCode = component::VerticalTail;
        model.boxes[2].componentCode = component::Aileron;
        resizeZeroed(model.correctionFactors, 3, 20);
        for (int i = 0; i < 3; ++i)
            for (int j = 0; j < 3; ++j)
                model.correctionFactors[i][j] = 3 * i + j + 1;
        linkCheckedCases(model, c.flags);
        for (int i = 0; i < 3; ++i)
            for (int j = 0; j < 3; ++j)
                EXPECT_EQ(model.correctionFactors[i][j], c.expected[static_cast<std::size_t>(i)][static_cast<std::size_t>(j)])
                    << "flags " << ::testing::PrintToString(c.flags) << " box " << i << " column " << j;
    }
}

}  // namespace
