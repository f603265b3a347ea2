#pragma once
// Thin-plate surface spline through scattered points: the interpolant
//
//   f(p) = a0 + a1 x + a2 y + a3 z + sum_j w_j U(|p - p_j|^2),  U(s) = s ln s,
//
// whose weights are fixed by the values at the points and sum_j w_j = 0,
// sum_j w_j x_j = 0 and so on. It reproduces every linear field.
//
// The polynomial needs points that span space. Structural GRID sets are often
// flat (a wing box's skin, a spar): then 1, x, y, z are dependent and the
// system is singular, or so ill-conditioned that the weights are noise. Such a
// set is splined in its best-fit plane instead, f(p) = a0 + a1 u + a2 v +
// sum_j w_j U(|p - p_j|^2 in the plane), with (u, v) the in-plane coordinates
// of p projected onto the plane.
//
// The spline is kept as the columns of the inverted system that belong to the
// point values, so the weights of the values at any point follow from one
// product, independent of the values themselves.

#include <array>
#include <string>
#include <vector>

#include <libalglib/ap.h>

namespace aero {

using SplinePoint = std::array<double, 3>;

class SurfaceSpline {
public:
    enum class Form { Spatial, Planar };
    enum class Status { Ok, Degenerate, Singular };

    // Points thinner than this fraction of their largest extent count as lying
    // in one plane (or, along two directions, on one line).
    static constexpr double flatness = 1e-3;

    // Builds the spline through the points (distinct points, in the order the
    // weight columns will have). Degenerate: fewer than three points, or all on
    // one line, so that no surface passes through them. Singular: the system
    // could not be inverted (coincident points); `why` then says so.
    Status build(const std::vector<SplinePoint>& points, std::string& why);

    Form form() const { return form_; }
    std::size_t pointCount() const { return pointCount_; }

    // One row per point of `at`, one column per spline point, row-major: the
    // weights of the point values in the spline's value, or in its
    // x-derivative, at `at`.
    std::vector<double> valueWeights(const std::vector<SplinePoint>& at) const;
    std::vector<double> slopeWeights(const std::vector<SplinePoint>& at) const;

private:
    enum class Row { Value, Slope };

    std::size_t termCount() const { return form_ == Form::Spatial ? 4 : 3; }
    // Coordinates the kernel and the polynomial see: x, y, z, or u, v, 0.
    SplinePoint local(const SplinePoint& p) const;
    void row(Row kind, const SplinePoint& p, double* terms) const;
    std::vector<double> weightsAt(Row kind, const std::vector<SplinePoint>& at) const;

    Form form_ = Form::Spatial;
    std::size_t pointCount_ = 0;
    std::vector<SplinePoint> local_;  // the points in local coordinates
    SplinePoint origin_{};
    SplinePoint axisU_{};
    SplinePoint axisV_{};
    alglib::real_2d_array valueColumns_;  // (terms + points) x points of the inverse
};

}  // namespace aero
