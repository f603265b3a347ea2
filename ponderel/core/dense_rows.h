#pragma once
// Dense matrices as rows of numbers, the layout of the numeric utilities, and
// the two routines they share in float and in double: the product and the
// inverse by Givens rotations.

#include <cmath>
#include <cstddef>
#include <optional>
#include <vector>

namespace ponderel {

template <class T>
using Rows = std::vector<std::vector<T>>;
using FloatRows = Rows<float>;
using DoubleRows = Rows<double>;

template <class T>
Rows<T> zeroRows(std::size_t rows, std::size_t cols)
{
    return Rows<T>(rows, std::vector<T>(cols, T(0)));
}

template <class T>
Rows<T> identityRows(std::size_t n)
{
    Rows<T> m = zeroRows<T>(n, n);
    for (std::size_t i = 0; i < n; ++i)
        m[i][i] = T(1);
    return m;
}

// The r1 x c2 product a b (a is r1 x c1, b is r2 x c2); all zeros when c1 != r2.
template <class T>
Rows<T> multiplyRows(const Rows<T>& a, std::size_t r1, std::size_t c1, const Rows<T>& b,
                     std::size_t r2, std::size_t c2)
{
    Rows<T> c = zeroRows<T>(r1, c2);
    if (c1 != r2)
        return c;
    for (std::size_t i = 0; i < r1; ++i) {
        for (std::size_t j = 0; j < c2; ++j) {
            T sum = T(0);
            for (std::size_t k = 0; k < r2; ++k)
                sum += a[i][k] * b[k][j];
            c[i][j] = sum;
        }
    }
    return c;
}

// Q m = W with W upper triangular, by Givens rotations of the full rows.
template <class T>
struct GivensReduction {
    Rows<T> w;
    Rows<T> q;

    GivensReduction(const Rows<T>& m, std::size_t n) : w(zeroRows<T>(n, n)), q(identityRows<T>(n))
    {
        for (std::size_t i = 0; i < n; ++i) {
            for (std::size_t j = 0; j < n; ++j)
                w[i][j] = m[i][j];
        }
        for (std::size_t i = 0; i + 1 < n; ++i) {
            for (std::size_t j = i + 1; j < n; ++j) {
                const T squares = w[i][i] * w[i][i] + w[j][i] * w[j][i];
                if (w[j][i] == T(0) || squares == T(0))
                    continue;
                const T rho = std::sqrt(squares);
                const T c = w[i][i] / rho;
                const T s = w[j][i] / rho;
                for (Rows<T>* target : {&w, &q}) {
                    std::vector<T>& top = (*target)[i];
                    std::vector<T>& bottom = (*target)[j];
                    for (std::size_t k = 0; k < n; ++k) {
                        const T a = top[k];
                        const T b = bottom[k];
                        top[k] = c * a + s * b;
                        bottom[k] = -s * a + c * b;
                    }
                }
            }
        }
    }

    // z with W z = Q y, or nullopt for a zero on the diagonal of W (a singular m).
    std::optional<std::vector<T>> solve(const std::vector<T>& y) const
    {
        const std::size_t n = w.size();
        std::vector<T> qy(n, T(0)), z(n, T(0));
        for (std::size_t i = 0; i < n; ++i) {
            for (std::size_t k = 0; k < n; ++k)
                qy[i] += q[i][k] * y[k];
        }
        for (std::size_t m = n; m-- > 0;) {
            if (w[m][m] == T(0))
                return std::nullopt;
            T sum = T(0);
            for (std::size_t l = m + 1; l < n; ++l)
                sum += w[m][l] * z[l];
            z[m] = (qy[m] - sum) / w[m][m];
        }
        return z;
    }
};

// The n x n inverse of m by Givens rotations; nullopt when m is singular.
template <class T>
std::optional<Rows<T>> givensInverse(const Rows<T>& m, std::size_t n)
{
    const GivensReduction<T> reduction(m, n);
    Rows<T> inverse = zeroRows<T>(n, n);
    for (std::size_t k = 0; k < n; ++k) {
        std::vector<T> unit(n, T(0));
        unit[k] = T(1);
        const std::optional<std::vector<T>> column = reduction.solve(unit);
        if (!column)
            return std::nullopt;
        for (std::size_t i = 0; i < n; ++i)
            inverse[i][k] = (*column)[i];
    }
    return inverse;
}

}  // namespace ponderel
