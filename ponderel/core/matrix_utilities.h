#pragma once
// Dense matrix routines in single precision (and a few in double): products,
// sums, transposes, fill and copy, a solver and an inverse by Givens rotations,
// the factor of Gaussian elimination, an unshifted QR eigenvalue iteration and
// a generalized symmetric eigenvalue routine by the Lanczos method. Sizes are
// given rows first; routines that return a matrix create it.

#include <filesystem>
#include <optional>
#include <string>

#include "ponderel/core/dense_rows.h"

namespace ponderel {

// r1 x c2 products; all zeros when c1 != r2.
FloatRows multiplyFloatMatrices(const FloatRows& a, int r1, int c1, const FloatRows& b, int r2,
                                int c2);
DoubleRows multiplyDoubleMatrices(const DoubleRows& a, int r1, int c1, const DoubleRows& b, int r2,
                                  int c2);
// output (r1 x c2) := a b; zeroed and left so when c1 != r2.
void multiplyFloatMatricesInto(FloatRows& output, const FloatRows& a, int r1, int c1,
                               const FloatRows& b, int r2, int c2);

FloatRows addFloatMatrices(const FloatRows& a, const FloatRows& b, int rows, int cols);

// The rows x cols transpose of the cols x rows matrix m.
void transposeFloatMatrixInto(FloatRows& output, const FloatRows& m, int rows, int cols);
FloatRows transposeFloatMatrix(const FloatRows& m, int rows, int cols);
DoubleRows transposeDoubleMatrix(const DoubleRows& m, int rows, int cols);

// m := 0, then ones on the diagonal of its first `rows` rows.
void setIdentityMatrix(FloatRows& m, int rows, int cols);
void copyFloatMatrix(FloatRows& destination, const FloatRows& source, int rows, int cols);
void copyDoubleMatrix(DoubleRows& destination, const DoubleRows& source, int rows, int cols);
void zeroFloatMatrix(FloatRows& m, int rows, int cols);
void zeroDoubleMatrix(DoubleRows& m, int rows, int cols);

// x with a x = b (a is n x n) by Givens rotations; nullopt when a is singular.
std::optional<std::vector<float>> solveGivensSystem(const FloatRows& a, const std::vector<float>& b,
                                                    int n);
// The n x n inverse by Givens rotations; nullopt when m is singular.
std::optional<FloatRows> invertFloatMatrix(const FloatRows& m, int n);

// F = L sqrt(D) from Gaussian elimination without pivoting (m = L U, D the
// diagonal of U): the Cholesky factor of a symmetric positive definite m, so
// m = F F^T. nullopt for a zero or negative pivot, which no such m has.
std::optional<FloatRows> choleskyFromElimination(const FloatRows& m, int n);

struct EigenResult {
    bool ok = false;
    std::string error;  // what went wrong when not ok
};

// Fifty unshifted QR sweeps of a (n x n, upper Hessenberg): values get the
// diagonal of the result, vectors the product of the rotations. The values are
// written, one "%20.8e" line each, to `valuesFile` (whole or not at all) unless
// the path is empty.
EigenResult qrEigenvalues(const FloatRows& a, int n, FloatRows& vectors, std::vector<float>& values,
                          const std::filesystem::path& valuesFile);

// a v = lambda b v for symmetric a and symmetric positive definite b: reduced
// with the elimination factor of b to one symmetric matrix, tridiagonalised by
// Lanczos with full reorthogonalisation from a vector of ones, and solved by
// qrEigenvalues. The vectors are those of the tridiagonal matrix. Fails when b
// has no factor or the Lanczos vectors break down (the start vector lies in an
// invariant subspace).
EigenResult lanczosEigen(const FloatRows& a, const FloatRows& b, int n, FloatRows& vectors,
                         std::vector<float>& values, const std::filesystem::path& valuesFile);

}  // namespace ponderel
