/*
 * Checks the numeric core. The ReducedGradientOptimizer is tested through a full run, its
 * finite-difference derivative, its line search and its reasons for stopping. Also covered are the
 * Givens-based inverse and solve, plain dense matrix helpers, a Cholesky factor from elimination,
 * and QR and Lanczos eigenvalue solvers that can write their values to a file. The last part
 * covers curves: Lagrange and Bezier interpolation, circular arcs through two points and chains of
 * them, Hermite splines and 3-vector helpers. The optimizer's objective is a callback taking a
 * kind code: 1 asks for the function and 2 for the constraint.
 */
#include <cmath>
#include <algorithm>
#include <numbers>
#include <vector>

#include <gtest/gtest.h>

#include "ponderel/core/curve_utilities.h"
#include "ponderel/core/matrix_utilities.h"
#include "ponderel/core/reduced_gradient.h"
#include "tests/support/temp_folder.h"

using namespace ponderel;

namespace {

// The fixture supplies `folder`, a scratch directory for the eigenvalue files.
class Eigenvalues : public testing_support::TempFolderTest {};

// A symmetric positive definite matrix whose eigenvalues are 2 + √2, 2 and 2 − √2. It serves the
// inverse, Cholesky and both eigen tests.
const FloatRows secondDifference = {{2, -1, 0}, {-1, 2, -1}, {0, -1, 2}};

}  // namespace

TEST(ReducedGradient, ReachesTheOptimumOfHockSchittkowski26)
{
    ReducedGradientOptimizer optimizer;
    optimizer.objective = testObjective;
    optimizer.allocateArrays();
    // The kind 0 call comes before any read of the start point. Afterwards the constraint (kind 2)
    // reads exactly 0 there.
    testObjective(optimizer, 0);
    EXPECT_EQ(testObjective(optimizer, 2), 0.0) << "the start point meets the constraint";

    // The minimum is degenerate, so the reduced gradient creeps towards it.
    EXPECT_EQ(optimizer.run(), ReducedGradientOptimizer::Stop::IterationLimit);
    EXPECT_EQ(optimizer.iteration, 100);
    EXPECT_LT(testObjective(optimizer, 1), 1e-5);
    EXPECT_LT(std::fabs(testObjective(optimizer, 2)), 1e-3);
    for (int i = 0; i < 3; ++i)
        EXPECT_NEAR(optimizer.x[std::size_t(i)], 1.0, 0.02) << i;

    // Resetting the counter and raising the limit lets a second run go on from the current x until
    // it converges, short of 1000 iterations.
    optimizer.iteration = 0;
    optimizer.maxIterations = 1000;
    EXPECT_EQ(optimizer.run(), ReducedGradientOptimizer::Stop::Converged);
    EXPECT_LT(optimizer.iteration, 1000);
    EXPECT_LT(testObjective(optimizer, 1), 1e-6);
}

TEST(ReducedGradient, DerivativeIsExactForQuarticsAndKeepsThePoint)
{
    ReducedGradientOptimizer optimizer;
    optimizer.allocateArrays();
    // Kind 1 is a quartic in x[1] and any other kind is a quintic. This lets one callback test
    // both error orders.
    optimizer.objective = [](ReducedGradientOptimizer& o, int kind) {
        const double v = o.x[1];
        return kind == 1 ? std::pow(v, 4) - 3.0 * v * v + v : std::pow(v, 5);
    };
    optimizer.x[1] = 1.5;
    // The exact slope of the quartic at 1.5 is 4·3.375 − 9 + 1 = 5.5. The derivative matches it to
    // 1e-9, and x[1] is restored afterwards.
    EXPECT_NEAR(optimizer.derivative(1, 1), 4.0 * std::pow(1.5, 3) - 9.0 + 1.0, 1e-9);
    EXPECT_EQ(optimizer.x[1], 1.5);
    // A quintic's error is of the order h^4.
    EXPECT_NEAR(optimizer.derivative(2, 1), 5.0 * std::pow(1.5, 4), 1e-6);
}

TEST(ReducedGradient, LineSearchFindsTheMinimumOfAParabola)
{
    ReducedGradientOptimizer optimizer;
    optimizer.allocateArrays();
    // f = (x0 - 0.4)^2 along direction (1, 0), dependent direction 0.
    optimizer.objective = [](ReducedGradientOptimizer& o, int) { return std::pow(o.x[0] - 0.4, 2); };
    // The free direction moves x[0] alone, and the zero dependent direction keeps the dependent
    // variable fixed. Along this line the parabola's minimum lies at a step of 0.4 from x0 = 0.
    optimizer.direction = {1.0, 0.0};
    optimizer.directionDependent = {0.0};
    optimizer.initialStep = 1.0;
    optimizer.lineSearch();
    EXPECT_NEAR(optimizer.stepLength, 0.4, 1e-12);
    EXPECT_EQ(optimizer.xBase[0], 0.0);
    // After the search, x still holds the trial point 0 + 1.0·1. Only stepLength carries the
    // result, and xBase keeps the start.
    EXPECT_EQ(optimizer.x[0], 1.0) << "left at the full trial step";
}

TEST(ReducedGradient, ReportsWhatStopsIt)
{
    ReducedGradientOptimizer optimizer;
    // run refuses at once when no objective callback has been set.
    EXPECT_EQ(optimizer.run(), ReducedGradientOptimizer::Stop::NoObjective);

    // A constraint that does not depend on the dependent variable.
    optimizer.objective = [](ReducedGradientOptimizer& o, int kind) {
        // The constraint x[0] − 1 depends on x[0] alone, so its derivative with respect to the
        // dependent variable is zero.
        return kind == 1 ? o.x[0] * o.x[0] : (kind == 2 ? o.x[0] - 1.0 : 0.0);
    };
    EXPECT_EQ(optimizer.run(), ReducedGradientOptimizer::Stop::SingularJacobian);

    // A constraint that no value of the dependent variable meets: no step can
    // be taken, and the variables stay where they were.
    optimizer.objective = [](ReducedGradientOptimizer& o, int kind) {
        const double x0 = o.x[0];
        // exp(x[2]) + x0² + 10 is always at least 10, so no value makes the constraint zero and
        // solveDependent cannot succeed.
        return kind == 1 ? std::pow(x0 - 2.0, 2) : (kind == 2 ? std::exp(o.x[2]) + x0 * x0 + 10.0 : 0.0);
    };
    optimizer.allocateArrays();
    EXPECT_FALSE(optimizer.solveDependent(0));
    optimizer.iteration = 0;
    EXPECT_EQ(optimizer.run(), ReducedGradientOptimizer::Stop::NoDescent);
    EXPECT_EQ(optimizer.x[0], 0.0);
}

TEST(GivensMatrices, InverseProductAndSolve)
{
    // The inverse of diag(2, 4) is diag(0.5, 0.25), with the off-diagonal left at exactly 0.
    const std::optional<FloatRows> diagonal = invertFloatMatrix({{2, 0}, {0, 4}}, 2);
    ASSERT_TRUE(diagonal);
    EXPECT_EQ((*diagonal)[0][0], 0.5f);
    EXPECT_EQ((*diagonal)[1][1], 0.25f);
    EXPECT_EQ((*diagonal)[0][1], 0.0f);

    const std::optional<FloatRows> inverse = invertFloatMatrix(secondDifference, 3);
    ASSERT_TRUE(inverse);
    // Multiplying the inverse back onto secondDifference must give the identity to 1e-6.
    const FloatRows identity = multiplyFloatMatrices(secondDifference, 3, 3, *inverse, 3, 3);
    for (std::size_t i = 0; i < 3; ++i) {
        for (std::size_t j = 0; j < 3; ++j)
            EXPECT_NEAR(identity[i][j], i == j ? 1.0f : 0.0f, 1e-6f);
    }
    const std::optional<std::vector<float>> x =
        solveGivensSystem({{1, 0, 0}, {0, 1, 0}, {0, 0, 1}}, {3, -2, 7}, 3);
    ASSERT_TRUE(x);
    EXPECT_EQ(*x, (std::vector<float>{3, -2, 7}));

    // The second row is twice the first, so the matrix is singular and both the inverse and the
    // solve return nullopt.
    EXPECT_FALSE(invertFloatMatrix({{1, 2}, {2, 4}}, 2));
    EXPECT_FALSE(solveGivensSystem({{0, 0}, {0, 1}}, {1, 1}, 2));

    // Inner sizes 2 and 3: zeros of the result's size.
    EXPECT_EQ(multiplyDoubleMatrices({{1, 2}}, 1, 2, {{1}, {2}, {3}}, 3, 1), DoubleRows{{0.0}});
}

TEST(MatrixUtilities, FillCopyTransposeAndSum)
{
    FloatRows m = zeroRows<float>(2, 3);
    // On a 2×3 matrix, only the two leading diagonal entries become 1.
    setIdentityMatrix(m, 2, 3);
    EXPECT_EQ(m, (FloatRows{{1, 0, 0}, {0, 1, 0}}));
    const FloatRows a = {{1, 2, 3}, {4, 5, 6}};
    EXPECT_EQ(transposeFloatMatrix(a, 3, 2), (FloatRows{{1, 4}, {2, 5}, {3, 6}}));
    EXPECT_EQ(addFloatMatrices(a, a, 2, 3), (FloatRows{{2, 4, 6}, {8, 10, 12}}));
    FloatRows product = zeroRows<float>(2, 2);
    // a·aᵀ gives 1+4+9 = 14, 4+10+18 = 32 and 16+25+36 = 77.
    multiplyFloatMatricesInto(product, a, 2, 3, transposeFloatMatrix(a, 3, 2), 3, 2);
    EXPECT_EQ(product, (FloatRows{{14, 32}, {32, 77}}));
    copyFloatMatrix(m, a, 2, 3);
    EXPECT_EQ(m, a);
    zeroFloatMatrix(m, 2, 3);
    EXPECT_EQ(m, zeroRows<float>(2, 3));
}

TEST(MatrixUtilities, CholeskyFactorOfEliminationRebuildsTheMatrix)
{
    // For a diagonal matrix the factor holds the square roots: √4 = 2 and √9 = 3. In general F·Fᵀ
    // rebuilds the input, as checked below.
    const std::optional<FloatRows> diagonal = choleskyFromElimination({{4, 0}, {0, 9}}, 2);
    ASSERT_TRUE(diagonal);
    EXPECT_EQ(*diagonal, (FloatRows{{2, 0}, {0, 3}}));

    const std::optional<FloatRows> f = choleskyFromElimination(secondDifference, 3);
    ASSERT_TRUE(f);
    const FloatRows rebuilt = multiplyFloatMatrices(*f, 3, 3, transposeFloatMatrix(*f, 3, 3), 3, 3);
    for (std::size_t i = 0; i < 3; ++i) {
        for (std::size_t j = 0; j < 3; ++j)
            EXPECT_NEAR(rebuilt[i][j], secondDifference[i][j], 1e-6f);
    }
    EXPECT_FALSE(choleskyFromElimination({{0, 1}, {1, 0}}, 2)) << "zero pivot";
    // Elimination on {{1,2},{2,1}} leaves the pivot 1 − 4 = −3, and the result is refused.
    EXPECT_FALSE(choleskyFromElimination({{1, 2}, {2, 1}}, 2)) << "not positive definite";
}

TEST_F(Eigenvalues, QrSweepsConvergeAndWriteTheValues)
{
    const std::filesystem::path file = folder / "EigenValue.dat";
    FloatRows vectors;
    std::vector<float> values;
    // The values come out largest first. The accumulated rotations come back in `vectors`, one
    // eigenvector per column.
    ASSERT_TRUE(qrEigenvalues(secondDifference, 3, vectors, values, file).ok);
    const double root2 = std::numbers::sqrt2;
    EXPECT_NEAR(values[0], 2.0 + root2, 1e-5);
    EXPECT_NEAR(values[1], 2.0, 1e-5);
    EXPECT_NEAR(values[2], 2.0 - root2, 1e-5);
    // Columns of the accumulated rotations are the eigenvectors.
    for (std::size_t k = 0; k < 3; ++k) {
        for (std::size_t i = 0; i < 3; ++i) {
            float av = 0.0f;
            for (std::size_t j = 0; j < 3; ++j)
                av += secondDifference[i][j] * vectors[j][k];
            // Checks A v = λ v for each column k.
            EXPECT_NEAR(av, values[k] * vectors[i][k], 1e-4f);
        }
    }

    ASSERT_TRUE(qrEigenvalues({{3, 0}, {0, 1}}, 2, vectors, values, file).ok);
    EXPECT_EQ(values, (std::vector<float>{3, 1}));
    EXPECT_EQ(vectors, (FloatRows{{1, 0}, {0, 1}}));
    // The file holds one value per line in 20-character scientific form with 8 decimals. A second
    // solve overwrites the file from the first.
    EXPECT_EQ(read(file), "      3.00000000e+00\n      1.00000000e+00\n");

    // The parent folder does not exist, so the write fails. The result reports it through ok =
    // false and a non-empty error.
    const EigenResult unwritable =
        qrEigenvalues({{3, 0}, {0, 1}}, 2, vectors, values, folder / "no" / "such.dat");
    EXPECT_FALSE(unwritable.ok);
    EXPECT_FALSE(unwritable.error.empty());
}

TEST_F(Eigenvalues, LanczosSolvesTheGeneralizedProblem)
{
    // a v = lambda b v with a = diag(1, 2, 3), b = diag(4, 1, 1): 1/4, 2, 3.
    FloatRows vectors;
    std::vector<float> values;
    ASSERT_TRUE(lanczosEigen({{1, 0, 0}, {0, 2, 0}, {0, 0, 3}}, {{4, 0, 0}, {0, 1, 0}, {0, 0, 1}}, 3,
                             vectors, values, {})
                    .ok);
    // The Lanczos values are sorted here because the test does not rely on their order.
    std::sort(values.begin(), values.end());
    EXPECT_NEAR(values[0], 0.25f, 1e-5f);
    EXPECT_NEAR(values[1], 2.0f, 1e-5f);
    EXPECT_NEAR(values[2], 3.0f, 1e-5f);

    // The ones vector of the symmetric second difference has no component along
    // its antisymmetric eigenvector: the Krylov space closes after two steps.
    const EigenResult breakdown = lanczosEigen(secondDifference, {{1, 0, 0}, {0, 1, 0}, {0, 0, 1}},
                                               3, vectors, values, {});
    EXPECT_FALSE(breakdown.ok);
    EXPECT_NE(breakdown.error.find("broke down"), std::string::npos);
    // b = {{1,2},{2,1}} is not positive definite, and the solve fails.
    EXPECT_FALSE(lanczosEigen(secondDifference, {{1, 2}, {2, 1}}, 2, vectors, values, {}).ok);
}

TEST(Curves, ClosedForms)
{
    // factorial returns a double, with 0! and 1! both equal to 1.
    EXPECT_EQ(factorial(0), 1.0);
    EXPECT_EQ(factorial(1), 1.0);
    EXPECT_EQ(factorial(5), 120.0);

    const std::vector<Point2f> parabola = {{-1, 1}, {0, 0}, {2, 4}};
    // The three points lie on y = x², so the value at 1.5 is 2.25. Two points with the same x give
    // no interpolant.
    EXPECT_NEAR(*lagrangeInterpolate(parabola, 1.5f), 2.25f, 1e-6f);
    EXPECT_FALSE(lagrangeInterpolate(std::vector<Point2f>{{1, 1}, {1, 2}}, 0.0f));

    const std::vector<Point2f> cubic = {{0, 0}, {1, 2}, {3, 3}, {4, 0}};
    EXPECT_EQ(bezierPoint(0.0f, cubic).x, 0.0f);
    EXPECT_EQ(bezierPoint(1.0f, cubic).x, 4.0f);
    // At t = 1/2 the weights are 1/8, 3/8, 3/8, 1/8.
    EXPECT_NEAR(bezierPoint(0.5f, cubic).y, (3.0f * 2 + 3.0f * 3) / 8.0f, 1e-6f);

    const std::vector<Point2f> line = {{0, 0}, {1, 2}};
    // On the straight segment from (0,0) to (1,2), y at x = 0.5 is 1. The 0.002 tolerance allows
    // for a search in the curve parameter. Outside the segment the endpoint y is returned.
    EXPECT_NEAR(bezierYAtX(line, 0.5f), 1.0f, 0.002f);
    EXPECT_EQ(bezierYAtX(line, 1.5f), 2.0f);
    EXPECT_EQ(bezierYAtX(line, -1.0f), 0.0f);

    const std::vector<Vec3f> row0 = {{0, 0, 0}, {1, 0, 1}};
    const std::vector<Vec3f> row1 = {{0, 1, 2}, {1, 1, 3}};
    const std::vector<std::span<const Vec3f>> net = {row0, row1};
    // The corner heights are 0, 1, 2 and 3, so the middle of the patch is at their mean, 1.5, and
    // x is 0.5.
    const Vec3f middle = bezierSurfacePoint(0.5f, 0.5f, net);
    EXPECT_NEAR(middle[0], 0.5f, 1e-6f);
    EXPECT_NEAR(middle[2], 1.5f, 1e-6f);
}

TEST(Curves, ArcsThroughTwoPoints)
{
    // From (0, 0) at angle 0 to (1, 1): radius 1 about (0, 1).
    const Point2f start{0, 0}, end{1, 1};
    EXPECT_NEAR(*arcYAtX(0.0f, start, end, 0.0f), 0.0f, 1e-6f);
    // The arc starts level at (0,0) on the circle of radius 1 about (0,1). At x = 0.5 this gives y
    // = 1 − √(1 − 0.25) = 1 − √3/2.
    EXPECT_NEAR(*arcYAtX(0.5f, start, end, 0.0f), 1.0f - std::sqrt(3.0f) / 2.0f, 1e-6f);
    EXPECT_NEAR(*arcYAtX(1.0f, start, end, 0.0f), 1.0f, 1e-6f);
    EXPECT_NEAR(*arcSlopeAtX(0.5f, start, end, 0.0f), -1.0f / std::sqrt(3.0f), 1e-6f);
    // When both ends share y = 2, the answer is 2 for any x and any start angle. An x of 3 lies
    // beyond the circle, so no value comes back.
    EXPECT_EQ(*arcYAtX(7.0f, {0, 2}, {1, 2}, 0.3f), 2.0f) << "a level chord";
    EXPECT_FALSE(arcYAtX(3.0f, start, end, 0.0f)) << "off the circle";

    // The chain: the first arc from point 1 runs as the single arc does.
    const std::vector<Point2f> chain = {{-1, 0}, {0, 0}, {1, 0.2f}, {2, 0.5f}};
    // The chain is read from index 1 with start slope 0. Up to the next point it therefore matches
    // the single arc from chain[1] to chain[2].
    EXPECT_NEAR(*arcSplineY(chain, 1, 0.0f, 0.5f), *arcYAtX(0.5f, chain[1], chain[2], 0.0f), 1e-6f);
    // The second arc starts with the slope where the first one ends.
    const float slope = *arcSlopeAtX(1.0f, chain[1], chain[2], 0.0f);
    EXPECT_NEAR(*arcSplineY(chain, 1, 0.0f, 1.5f), *arcYAtX(1.5f, chain[2], chain[3], slope), 1e-6f);
    // Past the last point it stays on the last arc instead of reading beyond it.
    EXPECT_TRUE(arcSplineY(chain, 1, 0.0f, 2.0f));
    EXPECT_FALSE(arcSplineY(chain, 1, 0.0f, 5.0f)) << "off the last arc's circle";
    // Starting the chain at index 0 is refused.
    EXPECT_FALSE(arcSplineY(chain, 0, 0.0f, 0.5f));
}

TEST(Curves, HermiteSplineAndVectors)
{
    const Vec3f p0{0, 0, 0}, p1{1, 0, 0}, t0{1, 1, 0}, t1{1, -1, 0};
    EXPECT_EQ(hermitePoint(p0, p1, t0, t1, 0.0f), p0);
    // At t = 0.5 the tangent weights are 0.125 and −0.125, so y = 0.125·1 + (−0.125)·(−1) = 0.25.
    EXPECT_EQ(hermitePoint(p0, p1, t0, t1, 1.0f), p1);
    EXPECT_NEAR(hermitePoint(p0, p1, t0, t1, 0.5f)[1], 0.25f, 1e-6f);

    const std::vector<Vec3f> polyline = {{0, 0, 0}, {1, 0, 0}, {2, 0, 0}, {3, 0, 0}};
    // The parameter runs from 0 to 1 over the whole polyline, and values beyond 1 clamp to the
    // last point. A spline needs more than two points.
    EXPECT_EQ(*hermiteSplinePoint(polyline, 0.0f), polyline[0]);
    EXPECT_NEAR((*hermiteSplinePoint(polyline, 1.0f))[0], 3.0f, 1e-6f);
    EXPECT_NEAR((*hermiteSplinePoint(polyline, 2.0f))[0], 3.0f, 1e-6f) << "clamped to the end";
    EXPECT_FALSE(hermiteSplinePoint(std::vector<Vec3f>{{0, 0, 0}, {1, 0, 0}}, 0.5f));

    const Vec3f x{1, 0, 0}, y{0, 1, 0};
    EXPECT_EQ(crossProduct3f(x, y), (Vec3f{0, 0, 1}));
    Vec3f out{};
    // The reversed order gives the negated product: y × x = −z.
    crossProductRef3f(out, y, x);
    EXPECT_EQ(out, (Vec3f{0, 0, -1}));
    EXPECT_EQ(vectorDifference3f(x, y), (Vec3f{1, -1, 0}));
    EXPECT_EQ(dotProduct3f(x, y), 0.0f);
    // The vector (3, 0, 4) has length 5, so it normalizes to (0.6, 0, 0.8). The zero vector cannot
    // be normalized.
    EXPECT_EQ(*normalizeVector3f(3, 0, 4), (Vec3f{0.6f, 0, 0.8f}));
    EXPECT_FALSE(normalizeVector3f(0, 0, 0));
}
