#include "model/mode_spline_matrix.h"

#include <algorithm>

namespace aero {

namespace {

// Positions in `earlier` of the values that `later` holds too; both ascending.
std::vector<std::size_t> sharedPositions(const std::vector<std::size_t>& earlier,
                                         const std::vector<std::size_t>& later)
{
    std::vector<std::size_t> shared;
    auto a = earlier.begin();
    auto b = later.begin();
    while (a != earlier.end() && b != later.end()) {
        if (*a < *b) {
            ++a;
        } else if (*b < *a) {
            ++b;
        } else {
            shared.push_back(static_cast<std::size_t>(a - earlier.begin()));
            ++a;
            ++b;
        }
    }
    return shared;
}

// Index of `value` in the ascending `values`, or values.size().
std::size_t indexOf(const std::vector<std::size_t>& values, std::size_t value)
{
    const auto found = std::lower_bound(values.begin(), values.end(), value);
    return found != values.end() && *found == value ? static_cast<std::size_t>(found - values.begin())
                                                    : values.size();
}

}  // namespace

void ModeSplineMatrix::reset(std::size_t boxCount, std::size_t gridCount)
{
    blocks_.clear();
    boxCount_ = boxCount;
    gridCount_ = gridCount;
}

void ModeSplineMatrix::addBlock(ModeSplineBlock block)
{
    // Zeroing the earlier weights keeps the product a plain sum over blocks.
    for (ModeSplineBlock& earlier : blocks_) {
        const std::vector<std::size_t> boxes = sharedPositions(earlier.boxes, block.boxes);
        if (boxes.empty())
            continue;
        const std::vector<std::size_t> grids = sharedPositions(earlier.grids, block.grids);
        for (std::size_t k : boxes) {
            for (std::size_t q = 0; q < pointsPerBox_; ++q) {
                double* row = earlier.row(k * pointsPerBox_ + q);
                for (std::size_t j : grids)
                    row[j] = 0.0;
            }
        }
    }
    blocks_.push_back(std::move(block));
}

double ModeSplineMatrix::element(std::size_t i, std::size_t j) const
{
    const std::size_t rowsPerBox = 3 * pointsPerBox_;
    const std::size_t box = i / rowsPerBox;
    const std::size_t point = (i % rowsPerBox) / 3;
    if (i % 3 != j % 3)
        return 0.0;
    const std::size_t grid = j / 3;
    double value = 0.0;
    for (const ModeSplineBlock& block : blocks_) {
        const std::size_t k = indexOf(block.boxes, box);
        const std::size_t g = indexOf(block.grids, grid);
        if (k < block.boxes.size() && g < block.grids.size())
            value += block.row(k * pointsPerBox_ + point)[g];
    }
    return value;
}

std::vector<double> operator*(const ModeSplineMatrix& m, const std::vector<double>& u)
{
    std::vector<double> result(m.rows(), 0.0);
    const std::size_t points = m.pointsPerBox();
    for (const ModeSplineBlock& block : m.blocks()) {
        for (std::size_t k = 0; k < block.boxes.size(); ++k) {
            const std::size_t box = block.boxes[k];
            for (std::size_t q = 0; q < points; ++q) {
                const double* w = block.row(k * points + q);
                double sum[3] = {0.0, 0.0, 0.0};
                for (std::size_t j = 0; j < block.grids.size(); ++j) {
                    const double* translation = &u[3 * block.grids[j]];
                    sum[0] += w[j] * translation[0];
                    sum[1] += w[j] * translation[1];
                    sum[2] += w[j] * translation[2];
                }
                double* out = &result[3 * (points * box + q)];
                for (std::size_t c = 0; c < 3; ++c)
                    out[c] += sum[c];
            }
        }
    }
    return result;
}

}  // namespace aero
