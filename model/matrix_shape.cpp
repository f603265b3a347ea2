#include "model/matrix_shape.h"

#include <algorithm>

#include "common/huge_pages.h"

namespace aero {

// Rows are filled through their row pointers: ALGLIB's element operator is an
// out-of-line call, far too slow for whole-aircraft matrices.
void resizeZeroed(alglib::real_1d_array& v, alglib::ae_int_t n)
{
    v.setlength(n);
    if (n > 0)
        std::fill_n(v.getcontent(), n, 0.0);
}

void resizeZeroed(alglib::real_2d_array& m, alglib::ae_int_t rows, alglib::ae_int_t cols)
{
    m.setlength(rows, cols);
    for (alglib::ae_int_t i = 0; i < rows && cols > 0; ++i)
        std::fill_n(m[i], cols, 0.0);
}

void resizeZeroed(alglib::complex_2d_array& m, alglib::ae_int_t rows, alglib::ae_int_t cols)
{
    m.setlength(rows, cols);
    for (alglib::ae_int_t i = 0; i < rows && cols > 0; ++i)
        std::fill_n(m[i], cols, alglib::complex(0.0, 0.0));
}

void setLengthForWriting(alglib::real_2d_array& m, alglib::ae_int_t rows, alglib::ae_int_t cols)
{
    m.setlength(rows, cols);
    if (rows > 0 && cols > 0)
        common::adviseHugePages(m[0], static_cast<std::size_t>(rows * m.getstride()) * sizeof(double));
}

void ensureShape(alglib::real_2d_array& m, alglib::ae_int_t rows, alglib::ae_int_t cols)
{
    if (m.rows() != rows || m.cols() != cols)
        resizeZeroed(m, rows, cols);
}

void ensureShape(alglib::complex_2d_array& m, alglib::ae_int_t rows, alglib::ae_int_t cols)
{
    if (m.rows() != rows || m.cols() != cols)
        resizeZeroed(m, rows, cols);
}

}  // namespace aero
