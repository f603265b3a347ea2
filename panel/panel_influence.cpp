#include "panel/panel_influence.h"

#include <algorithm>
#include <cmath>

#include "model/aero_model_data.h"
#include "panel/vortex_kernels.h"

namespace aero {

namespace {

// Constants of the original kernels, most of them single-precision values widened.
constexpr double farFieldFactor = 5.0;
constexpr double potentialCoefficient = -0.07957753539085388;  // about -1 / (4 pi)
constexpr double potentialEdgeTolerance = static_cast<double>(1e-6f);
constexpr double velocityTolerance = static_cast<double>(1e-5f);
// Two roundings of 4 pi = 12.5663706: each formula keeps the one it was made with.
constexpr double fourPiDouble = 12.56636;
constexpr double fourPiSingle = static_cast<double>(12.56636f);

struct EdgeSums {
    double doublet = 0.0;
    double source = 0.0;
};

// Sums over the four edges of the exact potential terms of a flat panel at the
// local point (x, y, z); the corners' own z is not used. Edges shorter than the
// tolerance (a triangle's repeated corner) add nothing.
template <bool withSource>
EdgeSums potentialEdgeSums(const PanelFrame& f, double x, double y, double z)
{
    double r[4], e[4], h[4];
    for (int k = 0; k < 4; ++k) {
        const double dx = x - f.corners[k][0], dy = y - f.corners[k][1];
        r[k] = std::sqrt(dx * dx + dy * dy + z * z);
        e[k] = dx * dx + z * z;
        h[k] = dx * dy;
    }
    EdgeSums sums;
    for (int a = 0; a < 4; ++a) {
        const int b = (a + 1) % 4;
        const double xa = f.corners[a][0], ya = f.corners[a][1];
        const double dx = f.corners[b][0] - xa, dy = f.corners[b][1] - ya;
        const double d = std::sqrt(dx * dx + dy * dy);
        if (d < potentialEdgeTolerance)
            continue;
        const double ra = dy * e[a] - dx * h[a];
        const double rb = dy * e[b] - dx * h[b];
        sums.doublet += std::atan2(z * dx * (ra * r[b] - rb * r[a]), z * z * dx * dx * r[a] * r[b] + ra * rb);
        if constexpr (withSource)
            sums.source += ((x - xa) * dy - (y - ya) * dx) / d * std::log((r[a] + r[b] + d) / (r[a] + r[b] - d));
    }
    return sums;
}

// The frame matrix has the columns l, m, n; its inverse is formed by cofactors.
void completeFrame(PanelFrame& f, const std::array<Vector3, 4>& scaledCorners)
{
    const double a[3][3] = {{f.axisL[0], f.axisM[0], f.axisN[0]},
                            {f.axisL[1], f.axisM[1], f.axisN[1]},
                            {f.axisL[2], f.axisM[2], f.axisN[2]}};
    const double det = a[0][0] * (a[1][1] * a[2][2] - a[2][1] * a[1][2]) -
                       a[0][1] * (a[1][0] * a[2][2] - a[1][2] * a[2][0]) +
                       a[0][2] * (a[1][0] * a[2][1] - a[1][1] * a[2][0]);
    const double s = 1.0 / det;
    f.inverse[0] = {s * (a[1][1] * a[2][2] - a[1][2] * a[2][1]), s * (a[0][2] * a[2][1] - a[0][1] * a[2][2]),
                    s * (a[0][1] * a[1][2] - a[0][2] * a[1][1])};
    f.inverse[1] = {s * (a[1][2] * a[2][0] - a[1][0] * a[2][2]), s * (a[0][0] * a[2][2] - a[0][2] * a[2][0]),
                    s * (a[0][2] * a[1][0] - a[0][0] * a[1][2])};
    f.inverse[2] = {s * (a[1][0] * a[2][1] - a[1][1] * a[2][0]), s * (a[0][1] * a[2][0] - a[0][0] * a[2][1]),
                    s * (a[0][0] * a[1][1] - a[0][1] * a[1][0])};
    for (int k = 0; k < 4; ++k)
        f.corners[k] = f.toLocal(scaledCorners[k]);
}

template <class Panel>
std::array<Vector3, 4> scaledCorners(const Panel& panel, const std::vector<PanelNode>& nodes)
{
    return {nodes[panel.node[0]].scaledPosition, nodes[panel.node[1]].scaledPosition,
            nodes[panel.node[2]].scaledPosition, nodes[panel.node[3]].scaledPosition};
}

template <class Panel>
PanelFrame frameOf(const Panel& panel, const std::vector<PanelNode>& nodes)
{
    PanelFrame f;
    f.origin = panel.scaledCentroid;
    f.axisL = panel.scaledTangentL;
    f.axisM = panel.scaledTangentM;
    f.axisN = panel.scaledNormal;
    f.area = panel.scaledArea;
    f.diameter = panel.diameter;
    completeFrame(f, scaledCorners(panel, nodes));
    return f;
}

Vector3 nearSourceVelocity(const PanelFrame& f, const Vector3& p, double sigma)
{
    const auto& c = f.corners;
    if (pointOnPanel(p[0], p[1], p[2], c[0][0], c[0][1], c[0][2], c[1][0], c[1][1], c[1][2], c[2][0], c[2][1],
                     c[2][2], c[3][0], c[3][1], c[3][2]))
        return {0.0, 0.0, sigma / 2.0};
    double r[4], e[4], h[4];
    for (int k = 0; k < 4; ++k) {
        const double dx = p[0] - c[k][0], dy = p[1] - c[k][1];
        r[k] = std::sqrt(dx * dx + dy * dy + p[2] * p[2]);
        e[k] = dx * dx + p[2] * p[2];
        h[k] = dx * dy;
    }
    double u = 0.0, v = 0.0, w = 0.0;
    for (int a = 0; a < 4; ++a) {
        const int b = (a + 1) % 4;
        const double dx = c[b][0] - c[a][0], dy = c[b][1] - c[a][1];
        const double d = std::sqrt(dx * dx + dy * dy);
        if (d <= velocityTolerance)
            continue;
        // The logarithm is singular on the edge itself, the arctangents in the
        // panel's plane, where they vanish off the panel.
        if (r[a] + r[b] - d > velocityTolerance) {
            const double lg = std::log((r[a] + r[b] + d) / (r[a] + r[b] - d));
            u += -(dy / d) * lg;
            v += -((c[a][0] - c[b][0]) / d) * lg;
        }
        if (std::fabs(p[2]) > velocityTolerance) {
            const double fa = dy * e[a] - dx * h[a], fb = dy * e[b] - dx * h[b];
            w += std::atan2(p[2] * dx * (fa * r[b] - fb * r[a]), p[2] * p[2] * dx * dx * r[a] * r[b] + fa * fb);
        }
    }
    const double k = sigma / fourPiSingle;
    return {k * u, k * v, k * w};
}

}  // namespace

Vector3 PanelFrame::toLocal(const Vector3& point) const
{
    const double d[3] = {point[0] - origin[0], point[1] - origin[1], point[2] - origin[2]};
    Vector3 local;
    for (int r = 0; r < 3; ++r)
        local[r] = inverse[r][0] * d[0] + inverse[r][1] * d[1] + inverse[r][2] * d[2];
    return local;
}

Vector3 PanelFrame::toGlobal(const Vector3& local) const
{
    Vector3 global;
    for (int r = 0; r < 3; ++r)
        global[r] = axisL[r] * local[0] + axisM[r] * local[1] + axisN[r] * local[2];
    return global;
}

PanelFrame bodyPanelFrame(const BodyPanel& panel, const std::vector<PanelNode>& nodes)
{
    return frameOf(panel, nodes);
}

PanelFrame wakePanelFrame(const WakePanel& panel, const std::vector<PanelNode>& nodes)
{
    return frameOf(panel, nodes);
}

std::vector<PanelFrame> bodyPanelFrames(const AeroModelData& model)
{
    std::vector<PanelFrame> frames;
    frames.reserve(model.panels.size());
    for (const BodyPanel& panel : model.panels)
        frames.push_back(bodyPanelFrame(panel, model.nodes));
    return frames;
}

UnitPotentials bodyPanelPotentials(const PanelFrame& frame, const Vector3& point)
{
    const Vector3 p = frame.toLocal(point);
    const double q = p[0] * p[0] + p[1] * p[1] + p[2] * p[2];
    const double rho = std::sqrt(q);
    if (farFieldFactor * frame.diameter > rho) {
        const EdgeSums sums = potentialEdgeSums<true>(frame, p[0], p[1], p[2]);
        const double doublet = std::fabs(p[2]) < potentialEdgeTolerance ? 0.0 : potentialCoefficient * sums.doublet;
        return {doublet, potentialCoefficient * sums.source - p[2] * doublet};
    }
    const double strength = frame.area / fourPiDouble;
    return {-strength * p[2] / (q * rho), -strength / rho};
}

double wakePanelPotential(const PanelFrame& frame, const Vector3& point)
{
    const Vector3 p = frame.toLocal(point);
    const double q = p[0] * p[0] + p[1] * p[1] + p[2] * p[2];
    const double rho = std::sqrt(q);
    if (farFieldFactor * frame.diameter > rho) {
        if (std::fabs(p[2]) < potentialEdgeTolerance)
            return 0.0;
        return potentialCoefficient * potentialEdgeSums<false>(frame, p[0], p[1], p[2]).doublet;
    }
    return -(frame.area / fourPiSingle) * p[2] / (q * rho);
}

Vector3 sourcePanelVelocity(const PanelFrame& frame, const Vector3& point, double sigma)
{
    const Vector3 p = frame.toLocal(point);
    const double q = p[0] * p[0] + p[1] * p[1] + p[2] * p[2];
    const double rho = std::sqrt(q);
    if (farFieldFactor * frame.diameter > rho)
        return frame.toGlobal(nearSourceVelocity(frame, p, sigma));
    const double k = sigma / fourPiDouble * frame.area / (q * rho);
    return frame.toGlobal({k * p[0], k * p[1], k * p[2]});
}

void sourcePanelVelocity(const AeroModelData& model, int j, double x, double y, double z, double& u, double& v,
                         double& w, double sigma)
{
    const double beta = static_cast<double>(model.beta);
    const Vector3 velocity =
        sourcePanelVelocity(bodyPanelFrame(model.panels[j], model.nodes), {x, beta * y, beta * z}, sigma);
    u = velocity[0];
    v = velocity[1];
    w = velocity[2];
}

void sourcePanelsVelocity(const AeroModelData& model, double x, double y, double z, double& u, double& v,
                          double& w)
{
    u = v = w = 0.0;
    const std::size_t count = std::min(model.panels.size(), static_cast<std::size_t>(model.sources.length()));
    for (std::size_t j = 0; j < count; ++j) {
        const Vector3 velocity =
            sourcePanelVelocity(bodyPanelFrame(model.panels[j], model.nodes), {x, y, z}, model.sources[j]);
        u += velocity[0];
        v += velocity[1];
        w += velocity[2];
    }
}

Vector3 sourcePanelsVelocity(const std::vector<PanelFrame>& frames, const alglib::real_1d_array& sources,
                             const Vector3& point)
{
    Vector3 sum{};
    const std::size_t count = std::min(frames.size(), static_cast<std::size_t>(sources.length()));
    for (std::size_t j = 0; j < count; ++j) {
        const Vector3 velocity = sourcePanelVelocity(frames[j], point, sources[j]);
        for (int k = 0; k < 3; ++k)
            sum[k] += velocity[k];
    }
    return sum;
}

}  // namespace aero
