#include "model/matrix_shape.h"

namespace aero {

void resizeZeroed(alglib::real_1d_array& v, alglib::ae_int_t n)
{
    v.setlength(n);
    for (alglib::ae_int_t i = 0; i < n; ++i)
        v[i] = 0.0;
}

void resizeZeroed(alglib::real_2d_array& m, alglib::ae_int_t rows, alglib::ae_int_t cols)
{
    m.setlength(rows, cols);
    for (alglib::ae_int_t i = 0; i < rows; ++i)
        for (alglib::ae_int_t j = 0; j < cols; ++j)
            m[i][j] = 0.0;
}

void resizeZeroed(alglib::complex_2d_array& m, alglib::ae_int_t rows, alglib::ae_int_t cols)
{
    m.setlength(rows, cols);
    for (alglib::ae_int_t i = 0; i < rows; ++i)
        for (alglib::ae_int_t j = 0; j < cols; ++j)
            m[i][j] = alglib::complex(0.0, 0.0);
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
