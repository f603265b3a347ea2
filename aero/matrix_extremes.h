#pragma once
// The four values of the WKK tab's "Value" group for a matrix: the largest
// and smallest entry of the main diagonal and of the whole matrix.

#include <algorithm>
#include <limits>
#include <vector>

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
// `entry(i, j)` gives the value at row i, column j, from any thread.
template <class Entry>
MatrixExtremes extremesOf(alglib::ae_int_t rows, alglib::ae_int_t cols, Entry entry)
{
    using alglib::ae_int_t;
    MatrixExtremes e;
    if (rows <= 0 || cols <= 0)
        return e;
    e.maxDiagonal = e.minDiagonal = e.maxEntry = e.minEntry = entry(0, 0);
    const auto take = [](double v, double& largest, double& smallest) {
        largest = v > largest ? v : largest;
        smallest = v < smallest ? v : smallest;
    };
    for (ae_int_t d = 0; d < std::min(rows, cols); ++d)
        take(entry(d, d), e.maxDiagonal, e.minDiagonal);
    // Each column's extremes, eight columns at a time so that a row's cache
    // line serves them all, on all threads. Taken in column order, they give
    // what one walk down the columns gives: a later value wins only when it is
    // strictly beyond, so NaN never does and of +0 and -0 the first stays.
    constexpr ae_int_t together = 8;
    constexpr double infinity = std::numeric_limits<double>::infinity();
    std::vector<double> largest(static_cast<std::size_t>(cols), -infinity);
    std::vector<double> smallest(static_cast<std::size_t>(cols), infinity);
#pragma omp parallel for schedule(static) if (rows * cols > 65536)
    for (ae_int_t first = 0; first < cols; first += together) {
        const ae_int_t end = std::min(cols, first + together);
        for (ae_int_t i = 0; i < rows; ++i)
            for (ae_int_t j = first; j < end; ++j)
                take(entry(i, j), largest[static_cast<std::size_t>(j)], smallest[static_cast<std::size_t>(j)]);
    }
    for (std::size_t j = 0; j < largest.size(); ++j) {
        e.maxEntry = largest[j] > e.maxEntry ? largest[j] : e.maxEntry;
        e.minEntry = smallest[j] < e.minEntry ? smallest[j] : e.minEntry;
    }
    return e;
}

MatrixExtremes matrixExtremes(const alglib::real_2d_array& matrix);

}  // namespace aero
