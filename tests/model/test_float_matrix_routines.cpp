/*
 * Tests the single-precision FloatMatrix routines (Gaussian elimination, real and complex
 * Gauss-Jordan inversion, direct and Strassen products, element-wise helpers) and the DoubleRows
 * products. Results are checked against alglib arrays computed through the linalg wrappers, with
 * toAlglib copying a FloatMatrix into a double array and expectNear comparing entries over the
 * FloatMatrix's shape. Complex matrices are stored n x 2n, each entry's real part in an even
 * column and its imaginary part in the next odd one. Refusal tests prefill outputs with a marker
 * value and check that it survives the failed call.
 */
#include <cmath>
#include <complex>
#include <random>
#include <vector>

#include <gtest/gtest.h>

#include "model/dense_linear_algebra.h"
#include "model/float_linear_algebra.h"

using namespace aero;

namespace {

// A strictly diagonally dominant random matrix: well conditioned, no zero pivot.
FloatMatrix wellConditioned(std::size_t rows, std::size_t cols, unsigned seed)
{
    // Each off-diagonal entry lies in [-1, 1), so a square row's off-diagonal sum stays under cols
    // - 1 while its diagonal gets cols + 1 added; for cols = 7 the diagonal lies in [7, 9). Only
    // rows below cols get the boost, so an n x 1 column gets it in row 0 alone.
    std::mt19937 random(seed);
    std::uniform_real_distribution<float> value(-1.0f, 1.0f);
    FloatMatrix m(rows, cols);
    for (std::size_t i = 0; i < rows; ++i) {
        for (std::size_t j = 0; j < cols; ++j)
            m[i][j] = value(random) + (i == j ? float(cols) + 1.0f : 0.0f);
    }
    return m;
}

alglib::real_2d_array toAlglib(const FloatMatrix& m)
{
    alglib::real_2d_array a;
    a.setlength(alglib::ae_int_t(m.rows()), alglib::ae_int_t(m.cols()));
    for (std::size_t i = 0; i < m.rows(); ++i) {
        for (std::size_t j = 0; j < m.cols(); ++j)
            a[i][j] = m[i][j];
    }
    return a;
}

FloatMatrix fromRows(std::initializer_list<std::initializer_list<float>> rows)
{
    // The column count comes from the first row, so every row given must have that length.
    FloatMatrix m(rows.size(), rows.begin()->size());
    std::size_t i = 0;
    for (const auto& row : rows) {
        std::size_t j = 0;
        for (float v : row)
            m[i][j++] = v;
        ++i;
    }
    return m;
}

void expectNear(const FloatMatrix& actual, const alglib::real_2d_array& expected, double tolerance)
{
    // Loops over the shape of actual, so expected must have at least as many rows and columns.
    for (std::size_t i = 0; i < actual.rows(); ++i) {
        for (std::size_t j = 0; j < actual.cols(); ++j)
            EXPECT_NEAR(actual[i][j], expected[i][j], tolerance) << i << ", " << j;
    }
}

}  // namespace

TEST(FloatElimination, AgreesWithLapackOnWellConditionedSystems)
{
    for (std::size_t n : {1u, 7u, 150u}) {
        const FloatMatrix a = wellConditioned(n, n, unsigned(n));
        // b is an n x 1 column drawn with a different seed from a, and x is sized to match before
        // the solve.
        FloatMatrix b = wellConditioned(n, 1, unsigned(n) + 100);
        FloatMatrix x(n, 1), inverse;
        ASSERT_TRUE(gaussSolve(a, x, b));
        ASSERT_TRUE(gaussJordanInverse(a, inverse));

        alglib::real_2d_array expectedInverse = toAlglib(a);
        ASSERT_TRUE(linalg::invert(expectedInverse));
        // linalg::solve writes the solution over its right-hand side, so expectedX starts as a
        // copy of b and ends as the reference solution.
        alglib::real_2d_array expectedX = toAlglib(b);
        ASSERT_TRUE(linalg::solve(toAlglib(a), expectedX));
        expectNear(x, expectedX, 1e-6);
        expectNear(inverse, expectedInverse, 1e-6);
    }
}

TEST(FloatElimination, ComplexInverseAgreesWithLapack)
{
    const std::size_t n = 140;
    // Real parts dominant on the diagonal, imaginary parts small and random.
    const FloatMatrix real = wellConditioned(n, n, 5);
    const FloatMatrix imaginary = wellConditioned(n, n, 6);
    FloatMatrix a(n, 2 * n);
    for (std::size_t i = 0; i < n; ++i) {
        for (std::size_t j = 0; j < n; ++j) {
            a[i][2 * j] = real[i][j];
            // Diagonal imaginary parts are fixed at 0.5; off the diagonal they come from a second
            // dominant matrix, whose entries there lie in [-1, 1).
            a[i][2 * j + 1] = i == j ? 0.5f : imaginary[i][j];
        }
    }
    FloatMatrix inverse;
    ASSERT_TRUE(gaussJordanInverseComplex(a, inverse));
    ASSERT_EQ(inverse.cols(), 2 * n);

    alglib::complex_2d_array expected;
    expected.setlength(alglib::ae_int_t(n), alglib::ae_int_t(n));
    for (std::size_t i = 0; i < n; ++i) {
        for (std::size_t j = 0; j < n; ++j)
            expected[i][j] = alglib::complex(a[i][2 * j], a[i][2 * j + 1]);
    }
    ASSERT_TRUE(linalg::invert(expected));
    for (std::size_t i = 0; i < n; ++i) {
        for (std::size_t j = 0; j < n; ++j) {
            // Field x of an alglib complex is the real part and y the imaginary part, matching the
            // even and odd columns.
            EXPECT_NEAR(inverse[i][2 * j], expected[i][j].x, 1e-6);
            EXPECT_NEAR(inverse[i][2 * j + 1], expected[i][j].y, 1e-6);
        }
    }
}

TEST(FloatElimination, ExchangesRowsOnlyForAZeroPivot)
{
    const FloatMatrix permutation = fromRows({{0, 1}, {1, 0}});
    FloatMatrix inverse;
    ASSERT_TRUE(gaussJordanInverse(permutation, inverse));
    for (std::size_t i = 0; i < 2; ++i) {
        for (std::size_t j = 0; j < 2; ++j)
            EXPECT_EQ(inverse[i][j], permutation[i][j]);
    }
    // The complex form of the same matrix: ones on the anti-diagonal, i on it.
    const FloatMatrix complexPermutation = fromRows({{0, 0, 0, 1}, {0, 1, 0, 0}});
    // Entries are 0 + 1i off the diagonal and 0 on it, so the matrix is [[0, i], [i, 0]]; its
    // inverse is [[0, -i], [-i, 0]] because i times -i is 1, giving -1 in column 3 of row 0 and
    // column 1 of row 1.
    ASSERT_TRUE(gaussJordanInverseComplex(complexPermutation, inverse));
    EXPECT_FLOAT_EQ(inverse[0][3], -1.0f);
    EXPECT_FLOAT_EQ(inverse[1][1], -1.0f);

    FloatMatrix x(1, 1);
    // The 1 x 1 system 4 x = 2 gives exactly 0.5.
    ASSERT_TRUE(gaussSolve(fromRows({{4}}), x, fromRows({{2}})));
    EXPECT_EQ(x[0][0], 0.5f);
}

TEST(FloatElimination, RefusesSingularMatricesAndLeavesTheOutputAlone)
{
    // The second row is twice the first, so elimination meets a zero pivot in the second column.
    const FloatMatrix singular = fromRows({{1, 2}, {2, 4}});
    FloatMatrix inverse = fromRows({{7, 7}, {7, 7}});
    EXPECT_FALSE(gaussJordanInverse(singular, inverse));
    EXPECT_EQ(inverse[1][1], 7.0f);
    // The same rank-one matrix in interleaved form with zero imaginary parts; inverse still holds
    // the 7s after both calls.
    EXPECT_FALSE(gaussJordanInverseComplex(fromRows({{1, 0, 2, 0}, {2, 0, 4, 0}}), inverse));
    EXPECT_EQ(inverse[1][1], 7.0f);

    // No row exchanges in the plain elimination: a zero first pivot stops it.
    FloatMatrix x = fromRows({{9}, {9}});
    // Without exchanges, the zero in position (0, 0) is enough to refuse this invertible
    // permutation.
    EXPECT_FALSE(gaussSolve(fromRows({{0, 1}, {1, 0}}), x, fromRows({{1}, {2}})));
    EXPECT_FALSE(gaussSolve(singular, x, fromRows({{1}, {2}})));
    EXPECT_EQ(x[0][0], 9.0f);
    // b is 1 x 2 where a 2 x 1 column is needed.
    EXPECT_FALSE(gaussSolve(singular, x, fromRows({{1, 2}})));  // b of the wrong shape
}

TEST(FloatProducts, StrassenMatchesTheDirectProductAcrossItsSplits)
{
    // With the threshold at 16: 15 is multiplied directly, 16 splits into two
    // 8 x 8 halves, 17 pads to 9 x 9 quadrants, 40 recurses twice.
    for (std::size_t n : {15u, 16u, 17u, 40u}) {
        const FloatMatrix a = wellConditioned(n, n, unsigned(n));
        const FloatMatrix b = wellConditioned(n, n, unsigned(n) + 1);
        FloatMatrix direct(n, n), strassen(n, n);
        ASSERT_TRUE(multiplyDirect(a, b, direct));
        ASSERT_TRUE(strassenMultiply(a, b, strassen, 16));
        // Strassen's sums and differences lose digits against the largest
        // entries, not against each entry.
        float largest = 0.0f;
        for (std::size_t i = 0; i < n; ++i) {
            for (std::size_t j = 0; j < n; ++j)
                largest = std::fmax(largest, std::fabs(direct[i][j]));
        }
        for (std::size_t i = 0; i < n; ++i) {
            for (std::size_t j = 0; j < n; ++j)
                EXPECT_NEAR(strassen[i][j], direct[i][j], 4e-6f * largest) << n << ": " << i << ", " << j;
        }
        // Order 15 never splits, so here the result must equal the direct product exactly, not
        // just within the tolerance.
        if (n == 15) {
            for (std::size_t i = 0; i < n; ++i) {
                for (std::size_t j = 0; j < n; ++j)
                    EXPECT_EQ(strassen[i][j], direct[i][j]);
            }
        }
    }
}

TEST(FloatProducts, DirectProductAgreesWithLapack)
{
    // Rectangular 30 x 20 times 20 x 25; only the first 20 rows of a get a diagonal boost of 21,
    // and b's diagonal gets 26.
    const FloatMatrix a = wellConditioned(30, 20, 1);
    const FloatMatrix b = wellConditioned(20, 25, 2);
    FloatMatrix c(30, 25);
    ASSERT_TRUE(multiplyDirect(a, b, c));
    alglib::real_2d_array expected;
    expected.setlength(30, 25);
    ASSERT_TRUE(linalg::multiply(1.0, toAlglib(a), linalg::Op::None, toAlglib(b), linalg::Op::None,
                                 0.0, expected));
    // Diagonal products reach about 21 x 26 = 546, where float spacing is near 6e-5, so the
    // absolute bound is 1e-3 rather than 1e-6.
    expectNear(c, expected, 1e-3);
}

TEST(FloatProducts, ShapesThatDoNotFitAreRefusedWithoutWriting)
{
    const FloatMatrix a2x3(2, 3), a3x2(3, 2), a2x2(2, 2);
    // Filled with 5 so that any write by a refused call would show in c[1][1] below.
    FloatMatrix c = fromRows({{5, 5}, {5, 5}});
    EXPECT_FALSE(multiplyDirect(a2x2, a3x2, c));  // inner sizes 2 and 3
    EXPECT_FALSE(addMatrices(a2x3, a2x2, c));
    FloatMatrix wrongResult(2, 3);
    // The operands fit each other but the 2 x 3 result does not, and that is refused too.
    EXPECT_FALSE(subtractMatrices(a2x2, a2x2, wrongResult));
    EXPECT_FALSE(copyMatrix(a2x3, c));
    FloatMatrix rectangular(2, 3);
    // Refused for non-square operands even with the threshold at 1.
    EXPECT_FALSE(strassenMultiply(a2x3, a3x2, rectangular, 1));
    EXPECT_EQ(c[1][1], 5.0f);
}

TEST(FloatProducts, ElementWiseRoutines)
{
    // Worked values: 3 + 30 = 33, 2 - 20 = -18, 4 x 0.5 = 2, and swapping the rows of the copy of
    // b moves 30 to the top left.
    FloatMatrix a = fromRows({{1, 2}, {3, 4}});
    const FloatMatrix b = fromRows({{10, 20}, {30, 40}});
    FloatMatrix c(2, 2);
    ASSERT_TRUE(addMatrices(a, b, c));
    EXPECT_EQ(c[1][0], 33.0f);
    ASSERT_TRUE(subtractMatrices(a, b, c));
    EXPECT_EQ(c[0][1], -18.0f);
    ASSERT_TRUE(copyMatrix(b, c));
    EXPECT_EQ(c[1][1], 40.0f);
    scaleMatrix(a, 0.5f);
    EXPECT_EQ(a[1][1], 2.0f);
    zeroMatrix(a);
    EXPECT_EQ(a[0][0], 0.0f);
    swapRows(c, 0, 1);
    EXPECT_EQ(c[0][0], 30.0f);
}

TEST(DoubleProducts, SizeTheirResultsAndRefuseShortRows)
{
    const DoubleRows a = {{1, 2}, {3, 4}, {5, 6}};
    std::vector<double> y;
    // Each row of a dotted with (1, -1): 1 - 2, 3 - 4 and 5 - 6 all give -1, and y, empty before,
    // is sized to three.
    ASSERT_TRUE(matrixVectorProduct(a, {1.0, -1.0}, y));
    EXPECT_EQ(y, (std::vector<double>{-1.0, -1.0, -1.0}));

    DoubleRows c;
    // Row (5, 6) times [[1, 0, 2], [0, 1, 3]] gives 5, 6 and 10 + 18 = 28; c starts empty and gets
    // three rows.
    ASSERT_TRUE(matrixProduct(a, {{1, 0, 2}, {0, 1, 3}}, c));
    ASSERT_EQ(c.size(), 3u);
    EXPECT_EQ(c[2], (std::vector<double>{5, 6, 28}));

    // An empty right factor is accepted and gives three empty rows.
    ASSERT_TRUE(matrixProduct(a, {}, c));
    EXPECT_TRUE(c[0].empty());

    // A vector of length 3 does not fit a's two columns; y keeps the size it had from the earlier
    // call.
    EXPECT_FALSE(matrixVectorProduct(a, {1.0, 2.0, 3.0}, y));
    EXPECT_EQ(y.size(), 3u);
    // Three rows on the right against the two columns of a.
    EXPECT_FALSE(matrixProduct(a, {{1}, {2}, {3}}, c));
}
