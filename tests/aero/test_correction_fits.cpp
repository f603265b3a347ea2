// Least-squares correction matrices (Jadic and Giesing families).

#include <cfloat>
#include <cmath>
#include <functional>
#include <random>

#include <gtest/gtest.h>

#include <lapacke.h>
#include <libalglib/linalg.h>

#include "aero/box_vlm_aic.h"
#include "aero/case_columns.h"
#include "aero/correction_fits.h"
#include "model/aero_model_data.h"
#include "model/dense_linear_algebra.h"
#include "model/matrix_shape.h"
#include "tests/aero/box_test_models.h"
#include "tests/support/matrix_rounding.h"
#include "tests/support/recording_ui.h"

using namespace aero;
using alglib::ae_int_t;
using alglib::real_2d_array;

namespace {

using Fit = std::function<bool(AeroModelData&, std::vector<int>)>;

struct NamedFit {
    const char* name;
    Fit fit;
    real_2d_array AeroModelData::*member;
};

const NamedFit allFits[] = {
    {"fitDownwashJadic", fitDownwashJadic, &AeroModelData::wdownjjJadic},
    {"fitWkkJadic", fitWkkJadic, &AeroModelData::wkkJadic},
    {"fitWjjJadic", fitWjjJadic, &AeroModelData::wjjJadic},
    {"fitWkkGiesing", fitWkkGiesing, &AeroModelData::wkkGiesing},
    {"fitDownwashGiesing", fitDownwashGiesing, &AeroModelData::wdownjjGiesing},
};

// Flags of the WKK tab's cases.
std::vector<int> flagsOf(std::initializer_list<int> selected)
{
    std::vector<int> flags(13, 0);
    for (int f : selected)
        flags[static_cast<std::size_t>(f)] = 1;
    return flags;
}
constexpr int alfa = 0, beta = 1, elevator = 3, pitch = 10, roll = 12;

real_2d_array multiply(const real_2d_array& a, const real_2d_array& b)
{
    real_2d_array c;
    c.setlength(a.rows(), b.cols());
    for (ae_int_t i = 0; i < a.rows(); ++i)
        for (ae_int_t j = 0; j < b.cols(); ++j) {
            double sum = 0.0;
            for (ae_int_t k = 0; k < a.cols(); ++k)
                sum += a[i][k] * b[k][j];
            c[i][j] = sum;
        }
    return c;
}

using testing_support::conditionNumber;
using testing_support::largestEntry;

// A flat wing with its vortex-lattice AIC, unit cases, boxes of unequal area
// and factors between 0.6 and 1.4 in every column.
class CorrectionFitTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        model.ui = &ui;
        testing_support::flatWing(model, 4.0, 1.0, 4, 3);
        model.referenceValues[refvalue::ChordRef] = 1.0;
        model.referenceValues[refvalue::SpanRef] = 8.0;
        model.referenceValues[refvalue::XRef] = 0.3;
        ASSERT_TRUE(computeBoxVlmAic(model));
        ASSERT_TRUE(buildUnitCaseCp(model));
        n = static_cast<ae_int_t>(model.boxes.size());
        for (ae_int_t i = 0; i < n; ++i)
            model.boxes[static_cast<std::size_t>(i)].area = 0.2 + 0.05 * static_cast<double>(i % 5);
        resizeZeroed(model.correctionFactors, n, 20);
        std::mt19937 random(9);
        std::uniform_real_distribution<double> value(0.6, 1.4);
        for (ae_int_t i = 0; i < n; ++i)
            for (int c = 0; c < 20; ++c)
                model.correctionFactors[i][c] = value(random);
    }

    void setUnitFactors()
    {
        for (ae_int_t i = 0; i < n; ++i)
            for (int c = 0; c < 20; ++c)
                model.correctionFactors[i][c] = 1.0;
    }

    // Selected unit-downwash columns, and the loads A W with rows times the
    // box areas when `forces`.
    real_2d_array downwash(const std::vector<int>& columns) const
    {
        real_2d_array w;
        w.setlength(n, static_cast<ae_int_t>(columns.size()));
        for (ae_int_t i = 0; i < n; ++i)
            for (std::size_t c = 0; c < columns.size(); ++c)
                w[i][static_cast<ae_int_t>(c)] = model.unitDownwash[i][columns[c]];
        return w;
    }
    real_2d_array loads(const real_2d_array& w, bool forces) const
    {
        real_2d_array p = multiply(model.aic, w);
        for (ae_int_t i = 0; i < n && forces; ++i)
            for (ae_int_t c = 0; c < p.cols(); ++c)
                p[i][c] *= model.boxes[static_cast<std::size_t>(i)].area;
        return p;
    }

    testing_support::RecordingUi ui;
    AeroModelData model;
    ae_int_t n = 0;
};

TEST(SelectedFitColumns, TwoColumnCasesGiveBothColumnsInFlagOrder)
{
    struct Case {
        std::vector<int> flags;
        std::vector<int> columns;
    };
    const Case cases[] = {
        {flagsOf({3}), {4, 5}},
        {flagsOf({7}), {9, 10}},
        {flagsOf({0, 7}), {0, 9, 10}},
        {flagsOf({0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12}),
         {0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15, 16}},
        {{2, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 1}, {16}},  // only 1 selects
        {{}, {}},
    };
    for (const Case& c : cases)
        EXPECT_EQ(selectedFitColumns(c.flags), c.columns) << ::testing::PrintToString(c.flags);
}

TEST_F(CorrectionFitTest, UnitFactorsGiveTheIdentity)
{
    setUnitFactors();
    for (const NamedFit& f : allFits) {
        ASSERT_TRUE(f.fit(model, flagsOf({alfa, pitch, roll}))) << f.name;
        const real_2d_array& result = model.*f.member;
        ASSERT_EQ(result.rows(), n) << f.name;
        ASSERT_EQ(result.cols(), n) << f.name;
        for (ae_int_t i = 0; i < n; ++i)
            for (ae_int_t j = 0; j < n; ++j)
                EXPECT_NEAR(result[i][j], i == j ? 1.0 : 0.0, 1e-9) << f.name << " " << i << "," << j;
    }
    for (ae_int_t i = 0; i < n; ++i) {
        for (ae_int_t j = 0; j < n; ++j) {
            if (i != j) {
                EXPECT_EQ(model.wkkGiesing[i][j], 0.0);
            }
        }
    }
    EXPECT_TRUE(ui.messages.empty());
}

// K P = Pc on the selected columns, and K leaves the loads of downwash
// orthogonal to the selected columns unchanged (to the single precision of the
// basis completion).
TEST_F(CorrectionFitTest, JadicReproducesCorrectedLoadsAndKeepsTheComplement)
{
    const std::vector<int> columns = {casecol::Alfa, casecol::Pitch, casecol::Roll};
    const real_2d_array w = downwash(columns);
    // A downwash orthogonal to the three columns (1, x and y shapes): a
    // smooth shape less its projection on their left singular vectors.
    real_2d_array other;
    other.setlength(n, 1);
    for (ae_int_t i = 0; i < n; ++i)
        other[i][0] = std::cos(1.3 * static_cast<double>(i)) + 0.1 * static_cast<double>(i * i);
    alglib::real_1d_array s;
    real_2d_array u, vt;
    ASSERT_TRUE(alglib::rmatrixsvd(w, n, 3, 1, 0, 2, s, u, vt));
    for (int c = 0; c < 3; ++c) {
        double uo = 0.0;
        for (ae_int_t i = 0; i < n; ++i)
            uo += u[i][c] * other[i][0];
        for (ae_int_t i = 0; i < n; ++i)
            other[i][0] -= uo * u[i][c];
    }

    struct Case {
        const char* name;
        Fit fit;
        real_2d_array AeroModelData::*member;
        bool forces;
    };
    const Case cases[] = {
        {"fitWkkJadic", fitWkkJadic, &AeroModelData::wkkJadic, true},
        {"fitWjjJadic", fitWjjJadic, &AeroModelData::wjjJadic, false},
    };
    for (const Case& c : cases) {
        ASSERT_TRUE(c.fit(model, flagsOf({alfa, pitch, roll}))) << c.name;
        const real_2d_array p = loads(w, c.forces);
        const real_2d_array kp = multiply(model.*c.member, p);
        const double scale = largestEntry(p);
        for (ae_int_t i = 0; i < n; ++i)
            for (int k = 0; k < 3; ++k)
                EXPECT_NEAR(kp[i][k], p[i][k] * model.correctionFactors[i][columns[static_cast<std::size_t>(k)]],
                            1e-9 * scale)
                    << c.name << " box " << i << " column " << k;
        const real_2d_array q = loads(other, c.forces);
        const real_2d_array kq = multiply(model.*c.member, q);
        for (ae_int_t i = 0; i < n; ++i)
            EXPECT_NEAR(kq[i][0], q[i][0], 1e-6 * largestEntry(q)) << c.name << " box " << i;
    }
}

// The three Jadic members are one map seen on forces, pressure coefficients
// and downwash: WKK = diag(a) WJJ diag(a)^-1 and aic WDOWNJJ = WKK aic.
TEST_F(CorrectionFitTest, JadicMembersAreTheSameMapOnOtherQuantities)
{
    const std::vector<int> flags = flagsOf({alfa, pitch});
    ASSERT_TRUE(fitWkkJadic(model, flags));
    ASSERT_TRUE(fitWjjJadic(model, flags));
    ASSERT_TRUE(fitDownwashJadic(model, flags));
    const real_2d_array aicWdownjj = multiply(model.aic, model.wdownjjJadic);
    const real_2d_array wkkAic = multiply(model.wkkJadic, model.aic);
    const double scale = largestEntry(wkkAic);
    const double wkkScale = std::max(1.0, largestEntry(model.wkkJadic));
    for (ae_int_t i = 0; i < n; ++i)
        for (ae_int_t j = 0; j < n; ++j) {
            const double ai = model.boxes[static_cast<std::size_t>(i)].area;
            const double aj = model.boxes[static_cast<std::size_t>(j)].area;
            EXPECT_NEAR(model.wkkJadic[i][j], ai * model.wjjJadic[i][j] / aj, 1e-9 * wkkScale) << i << "," << j;
            EXPECT_NEAR(aicWdownjj[i][j], wkkAic[i][j], 1e-9 * scale) << i << "," << j;
        }
}

// The Jadic matrices step by step as the plain formula gives them: the
// selected downwash completed by the full singular-value decomposition's u
// (in single precision), P = aic B (rows times the areas for forces), Pc, an
// inverse of a copy of P, K = Pc P^-1, and aic^-1 K aic by a solve. The fits
// reach them through the rank of the correction, summing in another order, so
// the two agree to the rounding of an inverse: n eps cond(P) |K| for K, and
// for aic^-1 K aic that error carried through aic and its solve, n eps
// cond(aic) (cond(P) + 1) |result| (condition numbers in the 2-norm, |.| the
// largest entry). That bound holds whatever order the BLAS kernels sum in;
// a basis kept in double precision misses it by five orders. Random downwash
// in every column gives corrections of rank 1, half the boxes and all of them.
TEST_F(CorrectionFitTest, JadicMatricesAreThoseOfThePlainFormulaToRounding)
{
    std::mt19937 random(17);
    std::uniform_real_distribution<double> value(-1.0, 1.0);
    for (ae_int_t i = 0; i < n; ++i)
        for (ae_int_t c = 0; c < steadyCaseCount; ++c)
            model.unitDownwash[i][c] = value(random);
    const auto product = [](const real_2d_array& a, const real_2d_array& b) {
        real_2d_array c;
        c.setlength(a.rows(), b.cols());
        EXPECT_TRUE(linalg::multiply(1.0, a, linalg::Op::None, b, linalg::Op::None, 0.0, c));
        return c;
    };
    const struct {
        const char* rank;
        std::vector<int> flags;
    } selections[] = {
        {"1", flagsOf({alfa})},
        {"n/2", flagsOf({alfa, beta, 2, elevator})},
        {"n", flagsOf({alfa, beta, 2, elevator, 4, 5, 6, 7, pitch})},
    };
    for (const auto& selection : selections) {
        const std::vector<int> columns = selectedFitColumns(selection.flags);
        const real_2d_array w = downwash(columns);
        const ae_int_t m = w.cols();
        std::vector<double> work(static_cast<std::size_t>(n * m)), s(static_cast<std::size_t>(m)),
            u(static_cast<std::size_t>(n * n)), vt(static_cast<std::size_t>(m * m)),
            superb(static_cast<std::size_t>(m));
        for (ae_int_t i = 0; i < n; ++i)
            for (ae_int_t c = 0; c < m; ++c)
                work[static_cast<std::size_t>(i * m + c)] = w[i][c];
        ASSERT_EQ(LAPACKE_dgesvd(LAPACK_ROW_MAJOR, 'A', 'A', static_cast<lapack_int>(n), static_cast<lapack_int>(m),
                                 work.data(), static_cast<lapack_int>(m), s.data(), u.data(),
                                 static_cast<lapack_int>(n), vt.data(), static_cast<lapack_int>(m), superb.data()),
                  0);
        real_2d_array basis;
        basis.setlength(n, n);
        for (ae_int_t i = 0; i < n; ++i)
            for (ae_int_t c = 0; c < n; ++c)
                basis[i][c] = c < m ? w[i][c]
                                    : static_cast<double>(static_cast<float>(u[static_cast<std::size_t>(i * n + c)]));
        const auto plainLoads = [&](bool forces) {
            real_2d_array p = product(model.aic, basis);
            for (ae_int_t i = 0; i < n && forces; ++i)
                for (ae_int_t c = 0; c < n; ++c)
                    p[i][c] *= model.boxes[static_cast<std::size_t>(i)].area;
            return p;
        };
        const auto plainK = [&](real_2d_array p) {
            real_2d_array corrected = p;
            for (ae_int_t i = 0; i < n; ++i)
                for (ae_int_t c = 0; c < m; ++c)
                    corrected[i][c] *= model.correctionFactors[i][columns[static_cast<std::size_t>(c)]];
            EXPECT_TRUE(linalg::invert(p));
            return product(corrected, p);
        };
        const real_2d_array forces = plainLoads(true), pressures = plainLoads(false);
        real_2d_array downwashMap = product(plainK(forces), model.aic);
        ASSERT_TRUE(linalg::solve(model.aic, downwashMap));

        const double inverseRounding = static_cast<double>(n) * DBL_EPSILON;
        const struct {
            const char* name;
            Fit fit;
            real_2d_array AeroModelData::*member;
            real_2d_array expected;
            double relativeTolerance;
        } cases[] = {
            {"fitWkkJadic", fitWkkJadic, &AeroModelData::wkkJadic, plainK(forces), inverseRounding * conditionNumber(forces)},
            {"fitWjjJadic", fitWjjJadic, &AeroModelData::wjjJadic, plainK(pressures),
             inverseRounding * conditionNumber(pressures)},
            {"fitDownwashJadic", fitDownwashJadic, &AeroModelData::wdownjjJadic, downwashMap,
             inverseRounding * conditionNumber(model.aic) * (conditionNumber(forces) + 1.0)},
        };
        for (const auto& c : cases) {
            ASSERT_TRUE(c.fit(model, selection.flags)) << c.name << " rank " << selection.rank;
            const real_2d_array& fitted = model.*c.member;
            double worst = 0.0;
            for (ae_int_t i = 0; i < n; ++i)
                for (ae_int_t j = 0; j < n; ++j)
                    worst = std::max(worst, std::fabs(fitted[i][j] - c.expected[i][j]));
            EXPECT_LE(worst, c.relativeTolerance * largestEntry(c.expected)) << c.name << " rank " << selection.rank;
        }
    }
}

TEST_F(CorrectionFitTest, GiesingWkkOfOneColumnFollowsTheClosedForm)
{
    ASSERT_TRUE(fitWkkGiesing(model, flagsOf({alfa})));
    const real_2d_array p = loads(downwash({casecol::Alfa}), true);
    double sum = 0.0;
    for (ae_int_t k = 0; k < n; ++k)
        sum += p[k][0] * p[k][0];
    for (ae_int_t i = 0; i < n; ++i) {
        const double f = model.correctionFactors[i][casecol::Alfa];
        EXPECT_NEAR(model.wkkGiesing[i][i], 1.0 + (f - 1.0) * p[i][0] * p[i][0] / sum, 1e-12) << i;
    }
}

// E = WDOWNJJ - I is D W+, the minimum-norm solution of E W = D, with W+ the
// pseudo-inverse from ALGLIB's own decomposition; and aic WDOWNJJ W gives the
// corrected pressures.
TEST_F(CorrectionFitTest, GiesingDownwashIsTheMinimumNormCorrection)
{
    const std::vector<int> columns = {casecol::Alfa, casecol::Pitch, casecol::Roll};
    ASSERT_TRUE(fitDownwashGiesing(model, flagsOf({alfa, pitch, roll})));
    const real_2d_array w = downwash(columns);
    real_2d_array corrected = loads(w, false);
    for (ae_int_t i = 0; i < n; ++i)
        for (int c = 0; c < 3; ++c)
            corrected[i][c] *= model.correctionFactors[i][columns[static_cast<std::size_t>(c)]];

    real_2d_array aicInverse = model.aic;
    alglib::ae_int_t info = 0;
    alglib::matinvreport report;
    alglib::rmatrixinverse(aicInverse, info, report);
    ASSERT_EQ(info, 1);
    real_2d_array d = multiply(aicInverse, corrected);
    for (ae_int_t i = 0; i < n; ++i)
        for (int c = 0; c < 3; ++c)
            d[i][c] -= w[i][c];
    alglib::real_1d_array s;
    real_2d_array u, vt;
    ASSERT_TRUE(alglib::rmatrixsvd(w, n, 3, 1, 1, 2, s, u, vt));
    real_2d_array pseudoInverse;  // V diag(1/s) U^T, 3 x n
    pseudoInverse.setlength(3, n);
    for (int r = 0; r < 3; ++r)
        for (ae_int_t i = 0; i < n; ++i) {
            double sum = 0.0;
            for (int k = 0; k < 3; ++k)
                sum += vt[k][r] / s[k] * u[i][k];
            pseudoInverse[r][i] = sum;
        }
    const real_2d_array e = multiply(d, pseudoInverse);
    for (ae_int_t i = 0; i < n; ++i)
        for (ae_int_t j = 0; j < n; ++j)
            EXPECT_NEAR(model.wdownjjGiesing[i][j] - (i == j ? 1.0 : 0.0), e[i][j], 1e-10) << i << "," << j;

    const real_2d_array reproduced = multiply(model.aic, multiply(model.wdownjjGiesing, w));
    for (ae_int_t i = 0; i < n; ++i)
        for (int c = 0; c < 3; ++c)
            EXPECT_NEAR(reproduced[i][c], corrected[i][c], 1e-9 * largestEntry(corrected)) << i << "," << c;
}

TEST_F(CorrectionFitTest, UnfittableSelectionsAreReportedAndResultsKept)
{
    struct Case {
        const char* name;
        std::function<void(AeroModelData&)> prepare;
        std::vector<int> flags;
        const char* message;
        bool giesingWkkNeedsRegularAic;
    };
    const Case cases[] = {
        {"no case", [](AeroModelData&) {}, flagsOf({}), "no case is selected", true},
        {"more columns than boxes",
         [](AeroModelData& m) {
             testing_support::flatWing(m, 1.0, 1.0, 1, 2);
             resizeZeroed(m.aic, 2, 2);
             m.aic[0][0] = m.aic[1][1] = 1.0;
             resizeZeroed(m.unitDownwash, 2, 20);
             resizeZeroed(m.correctionFactors, 2, 20);
         },
         flagsOf({alfa, pitch, roll}), "3 columns, more than the 2 boxes", true},
        {"zero column", [](AeroModelData&) {}, flagsOf({alfa, beta}), "case column(s) BETA have zero downwash on every box", true},
        {"dependent columns",
         [](AeroModelData& m) {
             for (AeroBox& box : m.boxes)
                 box.componentCode = component::Elevator;
             buildUnitCaseCp(m);
         },
         flagsOf({elevator}), "(ELEVATOR SYM, ELEVATOR ASY) are linearly dependent", true},
        {"singular AIC",
         [](AeroModelData& m) {
             for (ae_int_t j = 0; j < m.aic.cols(); ++j)
                 m.aic[1][j] = m.aic[0][j];
         },
         flagsOf({alfa, pitch}), "singular", false},
    };
    for (const Case& c : cases) {
        for (const NamedFit& f : allFits) {
            SetUp();
            c.prepare(model);
            if (!c.giesingWkkNeedsRegularAic && f.member == &AeroModelData::wkkGiesing)
                continue;  // it never inverts the AIC
            real_2d_array& result = model.*f.member;
            result.setlength(1, 1);
            result[0][0] = 42.0;
            ui.messages.clear();
            EXPECT_FALSE(f.fit(model, c.flags)) << c.name << " " << f.name;
            ASSERT_EQ(ui.messages.size(), 1u) << c.name << " " << f.name;
            EXPECT_NE(ui.messages[0].text.find(c.message), std::string::npos)
                << c.name << " " << f.name << ": " << ui.messages[0].text;
            ASSERT_EQ(result.rows(), 1);
            EXPECT_EQ(result[0][0], 42.0);
        }
    }
}

}  // namespace
