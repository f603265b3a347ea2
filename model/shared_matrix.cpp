#include "model/shared_matrix.h"

#include <cassert>

namespace aero {

SharedMatrixRep* SharedMatrixRepCache::slots_[slotCount] = {};
int SharedMatrixRepCache::liveCount_ = 0;
int SharedMatrixRepCache::nestingCount_ = 0;

namespace {

SharedMatrixRep* newRep(std::size_t rows, std::size_t cols)
{
    auto* rep = new SharedMatrixRep;
    rep->data.reset(new double[rows * cols]());
    rep->rows = rows;
    rep->cols = cols;
    rep->refCount = 1;
    return rep;
}

}  // namespace

SharedMatrixRep* SharedMatrixRepCache::acquire(std::size_t rows, std::size_t cols)
{
    ++liveCount_;
    ++nestingCount_;
    if (nestingCount_ == 1) {
        for (SharedMatrixRep*& slot : slots_) {
            if (slot && slot->rows == rows && slot->cols == cols) {
                SharedMatrixRep* rep = slot;
                slot = nullptr;
                --nestingCount_;
                rep->refCount = 1;
                return rep;
            }
        }
    }
    --nestingCount_;
    return newRep(rows, cols);
}

void SharedMatrixRepCache::release(SharedMatrix& handle)
{
    SharedMatrixRep* rep = handle.rep_;
    handle.rep_ = nullptr;
    --liveCount_;
    if (liveCount_ > 0) {
        SharedMatrixRep* leftOver = rep;
        ++nestingCount_;
        if (nestingCount_ == 1) {
            // Insert at slot 0 and push the others down as far as the first gap.
            leftOver = nullptr;
            SharedMatrixRep* carried = rep;
            for (SharedMatrixRep*& slot : slots_) {
                std::swap(slot, carried);
                if (!carried)
                    break;
            }
            leftOver = carried;
        }
        --nestingCount_;
        delete leftOver;
        return;
    }
    ++nestingCount_;
    for (SharedMatrixRep*& slot : slots_) {
        delete slot;
        slot = nullptr;
    }
    --nestingCount_;
    delete rep;
}

double& SharedMatrixElementRef::operator=(const double& value)
{
    if (matrix_->isShared())
        matrix_->unshare();
    double& element = matrix_->rep_->data[index_];
    element = value;
    return element;
}

SharedMatrix::SharedMatrix() : rep_(SharedMatrixRepCache::acquire(0, 0)) {}

SharedMatrix::~SharedMatrix()
{
    detach();
}

SharedMatrix::SharedMatrix(const SharedMatrix& other) : rep_(other.rep_)
{
    ++rep_->refCount;
}

SharedMatrix& SharedMatrix::operator=(const SharedMatrix& other)
{
    if (rep_ != other.rep_) {
        ++other.rep_->refCount;
        detach();
        rep_ = other.rep_;
    }
    return *this;
}

void SharedMatrix::detach()
{
    if (--rep_->refCount == 0)
        SharedMatrixRepCache::release(*this);
}

void SharedMatrix::resize(std::size_t rows, std::size_t cols, const double& fill)
{
    if (rep_->rows == rows && rep_->cols == cols)
        return;
    SharedMatrixRep* fresh = SharedMatrixRepCache::acquire(rows, cols);
    const SharedMatrixRep& old = *rep_;
    for (std::size_t i = 0; i < rows; ++i) {
        for (std::size_t j = 0; j < cols; ++j) {
            fresh->data[i * cols + j] =
                i < old.rows && j < old.cols ? old.data[i * old.cols + j] : fill;
        }
    }
    detach();
    rep_ = fresh;
}

void SharedMatrix::unshare()
{
    if (rep_->refCount == 1)
        return;
    SharedMatrixRep* copy = SharedMatrixRepCache::acquire(rep_->rows, rep_->cols);
    const std::size_t count = rep_->rows * rep_->cols;
    for (std::size_t k = 0; k < count; ++k)
        copy->data[k] = rep_->data[k];
    --rep_->refCount;
    rep_ = copy;
}

std::vector<double> operator*(const SharedMatrix& m, const std::vector<double>& v)
{
    assert(v.size() >= m.cols());
    std::vector<double> result(m.rows());
    for (std::size_t i = 0; i < m.rows(); ++i) {
        result[i] = 0.0;
        for (std::size_t j = 0; j < m.cols(); ++j)
            result[i] += m.element(i, j) * v[j];
    }
    return result;
}

}  // namespace aero
