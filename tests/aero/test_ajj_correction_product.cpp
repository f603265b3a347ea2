#include <gtest/gtest.h>

#include "aero/ajj_correction_product.h"
#include "aero/unsteady_case_columns.h"
#include "model/matrix_shape.h"
#include "tests/aero/strip_test_models.h"
#include "tests/support/recording_ui.h"

using namespace aero;

namespace {

using Matrix = alglib::complex_2d_array;

// The two-strip wing (12 boxes) with unsteady results of an earlier run: three
// modes at two reduced frequencies, every entry a sentinel.
class AjjCorrection : public ::testing::Test {
protected:
    void SetUp() override
    {
        testing_support::twoStripWing(model);
        model.ui = &ui;
        model.referenceValues[refvalue::XRef] = 1.0;
        model.referenceValues[refvalue::ChordRef] = 2.0;
        model.selectedComponent = component::Aileron;
        n = static_cast<alglib::ae_int_t>(model.boxes.size());
        resizeZeroed(model.ajj, n, n);
        resizeZeroed(model.complexFactors, n, n);
        for (alglib::ae_int_t i = 0; i < n; ++i) {
            for (alglib::ae_int_t j = 0; j < n; ++j) {
                model.ajj[i][j] = alglib::complex(i == j ? -2.0 : 0.1 * double(i - j), 0.05 * double(i + j));
                model.complexFactors[i][j] = (i == j ? 1.0 : 0.0) + 0.01 * double(i + 2 * j);
            }
        }
        model.modeCount = 3;
        model.frequencyCount = 2;
        model.currentFrequency = 1;
        for (Matrix* m : results()) {
            resizeZeroed(*m, n, 2 * 18);
            for (alglib::ae_int_t i = 0; i < n; ++i)
                for (alglib::ae_int_t c = 0; c < m->cols(); ++c)
                    (*m)[i][c] = sentinel;
        }
    }

    std::vector<Matrix*> results()
    {
        return {&model.unsteadyDownwash, &model.unsteadyCp, &model.correctedUnsteadyCp, &model.unsteadyTunnelCp};
    }

    // Everything a refused product must leave as it was.
    void expectUnchanged(const Matrix& ajj)
    {
        expectEqual(model.ajj, ajj);
        EXPECT_EQ(model.modeCount, 3u);
        EXPECT_EQ(model.frequencyCount, 2u);
        EXPECT_EQ(model.currentFrequency, 1u);
        EXPECT_EQ(model.selectedComponent, component::Aileron);
        for (Matrix* m : results()) {
            ASSERT_EQ(m->cols(), 36);
            EXPECT_TRUE((*m)[n - 1][35] == sentinel);
        }
    }

    static Matrix product(const Matrix& a, const Matrix& b)
    {
        Matrix c;
        resizeZeroed(c, a.rows(), b.cols());
        for (alglib::ae_int_t i = 0; i < a.rows(); ++i)
            for (alglib::ae_int_t j = 0; j < b.cols(); ++j)
                for (alglib::ae_int_t k = 0; k < a.cols(); ++k)
                    c[i][j] += a[i][k] * b[k][j];
        return c;
    }

    static void expectEqual(const Matrix& actual, const Matrix& expected)
    {
        ASSERT_EQ(actual.rows(), expected.rows());
        ASSERT_EQ(actual.cols(), expected.cols());
        for (alglib::ae_int_t i = 0; i < actual.rows(); ++i)
            for (alglib::ae_int_t j = 0; j < actual.cols(); ++j) {
                EXPECT_NEAR(actual[i][j].x, expected[i][j].x, 1e-12) << i << ", " << j;
                EXPECT_NEAR(actual[i][j].y, expected[i][j].y, 1e-12) << i << ", " << j;
            }
    }

    const alglib::complex sentinel{7.0, -7.0};
    AeroModelData model;
    testing_support::RecordingUi ui;
    alglib::ae_int_t n = 0;
};

TEST_F(AjjCorrection, EitherSideGivesTheDirectProductAndItsPressures)
{
    const Matrix ajj = model.ajj, factors = model.complexFactors;
    const struct {
        CorrectionSide side;
        Matrix expected;
    } sides[] = {
        {CorrectionSide::Premultiply, product(factors, ajj)},
        {CorrectionSide::Posmultiply, product(ajj, factors)},
    };
    for (const auto& s : sides) {
        SetUp();
        ASSERT_TRUE(multiplyAjjByCorrection(model, s.side, 0.5));
        EXPECT_TRUE(ui.messages.empty());
        expectEqual(model.ajj, s.expected);

        // One block of the named cases, the earlier modes and frequencies gone.
        EXPECT_EQ(model.modeCount, 0u);
        EXPECT_EQ(model.frequencyCount, 1u);
        EXPECT_EQ(model.currentFrequency, 0u);
        EXPECT_EQ(model.selectedComponent, component::Wing);
        for (Matrix* m : results())
            EXPECT_EQ(m->cols(), unsteadycol::NamedCount);
        EXPECT_NE(model.unsteadyDownwash[0][unsteadycol::Pitch].x, 0.0);
        const Matrix pressures = product(s.expected, model.unsteadyDownwash);
        expectEqual(model.unsteadyCp, pressures);
        expectEqual(model.correctedUnsteadyCp, pressures);
    }
}

// A former Non Stationary run at 0.1 and 0.5 whose reference pressures of
// PITCH and RUDDER TAB at 0.5 came from files: the product at 0.5 keeps them,
// and every other reference entry starts as its new computed pressure.
TEST_F(AjjCorrection, ReferencePressuresReadFromFilesStayAsRead)
{
    model.unsteadyFrequencies = {0.1, 0.5};
    const alglib::complex pitchFile(0.25, -0.5), rudderTabFile(-1.0, 2.0);
    model.unsteadyTunnelCp[2][18 + unsteadycol::Pitch] = pitchFile;
    model.unsteadyTunnelCp[5][18 + unsteadycol::RudderTab] = rudderTabFile;
    model.unsteadyTunnelCp[3][18 + 15] = alglib::complex(9.0);              // a mode: not in the new block
    model.unsteadyTunnelCp[4][unsteadycol::Pitch] = alglib::complex(9.0);  // another frequency
    const auto expectReference = [&](bool filesKept) {
        ASSERT_EQ(model.unsteadyTunnelCp.cols(), unsteadycol::NamedCount);
        for (alglib::ae_int_t i = 0; i < n; ++i)
            for (alglib::ae_int_t j = 0; j < unsteadycol::NamedCount; ++j) {
                alglib::complex expected = model.unsteadyCp[i][j];
                if (filesKept && i == 2 && j == unsteadycol::Pitch)
                    expected = pitchFile;
                if (filesKept && i == 5 && j == unsteadycol::RudderTab)
                    expected = rudderTabFile;
                EXPECT_EQ(model.unsteadyTunnelCp[i][j], expected) << i << ", " << j;
            }
    };
    ASSERT_TRUE(multiplyAjjByCorrection(model, CorrectionSide::Premultiply, 0.5));
    expectReference(true);
    EXPECT_EQ(model.unsteadyFrequencies, std::vector<double>{0.5});
    ASSERT_TRUE(multiplyAjjByCorrection(model, CorrectionSide::Posmultiply, 0.5));
    expectReference(true);
    // No reference was read at 0.3.
    ASSERT_TRUE(multiplyAjjByCorrection(model, CorrectionSide::Posmultiply, 0.3));
    expectReference(false);
}

TEST_F(AjjCorrection, EachProductMultipliesTheAjjItFinds)
{
    const Matrix ajj = model.ajj, factors = model.complexFactors;
    ASSERT_TRUE(multiplyAjjByCorrection(model, CorrectionSide::Premultiply, 0.5));
    ASSERT_TRUE(multiplyAjjByCorrection(model, CorrectionSide::Premultiply, 0.5));
    expectEqual(model.ajj, product(factors, product(factors, ajj)));
}

TEST_F(AjjCorrection, MatricesThatAreNotBoxesByBoxesAreRefused)
{
    const struct {
        const char* what;
        alglib::ae_int_t ajjRows, ajjCols, factorRows, factorCols;
    } cases[] = {
        {"no AJJ read", 0, 0, 12, 12},
        {"AJJ of another model", 11, 11, 12, 12},
        {"no correction read", 12, 12, 0, 0},
        {"correction not square", 12, 12, 12, 13},
    };
    for (const auto& c : cases) {
        SetUp();
        ui.messages.clear();
        resizeZeroed(model.ajj, c.ajjRows, c.ajjCols);
        resizeZeroed(model.complexFactors, c.factorRows, c.factorCols);
        const Matrix ajj = model.ajj;
        EXPECT_FALSE(multiplyAjjByCorrection(model, CorrectionSide::Posmultiply, 0.5)) << c.what;
        ASSERT_EQ(ui.messages.size(), 1u) << c.what;
        EXPECT_NE(ui.messages[0].text.find("both must be 12 x 12. Nothing was multiplied."), std::string::npos)
            << ui.messages[0].text;
        expectUnchanged(ajj);
    }
}

TEST_F(AjjCorrection, CasesThatCannotBeFormedLeaveEverythingAsItWas)
{
    model.referenceValues[refvalue::ChordRef] = 0.0;
    const Matrix ajj = model.ajj;
    EXPECT_FALSE(multiplyAjjByCorrection(model, CorrectionSide::Premultiply, 0.5));
    EXPECT_EQ(ui.messages.size(), 1u);
    expectUnchanged(ajj);
}

}  // namespace
