#include "model/dense_linear_algebra.h"

#include <algorithm>
#include <cfloat>
#include <cmath>
#include <complex>
#include <type_traits>
#include <vector>

#include <cblas.h>
#include <lapacke.h>

#include "common/huge_pages.h"
#include "model/matrix_shape.h"

namespace aero::linalg {

namespace {

using alglib::ae_int_t;

Result ok()
{
    return {};
}

Result singular(ae_int_t n)
{
    return {Status::Singular, "The " + std::to_string(n) + " x " + std::to_string(n) +
                                  " matrix is singular and cannot be inverted."};
}

Result badShape(const std::string& what)
{
    return {Status::InvalidShape, "Matrix sizes do not match: " + what + "."};
}

// ALGLIB keeps rows contiguous with a stride of its own; an empty matrix has
// no storage, and LAPACK wants a leading dimension of at least 1.
double* data(alglib::real_2d_array& a)
{
    return a.rows() > 0 && a.cols() > 0 ? &a[0][0] : nullptr;
}
const double* data(const alglib::real_2d_array& a)
{
    return a.rows() > 0 && a.cols() > 0 ? &a[0][0] : nullptr;
}
lapack_complex_double* data(alglib::complex_2d_array& a)
{
    return a.rows() > 0 && a.cols() > 0 ? reinterpret_cast<lapack_complex_double*>(&a[0][0]) : nullptr;
}
const void* data(const alglib::complex_2d_array& a)
{
    return a.rows() > 0 && a.cols() > 0 ? static_cast<const void*>(&a[0][0]) : nullptr;
}
lapack_int stride(const alglib::ae_matrix_wrapper& a)
{
    return static_cast<lapack_int>(std::max<ae_int_t>(1, a.getstride()));
}

CBLAS_TRANSPOSE blasOp(Op op)
{
    switch (op) {
    case Op::Transpose: return CblasTrans;
    case Op::ConjugateTranspose: return CblasConjTrans;
    case Op::None: break;
    }
    return CblasNoTrans;
}

ae_int_t rowsOf(const alglib::ae_matrix_wrapper& a, Op op)
{
    return op == Op::None ? a.rows() : a.cols();
}
ae_int_t colsOf(const alglib::ae_matrix_wrapper& a, Op op)
{
    return op == Op::None ? a.cols() : a.rows();
}

template <class Matrix>
Result checkProductShape(const Matrix& a, Op opA, const Matrix& b, Op opB, const Matrix& c)
{
    if (colsOf(a, opA) != rowsOf(b, opB) || rowsOf(a, opA) != c.rows() || colsOf(b, opB) != c.cols())
        return badShape("product of " + std::to_string(rowsOf(a, opA)) + " x " +
                        std::to_string(colsOf(a, opA)) + " and " + std::to_string(rowsOf(b, opB)) +
                        " x " + std::to_string(colsOf(b, opB)) + " into " + std::to_string(c.rows()) +
                        " x " + std::to_string(c.cols()));
    return ok();
}

// A work array of `size` elements, of whatever contents; one of hundreds of
// megabytes is first touched in huge pages, by the threads that fill it.
template <class T>
void sizeWork(WorkArray<T>& work, std::size_t size)
{
    if (work.capacity() < size) {
        WorkArray<T> fresh;
        fresh.reserve(size);
        common::adviseHugePages(fresh.data(), size * sizeof(T));
        work.swap(fresh);
    }
    work.resize(size);
}

// The n x m row-major `rows` into (or, `back`, out of) the column-major
// `columns` of leading dimension n, in tiles that stay in the cache, on all
// threads for a large matrix.
template <class Lapack, class Matrix>
void exchangeLayout(Matrix& rows, WorkArray<Lapack>& columns, bool back)
{
    constexpr ae_int_t tile = 64;
    const ae_int_t n = rows.rows();
    const ae_int_t m = rows.cols();
#pragma omp parallel for collapse(2) if (n * m > 65536)
    for (ae_int_t ti = 0; ti < n; ti += tile)
        for (ae_int_t tj = 0; tj < m; tj += tile)
            for (ae_int_t i = ti; i < std::min(n, ti + tile); ++i) {
                auto* row = reinterpret_cast<Lapack*>(&rows[i][0]);
                for (ae_int_t j = tj; j < std::min(m, tj + tile); ++j) {
                    Lapack& column = columns[static_cast<std::size_t>(j * n + i)];
                    if (back)
                        row[j] = column;
                    else
                        column = row[j];
                }
            }
}

// Row-major copy of a square matrix, for LAPACK to work on while `a` stays as it
// was. LAPACK is called column-major on it, that is on the transpose: inverting
// the transpose gives the transposed inverse, which read row-major is the
// inverse, and LAPACKE's row-major copies in and out are saved.
template <class Lapack, class Matrix>
WorkArray<Lapack> squareCopy(const Matrix& a)
{
    const ae_int_t n = a.rows();
    WorkArray<Lapack> work;
    sizeWork(work, static_cast<std::size_t>(n * n));
#pragma omp parallel for if (n > 256)
    for (ae_int_t i = 0; i < n; ++i)
        std::copy_n(reinterpret_cast<const Lapack*>(&a[i][0]), n, work.data() + i * n);
    return work;
}

// Smallest over largest magnitude of U's diagonal: a cheap O(n) sign of a
// matrix that is singular to working precision, where an exact zero pivot is
// rare. (LAPACK's condition estimate costs a third of the inverse at 4,000.)
template <class Lapack, class Magnitude>
bool nearlySingular(const Lapack* lu, ae_int_t n, lapack_int ld, Magnitude magnitude)
{
    double smallest = magnitude(lu[0]);
    double largest = smallest;
    for (ae_int_t i = 1; i < n; ++i) {
        const double d = magnitude(lu[static_cast<std::size_t>(i * ld + i)]);
        smallest = std::min(smallest, d);
        largest = std::max(largest, d);
    }
    return !(smallest > static_cast<double>(n) * DBL_EPSILON * largest);
}

// LU factors in place of the n x n matrix at `lu` (column-major, leading
// dimension ld); a matrix singular to working precision is refused.
Result factorize(double* lu, ae_int_t n, lapack_int ld, std::vector<lapack_int>& pivots)
{
    const auto order = static_cast<lapack_int>(n);
    pivots.resize(static_cast<std::size_t>(n));
    if (LAPACKE_dgetrf(LAPACK_COL_MAJOR, order, order, lu, ld, pivots.data()) != 0 ||
        nearlySingular(lu, n, ld, [](double d) { return std::fabs(d); }))
        return singular(n);
    return ok();
}

Result factorize(lapack_complex_double* lu, ae_int_t n, lapack_int ld, std::vector<lapack_int>& pivots)
{
    const auto order = static_cast<lapack_int>(n);
    pivots.resize(static_cast<std::size_t>(n));
    if (LAPACKE_zgetrf(LAPACK_COL_MAJOR, order, order, lu, ld, pivots.data()) != 0 ||
        nearlySingular(lu, n, ld, [](const lapack_complex_double& d) {
            return std::abs(reinterpret_cast<const std::complex<double>&>(d));
        }))
        return singular(n);
    return ok();
}

lapack_int inverseFromFactors(double* lu, lapack_int n, lapack_int ld, const std::vector<lapack_int>& pivots)
{
    return LAPACKE_dgetri(LAPACK_COL_MAJOR, n, lu, ld, pivots.data());
}

lapack_int inverseFromFactors(lapack_complex_double* lu, lapack_int n, lapack_int ld,
                              const std::vector<lapack_int>& pivots)
{
    return LAPACKE_zgetri(LAPACK_COL_MAJOR, n, lu, ld, pivots.data());
}

// Inverts the n x n matrix at `a` (leading dimension ld) where it lies. Called
// on row-major storage it inverts the transpose, which read row-major is the
// inverse (see squareCopy).
template <class Lapack>
Result invertStored(Lapack* a, ae_int_t n, lapack_int ld)
{
    std::vector<lapack_int> pivots;
    if (Result factored = factorize(a, n, ld, pivots); !factored)
        return factored;
    if (inverseFromFactors(a, static_cast<lapack_int>(n), ld, pivots) != 0)
        return singular(n);
    return ok();
}

// The width of dgetri's block columns: what LAPACK's ilaenv gives it, and
// so the width LAPACKE_dgetri works in.
constexpr ae_int_t inverseBlockWidth = 64;

// a := inverse(a); on failure `a` is kept when `keep`, and left as LAPACK left
// it otherwise.
template <class Lapack, class Matrix>
Result invertSquare(Matrix& a, bool keep)
{
    const ae_int_t n = a.rows();
    if (a.cols() != n)
        return badShape("inverse of a non-square matrix");
    if (n == 0)
        return ok();
    if (!keep)
        return invertStored(reinterpret_cast<Lapack*>(&a[0][0]), n, stride(a));
    WorkArray<Lapack> work = squareCopy<Lapack>(a);
    if (Result inverted = invertStored(work.data(), n, static_cast<lapack_int>(n)); !inverted)
        return inverted;
    for (ae_int_t i = 0; i < n; ++i)
        std::copy_n(work.data() + i * n, n, reinterpret_cast<Lapack*>(&a[i][0]));
    return ok();
}

// The factors are of a's transpose (see squareCopy): LAPACK solves with them
// transposed (not conjugated) for a x = b, as they are for a^T x = b.
enum class System { Plain, Transposed };

char lapackTrans(System system)
{
    return system == System::Plain ? 'T' : 'N';
}

lapack_int solveLu(System system, lapack_int n, lapack_int m, const WorkArray<double>& lu,
                   const std::vector<lapack_int>& pivots, WorkArray<double>& columns)
{
    return LAPACKE_dgetrs(LAPACK_COL_MAJOR, lapackTrans(system), n, m, lu.data(), n, pivots.data(), columns.data(),
                          n);
}

lapack_int solveLu(System system, lapack_int n, lapack_int m, const WorkArray<lapack_complex_double>& lu,
                   const std::vector<lapack_int>& pivots, WorkArray<lapack_complex_double>& columns)
{
    return LAPACKE_zgetrs(LAPACK_COL_MAJOR, lapackTrans(system), n, m, lu.data(), n, pivots.data(), columns.data(),
                          n);
}

// Solves a x = b in place of the row-major b (n x m) with the factors of a's
// transpose, P L U, where b lies: read column-major, b's storage is b^T, and
// x^T P L U = b^T is solved from the right, with no copy of b. The
// interchanges of P, undone from the last, exchange b's rows.
void solveInPlace(const WorkArray<double>& lu, const std::vector<lapack_int>& pivots, alglib::real_2d_array& b)
{
    const ae_int_t n = b.rows();
    const ae_int_t m = b.cols();
    const auto order = static_cast<int>(n);
    double* rows = data(b);
    const lapack_int ld = stride(b);
    cblas_dtrsm(CblasColMajor, CblasRight, CblasUpper, CblasNoTrans, CblasNonUnit, static_cast<int>(m), order, 1.0,
                lu.data(), order, rows, ld);
    cblas_dtrsm(CblasColMajor, CblasRight, CblasLower, CblasNoTrans, CblasUnit, static_cast<int>(m), order, 1.0,
                lu.data(), order, rows, ld);
    // Each thread exchanges its own stretch of every row.
    constexpr ae_int_t stretch = 512;
#pragma omp parallel for if (n * m > 65536)
    for (ae_int_t first = 0; first < m; first += stretch) {
        const ae_int_t count = std::min(stretch, m - first);
        for (ae_int_t i = n - 1; i >= 0; --i) {
            const ae_int_t p = pivots[static_cast<std::size_t>(i)] - 1;
            if (p != i)
                std::swap_ranges(rows + i * ld + first, rows + i * ld + first + count, rows + p * ld + first);
        }
    }
}

// The LU factors of a copy of `a` (of its transpose, see squareCopy).
template <class Lapack, class Matrix>
Result factorCopy(const Matrix& a, WorkArray<Lapack>& lu, std::vector<lapack_int>& pivots)
{
    lu = squareCopy<Lapack>(a);
    return factorize(lu.data(), a.rows(), static_cast<lapack_int>(a.rows()), pivots);
}

// Solves a x = b (or a^T x = b) in place of b with the factors of a's
// transpose, the right-hand sides copied in as column-major columns.
template <class Lapack, class Matrix>
void solveWithFactors(System system, const WorkArray<Lapack>& lu, const std::vector<lapack_int>& pivots, Matrix& b,
                      WorkArray<Lapack>& columns)
{
    if constexpr (std::is_same_v<Lapack, double>) {
        if (system == System::Plain)
            return solveInPlace(lu, pivots, b);
    }
    const ae_int_t n = b.rows();
    const ae_int_t m = b.cols();
    sizeWork(columns, static_cast<std::size_t>(n * m));
    exchangeLayout(b, columns, false);
    solveLu(system, static_cast<lapack_int>(n), static_cast<lapack_int>(m), lu, pivots, columns);
    exchangeLayout(b, columns, true);
}

template <class Matrix>
Result solveShape(ae_int_t rows, ae_int_t cols, const Matrix& b)
{
    if (cols != rows || b.rows() != rows)
        return badShape("solve with a " + std::to_string(rows) + " x " + std::to_string(cols) + " matrix and " +
                        std::to_string(b.rows()) + " right-hand-side rows");
    return ok();
}

template <class Lapack, class Matrix>
Result solveByTransposedFactors(System system, const Matrix& a, Matrix& b)
{
    if (Result shape = solveShape(a.rows(), a.cols(), b); !shape)
        return shape;
    if (a.rows() == 0 || b.cols() == 0)
        return ok();
    WorkArray<Lapack> lu;
    std::vector<lapack_int> pivots;
    if (Result factored = factorCopy(a, lu, pivots); !factored)
        return factored;
    WorkArray<Lapack> columns;
    solveWithFactors(system, lu, pivots, b, columns);
    return ok();
}

// A square matrix transposed where it lies, in tiles that stay in the cache,
// on all threads (each tile pair is swapped by one).
void transposeInPlace(alglib::real_2d_array& a)
{
    constexpr ae_int_t tile = 64;
    const ae_int_t n = a.rows();
    const ae_int_t tiles = (n + tile - 1) / tile;
#pragma omp parallel for schedule(dynamic, 1)
    for (ae_int_t ti = 0; ti < tiles; ++ti) {
        for (ae_int_t tj = ti; tj < tiles; ++tj) {
            const ae_int_t iEnd = std::min(n, (ti + 1) * tile);
            const ae_int_t jEnd = std::min(n, (tj + 1) * tile);
            for (ae_int_t i = ti * tile; i < iEnd; ++i)
                for (ae_int_t j = ti == tj ? i + 1 : tj * tile; j < jEnd; ++j)
                    std::swap(a[i][j], a[j][i]);
        }
    }
}

}  // namespace

Result svd(const alglib::real_2d_array& a, alglib::real_1d_array& s, alglib::real_2d_array& u,
           alglib::real_2d_array& vt)
{
    const ae_int_t m = a.rows();
    const ae_int_t n = a.cols();
    const ae_int_t k = std::min(m, n);
    s.setlength(k);
    u.setlength(m, k);
    vt.setlength(k, n);
    if (k == 0)
        return ok();
    std::vector<double> work(static_cast<std::size_t>(m * n));
    for (ae_int_t i = 0; i < m; ++i)
        std::copy_n(&a[i][0], n, work.data() + i * n);
    std::vector<double> superb(static_cast<std::size_t>(k));
    const lapack_int info = LAPACKE_dgesvd(LAPACK_ROW_MAJOR, 'S', 'S', static_cast<lapack_int>(m),
                                           static_cast<lapack_int>(n), work.data(),
                                           static_cast<lapack_int>(n), s.getcontent(), data(u), stride(u),
                                           data(vt), stride(vt), superb.data());
    if (info != 0)
        return {Status::Singular, "The singular-value decomposition did not converge."};
    return ok();
}

Result invert(alglib::real_2d_array& a)
{
    return invertSquare<double>(a, true);
}

Result invert(alglib::complex_2d_array& a)
{
    return invertSquare<lapack_complex_double>(a, true);
}

Result invertInPlace(alglib::real_2d_array& a)
{
    return invertSquare<double>(a, false);
}

Result invertInPlace(alglib::complex_2d_array& a)
{
    return invertSquare<lapack_complex_double>(a, false);
}

SteppedInverse::SteppedInverse(alglib::real_2d_array& a) : n_(a.rows())
{
    if (a.cols() != n_) {
        result_ = badShape("inverse of a non-square matrix");
        finished_ = true;
        return;
    }
    if (n_ == 0) {
        finished_ = true;
        return;
    }
    a_ = &a[0][0];
    ld_ = stride(a);
    const double n = static_cast<double>(n_);
    total_ = 2.0 / 3.0 * n * n * n;
    if (n_ <= inverseBlockWidth) {
        total_ += 4.0 / 3.0 * n * n * n;
        return;
    }
    total_ += n * n * n / 3.0;
    blockStart_ = (n_ - 1) / inverseBlockWidth * inverseBlockWidth;
    for (ae_int_t first = blockStart_; first >= 0; first -= inverseBlockWidth)
        total_ += blockColumnWork(first);
}

void SteppedInverse::runStep()
{
    if (finished_)
        return;
    const double n = static_cast<double>(n_);
    const auto order = static_cast<lapack_int>(n_);
    switch (next_) {
    case Step::Factor:
        result_ = factorize(a_, n_, ld_, pivots_);
        finished_ = !result_;
        done_ += 2.0 / 3.0 * n * n * n;
        next_ = Step::InvertUpper;
        return;
    case Step::InvertUpper:
        // A matrix of one block column: dgetri's unblocked code, whole.
        if (n_ <= inverseBlockWidth) {
            if (inverseFromFactors(a_, order, ld_, pivots_) != 0)
                result_ = singular(n_);
            done_ = total_;
            finished_ = true;
            return;
        }
        if (LAPACKE_dtrtri_work(LAPACK_COL_MAJOR, 'U', 'N', order, a_, ld_) != 0) {
            result_ = singular(n_);
            finished_ = true;
            return;
        }
        sizeWork(lowerBlock_, static_cast<std::size_t>(n_ * inverseBlockWidth));
        done_ += n * n * n / 3.0;
        next_ = Step::BlockColumns;
        return;
    case Step::BlockColumns:
        invertBlockColumn();
        return;
    }
}

// One pass of dgetri's blocked loop: inv(A) L = inv(U) solved for the block
// column at blockStart_, the columns right of it being done; after the first
// block column, the column exchanges of the factors undone from the last.
void SteppedInverse::invertBlockColumn()
{
    const ae_int_t first = blockStart_;
    const ae_int_t width = std::min(inverseBlockWidth, n_ - first);
    const auto at = [this](ae_int_t i, ae_int_t j) -> double& { return a_[i + j * ld_]; };
    for (ae_int_t j = first; j < first + width; ++j)
        for (ae_int_t i = j + 1; i < n_; ++i) {
            lowerBlock_[static_cast<std::size_t>(i + (j - first) * n_)] = at(i, j);
            at(i, j) = 0.0;
        }
    const auto order = static_cast<int>(n_);
    if (first + width < n_)
        cblas_dgemm(CblasColMajor, CblasNoTrans, CblasNoTrans, order, static_cast<int>(width),
                    static_cast<int>(n_ - first - width), -1.0, &at(0, first + width), ld_,
                    &lowerBlock_[static_cast<std::size_t>(first + width)], order, 1.0, &at(0, first), ld_);
    cblas_dtrsm(CblasColMajor, CblasRight, CblasLower, CblasNoTrans, CblasUnit, order, static_cast<int>(width), 1.0,
                &lowerBlock_[static_cast<std::size_t>(first)], order, &at(0, first), ld_);
    done_ += blockColumnWork(first);
    if (first > 0) {
        blockStart_ -= inverseBlockWidth;
        return;
    }
    for (ae_int_t j = n_ - 2; j >= 0; --j) {
        const ae_int_t p = pivots_[static_cast<std::size_t>(j)] - 1;
        if (p != j)
            cblas_dswap(order, &at(0, j), 1, &at(0, p), 1);
    }
    done_ = total_;
    finished_ = true;
}

// The product and the triangular solve of the block column at `first`.
double SteppedInverse::blockColumnWork(ae_int_t first) const
{
    const double n = static_cast<double>(n_);
    const double width = static_cast<double>(std::min(inverseBlockWidth, n_ - first));
    return 2.0 * n * width * (n - static_cast<double>(first) - width) + n * width * width;
}

Result solve(const alglib::real_2d_array& a, alglib::real_2d_array& b)
{
    return solveByTransposedFactors<double>(System::Plain, a, b);
}

Result solveTransposed(const alglib::real_2d_array& a, alglib::real_2d_array& b)
{
    return solveByTransposedFactors<double>(System::Transposed, a, b);
}

Result solve(const alglib::complex_2d_array& a, alglib::complex_2d_array& b)
{
    return solveByTransposedFactors<lapack_complex_double>(System::Plain, a, b);
}

Result solve(const alglib::real_2d_array& a, alglib::real_1d_array& b)
{
    alglib::real_2d_array column;
    column.setlength(b.length(), 1);
    for (ae_int_t i = 0; i < b.length(); ++i)
        column[i][0] = b[i];
    Result result = solve(a, column);
    if (result) {
        for (ae_int_t i = 0; i < b.length(); ++i)
            b[i] = column[i][0];
    }
    return result;
}

Result multiply(double alpha, const alglib::real_2d_array& a, Op opA, const alglib::real_2d_array& b,
                Op opB, double beta, alglib::real_2d_array& c)
{
    if (Result shape = checkProductShape(a, opA, b, opB, c); !shape)
        return shape;
    const ae_int_t k = colsOf(a, opA);
    if (c.rows() == 0 || c.cols() == 0)
        return ok();
    if (k == 0) {
        for (ae_int_t i = 0; i < c.rows(); ++i)
            for (ae_int_t j = 0; j < c.cols(); ++j)
                c[i][j] = beta == 0.0 ? 0.0 : beta * c[i][j];
        return ok();
    }
    cblas_dgemm(CblasRowMajor, blasOp(opA), blasOp(opB), static_cast<int>(c.rows()),
                static_cast<int>(c.cols()), static_cast<int>(k), alpha, data(a), stride(a), data(b),
                stride(b), beta, data(c), stride(c));
    return ok();
}

Result multiply(alglib::complex alpha, const alglib::complex_2d_array& a, Op opA,
                const alglib::complex_2d_array& b, Op opB, alglib::complex beta,
                alglib::complex_2d_array& c)
{
    if (Result shape = checkProductShape(a, opA, b, opB, c); !shape)
        return shape;
    const ae_int_t k = colsOf(a, opA);
    if (c.rows() == 0 || c.cols() == 0)
        return ok();
    if (k == 0) {
        for (ae_int_t i = 0; i < c.rows(); ++i)
            for (ae_int_t j = 0; j < c.cols(); ++j)
                c[i][j] = beta == alglib::complex(0.0) ? alglib::complex(0.0) : beta * c[i][j];
        return ok();
    }
    cblas_zgemm(CblasRowMajor, blasOp(opA), blasOp(opB), static_cast<int>(c.rows()),
                static_cast<int>(c.cols()), static_cast<int>(k), &alpha, data(a), stride(a), data(b),
                stride(b), &beta, data(c), stride(c));
    return ok();
}

Result multiply(const alglib::real_2d_array& a, const alglib::real_1d_array& x, alglib::real_1d_array& y)
{
    if (a.cols() != x.length())
        return badShape(std::to_string(a.rows()) + " x " + std::to_string(a.cols()) +
                        " matrix times a vector of " + std::to_string(x.length()));
    y.setlength(a.rows());
    if (a.rows() == 0)
        return ok();
    if (a.cols() == 0) {
        for (ae_int_t i = 0; i < a.rows(); ++i)
            y[i] = 0.0;
        return ok();
    }
    cblas_dgemv(CblasRowMajor, CblasNoTrans, static_cast<int>(a.rows()), static_cast<int>(a.cols()), 1.0,
                data(a), stride(a), x.getcontent(), 1, 0.0, y.getcontent(), 1);
    return ok();
}


Result addProduct(const WorkArray<double>& x, const WorkArray<double>& y, ae_int_t k, alglib::real_2d_array& c)
{
    const ae_int_t n = c.rows();
    const ae_int_t m = c.cols();
    if (k < 0 || x.size() != static_cast<std::size_t>(n * k) || y.size() != static_cast<std::size_t>(k * m))
        return badShape("product of " + std::to_string(n) + " x " + std::to_string(k) + " and " +
                        std::to_string(k) + " x " + std::to_string(m) + " added to " + std::to_string(n) + " x " +
                        std::to_string(m));
    if (n == 0 || m == 0 || k == 0)
        return ok();
    // Column-major, c's storage is c^T, which gains y^T x^T.
    cblas_dgemm(CblasColMajor, CblasNoTrans, CblasTrans, static_cast<int>(m), static_cast<int>(n),
                static_cast<int>(k), 1.0, y.data(), static_cast<int>(m), x.data(), static_cast<int>(n), 1.0,
                data(c), stride(c));
    return ok();
}

Result completeBasis(const alglib::real_2d_array& a, alglib::real_2d_array& basis)
{
    const ae_int_t n = a.rows();
    const ae_int_t m = a.cols();
    if (m > n)
        return badShape("a basis of " + std::to_string(n) + " rows completed from " + std::to_string(m) +
                        " columns");
    setLengthForWriting(basis, n, n);
    if (n == 0)
        return ok();
    // LAPACK works column-major in the basis's own storage, which so holds Q
    // transposed: a's columns go in as its first rows. The rest is zeroed, as
    // LAPACKE refuses storage that holds a NaN, though LAPACK overwrites it.
    double* q = &basis[0][0];
    const lapack_int ld = stride(basis);
#pragma omp parallel for
    for (ae_int_t i = 0; i < n; ++i)
        std::fill_n(&basis[i][0], n, 0.0);
    for (ae_int_t c = 0; c < m; ++c)
        for (ae_int_t i = 0; i < n; ++i)
            q[c * ld + i] = a[i][c];
    std::vector<double> tau(static_cast<std::size_t>(std::max<ae_int_t>(m, 1)));
    const auto rows = static_cast<lapack_int>(n);
    const auto reflectors = static_cast<lapack_int>(m);
    if ((m > 0 && LAPACKE_dgeqrf(LAPACK_COL_MAJOR, rows, reflectors, q, ld, tau.data()) != 0) ||
        LAPACKE_dorgqr(LAPACK_COL_MAJOR, rows, rows, reflectors, q, ld, tau.data()) != 0)
        return {Status::Singular, "The QR factorisation of the " + std::to_string(n) + " x " + std::to_string(m) +
                                      " matrix failed."};
    transposeInPlace(basis);
    for (ae_int_t i = 0; i < n; ++i)
        for (ae_int_t c = 0; c < m; ++c)
            basis[i][c] = a[i][c];
    return ok();
}

// LuFactors keeps LAPACK's pivots without its header.
static_assert(std::is_same_v<lapack_int, int>);

Result LuFactors::factor(const alglib::real_2d_array& a)
{
    n_ = 0;
    if (a.cols() != a.rows())
        return badShape("LU factors of a " + std::to_string(a.rows()) + " x " + std::to_string(a.cols()) +
                        " matrix");
    if (Result factored = factorCopy(a, lu_, pivots_); !factored) {
        lu_.clear();
        return factored;
    }
    n_ = a.rows();
    return ok();
}

Result LuFactors::solve(alglib::real_2d_array& b)
{
    if (Result shape = solveShape(n_, n_, b); !shape)
        return shape;
    if (n_ == 0 || b.cols() == 0)
        return ok();
    solveInPlace(lu_, pivots_, b);
    return ok();
}

Result LuFactors::inverseColumns(const std::vector<ae_int_t>& indices, WorkArray<double>& columns) const
{
    const auto k = static_cast<ae_int_t>(indices.size());
    for (const ae_int_t index : indices)
        if (index < 0 || index >= n_)
            return badShape("column " + std::to_string(index) + " of the inverse of a " + std::to_string(n_) +
                            " x " + std::to_string(n_) + " matrix");
    sizeWork(columns, static_cast<std::size_t>(n_ * k));
    if (n_ == 0 || k == 0)
        return ok();
#pragma omp parallel for if (n_ * k > 65536)
    for (ae_int_t c = 0; c < k; ++c) {
        double* column = columns.data() + c * n_;
        std::fill_n(column, n_, 0.0);
        column[indices[static_cast<std::size_t>(c)]] = 1.0;
    }
    // With the factors P L U of a^T, a^-1 = P L^-T U^-T, solved as LAPACK
    // solves a x = b. A column of the identity is zero above its one, and so
    // is its image by U^-T: a block of columns is solved with U^T from its
    // first one down only.
    constexpr ae_int_t block = 256;
    const auto order = static_cast<int>(n_);
    for (ae_int_t first = 0; first < k; first += block) {
        const ae_int_t count = std::min(block, k - first);
        const auto begin = indices.begin() + first;
        const ae_int_t top = *std::min_element(begin, begin + count);
        cblas_dtrsm(CblasColMajor, CblasLeft, CblasUpper, CblasTrans, CblasNonUnit, static_cast<int>(n_ - top),
                    static_cast<int>(count), 1.0, lu_.data() + top * n_ + top, order,
                    columns.data() + first * n_ + top, order);
    }
    cblas_dtrsm(CblasColMajor, CblasLeft, CblasLower, CblasTrans, CblasUnit, order, static_cast<int>(k), 1.0,
                lu_.data(), order, columns.data(), order);
    LAPACKE_dlaswp(LAPACK_COL_MAJOR, static_cast<lapack_int>(k), columns.data(), order, 1, order, pivots_.data(), -1);
    return ok();
}

}  // namespace aero::linalg
