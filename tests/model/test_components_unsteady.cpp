#include <algorithm>
#include <random>
#include <vector>

#include <gtest/gtest.h>

#include "model/aero_model_data.h"
#include "model/components.h"
#include "model/matrix_shape.h"
#include "tests/model/test_components_plain_scan.h"
#include "tests/support/recording_ui.h"

using namespace aero;

namespace {

AeroBox boxAt(ComponentCode code, double x, double y, double z = 0.0)
{
    AeroBox b;
    b.componentCode = code;
    b.centre = {x, y, z};
    return b;
}

void sizeUnsteady(AeroModelData& model, std::uint32_t modeCount, std::uint32_t frequencies)
{
    model.modeCount = modeCount;
    model.frequencyCount = frequencies;
    const auto n = static_cast<alglib::ae_int_t>(model.boxes.size());
    resizeZeroed(model.unsteadyDownwash, n, frequencies * (modeCount + 15));
    resizeZeroed(model.correctedUnsteadyCp, n, frequencies * (modeCount + 15));
}

// Both sides with exact, near and missed partners, left boxes sharing a right
// partner, left boxes with two partners and boxes on the plane of symmetry, in
// shuffled order; values random, a fifth of the imaginary parts exactly 0.
AeroModelData randomModel(unsigned seed)
{
    std::mt19937 rng(seed);
    std::uniform_real_distribution<double> unit(0.0, 1.0);
    const ComponentCode codes[] = {component::Wing, component::Aileron, component::AileronTab,
                                   component::HorizontalTail, component::AllAircraft};
    const auto code = [&] { return codes[rng() % 5]; };

    AeroModelData model;
    for (int k = 0; k < 60; ++k) {
        const double x = 10 * unit(rng), y = 0.01 + 8 * unit(rng), z = unit(rng) - 0.5;
        model.boxes.push_back(boxAt(code(), x, -y, z));
        switch (rng() % 6) {
        case 0: model.boxes.push_back(boxAt(code(), x, y, z)); break;
        case 1: model.boxes.push_back(boxAt(code(), x + 0.0004, y - 0.0003, z)); break;
        case 2: model.boxes.push_back(boxAt(code(), x + 0.002, y, z)); break;
        case 3:
            model.boxes.push_back(boxAt(code(), x + 0.0003, -y, z));
            model.boxes.push_back(boxAt(code(), x, y, z));
            break;
        case 4:
            model.boxes.push_back(boxAt(code(), x + 0.0003, y, z));
            model.boxes.push_back(boxAt(code(), x, y, z));
            break;
        default: break;
        }
    }
    model.boxes.push_back(boxAt(component::Wing, 1.0, 0.00005));
    model.boxes.push_back(boxAt(component::Wing, 1.0, -0.00005));
    std::shuffle(model.boxes.begin(), model.boxes.end(), rng);

    sizeUnsteady(model, 2, 3);
    const auto value = [&] {
        const double im = rng() % 5 == 0 ? 0.0 : 2 * unit(rng) - 1;
        return alglib::complex(2 * unit(rng) - 1, im);
    };
    for (alglib::ae_int_t i = 0; i < model.unsteadyDownwash.rows(); ++i)
        for (alglib::ae_int_t c = 0; c < model.unsteadyDownwash.cols(); ++c) {
            model.unsteadyDownwash[i][c] = value();
            model.correctedUnsteadyCp[i][c] = value();
        }
    model.selectedComponent = component::Wing;
    model.selectedCase = 4;
    model.selectedModeOffset = 11;
    return model;
}

void expectSameMatrix(const alglib::complex_2d_array& a, const alglib::complex_2d_array& b, const char* what)
{
    ASSERT_EQ(a.rows(), b.rows());
    ASSERT_EQ(a.cols(), b.cols());
    int differences = 0;
    for (alglib::ae_int_t i = 0; i < a.rows(); ++i)
        for (alglib::ae_int_t c = 0; c < a.cols(); ++c)
            if (a[i][c].x != b[i][c].x || a[i][c].y != b[i][c].y)
                ++differences;
    EXPECT_EQ(differences, 0) << what;
}

void expectComplex(const alglib::complex& actual, double re, double im)
{
    EXPECT_DOUBLE_EQ(actual.x, re);
    EXPECT_DOUBLE_EQ(actual.y, im);
}

}  // namespace

TEST(UnsteadyMirror, PairsGiveWhatThePlainScanGives)
{
    for (unsigned seed : {1u, 2u, 3u, 4u, 5u}) {
        SCOPED_TRACE(seed);
        const AeroModelData original = randomModel(seed);

        AeroModelData byPairs = original, byScan = original;
        ASSERT_TRUE(mirrorUnsteadyBySymmetry(byPairs));
        testing_support::plainMirrorUnsteadyBySymmetry(byScan);
        expectSameMatrix(byPairs.unsteadyDownwash, byScan.unsteadyDownwash, "by symmetry");
        expectSameMatrix(byPairs.correctedUnsteadyCp, original.correctedUnsteadyCp, "Cp untouched");

        byPairs = original;
        byScan = original;
        ASSERT_TRUE(mirrorUnsteadyCp(byPairs));
        testing_support::plainMirrorUnsteadyCp(byScan);
        expectSameMatrix(byPairs.correctedUnsteadyCp, byScan.correctedUnsteadyCp, "Cp");

        for (double sign : {1.0, -1.0}) {
            byPairs = original;
            byScan = original;
            ASSERT_TRUE(mirrorUnsteadySigned(byPairs, sign));
            testing_support::plainMirrorUnsteadySigned(byScan, sign);
            expectSameMatrix(byPairs.unsteadyDownwash, byScan.unsteadyDownwash, "signed");
        }
    }
}

TEST(UnsteadyMirror, SymmetryFollowsTheBalanceOfEachColumn)
{
    testing_support::RecordingUi ui;
    AeroModelData model;
    model.ui = &ui;
    model.boxes = {boxAt(1, 0, -2), boxAt(1, 0, 2), boxAt(1, 1, -3), boxAt(1, 1, 3), boxAt(1, 2, 0.00005),
                   boxAt(1, 3, 4)};
    sizeUnsteady(model, 0, 1);
    auto& w = model.unsteadyDownwash;
    // Column 0: right rates opposite to the left ones on balance (1 * -1 + 2 * 0.5
    // ... + 2 * -1 < 0); column 1: alike on balance.
    w[0][0] = {0.3, 1.0};
    w[1][0] = {9.0, -1.0};
    w[2][0] = {0.4, 2.0};
    w[3][0] = {9.0, -1.0};
    w[0][1] = {0.3, 1.0};
    w[1][1] = {9.0, 3.0};
    w[2][1] = {0.4, 2.0};
    w[3][1] = {9.0, -1.0};
    w[4][0] = w[4][1] = {5.0, 5.0};
    w[5][0] = w[5][1] = {6.0, 6.0};

    ASSERT_TRUE(mirrorUnsteadyBySymmetry(model));
    expectComplex(w[1][0], -0.3, -1.0);
    expectComplex(w[3][0], -0.4, -2.0);
    expectComplex(w[1][1], 0.3, 1.0);
    expectComplex(w[3][1], 0.4, 2.0);
    expectComplex(w[4][0], 5.0, 5.0);  // on the plane
    expectComplex(w[5][1], 6.0, 6.0);  // no partner
    expectComplex(w[0][0], 0.3, 1.0);  // the left side stays
    EXPECT_EQ(ui.progressTotals, std::vector<unsigned>{15});
    EXPECT_EQ(ui.progressSteps, 15u);
}

TEST(UnsteadyMirror, CpOfTheSelectedComponentScaledByTheRateRatio)
{
    testing_support::RecordingUi ui;
    AeroModelData model;
    model.ui = &ui;
    using namespace component;
    model.boxes = {boxAt(Wing, 0, -2),    boxAt(Wing, 0, 2),    boxAt(Aileron, 1, -2),
                   boxAt(Aileron, 1, 2), boxAt(HorizontalTail, 2, -2), boxAt(HorizontalTail, 2, 2),
                   boxAt(AileronTab, 3, -2), boxAt(AileronTab, 3, 2)};
    model.selectedComponent = Wing;
    sizeUnsteady(model, 0, 2);
    auto& w = model.unsteadyDownwash;
    auto& cp = model.correctedUnsteadyCp;
    for (alglib::ae_int_t col : {alglib::ae_int_t{3}, alglib::ae_int_t{27}}) {
        w[0][col] = {0.0, 2.0};
        w[1][col] = {0.0, 1.0};
        w[2][col] = {1.0, 0.0};  // no rate: the Cp passes unscaled
        w[3][col] = {0.0, 5.0};
        w[6][col] = {0.0, -1.0};
        w[7][col] = {0.0, 1.0};
        for (alglib::ae_int_t i = 0; i < 8; ++i)
            cp[i][col] = {1.0 + i, -1.0 - i};
    }

    ASSERT_TRUE(mirrorUnsteadyCp(model));
    for (alglib::ae_int_t col : {alglib::ae_int_t{3}, alglib::ae_int_t{27}}) {
        expectComplex(cp[1][col], 0.5, -0.5);
        expectComplex(cp[3][col], 3.0, -3.0);
        expectComplex(cp[5][col], 6.0, -6.0);  // not of the selected component
        expectComplex(cp[7][col], -7.0, 7.0);  // the aileron's tab belongs to the wing
    }
    EXPECT_EQ(ui.progressTotals, std::vector<unsigned>{30});
    EXPECT_EQ(ui.progressSteps, 30u);
}

TEST(UnsteadyMirror, SignedCopiesTheSelectedColumnOfEveryBlock)
{
    AeroModelData model;
    model.boxes = {boxAt(1, 0, -2), boxAt(1, 0, 2)};
    sizeUnsteady(model, 1, 2);
    model.selectedCase = 2;
    model.selectedModeOffset = 1;
    auto& w = model.unsteadyDownwash;
    for (alglib::ae_int_t c = 0; c < 32; ++c) {
        w[0][c] = {1.0 + c, 2.0};
        w[1][c] = {-9.0, -9.0};
    }
    ASSERT_TRUE(mirrorUnsteadySigned(model, -1.0));
    for (alglib::ae_int_t c = 0; c < 32; ++c) {
        if (c == 3 || c == 19)
            expectComplex(w[1][c], -1.0 - c, -2.0);
        else
            expectComplex(w[1][c], -9.0, -9.0);
    }
}

TEST(UnsteadyMirror, MatricesThatLackRowsOrColumnsAreLeftAlone)
{
    AeroModelData model;
    model.boxes = {boxAt(1, 0, -2), boxAt(1, 0, 2)};
    sizeUnsteady(model, 0, 1);
    model.unsteadyDownwash[0][0] = {1.0, 1.0};
    model.correctedUnsteadyCp[0][0] = {1.0, 1.0};

    model.frequencyCount = 2;  // a second block the matrices do not have
    EXPECT_FALSE(mirrorUnsteadyCp(model));
    model.selectedCase = 15;
    model.frequencyCount = 1;
    EXPECT_FALSE(mirrorUnsteadySigned(model, 1.0));
    model.boxes.push_back(boxAt(1, 5, -2));  // a box without a row
    EXPECT_FALSE(mirrorUnsteadyBySymmetry(model));
    expectComplex(model.unsteadyDownwash[1][0], 0.0, 0.0);
    expectComplex(model.correctedUnsteadyCp[1][0], 0.0, 0.0);
}

// "Sym" and "Asy" before anything was read or computed: told, nothing mirrored.
TEST(UnsteadyMirror, SignedWithoutABlockSaysWhatToDoFirst)
{
    testing_support::RecordingUi ui;
    AeroModelData model;
    model.ui = &ui;
    model.boxes = {boxAt(1, 0, -2), boxAt(1, 0, 2)};
    sizeUnsteady(model, 0, 0);
    EXPECT_FALSE(mirrorUnsteadySigned(model, -1.0));
    ASSERT_EQ(ui.messages.size(), 1u);
    EXPECT_EQ(ui.messages[0].text,
              "There is no unsteady downwash to mirror: read the mode shapes or press \"Compute\" first.");
}
