#pragma once
// Dense linear algebra on ALGLIB containers, computed by LAPACK and BLAS
// (OpenBLAS, which runs on all processors). Every inverse, solve, product and
// singular-value decomposition of the programs goes through here. A singular
// matrix is reported, never turned into zeros or garbage.

#include <memory>
#include <string>
#include <type_traits>
#include <utility>
#include <vector>

#include <libalglib/ap.h>

namespace aero::linalg {

enum class Status { Ok, Singular, InvalidShape };

// Leaves the elements a work array grows by unset: every work array is
// written whole right after it is sized, on all threads, so that its pages
// are first touched there and not by one thread writing zeros first.
template <class T>
struct UnsetAllocator : std::allocator<T> {
    template <class U>
    struct rebind {
        using other = UnsetAllocator<U>;
    };
    UnsetAllocator() = default;
    template <class U>
    UnsetAllocator(const UnsetAllocator<U>&) noexcept
    {
    }
    template <class U>
    void construct(U* place) noexcept(std::is_nothrow_default_constructible_v<U>)
    {
        ::new (static_cast<void*>(place)) U;
    }
    template <class U, class... Args>
    void construct(U* place, Args&&... args)
    {
        ::new (static_cast<void*>(place)) U(std::forward<Args>(args)...);
    }
};

template <class T>
using WorkArray = std::vector<T, UnsetAllocator<T>>;

struct Result {
    Status status = Status::Ok;
    std::string message;  // empty when Ok

    explicit operator bool() const { return status == Status::Ok; }
};

// a := inverse(a). A singular matrix, or one whose LU factor has a pivot below
// n * machine epsilon of the largest, leaves `a` unchanged.
Result invert(alglib::real_2d_array& a);
Result invert(alglib::complex_2d_array& a);

// a := inverse(a) in a's own storage, without the copies in and out that keep
// `a` on failure: for callers that drop the matrix when it cannot be inverted.
// After a failure `a` holds nothing of use.
Result invertInPlace(alglib::real_2d_array& a);
Result invertInPlace(alglib::complex_2d_array& a);

// invertInPlace of a real matrix in steps, for a caller that tells progress
// and looks for a cancel between them: the LU factors, the inverse of U, then
// the block columns of the inverse from the last, and the column exchanges
// with the last block. The steps are the operations of invertInPlace (LAPACK's
// dgetrf and dgetri) in their order, so the inverse is the same bit for bit.
// The factors and the inverse of U are one library call each, seconds long
// at thousands of unknowns; a block column is a small part of the work.
// Steps run one at a time, each on any thread; `a` must outlive the object and
// holds nothing of use until the last step has run, nor after a failure.
class SteppedInverse {
public:
    explicit SteppedInverse(alglib::real_2d_array& a);
    bool finished() const { return finished_; }
    bool blockColumnNext() const { return !finished_ && next_ == Step::BlockColumns; }
    // The next step; a failure (a singular matrix) finishes the inverse.
    void runStep();
    // The share of the whole work (its floating-point operations) done so
    // far, from 0 to 1.
    double shareDone() const { return total_ > 0.0 ? done_ / total_ : 1.0; }
    // Ok once finished without a failure.
    const Result& result() const { return result_; }

private:
    void invertBlockColumn();
    double blockColumnWork(alglib::ae_int_t first) const;

    double* a_ = nullptr;
    alglib::ae_int_t n_ = 0;
    int ld_ = 1;
    std::vector<int> pivots_;
    WorkArray<double> lowerBlock_;  // L's block column being replaced by the inverse's
    enum class Step { Factor, InvertUpper, BlockColumns } next_ = Step::Factor;
    alglib::ae_int_t blockStart_ = 0;  // first column of the next block column
    double done_ = 0.0;
    double total_ = 0.0;
    bool finished_ = false;
    Result result_;
};

// Solves a x = b for every column of b, in place of b; `a` is not changed.
Result solve(const alglib::real_2d_array& a, alglib::real_2d_array& b);
Result solve(const alglib::real_2d_array& a, alglib::real_1d_array& b);
Result solve(const alglib::complex_2d_array& a, alglib::complex_2d_array& b);
// Solves a^T x = b for every column of b, in place of b: rows of a^-1 without
// the inverse (b the columns of the identity).
Result solveTransposed(const alglib::real_2d_array& a, alglib::real_2d_array& b);

enum class Op { None, Transpose, ConjugateTranspose };

// c := alpha op(a) op(b) + beta c; c must already have the product's shape.
Result multiply(double alpha, const alglib::real_2d_array& a, Op opA, const alglib::real_2d_array& b,
                Op opB, double beta, alglib::real_2d_array& c);
Result multiply(alglib::complex alpha, const alglib::complex_2d_array& a, Op opA,
                const alglib::complex_2d_array& b, Op opB, alglib::complex beta,
                alglib::complex_2d_array& c);

// y := a x.
Result multiply(const alglib::real_2d_array& a, const alglib::real_1d_array& x, alglib::real_1d_array& y);

// c := c + x y, x of c's rows by k stored column-major (its k columns one after
// another), y of k rows by c's columns stored row-major: a product of low
// rank added to a row-major matrix where it lies.
Result addProduct(const WorkArray<double>& x, const WorkArray<double>& y, alglib::ae_int_t k,
                  alglib::real_2d_array& c);

// a = u diag(s) vt, singular values in decreasing order; u is m x min(m,n),
// vt is min(m,n) x n.
Result svd(const alglib::real_2d_array& a, alglib::real_1d_array& s, alglib::real_2d_array& u,
           alglib::real_2d_array& vt);
// basis := a (n x m, m <= n) completed to an n x n basis: columns 0 .. m - 1
// are a's, columns m .. n - 1 an orthonormal basis of the complement of a's
// column space, those of the orthogonal factor Q of a = QR (Householder). The
// full singular-value decomposition's u holds the same ones there when n is
// at least 1.6 m, as LAPACK takes them from the same reflectors then.
Result completeBasis(const alglib::real_2d_array& a, alglib::real_2d_array& basis);

// The LU factors of a square matrix, for several solves with it; each solve
// gives what solve(a, b) gives.
class LuFactors {
public:
    // False, holding nothing, when `a` is not square or is singular.
    Result factor(const alglib::real_2d_array& a);
    // Solves a x = b in place of b.
    Result solve(alglib::real_2d_array& b);
    // The columns of a's inverse at `indices`, one after another (n entries
    // each), in place of `columns`; fastest with the indices ascending.
    Result inverseColumns(const std::vector<alglib::ae_int_t>& indices, WorkArray<double>& columns) const;

private:
    alglib::ae_int_t n_ = 0;
    WorkArray<double> lu_;  // of a's transpose, column-major
    std::vector<int> pivots_;
};

}  // namespace aero::linalg
