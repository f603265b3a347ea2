#include "model/surface_spline.h"

#include <algorithm>
#include <cmath>
#include <cstdint>

#include "model/dense_linear_algebra.h"

namespace aero {

namespace {

// Rows of box points evaluated per product, which bounds the working storage.
constexpr std::size_t rowChunk = 1024;
// Fewer rows are not worth waking the other threads for.
constexpr std::size_t parallelRows = 64;

double squaredDistance(const SplinePoint& a, const SplinePoint& b)
{
    const double dx = a[0] - b[0], dy = a[1] - b[1], dz = a[2] - b[2];
    return dx * dx + dy * dy + dz * dz;
}

double kernel(double s)
{
    return s > 0.0 ? s * std::log(s) : 0.0;
}

struct PrincipalAxes {
    SplinePoint centroid{};
    std::array<SplinePoint, 3> axes{};  // largest extent first
    std::array<double, 3> extents{};    // root-mean-square spread along each axis
};

PrincipalAxes principalAxes(const std::vector<SplinePoint>& points)
{
    PrincipalAxes result;
    for (const SplinePoint& p : points)
        for (int c = 0; c < 3; ++c)
            result.centroid[c] += p[c] / static_cast<double>(points.size());
    alglib::real_2d_array scatter;
    scatter.setlength(3, 3);
    for (int r = 0; r < 3; ++r)
        for (int c = 0; c < 3; ++c)
            scatter[r][c] = 0.0;
    for (const SplinePoint& p : points)
        for (int r = 0; r < 3; ++r)
            for (int c = 0; c < 3; ++c)
                scatter[r][c] += (p[r] - result.centroid[r]) * (p[c] - result.centroid[c]);
    alglib::real_1d_array spread;
    alglib::real_2d_array u, vt;
    linalg::svd(scatter, spread, u, vt);
    for (int k = 0; k < 3; ++k) {
        result.extents[k] = std::sqrt(std::max(0.0, spread[k]) / static_cast<double>(points.size()));
        result.axes[k] = {vt[k][0], vt[k][1], vt[k][2]};
    }
    return result;
}

}  // namespace

SurfaceSpline::Status SurfaceSpline::build(const std::vector<SplinePoint>& points, std::string& why)
{
    pointCount_ = points.size();
    if (points.size() < 3) {
        why = "fewer than three GRID points";
        return Status::Degenerate;
    }
    const PrincipalAxes principal = principalAxes(points);
    if (!(principal.extents[1] > flatness * principal.extents[0])) {
        why = "the GRID points lie on one line";
        return Status::Degenerate;
    }
    form_ = principal.extents[2] > flatness * principal.extents[0] ? Form::Spatial : Form::Planar;
    origin_ = principal.centroid;
    axisU_ = principal.axes[0];
    axisV_ = principal.axes[1];
    local_.clear();
    for (const SplinePoint& p : points)
        local_.push_back(local(p));

    const std::size_t terms = termCount();
    const std::size_t n = points.size();
    const auto m = static_cast<alglib::ae_int_t>(terms + n);
    alglib::real_2d_array system;
    system.setlength(m, m);
    for (alglib::ae_int_t r = 0; r < m; ++r)
        std::fill_n(system[r], m, 0.0);
    for (std::size_t i = 0; i < n; ++i) {
        const auto row = static_cast<alglib::ae_int_t>(terms + i);
        system[0][row] = system[row][0] = 1.0;
        for (std::size_t c = 1; c < terms; ++c)
            system[c][row] = system[row][c] = local_[i][c - 1];
        for (std::size_t j = 0; j < n; ++j)
            system[row][static_cast<alglib::ae_int_t>(terms + j)] = kernel(squaredDistance(local_[i], local_[j]));
    }
    const linalg::Result inverted = linalg::invert(system);
    if (!inverted) {
        why = inverted.message;
        return Status::Singular;
    }
    valueColumns_.setlength(m, static_cast<alglib::ae_int_t>(n));
    for (alglib::ae_int_t r = 0; r < m; ++r)
        std::copy_n(system[r] + terms, n, valueColumns_[r]);
    return Status::Ok;
}

std::vector<double> SurfaceSpline::valueWeights(const std::vector<SplinePoint>& at) const
{
    return weightsAt(Row::Value, at);
}

std::vector<double> SurfaceSpline::slopeWeights(const std::vector<SplinePoint>& at) const
{
    return weightsAt(Row::Slope, at);
}

SplinePoint SurfaceSpline::local(const SplinePoint& p) const
{
    if (form_ == Form::Spatial)
        return p;
    SplinePoint d{};
    for (int c = 0; c < 3; ++c)
        d[c] = p[c] - origin_[c];
    return {d[0] * axisU_[0] + d[1] * axisU_[1] + d[2] * axisU_[2],
            d[0] * axisV_[0] + d[1] * axisV_[1] + d[2] * axisV_[2], 0.0};
}

// The spline's terms at p, or their derivatives along the global x axis.
void SurfaceSpline::row(Row kind, const SplinePoint& p, double* terms) const
{
    const std::size_t polynomial = termCount();
    const SplinePoint lp = local(p);
    if (kind == Row::Value) {
        terms[0] = 1.0;
        for (std::size_t c = 1; c < polynomial; ++c)
            terms[c] = lp[c - 1];
        for (std::size_t j = 0; j < local_.size(); ++j)
            terms[polynomial + j] = kernel(squaredDistance(lp, local_[j]));
        return;
    }
    // d(local)/dx: the x axis itself, or its components along the plane's axes.
    const SplinePoint dx = form_ == Form::Spatial ? SplinePoint{1.0, 0.0, 0.0}
                                                  : SplinePoint{axisU_[0], axisV_[0], 0.0};
    terms[0] = 0.0;
    for (std::size_t c = 1; c < polynomial; ++c)
        terms[c] = dx[c - 1];
    for (std::size_t j = 0; j < local_.size(); ++j) {
        const double s = squaredDistance(lp, local_[j]);
        if (s > 0.0) {
            const double ds = 2.0 * ((lp[0] - local_[j][0]) * dx[0] + (lp[1] - local_[j][1]) * dx[1] +
                                     (lp[2] - local_[j][2]) * dx[2]);
            terms[polynomial + j] = (1.0 + std::log(s)) * ds;
        } else {
            terms[polynomial + j] = 0.0;
        }
    }
}

std::vector<double> SurfaceSpline::weightsAt(Row kind, const std::vector<SplinePoint>& at) const
{
    const auto n = static_cast<alglib::ae_int_t>(local_.size());
    const auto m = static_cast<alglib::ae_int_t>(termCount() + local_.size());
    std::vector<double> weights(at.size() * local_.size());
    alglib::real_2d_array terms, chunk;
    for (std::size_t start = 0; start < at.size(); start += rowChunk) {
        const std::size_t count = std::min(rowChunk, at.size() - start);
        const auto rows = static_cast<alglib::ae_int_t>(count);
        terms.setlength(rows, m);
        chunk.setlength(rows, n);
#pragma omp parallel for schedule(static) if (count >= parallelRows)
        for (std::int64_t r = 0; r < static_cast<std::int64_t>(count); ++r)
            row(kind, at[start + static_cast<std::size_t>(r)], terms[r]);
        // The shapes agree by construction.
        linalg::multiply(1.0, terms, linalg::Op::None, valueColumns_, linalg::Op::None, 0.0, chunk);
        for (alglib::ae_int_t r = 0; r < rows; ++r)
            std::copy_n(chunk[r], n, weights.data() + (start + static_cast<std::size_t>(r)) * local_.size());
    }
    return weights;
}

}  // namespace aero
