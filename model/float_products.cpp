// Matrix products of our own: double rows for the tunnel spline's layout, and
// float matrices multiplied directly or by the Strassen-Winograd recursion. The
// parallel loops hand whole rows to each thread.

#include <cmath>
#include <cstddef>

#include "model/float_linear_algebra.h"

namespace aero {

namespace {

// Element counts below which a loop runs on the calling thread: the recursion
// makes many small matrices, and a thread team costs more than they do.
constexpr std::size_t parallelElements = 64 * 1024;

// Equal row and column counts; this is the only shape rule the element-wise routines check.
bool sameShape(const FloatMatrix& a, const FloatMatrix& b)
{
    return a.rows() == b.rows() && a.cols() == b.cols();
}

// operation(i, j) for every element of a rows x cols matrix, rows in parallel.
template <class Operation>
void forEachElement(const FloatMatrix& shape, Operation operation)
{
    // The row count is converted once to the signed index type of the OpenMP loop below; each
    // thread then owns whole rows and walks their columns itself.
    const long long rows = static_cast<long long>(shape.rows());
    const std::size_t cols = shape.cols();
#pragma omp parallel for schedule(static) if (shape.rows() * cols >= parallelElements)
    for (long long i = 0; i < rows; ++i) {
        for (std::size_t j = 0; j < cols; ++j)
            operation(std::size_t(i), j);
    }
}

// Quadrant (qi, qj) of the n x n matrix m into the h x h matrix q; what lies
// outside m (the padding of an odd n) stays zero.
void splitQuadrant(const FloatMatrix& m, std::size_t qi, std::size_t qj, FloatMatrix& q)
{
    // h comes from the quadrant and n from the source. For n = 5, h = 3: quadrant (1, 1) reads
    // rows and columns 3 and 4, and index 5 lies outside m, so the extra row and column stay zero.
    const std::size_t h = q.rows();
    const std::size_t n = m.rows();
    forEachElement(q, [&](std::size_t i, std::size_t j) {
        const std::size_t row = qi * h + i;
        const std::size_t col = qj * h + j;
        q[i][j] = row < n && col < n ? m[row][col] : 0.0f;
    });
}

// The inverse of splitQuadrant: entries whose place falls outside m, the padding of an odd n, are
// dropped rather than written.
void assembleQuadrant(const FloatMatrix& q, std::size_t qi, std::size_t qj, FloatMatrix& m)
{
    const std::size_t h = q.rows();
    const std::size_t n = m.rows();
    forEachElement(q, [&](std::size_t i, std::size_t j) {
        const std::size_t row = qi * h + i;
        const std::size_t col = qj * h + j;
        if (row < n && col < n)
            m[row][col] = q[i][j];
    });
}

bool isSquareOf(const FloatMatrix& m, std::size_t n)
{
    return m.rows() == n && m.cols() == n;
}

}  // namespace

// Every row of a and b is checked before c is touched, so a refused call leaves c as it was.
bool matrixProduct(const DoubleRows& a, const DoubleRows& b, DoubleRows& c)
{
    const std::size_t inner = b.size();
    const std::size_t cols = b.empty() ? 0 : b[0].size();
    for (const std::vector<double>& row : a) {
        if (row.size() < inner)
            return false;
    }
    for (const std::vector<double>& row : b) {
        if (row.size() < cols)
            return false;
    }
    c.resize(a.size());
    for (std::size_t i = 0; i < a.size(); ++i) {
        // resize both shortens and lengthens, so each row of c ends with exactly cols entries, and
        // every one is then overwritten. An earlier, longer c loses its extra entries.
        c[i].resize(cols, 0.0);
        for (std::size_t j = 0; j < cols; ++j) {
            double sum = 0.0;
            for (std::size_t k = 0; k < inner; ++k)
                sum += a[i][k] * b[k][j];
            c[i][j] = sum;
        }
    }
    return true;
}

// Like matrixProduct, the check runs before y is resized. An empty x gives a y of zeros, one per
// row of a.
bool matrixVectorProduct(const DoubleRows& a, const std::vector<double>& x, std::vector<double>& y)
{
    for (const std::vector<double>& row : a) {
        if (row.size() < x.size())
            return false;
    }
    y.resize(a.size(), 0.0);
    for (std::size_t i = 0; i < a.size(); ++i) {
        double sum = 0.0;
        for (std::size_t k = 0; k < x.size(); ++k)
            sum += a[i][k] * x[k];
        y[i] = sum;
    }
    return true;
}

// Row i of c is cleared before row i of a is read, so c is expected to be a matrix apart from a
// and b.
bool multiplyDirect(const FloatMatrix& a, const FloatMatrix& b, FloatMatrix& c)
{
    if (a.cols() != b.rows() || a.rows() != c.rows() || b.cols() != c.cols())
        return false;
    // Parallelism is decided by the number of multiply-adds, not by the element count of c.
    const long long rows = static_cast<long long>(a.rows());
    const std::size_t inner = a.cols();
    const std::size_t cols = b.cols();
    // Row i of c accumulates a[i][l] b[l][j] in increasing l, as the plain
    // triple loop does; running l outside j only walks b by rows.
#pragma omp parallel for schedule(static) if (a.rows() * inner * cols >= parallelElements)
    for (long long i = 0; i < rows; ++i) {
        float* ci = c[std::size_t(i)];
        for (std::size_t j = 0; j < cols; ++j)
            ci[j] = 0.0f;
        const float* ai = a[std::size_t(i)];
        for (std::size_t l = 0; l < inner; ++l) {
            const float* bl = b[l];
            for (std::size_t j = 0; j < cols; ++j)
                ci[j] = ci[j] + ai[l] * bl[j];
        }
    }
    return true;
}

bool strassenMultiply(const FloatMatrix& a, const FloatMatrix& b, FloatMatrix& c,
                      std::size_t threshold)
{
    // The n < 2 test also ends the recursion when threshold is 0 or 1. A 1 x 1 operand would
    // otherwise split into 1 x 1 quadrants forever.
    const std::size_t n = a.rows();
    if (!isSquareOf(a, n) || !isSquareOf(b, n) || !isSquareOf(c, n))
        return false;
    if (n < threshold || n < 2)
        return multiplyDirect(a, b, c);

    // h = ceil(n / 2). For n = 5, 2.5 rounds up to 3, so the quadrants are 3 x 3 and cover a
    // padded 6 x 6.
    const auto h = static_cast<std::size_t>(std::ceil(static_cast<float>(n) / 2.0f));
    const auto quadrant = [h] { return FloatMatrix(h, h); };
    FloatMatrix a11 = quadrant(), a12 = quadrant(), a21 = quadrant(), a22 = quadrant();
    FloatMatrix b11 = quadrant(), b12 = quadrant(), b21 = quadrant(), b22 = quadrant();
    splitQuadrant(a, 0, 0, a11);
    splitQuadrant(a, 0, 1, a12);
    splitQuadrant(a, 1, 0, a21);
    splitQuadrant(a, 1, 1, a22);
    splitQuadrant(b, 0, 0, b11);
    splitQuadrant(b, 0, 1, b12);
    splitQuadrant(b, 1, 0, b21);
    splitQuadrant(b, 1, 1, b22);

    // The return value is ignored: every operand passed here is one of the h x h matrices below,
    // so the shapes always fit.
    const auto product = [threshold](const FloatMatrix& x, const FloatMatrix& y, FloatMatrix& z) {
        strassenMultiply(x, y, z, threshold);
    };
    FloatMatrix s1 = quadrant(), s2 = quadrant(), s3 = quadrant(), s4 = quadrant();
    FloatMatrix t1 = quadrant(), t2 = quadrant(), t3 = quadrant(), t4 = quadrant();
    FloatMatrix p1 = quadrant(), p2 = quadrant(), p3 = quadrant(), p4 = quadrant();
    FloatMatrix p5 = quadrant(), p6 = quadrant(), p7 = quadrant();
    FloatMatrix x1 = quadrant(), x2 = quadrant(), u = quadrant();
    FloatMatrix c11 = quadrant(), c12 = quadrant(), c21 = quadrant(), c22 = quadrant();

    // The Winograd order of seven products. c11 = p1 + p2, c12 = p1 + p6 + p5 + p3, c21 = p1 + p6
    // + p7 + p4, c22 = p1 + p6 + p7 + p5. u and x1 are reused, so the steps cannot be reordered
    // freely.
    addMatrices(a21, a22, s1);
    subtractMatrices(b12, b11, t1);
    product(s1, t1, p5);
    product(a11, b11, p1);
    // Two copies of p5. x1 meets u after it gains p6 and feeds c12; x2 meets u after it also gains
    // p7 and feeds c22.
    copyMatrix(p5, x1);
    copyMatrix(p5, x2);
    copyMatrix(p1, u);
    product(a12, b21, p2);
    addMatrices(p2, p1, c11);
    subtractMatrices(s1, a11, s2);
    subtractMatrices(b22, t1, t2);
    product(s2, t2, p6);
    // u is both an operand and the result. Each element is read before it is written, so the
    // in-place sum holds.
    addMatrices(p6, u, u);
    addMatrices(u, x1, x1);
    subtractMatrices(a12, s2, s4);
    product(s4, b22, p3);
    addMatrices(p3, x1, c12);
    subtractMatrices(b21, t2, t4);
    product(a22, t4, p4);
    subtractMatrices(a11, a21, s3);
    subtractMatrices(b22, b12, t3);
    product(s3, t3, p7);
    addMatrices(p7, u, u);
    addMatrices(u, x2, c22);
    addMatrices(u, p4, c21);

    // Only the parts of the four quadrants inside n x n reach c; the padding products are
    // discarded.
    assembleQuadrant(c11, 0, 0, c);
    assembleQuadrant(c12, 0, 1, c);
    assembleQuadrant(c21, 1, 0, c);
    assembleQuadrant(c22, 1, 1, c);
    return true;
}

// The shape check includes c, and c may be a or b themselves, as strassenMultiply uses it.
bool addMatrices(const FloatMatrix& a, const FloatMatrix& b, FloatMatrix& c)
{
    if (!sameShape(a, b) || !sameShape(a, c))
        return false;
    forEachElement(c, [&](std::size_t i, std::size_t j) { c[i][j] = a[i][j] + b[i][j]; });
    return true;
}

bool subtractMatrices(const FloatMatrix& a, const FloatMatrix& b, FloatMatrix& c)
{
    if (!sameShape(a, b) || !sameShape(a, c))
        return false;
    forEachElement(c, [&](std::size_t i, std::size_t j) { c[i][j] = a[i][j] - b[i][j]; });
    return true;
}

bool copyMatrix(const FloatMatrix& a, FloatMatrix& b)
{
    if (!sameShape(a, b))
        return false;
    forEachElement(b, [&](std::size_t i, std::size_t j) { b[i][j] = a[i][j]; });
    return true;
}

// No shape check: any matrix, an empty one too, is accepted, and every entry becomes zero.
void zeroMatrix(FloatMatrix& a)
{
    forEachElement(a, [&](std::size_t i, std::size_t j) { a[i][j] = 0.0f; });
}

// Every entry is multiplied by s in place, rows in parallel above the element threshold.
void scaleMatrix(FloatMatrix& a, float s)
{
    forEachElement(a, [&](std::size_t i, std::size_t j) { a[i][j] = s * a[i][j]; });
}

}  // namespace aero
