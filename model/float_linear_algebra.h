#pragma once
// Dense linear algebra of our own in single precision, apart from the LAPACK
// facade (model/dense_linear_algebra.h), which serves every computation of the
// programs: single precision is too coarse for the ill-conditioned systems of
// the splines, but this inverse stays available where its own numbers are
// wanted.

#include <cstddef>
#include <vector>

namespace aero {

struct AeroModelData;

// Rows of doubles: the layout of the tunnel spline's system and inverse.
using DoubleRows = std::vector<std::vector<double>>;

// A dense matrix of floats whose rows are separate arrays, so that two rows are
// exchanged by exchanging their storage. New matrices hold zeros.
class FloatMatrix {
public:
    FloatMatrix() = default;
    FloatMatrix(std::size_t rows, std::size_t cols)
        : rows_(rows, std::vector<float>(cols, 0.0f)), cols_(cols)
    {
    }

    std::size_t rows() const { return rows_.size(); }
    std::size_t cols() const { return cols_; }
    float* operator[](std::size_t i) { return rows_[i].data(); }
    const float* operator[](std::size_t i) const { return rows_[i].data(); }

    friend void swapRows(FloatMatrix& m, std::size_t a, std::size_t b) { m.rows_[a].swap(m.rows_[b]); }

private:
    std::vector<std::vector<float>> rows_;
    std::size_t cols_ = 0;
};

// x := solution of a x = b by Gauss elimination without row exchanges, in single
// precision (a is n x n, x and b are n x 1). False, x untouched, when the shapes
// disagree or a pivot is zero.
bool gaussSolve(const FloatMatrix& a, FloatMatrix& x, const FloatMatrix& b);

// inverse := a^-1 by Gauss-Jordan elimination, exchanging a row only where a
// pivot is zero. False, inverse untouched, when a is not square or singular.
bool gaussJordanInverse(const FloatMatrix& a, FloatMatrix& inverse);

// The same for a complex matrix whose rows hold n (real, imaginary) pairs of
// floats: a and inverse are n x 2n.
bool gaussJordanInverseComplex(const FloatMatrix& a, FloatMatrix& inverse);

// c := a b, summed in double in increasing k. c is sized by the call: the rows
// of a, each as long as the first row of b (no columns when b has no rows).
// False, c untouched, when a row of a is shorter than b has rows.
bool matrixProduct(const DoubleRows& a, const DoubleRows& b, DoubleRows& c);

// y := a x, summed in double; y gets the rows of a. False, y untouched, when a
// row of a is shorter than x.
bool matrixVectorProduct(const DoubleRows& a, const std::vector<double>& x, std::vector<double>& y);

// c := a b by the plain row-by-column sum, in float. False, c untouched, when the
// shapes do not fit.
bool multiplyDirect(const FloatMatrix& a, const FloatMatrix& b, FloatMatrix& c);

// Orders from which the Strassen-Winograd product splits its operands.
inline constexpr std::size_t strassenThreshold = 2048;

// c := a b for square n x n operands by the Strassen-Winograd recursion, which
// splits into quadrants (padded with zeros for odd n) while n is at least
// `threshold` and multiplies directly below it. False, c untouched, when an
// operand is not n x n.
bool strassenMultiply(const FloatMatrix& a, const FloatMatrix& b, FloatMatrix& c,
                      std::size_t threshold = strassenThreshold);

// Element-wise routines; those of several operands refuse (false, nothing
// written) operands of different shapes.
bool addMatrices(const FloatMatrix& a, const FloatMatrix& b, FloatMatrix& c);
bool subtractMatrices(const FloatMatrix& a, const FloatMatrix& b, FloatMatrix& c);
bool copyMatrix(const FloatMatrix& a, FloatMatrix& b);
void zeroMatrix(FloatMatrix& a);
void scaleMatrix(FloatMatrix& a, float s);

// x := inverse of a, where n is the number of rows of a and every row holds at
// least n entries (the first n are used). Computed in single precision: Q a = R
// by Givens rotations, then one back substitution R z = Q e_c for every column
// c of the identity. x is made n x n. Steps the model's progress 2n times.
//
// False when the input is not usable (a short row, a value that is not finite;
// x is then left as it was) or when R has a zero on its diagonal: a singular
// matrix, whose x holds non-finite values and must not be used.
bool givensLeastSquares(AeroModelData& model, const DoubleRows& a, DoubleRows& x);

}  // namespace aero
