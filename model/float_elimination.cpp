// Gauss elimination and Gauss-Jordan inversion in single precision. The
// elimination of the rows below (and above) a pivot runs in parallel: each
// thread owns whole rows, so the results do not depend on the thread count.

#include <cmath>
#include <cstddef>

#include "model/float_linear_algebra.h"

namespace aero {

namespace {

// Loops over fewer rows than this are not worth a thread team.
constexpr std::size_t parallelRows = 128;

bool isSquare(const FloatMatrix& m, std::size_t n)
{
    return m.rows() == n && m.cols() == n;
}

// Row `target` -= f * row `pivot`, over all columns.
void subtractRow(float* target, const float* pivot, float f, std::size_t cols)
{
    for (std::size_t j = 0; j < cols; ++j)
        target[j] = target[j] - f * pivot[j];
}

// The first row from k on whose entry in column k is not zero (a NaN counts as
// not zero), or n.
std::size_t nonZeroPivotRow(const FloatMatrix& w, std::size_t k, std::size_t n)
{
    for (std::size_t r = k; r < n; ++r) {
        if (!(w[r][k] == 0.0f))
            return r;
    }
    return n;
}

// Complex pivot search: a real or an imaginary part that is not zero.
std::size_t nonZeroComplexPivotRow(const FloatMatrix& re, const FloatMatrix& im, std::size_t k,
                                   std::size_t n)
{
    for (std::size_t r = k; r < n; ++r) {
        if (!(re[r][k] == 0.0f) || !(im[r][k] == 0.0f))
            return r;
    }
    return n;
}

}  // namespace

bool gaussSolve(const FloatMatrix& a, FloatMatrix& x, const FloatMatrix& b)
{
    const std::size_t n = a.rows();
    if (!isSquare(a, n) || b.rows() != n || b.cols() != 1 || x.rows() != n || x.cols() != 1)
        return false;
    FloatMatrix w = a;
    std::vector<float> c(n);
    for (std::size_t i = 0; i < n; ++i)
        c[i] = b[i][0];

    for (std::size_t k = 0; k < n; ++k) {
        const float p = w[k][k];
        if (p == 0.0f)
            return false;
        for (std::size_t j = 0; j < n; ++j)
            w[k][j] = w[k][j] / p;
        c[k] = c[k] / p;
        const long long first = static_cast<long long>(k + 1);
#pragma omp parallel for schedule(static) if (n - k > parallelRows)
        for (long long i = first; i < static_cast<long long>(n); ++i) {
            const float f = w[std::size_t(i)][k];
            subtractRow(w[std::size_t(i)], w[k], f, n);
            c[std::size_t(i)] = c[std::size_t(i)] - f * c[k];
        }
    }

    // The diagonal is 1 after the normalisation, but the division keeps the
    // rounding of the plain back substitution.
    std::vector<float> solution(n);
    for (std::size_t i = n; i-- > 0;) {
        float s = 0.0f;
        for (std::size_t j = i + 1; j < n; ++j)
            s += w[i][j] * solution[j];
        solution[i] = (c[i] - s) / w[i][i];
    }
    for (std::size_t i = 0; i < n; ++i)
        x[i][0] = solution[i];
    return true;
}

bool gaussJordanInverse(const FloatMatrix& a, FloatMatrix& inverse)
{
    const std::size_t n = a.rows();
    if (!isSquare(a, n))
        return false;
    FloatMatrix w = a;
    FloatMatrix inv(n, n);
    for (std::size_t i = 0; i < n; ++i)
        inv[i][i] = 1.0f;

    for (std::size_t k = 0; k < n; ++k) {
        if (w[k][k] == 0.0f) {
            const std::size_t r = nonZeroPivotRow(w, k, n);
            if (r == n)
                return false;
            swapRows(w, k, r);
            swapRows(inv, k, r);
        }
        const float p = w[k][k];
        for (std::size_t j = 0; j < n; ++j) {
            w[k][j] = w[k][j] / p;
            inv[k][j] = inv[k][j] / p;
        }
#pragma omp parallel for schedule(static) if (n - k > parallelRows)
        for (long long i = static_cast<long long>(k + 1); i < static_cast<long long>(n); ++i) {
            const float f = w[std::size_t(i)][k];
            subtractRow(w[std::size_t(i)], w[k], f, n);
            subtractRow(inv[std::size_t(i)], inv[k], f, n);
        }
    }
    for (std::size_t k = n; k-- > 0;) {
#pragma omp parallel for schedule(static) if (k > parallelRows)
        for (long long i = static_cast<long long>(k) - 1; i >= 0; --i) {
            const float f = w[std::size_t(i)][k];
            subtractRow(w[std::size_t(i)], w[k], f, n);
            subtractRow(inv[std::size_t(i)], inv[k], f, n);
        }
    }
    inverse = std::move(inv);
    return true;
}

bool gaussJordanInverseComplex(const FloatMatrix& a, FloatMatrix& inverse)
{
    const std::size_t n = a.rows();
    if (a.cols() != 2 * n)
        return false;
    FloatMatrix wRe(n, n), wIm(n, n), invRe(n, n), invIm(n, n);
    for (std::size_t i = 0; i < n; ++i) {
        for (std::size_t j = 0; j < n; ++j) {
            wRe[i][j] = a[i][2 * j];
            wIm[i][j] = a[i][2 * j + 1];
        }
        invRe[i][i] = 1.0f;
    }

    // Every row operation acts on the work matrix and on the result alike.
    const auto onBoth = [&](auto operation) {
        operation(wRe, wIm);
        operation(invRe, invIm);
    };
    // Row i -= f * row k, f = fr + i fi.
    const auto eliminate = [&](std::size_t i, std::size_t k) {
        const float fr = wRe[i][k];
        const float fi = wIm[i][k];
        onBoth([&](FloatMatrix& re, FloatMatrix& im) {
            for (std::size_t j = 0; j < n; ++j) {
                const float u = re[k][j];
                const float v = im[k][j];
                re[i][j] = re[i][j] - (fr * u - fi * v);
                im[i][j] = im[i][j] - (fi * u + fr * v);
            }
        });
    };

    for (std::size_t k = 0; k < n; ++k) {
        if (wRe[k][k] == 0.0f && wIm[k][k] == 0.0f) {
            const std::size_t r = nonZeroComplexPivotRow(wRe, wIm, k, n);
            if (r == n)
                return false;
            for (FloatMatrix* m : {&wRe, &wIm, &invRe, &invIm})
                swapRows(*m, k, r);
        }
        const float pa = wRe[k][k];
        const float pb = wIm[k][k];
        const float pr = pa / (pa * pa + pb * pb);
        const float pi = -pb / (pa * pa + pb * pb);
        onBoth([&](FloatMatrix& re, FloatMatrix& im) {
            for (std::size_t j = 0; j < n; ++j) {
                const float u = re[k][j];
                const float v = im[k][j];
                re[k][j] = u * pr - v * pi;
                im[k][j] = v * pr + u * pi;
            }
        });
#pragma omp parallel for schedule(static) if (n - k > parallelRows)
        for (long long i = static_cast<long long>(k + 1); i < static_cast<long long>(n); ++i)
            eliminate(std::size_t(i), k);
    }
    for (std::size_t k = n; k-- > 0;) {
#pragma omp parallel for schedule(static) if (k > parallelRows)
        for (long long i = static_cast<long long>(k) - 1; i >= 0; --i)
            eliminate(std::size_t(i), k);
    }

    FloatMatrix result(n, 2 * n);
    for (std::size_t i = 0; i < n; ++i) {
        for (std::size_t j = 0; j < n; ++j) {
            result[i][2 * j] = invRe[i][j];
            result[i][2 * j + 1] = invIm[i][j];
        }
    }
    inverse = std::move(result);
    return true;
}

}  // namespace aero
