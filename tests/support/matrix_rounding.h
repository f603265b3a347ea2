#pragma once
// What a tolerance on dense linear algebra is made of: the largest entry and
// the 2-norm condition number. Two computations that sum in another order (other
// BLAS kernels, another split between threads) agree to about n eps cond(A)
// times the result for a solve or an inverse, whatever one processor happens
// to give.

#include <algorithm>
#include <cmath>

#include <gtest/gtest.h>
#include <libalglib/linalg.h>

namespace testing_support {

inline double largestEntry(const alglib::real_2d_array& a)
{
    double m = 0.0;
    for (alglib::ae_int_t i = 0; i < a.rows(); ++i)
        for (alglib::ae_int_t j = 0; j < a.cols(); ++j)
            m = std::max(m, std::fabs(a[i][j]));
    return m;
}

// Ratio of the largest to the smallest singular value (ALGLIB's own serial
// decomposition, so the tolerance itself does not follow the kernels).
inline double conditionNumber(const alglib::real_2d_array& a)
{
    alglib::real_1d_array s;
    alglib::real_2d_array u, vt;
    EXPECT_TRUE(alglib::rmatrixsvd(a, a.rows(), a.cols(), 0, 0, 2, s, u, vt));
    return s[0] / s[s.length() - 1];
}

}  // namespace testing_support
