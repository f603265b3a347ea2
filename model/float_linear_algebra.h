#pragma once
// Dense linear algebra of our own in single precision, apart from the LAPACK
// facade (model/dense_linear_algebra.h), which serves every computation of the
// programs: single precision is too coarse for the ill-conditioned systems of
// the splines, but this inverse stays available where its own numbers are
// wanted.

#include <vector>

namespace aero {

struct AeroModelData;

// Rows of doubles: the layout of the tunnel spline's system and inverse.
using DoubleRows = std::vector<std::vector<double>>;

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
