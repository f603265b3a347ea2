#pragma once
// The four values of the WKK tab's "Value" group for a matrix: the largest
// and smallest entry of the main diagonal and of the whole matrix.

#include <libalglib/ap.h>

namespace aero {

struct MatrixExtremes {
    double maxDiagonal = 0.0;
    double minDiagonal = 0.0;
    double maxEntry = 0.0;
    double minEntry = 0.0;
};

// All four start from entry (0, 0) and are replaced only by a strictly larger
// (or smaller) value, visiting column by column; zeros for an empty matrix.
// `entry(i, j)` gives the value at row i, column j.
template <class Entry>
MatrixExtremes extremesOf(alglib::ae_int_t rows, alglib::ae_int_t cols, Entry entry)
{
    MatrixExtremes e;
    if (rows <= 0 || cols <= 0)
        return e;
    e.maxDiagonal = e.minDiagonal = e.maxEntry = e.minEntry = entry(0, 0);
    for (alglib::ae_int_t j = 0; j < cols; ++j)
        for (alglib::ae_int_t i = 0; i < rows; ++i) {
            const double v = entry(i, j);
            if (i == j) {
                e.maxDiagonal = v > e.maxDiagonal ? v : e.maxDiagonal;
                e.minDiagonal = v < e.minDiagonal ? v : e.minDiagonal;
            }
            e.maxEntry = v > e.maxEntry ? v : e.maxEntry;
            e.minEntry = v < e.minEntry ? v : e.minEntry;
        }
    return e;
}

MatrixExtremes matrixExtremes(const alglib::real_2d_array& matrix);

}  // namespace aero
