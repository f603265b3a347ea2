/*
 * Finds the largest and smallest diagonal and overall entries of an ALGLIB matrix, through
 * extremesOf.
 */
#include "aero/matrix_extremes.h"

namespace aero {

MatrixExtremes matrixExtremes(const alglib::real_2d_array& matrix)
{
    return extremesOf(matrix.rows(), matrix.cols(),
                      [&](alglib::ae_int_t i, alglib::ae_int_t j) { return matrix[i][j]; });
}

}  // namespace aero
