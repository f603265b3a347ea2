#pragma once
// A dense matrix of doubles whose handles share one reference-counted
// representation; a write through a handle first gives it a private copy when
// the representation is shared. Released representations are kept in a small
// cache so that a later request for the same shape reuses their storage.
// GUI thread only: nothing here is synchronised.

#include <cstddef>
#include <memory>
#include <vector>

namespace aero {

struct SharedMatrixRep {
    std::unique_ptr<double[]> data;  // rows * cols elements, row-major
    std::size_t rows = 0;
    std::size_t cols = 0;
    int refCount = 1;
};

class SharedMatrix;

// Process-wide cache of up to four released representations, the most recently
// released in slot 0.
class SharedMatrixRepCache {
public:
    static constexpr int slotCount = 4;

    // A representation of that shape with refCount 1: a cached one of exactly the
    // same rows and cols (with the values its last user left), else a new one
    // filled with zeros.
    static SharedMatrixRep* acquire(std::size_t rows, std::size_t cols);
    // Gives back the handle's representation (its refCount reached 0); the
    // handle's pointer is null afterwards.
    static void release(SharedMatrix& handle);

    // For inspection.
    static const SharedMatrixRep* slot(int i) { return slots_[i]; }
    static int liveCount() { return liveCount_; }

private:
    static SharedMatrixRep* slots_[slotCount];
    static int liveCount_;
    static int nestingCount_;  // the slots are used only when no other acquire/release is active
};

class SharedMatrixElementRef {
public:
    SharedMatrixElementRef(SharedMatrix& matrix, std::size_t index) : matrix_(&matrix), index_(index) {}
    // Unshares the handle's representation first when it is shared.
    double& operator=(const double& value);

private:
    SharedMatrix* matrix_;
    std::size_t index_;
};

class SharedMatrixRow {
public:
    SharedMatrixRow(SharedMatrix& matrix, std::size_t start, std::size_t size, std::size_t stride)
        : matrix_(&matrix), start_(start), size_(size), stride_(stride)
    {
    }
    SharedMatrixElementRef operator[](std::size_t j) const
    {
        return SharedMatrixElementRef(*matrix_, start_ + j * stride_);
    }
    std::size_t size() const { return size_; }

private:
    SharedMatrix* matrix_;  // the handle, so that a later private copy is reached too
    std::size_t start_;
    std::size_t size_;
    std::size_t stride_;
};

class SharedMatrix {
public:
    SharedMatrix();
    ~SharedMatrix();
    // Copies share the representation; a write then unshares.
    SharedMatrix(const SharedMatrix& other);
    SharedMatrix& operator=(const SharedMatrix& other);

    // New shape keeping the elements present in both shapes, the others set to
    // `fill`. The same shape changes nothing, not even elements other than fill.
    void resize(std::size_t rows, std::size_t cols, const double& fill);

    std::size_t rows() const { return rep_->rows; }
    std::size_t cols() const { return rep_->cols; }

    SharedMatrixRow operator[](std::size_t i) { return row(i); }
    SharedMatrixRow operator[](int i) { return row(static_cast<std::size_t>(static_cast<long>(i))); }
    SharedMatrixRow row(std::size_t i) { return SharedMatrixRow(*this, i * rep_->cols, rep_->cols, 1); }

    // Element (i, j) of the current representation, without unsharing.
    const double& element(std::size_t i, std::size_t j) const { return rep_->data[i * rep_->cols + j]; }

    bool isShared() const { return rep_->refCount > 1; }
    void unshare();

private:
    friend class SharedMatrixRepCache;
    friend class SharedMatrixElementRef;
    void detach();

    SharedMatrixRep* rep_;
};

// M times v: entry i = sum over j < M.cols() of M(i, j) v[j]. v must hold at
// least M.cols() entries.
std::vector<double> operator*(const SharedMatrix& m, const std::vector<double>& v);

}  // namespace aero
