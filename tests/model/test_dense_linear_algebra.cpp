/*
 * Checks the linalg wrappers around LAPACK on ALGLIB arrays: real and complex inversion (copying,
 * in place and stepped), solves, products, singular values, basis completion, reusable LU factors
 * with columns of the inverse, and a rank-k update. Each call returns a result that converts to
 * true on success; otherwise it carries a Status, Singular or InvalidShape, and a message. Refused
 * calls are checked to leave their input matrices unchanged. Several tests require bit-for-bit
 * agreement between two routes to the same answer, so a change in blocking or summation order
 * shows up here.
 */
#include <algorithm>
#include <cmath>
#include <limits>
#include <random>
#include <vector>

#include <gtest/gtest.h>

#include <lapacke.h>

#include "model/dense_linear_algebra.h"
#include "tests/support/matrix_rounding.h"

using namespace aero;
using alglib::ae_int_t;

namespace {

// Entries uniform in [-1, 1) with 4 added where i == j; a fixed seed gives the same matrix on
// every run, and each test uses its own seeds.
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

// Largest absolute entry of a * b minus the identity or, when identity is false, minus *expected,
// which must then be given.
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
            worst = std::fabs(sum - want) <= worst ? worst : std::fabs(sum - want);  // NaN too
        }
    return worst;
}

}  // namespace

TEST(DenseLinearAlgebra, InverseTimesMatrixIsIdentity)
{
    for (ae_int_t n : {1, 2, 7, 60}) {
        const alglib::real_2d_array a = randomMatrix(n, n, static_cast<unsigned>(n));
        // invert works on the copy, so a stays as it was for the product.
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
    // Its determinant is 1.0000000000000002 - 1, about 2.2e-16.
    alglib::real_2d_array nearly("[[1,1],[1,1.0000000000000002]]");
    for (alglib::real_2d_array* m : {&zero, &rankOne, &nearly}) {
        // A refused inversion must leave every entry as it was; the copy is compared below.
        const alglib::real_2d_array before = *m;
        const linalg::Result result = linalg::invert(*m);
        EXPECT_EQ(result.status, linalg::Status::Singular);
        EXPECT_NE(result.message.find("singular"), std::string::npos);
        for (ae_int_t i = 0; i < m->rows(); ++i)
            for (ae_int_t j = 0; j < m->cols(); ++j)
                EXPECT_EQ((*m)[i][j], before[i][j]);
    }
    alglib::real_2d_array rhs("[[1],[1],[1]]");
    // solve refuses the same rank-one matrix.
    EXPECT_EQ(linalg::solve(rankOne, rhs).status, linalg::Status::Singular);
    alglib::real_2d_array notSquare("[[1,2]]");
    // Non-square input gives InvalidShape, not Singular.
    EXPECT_EQ(linalg::invert(notSquare).status, linalg::Status::InvalidShape);
}

TEST(DenseLinearAlgebra, ComplexInverse)
{
    alglib::complex_2d_array a;
    a.setlength(2, 2);
    // a = [[1+i, 2], [-i, 3+2i]]; the real (x) and imaginary (y) parts of a * inverse are both
    // checked against the identity.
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
        // Records whether any size got a stride above n; the check after the loop makes sure a
        // padded case ran.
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
                // Largest modulus of c * inverse minus the identity.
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

// Step by step, the inverse is invertInPlace's bit for bit: one block column
// (dgetri's unblocked code) or several, the last one narrower, with rows in an
// order that makes the factorisation exchange them. The share of the work
// done grows with each step and ends at 1.
TEST(DenseLinearAlgebra, SteppedInverseIsTheInverseInPlace)
{
    for (ae_int_t n : {1, 40, 64, 65, 300, 700}) {
        SCOPED_TRACE(n);
        alglib::real_2d_array a = randomMatrix(n, n, static_cast<unsigned>(n) + 20);
        // Reversing the row order moves each shifted diagonal entry away from the diagonal, so
        // partial pivoting has to exchange rows (for n above 1).
        for (ae_int_t i = 0; i < n / 2; ++i)
            for (ae_int_t j = 0; j < n; ++j)
                std::swap(a[i][j], a[n - 1 - i][j]);
        alglib::real_2d_array whole = a, stepped = a;
        ASSERT_TRUE(linalg::invertInPlace(whole));
        // SteppedInverse works on stepped in place; each runStep does part of the work and
        // shareDone reports how much is done.
        linalg::SteppedInverse inverse(stepped);
        double share = inverse.shareDone();
        EXPECT_EQ(share, 0.0);
        int steps = 0;
        while (!inverse.finished()) {
            inverse.runStep();
            ++steps;
            EXPECT_GT(inverse.shareDone(), share);
            share = inverse.shareDone();
        }
        ASSERT_TRUE(inverse.result());
        EXPECT_EQ(share, 1.0);
        // Up to 64 columns take 2 steps, beyond that one more per 64 columns: n = 65 gives 2 + 2 =
        // 4, n = 300 gives 7 and n = 700 gives 13.
        EXPECT_EQ(steps, n <= 64 ? 2 : 2 + (n + 63) / 64);
        for (ae_int_t i = 0; i < n; ++i)
            for (ae_int_t j = 0; j < n; ++j)
                ASSERT_EQ(stepped[i][j], whole[i][j]) << i << " " << j;
    }

    alglib::real_2d_array rankOne("[[1,2,3],[2,4,6],[3,6,9]]");
    linalg::SteppedInverse singular(rankOne);
    // A singular matrix is finished after its first step, with status Singular.
    singular.runStep();
    EXPECT_TRUE(singular.finished());
    EXPECT_EQ(singular.result().status, linalg::Status::Singular);
    alglib::real_2d_array notSquare("[[1,2]]");
    // Refused at construction: already finished before any step, and both queries work on a const
    // object.
    const linalg::SteppedInverse refused(notSquare);
    EXPECT_TRUE(refused.finished());
    EXPECT_EQ(refused.result().status, linalg::Status::InvalidShape);
}

TEST(DenseLinearAlgebra, SolveAndProducts)
{
    const alglib::real_2d_array a = randomMatrix(5, 5, 3);
    const alglib::real_2d_array b = randomMatrix(5, 2, 4);
    alglib::real_2d_array x = b;
    // x starts as b and is overwritten with the solution of a x = b.
    ASSERT_TRUE(linalg::solve(a, x));
    EXPECT_LT(productError(a, x, false, &b), 1e-12);

    alglib::real_1d_array v("[1,2,3,4,5]");
    alglib::real_1d_array y;
    // y is sized by multiply to a v; solving with a must then give v back.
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
    // Transpose makes the 4 x 3 m a 3 x 4 factor, which meets the 4 x 2 n to give the 3 x 2 shape
    // of c; alpha is 2 and beta is 1.
    ASSERT_TRUE(linalg::multiply(2.0, m, linalg::Op::Transpose, n, linalg::Op::None, 1.0, c));
    for (int i = 0; i < 3; ++i)
        for (int j = 0; j < 2; ++j)
            EXPECT_NEAR(c[i][j], expected[i][j], 1e-13);

    alglib::real_2d_array wrong;
    wrong.setlength(2, 2);
    // Without transpose a 4 x 3 m cannot multiply a 4 x 2 n, and c is 2 x 2 besides, so the shapes
    // are refused.
    EXPECT_EQ(linalg::multiply(1.0, m, linalg::Op::None, n, linalg::Op::None, 0.0, wrong).status,
              linalg::Status::InvalidShape);
}

TEST(DenseLinearAlgebra, ComplexProductWithConjugateTranspose)
{
    alglib::complex_2d_array a("[[1+2i,3],[0,-1i]]");
    alglib::complex_2d_array c;
    c.setlength(2, 2);
    // With a = [[1+2i, 3], [0, -i]]: c00 = |1+2i|^2 = 5, c01 = (1-2i) * 3 = 3 - 6i, and c11 = 9 +
    // 1 = 10.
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
    // Singular values come in descending order, 4 before 3, and u is thin: 3 x 2 for a 3 x 2
    // matrix.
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

    // Row 0 is (1+i) times row 1, so the matrix is singular, and the right-hand side must stay as
    // given.
    alglib::complex_2d_array singular("[[1+1i,2+2i],[1,2]]");
    alglib::complex_2d_array rhs("[[1],[1]]");
    const alglib::complex_2d_array before = rhs;
    EXPECT_EQ(linalg::solve(singular, rhs).status, linalg::Status::Singular);
    EXPECT_EQ(rhs[0][0].x, before[0][0].x);
    alglib::complex_2d_array shortRhs("[[1]]");
    // A one-row right-hand side against a 3 x 3 matrix is refused as InvalidShape.
    EXPECT_EQ(linalg::solve(a, shortRhs).status, linalg::Status::InvalidShape);
}

// The basis keeps a's columns and adds an orthonormal complement; that
// complement is the one the full singular-value decomposition's u holds (the
// correction matrices were built on that one), also where the basis's rows are
// padded (a stride other than n). Both come from the same Householder
// reflectors, but in storage of another stride and alignment, which some BLAS
// kernels sum in another order: they agree to the rounding of QR, about
// n eps cond(a) in entries of orthonormal columns.
TEST(DenseLinearAlgebra, CompletedBasisIsTheFullDecompositionsComplement)
{
    for (const auto& [n, m] : {std::pair<ae_int_t, ae_int_t>{6, 2}, {12, 3}, {301, 3}}) {
        const alglib::real_2d_array a = randomMatrix(n, m, static_cast<unsigned>(n + m));
        alglib::real_2d_array basis;
        ASSERT_TRUE(linalg::completeBasis(a, basis));
        ASSERT_EQ(basis.rows(), n);
        ASSERT_EQ(basis.cols(), n);
        // Copies a into a dense row-major buffer with leading dimension m, the layout handed to
        // LAPACKE_dgesvd.
        std::vector<double> work(static_cast<std::size_t>(n * m));
        for (ae_int_t i = 0; i < n; ++i)
            for (ae_int_t c = 0; c < m; ++c)
                work[static_cast<std::size_t>(i * m + c)] = a[i][c];
        std::vector<double> s(static_cast<std::size_t>(m)), u(static_cast<std::size_t>(n * n)),
            vt(static_cast<std::size_t>(m * m)), superb(static_cast<std::size_t>(m));
        // Job 'A' gives the full n x n u; its columns m to n-1 are the complement the basis is
        // compared with.
        ASSERT_EQ(LAPACKE_dgesvd(LAPACK_ROW_MAJOR, 'A', 'A', static_cast<lapack_int>(n), static_cast<lapack_int>(m),
                                 work.data(), static_cast<lapack_int>(m), s.data(), u.data(),
                                 static_cast<lapack_int>(n), vt.data(), static_cast<lapack_int>(m), superb.data()),
                  0);
        const double rounding = static_cast<double>(n) * std::numeric_limits<double>::epsilon() *
                                testing_support::conditionNumber(a);
        double worst = 0.0;
        for (ae_int_t i = 0; i < n; ++i) {
            for (ae_int_t c = 0; c < m; ++c)
                ASSERT_EQ(basis[i][c], a[i][c]) << n << " " << i << "," << c;
            for (ae_int_t c = m; c < n; ++c)
                worst = std::max(worst, std::fabs(basis[i][c] - u[static_cast<std::size_t>(i * n + c)]));
        }
        EXPECT_LE(worst / rounding, 1.0) << "complement of " << n << " x " << m;
        // Orthonormal, and orthogonal to a's columns.
        for (ae_int_t p = m; p < n; p += 5)
            for (ae_int_t q = 0; q < n; ++q) {
                double dot = 0.0;
                for (ae_int_t i = 0; i < n; ++i)
                    dot += basis[i][p] * basis[i][q];
                // For q < m the other column is one of a's, whose entries lie in [-1, 1] plus one
                // shifted entry, so its norm grows about with sqrt(n), hence the looser bound; q
                // == p occurs only among complement columns, since p starts at m.
                EXPECT_NEAR(dot, q == p ? 1.0 : 0.0, q < m ? 1e-13 * std::sqrt(static_cast<double>(n)) : 1e-13)
                    << p << "," << q;
            }
    }
    alglib::real_2d_array basis;
    // A 2 x 3 matrix, wider than tall, has no complement to add.
    EXPECT_EQ(linalg::completeBasis(randomMatrix(2, 3, 1), basis).status, linalg::Status::InvalidShape);
}

// One factorisation, several solves: each what solve() gives, bit for bit.
TEST(DenseLinearAlgebra, FactorsSolveAsSolveDoes)
{
    const alglib::real_2d_array a = randomMatrix(40, 40, 21);
    linalg::LuFactors factors;
    // factor keeps the LU factors of a for the solves that follow.
    ASSERT_TRUE(factors.factor(a));
    for (unsigned seed : {22u, 23u}) {
        alglib::real_2d_array x = randomMatrix(40, 7, seed);
        alglib::real_2d_array y = x;
        ASSERT_TRUE(factors.solve(x));
        ASSERT_TRUE(linalg::solve(a, y));
        for (ae_int_t i = 0; i < 40; ++i)
            for (ae_int_t j = 0; j < 7; ++j)
                ASSERT_EQ(x[i][j], y[i][j]) << i << "," << j;
    }
    alglib::real_2d_array shortRhs = randomMatrix(39, 1, 24);
    // 39 rows against factors of a 40 x 40 matrix.
    EXPECT_EQ(factors.solve(shortRhs).status, linalg::Status::InvalidShape);

    alglib::real_2d_array singular("[[1,2],[2,4]]");
    // Failing on a singular matrix also drops the factors kept from a.
    EXPECT_EQ(factors.factor(singular).status, linalg::Status::Singular);
    alglib::real_2d_array rhs("[[1],[1]]");
    EXPECT_EQ(factors.solve(rhs).status, linalg::Status::InvalidShape);  // holds nothing now
}

// A matrix whose rows are those of a dominant one shuffled, so that the
// factorisation exchanges rows: solved against more right-hand sides than
// one thread's stretch of the exchanges, by solve() and by the factors alike;
// the inverse's columns picked from the same factors.
TEST(DenseLinearAlgebra, SolvesWithRowExchangesAndColumnsOfTheInverse)
{
    constexpr ae_int_t n = 70;
    const alglib::real_2d_array dominant = randomMatrix(n, n, 31);
    std::vector<ae_int_t> order(static_cast<std::size_t>(n));
    for (ae_int_t i = 0; i < n; ++i)
        order[static_cast<std::size_t>(i)] = i;
    // A fixed seed for the shuffle, so the row exchanges are the same on every run.
    std::shuffle(order.begin(), order.end(), std::mt19937(32));
    alglib::real_2d_array a;
    a.setlength(n, n);
    for (ae_int_t i = 0; i < n; ++i)
        for (ae_int_t j = 0; j < n; ++j)
            a[i][j] = dominant[order[static_cast<std::size_t>(i)]][j];

    const alglib::real_2d_array b = randomMatrix(n, 1100, 33);
    alglib::real_2d_array x = b;
    ASSERT_TRUE(linalg::solve(a, x));
    EXPECT_LT(productError(a, x, false, &b), 1e-12);
    linalg::LuFactors factors;
    ASSERT_TRUE(factors.factor(a));
    // Both routes start from the same b, and y must equal x exactly, not within a tolerance.
    alglib::real_2d_array y = b;
    ASSERT_TRUE(factors.solve(y));
    for (ae_int_t i = 0; i < n; ++i)
        for (ae_int_t j = 0; j < b.cols(); ++j)
            ASSERT_EQ(y[i][j], x[i][j]) << i << "," << j;

    alglib::real_2d_array inverse = a;
    ASSERT_TRUE(linalg::invert(inverse));
    const std::vector<ae_int_t> picked{0, 33, 5, 69};
    linalg::WorkArray<double> columns;
    // The picked columns are written one after another, each n long: output column c is column
    // picked[c] of the inverse, in the order given (0, 33, 5, 69).
    ASSERT_TRUE(factors.inverseColumns(picked, columns));
    ASSERT_EQ(columns.size(), picked.size() * static_cast<std::size_t>(n));
    for (std::size_t c = 0; c < picked.size(); ++c)
        for (ae_int_t i = 0; i < n; ++i)
            EXPECT_NEAR(columns[c * n + static_cast<std::size_t>(i)], inverse[i][picked[c]], 1e-14) << c << "," << i;
    // Index n is one past the last column.
    EXPECT_EQ(factors.inverseColumns({n}, columns).status, linalg::Status::InvalidShape);
}

// Columns of the inverse by the hundred, ascending (each block of them solved
// from its first one down) and in any order: a times each is its column of
// the identity.
TEST(DenseLinearAlgebra, ManyColumnsOfTheInverseInAnyOrder)
{
    constexpr ae_int_t n = 400;
    alglib::real_2d_array a = randomMatrix(n, n, 51);
    // Swaps all of row 0 with row n - 1; each row is contiguous in storage even when rows are
    // padded.
    std::swap_ranges(&a[0][0], &a[0][0] + n, &a[n - 1][0]);  // the factors exchange rows
    linalg::LuFactors factors;
    ASSERT_TRUE(factors.factor(a));
    std::vector<ae_int_t> ascending;
    // Columns 60 to 399: 340 columns.
    for (ae_int_t i = 60; i < n; ++i)
        ascending.push_back(i);
    std::vector<ae_int_t> scrambled = ascending;
    std::shuffle(scrambled.begin(), scrambled.end(), std::mt19937(52));
    for (const auto& picked : {ascending, scrambled}) {
        linalg::WorkArray<double> columns;
        ASSERT_TRUE(factors.inverseColumns(picked, columns));
        double worst = 0.0;
        for (std::size_t c = 0; c < picked.size(); ++c)
            for (ae_int_t i = 0; i < n; ++i) {
                // Starting from -1 at the picked index makes sum the residual of a times the
                // column against the identity's column.
                double sum = i == picked[c] ? -1.0 : 0.0;
                for (ae_int_t j = 0; j < n; ++j)
                    sum += a[i][j] * columns[c * n + static_cast<std::size_t>(j)];
                worst = std::fabs(sum) <= worst ? worst : std::fabs(sum);  // NaN too
            }
        // The same bound holds for both orders, so the order of the picked indices changes the
        // columns only within rounding.
        EXPECT_LT(worst, 3e-13);
    }
}

// c + x y, x given by columns and y by rows, against a plain loop, on
// storage whose rows are padded.
TEST(DenseLinearAlgebra, ProductOfColumnsAndRowsIsAddedWhereTheMatrixLies)
{
    constexpr ae_int_t rows = 7, cols = 5, k = 3;
    alglib::real_2d_array c = randomMatrix(rows, cols, 41);
    // A 7 x 5 matrix gets a padded stride, so the update must step through c by its stride, not by
    // cols.
    ASSERT_GT(c.getstride(), cols);
    const alglib::real_2d_array before = c;
    // x holds k columns of length rows one after another and y holds k rows of length cols:
    // entries x[r * rows + i] and y[r * cols + j].
    linalg::WorkArray<double> x(rows * k), y(k * cols);
    for (std::size_t e = 0; e < x.size(); ++e)
        x[e] = std::sin(static_cast<double>(e) + 1.0);
    for (std::size_t e = 0; e < y.size(); ++e)
        y[e] = std::cos(static_cast<double>(e) * 0.7);
    ASSERT_TRUE(linalg::addProduct(x, y, k, c));
    for (ae_int_t i = 0; i < rows; ++i)
        for (ae_int_t j = 0; j < cols; ++j) {
            double sum = before[i][j];
            for (ae_int_t r = 0; r < k; ++r)
                sum += x[static_cast<std::size_t>(r * rows + i)] * y[static_cast<std::size_t>(r * cols + j)];
            EXPECT_NEAR(c[i][j], sum, 1e-15) << i << "," << j;
        }
    // With k + 1 the sizes of x (21) and y (15) no longer equal rows * k and k * cols (28 and 20),
    // so the call is refused.
    EXPECT_EQ(linalg::addProduct(x, y, k + 1, c).status, linalg::Status::InvalidShape);
}
