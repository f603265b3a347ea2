#include "model/float_linear_algebra.h"

#include <algorithm>
#include <cmath>
#include <cstddef>

#include "model/aero_model_data.h"

namespace aero {

namespace {

// Columns back-substituted together, one vector lane each; every lane repeats
// the scalar order of operations, so the results are those of one column at a
// time.
constexpr std::size_t lanes = 16;

struct Rotation {
    std::size_t row;
    float c, s;
};

// Square float matrix, row-major.
class FloatSquare {
public:
    explicit FloatSquare(std::size_t n) : n_(n), values_(n * n, 0.0f) {}
    float* row(std::size_t i) { return values_.data() + i * n_; }
    const float* row(std::size_t i) const { return values_.data() + i * n_; }

private:
    std::size_t n_;
    std::vector<float> values_;
};

bool usableInput(const DoubleRows& a)
{
    const std::size_t n = a.size();
    for (const std::vector<double>& row : a) {
        if (row.size() < n)
            return false;
        for (std::size_t j = 0; j < n; ++j) {
            if (!std::isfinite(row[j]))
                return false;
        }
    }
    return true;
}

// The rotations that zero column k below the diagonal, in row order. Each
// one depends on the diagonal entry as the previous ones left it, and only
// column k decides them, so they are found before the other columns turn.
std::vector<Rotation> columnRotations(FloatSquare& r, std::size_t n, std::size_t k)
{
    std::vector<Rotation> rotations;
    float diagonal = r.row(k)[k];
    for (std::size_t i = k + 1; i < n; ++i) {
        const float below = r.row(i)[k];
        const float squares = diagonal * diagonal + below * below;
        if (below == 0.0f || squares == 0.0f)
            continue;
        const float length = std::sqrt(squares);
        const Rotation rotation{i, diagonal / length, below / length};
        diagonal = rotation.c * diagonal + rotation.s * below;
        rotations.push_back(rotation);
    }
    r.row(k)[k] = diagonal;
    return rotations;
}

// Rows k and i of `m`, columns [first, n), turned by each rotation in turn.
void rotateRows(FloatSquare& m, std::size_t n, std::size_t k, const std::vector<Rotation>& rotations,
                std::size_t first)
{
    float* pivotRow = m.row(k);
    for (const Rotation& rot : rotations) {
        float* other = m.row(rot.row);
        for (std::size_t j = first; j < n; ++j) {
            const float a = pivotRow[j];
            const float b = other[j];
            pivotRow[j] = rot.c * a + rot.s * b;
            other[j] = -rot.s * a + rot.c * b;
        }
    }
}

// Columns [first, first + count) of R^-1 Q.
void backSubstitute(const FloatSquare& r, const FloatSquare& q, std::size_t n, std::size_t first,
                    std::size_t count, DoubleRows& x)
{
    std::vector<float> z(n * lanes, 0.0f);
    for (std::size_t i = n; i-- > 0;) {
        const float* rRow = r.row(i);
        float sum[lanes] = {};
        for (std::size_t j = i + 1; j < n; ++j) {
            const float* zj = &z[j * lanes];
            for (std::size_t l = 0; l < lanes; ++l)
                sum[l] += rRow[j] * zj[l];
        }
        // y = Q e_c is column c of Q.
        const float* y = q.row(i) + first;
        float* zi = &z[i * lanes];
        for (std::size_t l = 0; l < count; ++l)
            zi[l] = (y[l] - sum[l]) / rRow[i];
    }
    for (std::size_t i = 0; i < n; ++i) {
        for (std::size_t l = 0; l < count; ++l)
            x[i][first + l] = static_cast<double>(z[i * lanes + l]);
    }
}

}  // namespace

bool givensLeastSquares(AeroModelData& model, const DoubleRows& a, DoubleRows& x)
{
    if (!usableInput(a))
        return false;
    const std::size_t n = a.size();
    FloatSquare r(n), q(n);
    for (std::size_t i = 0; i < n; ++i) {
        for (std::size_t j = 0; j < n; ++j)
            r.row(i)[j] = static_cast<float>(a[i][j]);
        q.row(i)[i] = 1.0f;
    }

    // Left of the diagonal R is already zero and stays so: only the columns
    // right of k turn.
    for (std::size_t k = 0; k < n; ++k) {
        const std::vector<Rotation> rotations = columnRotations(r, n, k);
        rotateRows(r, n, k, rotations, k + 1);
        rotateRows(q, n, k, rotations, 0);
        model.ui->progressStep();
    }

    bool regular = true;
    for (std::size_t i = 0; i < n; ++i)
        regular = regular && r.row(i)[i] != 0.0f;

    x.resize(n);
    for (std::vector<double>& row : x)
        row.resize(std::max(row.size(), n));
    for (std::size_t first = 0; first < n; first += lanes) {
        const std::size_t count = std::min(lanes, n - first);
        backSubstitute(r, q, n, first, count, x);
        for (std::size_t c = 0; c < count; ++c)
            model.ui->progressStep();
    }
    return regular;
}

}  // namespace aero
