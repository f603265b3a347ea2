#include "ponderel/core/matrix_utilities.h"

#include <cmath>
#include <cstddef>

#include "common/atomic_file.h"

namespace ponderel {

namespace {

constexpr int qrSweeps = 50;
// A Lanczos vector shorter than this fraction of the matrix's size is rounding
// noise: the Krylov space has closed.
constexpr float breakdownFraction = 1e-5f;

std::size_t sz(int n)
{
    return std::size_t(n);
}

template <class T>
Rows<T> transposeOf(const Rows<T>& m, int rows, int cols)
{
    Rows<T> t = zeroRows<T>(sz(rows), sz(cols));
    for (std::size_t i = 0; i < sz(rows); ++i) {
        for (std::size_t j = 0; j < sz(cols); ++j)
            t[i][j] = m[j][i];
    }
    return t;
}

template <class T>
void copyInto(Rows<T>& destination, const Rows<T>& source, int rows, int cols)
{
    for (std::size_t i = 0; i < sz(rows); ++i) {
        for (std::size_t j = 0; j < sz(cols); ++j)
            destination[i][j] = source[i][j];
    }
}

template <class T>
void zeroOf(Rows<T>& m, int rows, int cols)
{
    for (std::size_t i = 0; i < sz(rows); ++i) {
        for (std::size_t j = 0; j < sz(cols); ++j)
            m[i][j] = T(0);
    }
}

std::vector<float> multiply(const FloatRows& m, const std::vector<float>& v)
{
    std::vector<float> result(v.size(), 0.0f);
    for (std::size_t i = 0; i < v.size(); ++i) {
        for (std::size_t j = 0; j < v.size(); ++j)
            result[i] += m[i][j] * v[j];
    }
    return result;
}

float dot(const std::vector<float>& a, const std::vector<float>& b)
{
    float sum = 0.0f;
    for (std::size_t i = 0; i < a.size(); ++i)
        sum += a[i] * b[i];
    return sum;
}

std::vector<float> column(const FloatRows& m, std::size_t j)
{
    std::vector<float> c(m.size());
    for (std::size_t i = 0; i < m.size(); ++i)
        c[i] = m[i][j];
    return c;
}

bool writeValues(const std::vector<float>& values, const std::filesystem::path& file,
                 std::string& error)
{
    common::AtomicFile out(file);
    for (float v : values)
        out.printf("%20.8e\n", double(v));
    if (out.commit())
        return true;
    error = out.error();
    return false;
}

}  // namespace

FloatRows multiplyFloatMatrices(const FloatRows& a, int r1, int c1, const FloatRows& b, int r2,
                                int c2)
{
    return multiplyRows(a, sz(r1), sz(c1), b, sz(r2), sz(c2));
}

DoubleRows multiplyDoubleMatrices(const DoubleRows& a, int r1, int c1, const DoubleRows& b, int r2,
                                  int c2)
{
    return multiplyRows(a, sz(r1), sz(c1), b, sz(r2), sz(c2));
}

void multiplyFloatMatricesInto(FloatRows& output, const FloatRows& a, int r1, int c1,
                               const FloatRows& b, int r2, int c2)
{
    copyInto(output, multiplyRows(a, sz(r1), sz(c1), b, sz(r2), sz(c2)), r1, c2);
}

FloatRows addFloatMatrices(const FloatRows& a, const FloatRows& b, int rows, int cols)
{
    FloatRows sum = zeroRows<float>(sz(rows), sz(cols));
    for (std::size_t i = 0; i < sz(rows); ++i) {
        for (std::size_t j = 0; j < sz(cols); ++j)
            sum[i][j] = a[i][j] + b[i][j];
    }
    return sum;
}

void transposeFloatMatrixInto(FloatRows& output, const FloatRows& m, int rows, int cols)
{
    copyInto(output, transposeOf(m, rows, cols), rows, cols);
}

FloatRows transposeFloatMatrix(const FloatRows& m, int rows, int cols)
{
    return transposeOf(m, rows, cols);
}

DoubleRows transposeDoubleMatrix(const DoubleRows& m, int rows, int cols)
{
    return transposeOf(m, rows, cols);
}

void setIdentityMatrix(FloatRows& m, int rows, int cols)
{
    zeroOf(m, rows, cols);
    for (std::size_t i = 0; i < sz(rows) && i < sz(cols); ++i)
        m[i][i] = 1.0f;
}

void copyFloatMatrix(FloatRows& destination, const FloatRows& source, int rows, int cols)
{
    copyInto(destination, source, rows, cols);
}

void copyDoubleMatrix(DoubleRows& destination, const DoubleRows& source, int rows, int cols)
{
    copyInto(destination, source, rows, cols);
}

void zeroFloatMatrix(FloatRows& m, int rows, int cols)
{
    zeroOf(m, rows, cols);
}

void zeroDoubleMatrix(DoubleRows& m, int rows, int cols)
{
    zeroOf(m, rows, cols);
}

std::optional<std::vector<float>> solveGivensSystem(const FloatRows& a, const std::vector<float>& b,
                                                    int n)
{
    return GivensReduction<float>(a, sz(n)).solve(b);
}

std::optional<FloatRows> invertFloatMatrix(const FloatRows& m, int n)
{
    return givensInverse(m, sz(n));
}

std::optional<FloatRows> choleskyFromElimination(const FloatRows& m, int n)
{
    const std::size_t size = sz(n);
    FloatRows u = zeroRows<float>(size, size);
    copyInto(u, m, n, n);
    FloatRows l = identityRows<float>(size);
    for (std::size_t i = 0; i < size; ++i) {
        if (!(u[i][i] > 0.0f))
            return std::nullopt;
        for (std::size_t j = i + 1; j < size; ++j) {
            l[j][i] = u[j][i] / u[i][i];
            for (std::size_t k = i; k < size; ++k)
                u[j][k] -= u[i][k] * l[j][i];
        }
    }
    // F = L D with D = sqrt of U's diagonal: column i of L scaled.
    for (std::size_t i = 0; i < size; ++i) {
        const float d = std::sqrt(u[i][i]);
        for (std::size_t j = 0; j < size; ++j)
            l[j][i] *= d;
    }
    return l;
}

EigenResult qrEigenvalues(const FloatRows& a, int n, FloatRows& vectors, std::vector<float>& values,
                          const std::filesystem::path& valuesFile)
{
    const std::size_t size = sz(n);
    FloatRows w = zeroRows<float>(size, size);
    copyInto(w, a, n, n);
    FloatRows v = identityRows<float>(size);
    for (int sweep = 0; sweep < qrSweeps; ++sweep) {
        FloatRows q = identityRows<float>(size);
        for (std::size_t p = 0; p + 1 < size; ++p) {
            const float rho = std::sqrt(w[p][p] * w[p][p] + w[p + 1][p] * w[p + 1][p]);
            // Both entries zero: the column is already reduced, so the
            // rotation is the identity.
            if (rho == 0.0f)
                continue;
            const float c = w[p][p] / rho;
            const float s = w[p + 1][p] / rho;
            for (FloatRows* m : {&q, &w}) {
                std::vector<float>& top = (*m)[p];
                std::vector<float>& bottom = (*m)[p + 1];
                for (std::size_t k = 0; k < size; ++k) {
                    const float x = top[k];
                    const float y = bottom[k];
                    top[k] = c * x + s * y;
                    bottom[k] = -s * x + c * y;
                }
            }
        }
        q = transposeOf(q, n, n);
        w = multiplyRows(w, size, size, q, size, size);
        v = multiplyRows(v, size, size, q, size, size);
    }
    std::vector<float> diagonal(size);
    for (std::size_t i = 0; i < size; ++i)
        diagonal[i] = w[i][i];

    EigenResult result;
    if (!valuesFile.empty() && !writeValues(diagonal, valuesFile, result.error))
        return result;
    values = diagonal;
    vectors = v;
    result.ok = true;
    return result;
}

EigenResult lanczosEigen(const FloatRows& a, const FloatRows& b, int n, FloatRows& vectors,
                         std::vector<float>& values, const std::filesystem::path& valuesFile)
{
    const std::size_t size = sz(n);
    const std::optional<FloatRows> f = choleskyFromElimination(b, n);
    if (!f)
        return {false, "The second matrix is not positive definite."};
    const std::optional<FloatRows> g = invertFloatMatrix(*f, n);
    if (!g)
        return {false, "The factor of the second matrix is singular."};
    const FloatRows m = multiplyRows(transposeOf(*g, n, n), size, size,
                                     multiplyRows(a, size, size, *g, size, size), size, size);

    float scale = 0.0f;
    for (const std::vector<float>& row : m) {
        for (float value : row)
            scale += value * value;
    }
    scale = std::sqrt(scale);

    FloatRows basis = zeroRows<float>(size, size);
    FloatRows t = zeroRows<float>(size, size);
    std::vector<float> d(size, 1.0f);
    std::vector<float> previous(size, 0.0f);
    float beta = std::sqrt(float(n));
    for (std::size_t i = 0; i < size; ++i) {
        if (beta <= breakdownFraction * scale)
            return {false, "The Lanczos vectors broke down at step " + std::to_string(i) + "."};
        for (std::size_t k = 0; k < size; ++k)
            basis[k][i] = d[k] / beta;
        const std::vector<float> qi = column(basis, i);
        d = multiply(m, qi);
        for (std::size_t k = 0; k < size; ++k)
            d[k] -= beta * previous[k];
        const float alpha = dot(qi, d);
        for (std::size_t k = 0; k < size; ++k)
            d[k] -= alpha * qi[k];
        for (std::size_t j = i + 1; j-- > 0;) {
            const std::vector<float> qj = column(basis, j);
            const float gamma = dot(qj, d);
            for (std::size_t k = 0; k < size; ++k)
                d[k] -= gamma * qj[k];
        }
        previous = qi;
        t[i][i] = alpha;
        beta = std::sqrt(dot(d, d));
        if (i + 1 < size)
            t[i + 1][i] = t[i][i + 1] = beta;
    }
    return qrEigenvalues(t, n, vectors, values, valuesFile);
}

}  // namespace ponderel
