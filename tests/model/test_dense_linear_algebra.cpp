#include <cmath>
#include <random>

#include <gtest/gtest.h>

#include "model/dense_linear_algebra.h"

using namespace aero;
using alglib::ae_int_t;

namespace {

alglib::real_2d_array randomMatrix(ae_int_t rows, ae_int_t cols, unsigned seed)
{
    std::mt19937 random(seed);
    std::uniform_real_distribution<double> value(-1.0, 1.0);
    alglib::real_2d_array m;
    m.setlength(rows, cols);
    for (ae_int_t i = 0; i < rows; ++i)
        for (ae_int_t j = 0; j < cols; ++j)
            m[i][j] = value(random) + (i == j ? 4.0 : 0.0);
    return m;
}

double productError(const alglib::real_2d_array& a, const alglib::real_2d_array& b, bool identity,
                    const alglib::real_2d_array* expected = nullptr)
{
    double worst = 0.0;
    for (ae_int_t i = 0; i < a.rows(); ++i)
        for (ae_int_t j = 0; j < b.cols(); ++j) {
            double sum = 0.0;
            for (ae_int_t k = 0; k < a.cols(); ++k)
                sum += a[i][k] * b[k][j];
            const double want = identity ? (i == j ? 1.0 : 0.0) : (*expected)[i][j];
            worst = std::max(worst, std::fabs(sum - want));
        }
    return worst;
}

}  // namespace

TEST(DenseLinearAlgebra, InverseTimesMatrixIsIdentity)
{
    for (ae_int_t n : {1, 2, 7, 60}) {
        const alglib::real_2d_array a = randomMatrix(n, n, static_cast<unsigned>(n));
        alglib::real_2d_array inverse = a;
        ASSERT_TRUE(linalg::invert(inverse)) << n;
        EXPECT_LT(productError(a, inverse, true), 1e-12) << n;
    }
}

TEST(DenseLinearAlgebra, SingularMatricesAreReportedAndLeftAlone)
{
    alglib::real_2d_array zero;
    zero.setlength(3, 3);
    for (int i = 0; i < 3; ++i)
        for (int j = 0; j < 3; ++j)
            zero[i][j] = 0.0;
    // Rank 1: exactly singular; the second is singular to machine precision.
    alglib::real_2d_array rankOne("[[1,2,3],[2,4,6],[3,6,9]]");
    alglib::real_2d_array nearly("[[1,1],[1,1.0000000000000002]]");
    for (alglib::real_2d_array* m : {&zero, &rankOne, &nearly}) {
        const alglib::real_2d_array before = *m;
        const linalg::Result result = linalg::invert(*m);
        EXPECT_EQ(result.status, linalg::Status::Singular);
        EXPECT_NE(result.message.find("singular"), std::string::npos);
        for (ae_int_t i = 0; i < m->rows(); ++i)
            for (ae_int_t j = 0; j < m->cols(); ++j)
                EXPECT_EQ((*m)[i][j], before[i][j]);
    }
    alglib::real_2d_array rhs("[[1],[1],[1]]");
    EXPECT_EQ(linalg::solve(rankOne, rhs).status, linalg::Status::Singular);
    alglib::real_2d_array notSquare("[[1,2]]");
    EXPECT_EQ(linalg::invert(notSquare).status, linalg::Status::InvalidShape);
}

TEST(DenseLinearAlgebra, ComplexInverse)
{
    alglib::complex_2d_array a;
    a.setlength(2, 2);
    a[0][0] = alglib::complex(1, 1);
    a[0][1] = alglib::complex(2, 0);
    a[1][0] = alglib::complex(0, -1);
    a[1][1] = alglib::complex(3, 2);
    alglib::complex_2d_array inverse = a;
    ASSERT_TRUE(linalg::invert(inverse));
    for (int i = 0; i < 2; ++i)
        for (int j = 0; j < 2; ++j) {
            alglib::complex sum = a[i][0] * inverse[0][j] + a[i][1] * inverse[1][j];
            EXPECT_NEAR(sum.x, i == j ? 1.0 : 0.0, 1e-14);
            EXPECT_NEAR(sum.y, 0.0, 1e-14);
        }
}

TEST(DenseLinearAlgebra, InverseInPlaceWorksOnStorageWhoseRowsArePadded)
{
    // ALGLIB pads rows to its alignment: odd sizes have a stride above n,
    // which LAPACK must take as the leading dimension.
    bool padded = false;
    for (ae_int_t n : {1, 3, 7, 61}) {
        const alglib::real_2d_array a = randomMatrix(n, n, static_cast<unsigned>(n) + 10);
        alglib::real_2d_array inverse = a;
        padded = padded || inverse.getstride() > n;
        ASSERT_TRUE(linalg::invertInPlace(inverse)) << n;
        EXPECT_LT(productError(a, inverse, true), 1e-12) << n;

        alglib::complex_2d_array c;
        c.setlength(n, n);
        for (ae_int_t i = 0; i < n; ++i)
            for (ae_int_t j = 0; j < n; ++j)
                c[i][j] = alglib::complex(a[i][j], a[j][i] / 3.0);
        alglib::complex_2d_array complexInverse = c;
        ASSERT_TRUE(linalg::invertInPlace(complexInverse)) << n;
        double worst = 0.0;
        for (ae_int_t i = 0; i < n; ++i)
            for (ae_int_t j = 0; j < n; ++j) {
                alglib::complex sum = 0.0;
                for (ae_int_t k = 0; k < n; ++k)
                    sum += c[i][k] * complexInverse[k][j];
                worst = std::max(worst, alglib::abscomplex(sum - (i == j ? 1.0 : 0.0)));
            }
        EXPECT_LT(worst, 1e-12) << n;
    }
    EXPECT_TRUE(padded);

    alglib::real_2d_array rankOne("[[1,2,3],[2,4,6],[3,6,9]]");
    EXPECT_EQ(linalg::invertInPlace(rankOne).status, linalg::Status::Singular);
    alglib::real_2d_array notSquare("[[1,2]]");
    EXPECT_EQ(linalg::invertInPlace(notSquare).status, linalg::Status::InvalidShape);
}

TEST(DenseLinearAlgebra, SolveAndProducts)
{
    const alglib::real_2d_array a = randomMatrix(5, 5, 3);
    const alglib::real_2d_array b = randomMatrix(5, 2, 4);
    alglib::real_2d_array x = b;
    ASSERT_TRUE(linalg::solve(a, x));
    EXPECT_LT(productError(a, x, false, &b), 1e-12);

    alglib::real_1d_array v("[1,2,3,4,5]");
    alglib::real_1d_array y;
    ASSERT_TRUE(linalg::multiply(a, v, y));
    ASSERT_TRUE(linalg::solve(a, y));
    for (int i = 0; i < 5; ++i)
        EXPECT_NEAR(y[i], v[i], 1e-12);

    // c = 2 a^T b + c, against a plain loop.
    const alglib::real_2d_array m = randomMatrix(4, 3, 5);
    const alglib::real_2d_array n = randomMatrix(4, 2, 6);
    alglib::real_2d_array c = randomMatrix(3, 2, 7);
    alglib::real_2d_array expected = c;
    for (int i = 0; i < 3; ++i)
        for (int j = 0; j < 2; ++j) {
            double sum = 0.0;
            for (int k = 0; k < 4; ++k)
                sum += m[k][i] * n[k][j];
            expected[i][j] = 2.0 * sum + c[i][j];
        }
    ASSERT_TRUE(linalg::multiply(2.0, m, linalg::Op::Transpose, n, linalg::Op::None, 1.0, c));
    for (int i = 0; i < 3; ++i)
        for (int j = 0; j < 2; ++j)
            EXPECT_NEAR(c[i][j], expected[i][j], 1e-13);

    alglib::real_2d_array wrong;
    wrong.setlength(2, 2);
    EXPECT_EQ(linalg::multiply(1.0, m, linalg::Op::None, n, linalg::Op::None, 0.0, wrong).status,
              linalg::Status::InvalidShape);
}

TEST(DenseLinearAlgebra, ComplexProductWithConjugateTranspose)
{
    alglib::complex_2d_array a("[[1+2i,3],[0,-1i]]");
    alglib::complex_2d_array c;
    c.setlength(2, 2);
    ASSERT_TRUE(linalg::multiply(alglib::complex(1.0), a, linalg::Op::ConjugateTranspose, a,
                                 linalg::Op::None, alglib::complex(0.0), c));
    // a^H a
    EXPECT_NEAR(c[0][0].x, 5.0, 1e-14);
    EXPECT_NEAR(c[0][1].x, 3.0, 1e-14);
    EXPECT_NEAR(c[0][1].y, -6.0, 1e-14);
    EXPECT_NEAR(c[1][1].x, 10.0, 1e-14);
}

TEST(DenseLinearAlgebra, SingularValues)
{
    const alglib::real_2d_array a("[[3,0],[0,-4],[0,0]]");
    alglib::real_1d_array s;
    alglib::real_2d_array u, vt;
    ASSERT_TRUE(linalg::svd(a, s, u, vt));
    ASSERT_EQ(s.length(), 2);
    EXPECT_NEAR(s[0], 4.0, 1e-14);
    EXPECT_NEAR(s[1], 3.0, 1e-14);
    EXPECT_EQ(u.rows(), 3);
    EXPECT_EQ(u.cols(), 2);
    // u diag(s) vt gives a back.
    for (int i = 0; i < 3; ++i)
        for (int j = 0; j < 2; ++j) {
            double sum = 0.0;
            for (int k = 0; k < 2; ++k)
                sum += u[i][k] * s[k] * vt[k][j];
            EXPECT_NEAR(sum, a[i][j], 1e-14);
        }
}

TEST(DenseLinearAlgebra, ComplexSolveIsNotConjugated)
{
    // Non-Hermitian, with imaginary parts on both sides of the diagonal: a
    // conjugated or transposed solve gives a different x.
    const alglib::complex_2d_array a("[[2+1i,1-3i,0],[0.5i,4,1+1i],[-1,2i,3-0.5i]]");
    const alglib::complex_2d_array b("[[1,2i],[0,1-1i],[3+2i,0]]");
    alglib::complex_2d_array x = b;
    ASSERT_TRUE(linalg::solve(a, x));
    for (int i = 0; i < 3; ++i)
        for (int j = 0; j < 2; ++j) {
            alglib::complex sum = 0.0;
            for (int k = 0; k < 3; ++k)
                sum += a[i][k] * x[k][j];
            EXPECT_NEAR(sum.x, b[i][j].x, 1e-14);
            EXPECT_NEAR(sum.y, b[i][j].y, 1e-14);
        }

    alglib::complex_2d_array singular("[[1+1i,2+2i],[1,2]]");
    alglib::complex_2d_array rhs("[[1],[1]]");
    const alglib::complex_2d_array before = rhs;
    EXPECT_EQ(linalg::solve(singular, rhs).status, linalg::Status::Singular);
    EXPECT_EQ(rhs[0][0].x, before[0][0].x);
    alglib::complex_2d_array shortRhs("[[1]]");
    EXPECT_EQ(linalg::solve(a, shortRhs).status, linalg::Status::InvalidShape);
}

TEST(DenseLinearAlgebra, FullSingularValueDecompositionCompletesTheBasis)
{
    const alglib::real_2d_array a = randomMatrix(6, 2, 11);
    alglib::real_1d_array s;
    alglib::real_2d_array u, vt;
    ASSERT_TRUE(linalg::svdFull(a, s, u, vt));
    ASSERT_EQ(u.rows(), 6);
    ASSERT_EQ(u.cols(), 6);
    ASSERT_EQ(vt.rows(), 2);
    ASSERT_EQ(vt.cols(), 2);
    // u is orthogonal, and its last four columns are orthogonal to a's columns.
    for (int p = 0; p < 6; ++p)
        for (int q = 0; q < 6; ++q) {
            double dot = 0.0;
            for (int i = 0; i < 6; ++i)
                dot += u[i][p] * u[i][q];
            EXPECT_NEAR(dot, p == q ? 1.0 : 0.0, 1e-14);
        }
    for (int p = 2; p < 6; ++p)
        for (int c = 0; c < 2; ++c) {
            double dot = 0.0;
            for (int i = 0; i < 6; ++i)
                dot += u[i][p] * a[i][c];
            EXPECT_NEAR(dot, 0.0, 1e-13);
        }
    for (int i = 0; i < 6; ++i)
        for (int j = 0; j < 2; ++j) {
            double sum = 0.0;
            for (int k = 0; k < 2; ++k)
                sum += u[i][k] * s[k] * vt[k][j];
            EXPECT_NEAR(sum, a[i][j], 1e-13);
        }
}
