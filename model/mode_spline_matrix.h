#pragma once
// A matrix that maps the translations of the structural GRID points to one
// kind of box point (corners, 3/4-chord slopes, 1/4-chord displacements), with
// `pointsPerBox` points a box:
//
//   row 3 (pointsPerBox b + q) + c  =  component c of point q of box b
//   column 3 g + c                  =  translation c of GRID g
//
// Each component is interpolated alone, so only entries whose row and column
// components agree can be non-zero. A dense matrix of a whole aircraft would
// take gigabytes, yet each spline only links its own boxes to its own GRIDs:
// the weights are kept as one dense block per spline.

#include <cstddef>
#include <vector>

namespace aero {

// The weights of one spline: one row per point of its boxes (box by box, the
// box's points in order), one column per GRID, row-major.
struct ModeSplineBlock {
    std::vector<std::size_t> boxes;  // positions in the model's boxes, ascending
    std::vector<std::size_t> grids;  // positions in the model's GRID points, ascending
    std::vector<double> weights;

    double* row(std::size_t r) { return weights.data() + r * grids.size(); }
    const double* row(std::size_t r) const { return weights.data() + r * grids.size(); }
};

class ModeSplineMatrix {
public:
    explicit ModeSplineMatrix(std::size_t pointsPerBox) : pointsPerBox_(pointsPerBox) {}

    // All entries zero, shaped for that many boxes and GRIDs.
    void reset(std::size_t boxCount, std::size_t gridCount);

    // Where the block shares a box and a GRID with an earlier one, its weight
    // replaces the earlier weight.
    void addBlock(ModeSplineBlock block);

    std::size_t rows() const { return 3 * pointsPerBox_ * boxCount_; }
    std::size_t cols() const { return 3 * gridCount_; }
    std::size_t pointsPerBox() const { return pointsPerBox_; }
    std::size_t boxCount() const { return boxCount_; }
    std::size_t gridCount() const { return gridCount_; }

    double element(std::size_t i, std::size_t j) const;

    const std::vector<ModeSplineBlock>& blocks() const { return blocks_; }

private:
    std::size_t pointsPerBox_;
    std::size_t boxCount_ = 0;
    std::size_t gridCount_ = 0;
    std::vector<ModeSplineBlock> blocks_;
};

// M times u, u holding at least M.cols() entries; the same sums as the dense
// product, in the same column order within each block.
std::vector<double> operator*(const ModeSplineMatrix& m, const std::vector<double>& u);

}  // namespace aero
