/*
 * Checks givensLeastSquares, which these tests treat as turning a square DoubleRows matrix into
 * its inverse in x, against a hand-written float Givens QR inverse. The helper plainGivensInverse
 * rotates the input into an upper-triangular R while carrying the same rotations in Q, then solves
 * R x = Q e for each unit column. The main test demands exact equality with it, so the routine
 * under test must round in float the same way those loops do. Other tests pin exact results for
 * diagonal and permutation inputs, the progress count reported through a RecordingUi, and which
 * invalid inputs leave x untouched.
 */
#include <cmath>
#include <random>
#include <vector>

#include <gtest/gtest.h>

#include "model/aero_model_data.h"
#include "model/float_linear_algebra.h"
#include "tests/support/recording_ui.h"

using namespace aero;

namespace {

// The rotations and back substitutions written out plainly: every rotation
// turns the two full rows of R and of Q, one column at a time.
DoubleRows plainGivensInverse(const DoubleRows& a)
{
    const std::size_t n = a.size();
    // R starts as the input narrowed to float and Q as the identity; every rotation applied to R
    // is applied to Q as well, so Q times the input equals R throughout.
    std::vector<std::vector<float>> r(n, std::vector<float>(n)), q(n, std::vector<float>(n, 0.0f));
    for (std::size_t i = 0; i < n; ++i) {
        for (std::size_t j = 0; j < n; ++j)
            r[i][j] = static_cast<float>(a[i][j]);
        q[i][i] = 1.0f;
    }
    for (std::size_t k = 0; k < n; ++k) {
        for (std::size_t i = k + 1; i < n; ++i) {
            // Rotation that zeroes r[i][k] against the pivot r[k][k]: with r[k][k] = 3 and r[i][k]
            // = 4, length is 5, c = 0.6, s = 0.8, and the pair becomes 5 and 0.
            const float squares = r[k][k] * r[k][k] + r[i][k] * r[i][k];
            // An entry already zero needs no rotation, and a zero sum of squares would make c and
            // s divide by zero.
            if (r[i][k] == 0.0f || squares == 0.0f)
                continue;
            const float length = std::sqrt(squares);
            const float c = r[k][k] / length, s = r[i][k] / length;
            for (auto* m : {&r, &q}) {
                for (std::size_t j = 0; j < n; ++j) {
                    const float top = (*m)[k][j], bottom = (*m)[i][j];
                    (*m)[k][j] = c * top + s * bottom;
                    (*m)[i][j] = -s * top + c * bottom;
                }
            }
        }
    }
    // Since Q A = R, column col of the inverse solves R z = Q e_col; y picks out column col of Q,
    // and the backward loop solves the triangular R from the last row up.
    DoubleRows x(n, std::vector<double>(n));
    for (std::size_t col = 0; col < n; ++col) {
        std::vector<float> y(n), z(n);
        for (std::size_t i = 0; i < n; ++i) {
            float sum = 0.0f;
            for (std::size_t j = 0; j < n; ++j)
                sum += q[i][j] * (j == col ? 1.0f : 0.0f);
            y[i] = sum;
        }
        for (std::size_t i = n; i-- > 0;) {
            float sum = 0.0f;
            for (std::size_t j = i + 1; j < n; ++j)
                sum += r[i][j] * z[j];
            z[i] = (y[i] - sum) / r[i][i];
            x[i][col] = z[i];
        }
    }
    return x;
}

DoubleRows randomMatrix(std::size_t n, unsigned seed)
{
    std::mt19937 random(seed);
    // Seeded from its argument, so each order gets the same matrix on every run; adding 4 to the
    // diagonal keeps the pivots large against entries in [-1, 1).
    std::uniform_real_distribution<double> value(-1.0, 1.0);
    DoubleRows a(n, std::vector<double>(n));
    for (std::size_t i = 0; i < n; ++i) {
        for (std::size_t j = 0; j < n; ++j)
            a[i][j] = value(random) + (i == j ? 4.0 : 0.0);
    }
    return a;
}

}  // namespace

TEST(GivensLeastSquares, DiagonalMatrixNeedsNoRotation)
{
    AeroModelData model;
    testing_support::RecordingUi ui;
    // RecordingUi counts the progress steps the routine reports, so the test can pin them at six
    // for this 3 x 3 input.
    model.ui = &ui;
    const DoubleRows a = {{2.0, 0.0, 0.0}, {0.0, -4.0, 0.0}, {0.0, 0.0, 0.1}};
    DoubleRows x;
    ASSERT_TRUE(givensLeastSquares(model, a, x));
    // 1.0f / 0.1f is computed in float before widening, matching the single-precision result; 0.5
    // and -0.25 are exact either way.
    const DoubleRows expected = {{0.5, 0.0, 0.0}, {0.0, -0.25, 0.0}, {0.0, 0.0, double(1.0f / 0.1f)}};
    EXPECT_EQ(x, expected);
    EXPECT_EQ(ui.progressSteps, 6u);
}

TEST(GivensLeastSquares, PermutationIsItsOwnInverse)
{
    AeroModelData model;
    DoubleRows x;
    // Rotation trace: r00 = 0 and r10 = 1 give c = 0, s = 1, so R becomes [[1, 0], [0, -1]] and Q
    // becomes [[0, 1], [-1, 0]]; R^-1 Q is the permutation again, exactly.
    ASSERT_TRUE(givensLeastSquares(model, {{0.0, 1.0}, {1.0, 0.0}}, x));
    EXPECT_EQ(x[0][0], 0.0);
    EXPECT_EQ(x[0][1], 1.0);
    EXPECT_EQ(x[1][0], 1.0);
    EXPECT_EQ(x[1][1], 0.0);
}

TEST(GivensLeastSquares, SameNumbersAsThePlainRotations)
{
    // Several groups of back-substituted columns, the last one partial.
    AeroModelData model;
    for (std::size_t n : {std::size_t(5), std::size_t(203)}) {
        const DoubleRows a = randomMatrix(n, static_cast<unsigned>(n));
        DoubleRows x;
        ASSERT_TRUE(givensLeastSquares(model, a, x));
        // Exact equality rather than a tolerance, so any change in the order of float operations
        // shows up here.
        EXPECT_EQ(x, plainGivensInverse(a)) << "order " << n;

        // And it is an inverse, to single precision.
        double worst = 0.0;
        for (std::size_t i = 0; i < n; ++i) {
            for (std::size_t j = 0; j < n; ++j) {
                double sum = 0.0;
                for (std::size_t k = 0; k < n; ++k)
                    sum += a[i][k] * x[k][j];
                worst = std::max(worst, std::fabs(sum - (i == j ? 1.0 : 0.0)));
            }
        }
        EXPECT_LT(worst, 1e-4) << "order " << n;
    }
}

TEST(GivensLeastSquares, RefusesWhatItCannotInvert)
{
    AeroModelData model;
    DoubleRows x = {{7.0}};
    // A row too short, and a value that is not finite: x stays as it was.
    EXPECT_FALSE(givensLeastSquares(model, {{1.0, 2.0}, {3.0}}, x));
    EXPECT_FALSE(givensLeastSquares(model, {{1.0, NAN}, {3.0, 4.0}}, x));
    // Both refusals happen before any write, so x keeps its one-element contents.
    EXPECT_EQ(x, DoubleRows{{7.0}});

    // A zero row: singular, reported.
    EXPECT_FALSE(givensLeastSquares(model, {{1.0, 2.0}, {0.0, 0.0}}, x));
    // Unlike the malformed inputs, the singular case has already sized x to the order of the input
    // when it reports failure.
    EXPECT_EQ(x.size(), 2u);
}
