#include <cmath>
#include <functional>
#include <vector>

#include <gtest/gtest.h>

#include "model/aero_model_data.h"
#include "model/matrix_shape.h"
#include "panel/panel_influence.h"
#include "tests/panel/panel_test_models.h"

using namespace aero;
using panel_tests::buildModel;
using panel_tests::expectVector;

namespace {

const double fourPi = 4.0 * std::acos(-1.0);

// A unit square centred on the origin in the x-y plane, normal +z.
void unitSquareModel(AeroModelData& model, float beta = 1.0f)
{
    buildModel(model, {{-0.5, -0.5, 0}, {-0.5, 0.5, 0}, {0.5, 0.5, 0}, {0.5, -0.5, 0}}, {{0, 1, 2, 3}}, beta);
}

// Composite 8-point Gauss-Legendre over the unit square in the x-y plane.
Vector3 integrateOverSquare(const std::function<Vector3(double, double)>& f)
{
    static const double x8[4] = {0.1834346424956498, 0.5255324099163290, 0.7966664774136267, 0.9602898564975363};
    static const double w8[4] = {0.3626837833783620, 0.3137066458778873, 0.2223810344533745, 0.1012285362903763};
    std::vector<std::pair<double, double>> rule;  // on [-0.5, 0.5]
    const int cells = 16;
    for (int c = 0; c < cells; ++c) {
        const double mid = -0.5 + (c + 0.5) / cells, half = 0.5 / cells;
        for (int k = 0; k < 4; ++k) {
            rule.push_back({mid - half * x8[k], half * w8[k]});
            rule.push_back({mid + half * x8[k], half * w8[k]});
        }
    }
    Vector3 sum{};
    for (const auto& [x, wx] : rule) {
        for (const auto& [y, wy] : rule) {
            const Vector3 v = f(x, y);
            for (int k = 0; k < 3; ++k)
                sum[k] += wx * wy * v[k];
        }
    }
    return sum;
}

double relativeDifference(double a, double b)
{
    return std::fabs(a - b) / std::max(std::fabs(a), std::fabs(b));
}

const Vector3 nearPoints[] = {{0.3, 0.2, 0.4}, {-0.7, 0.1, 0.25}, {1.2, -0.8, -0.6}, {0.1, 0.45, -0.3}};

}  // namespace

TEST(SourcePanel, NearFieldAgreesWithQuadrature)
{
    AeroModelData model;
    unitSquareModel(model);
    const PanelFrame frame = bodyPanelFrame(model.panels[0], model.nodes);
    for (const Vector3& p : nearPoints) {
        SCOPED_TRACE(testing::Message() << p[0] << ", " << p[1] << ", " << p[2]);
        const Vector3 exact = integrateOverSquare([&](double x, double y) {
            const double dx = p[0] - x, dy = p[1] - y, dz = p[2];
            const double r = std::sqrt(dx * dx + dy * dy + dz * dz);
            return Vector3{dx / (fourPi * r * r * r), dy / (fourPi * r * r * r), dz / (fourPi * r * r * r)};
        });
        expectVector(sourcePanelVelocity(frame, p, 1.0), exact, 1e-6);
        expectVector(sourcePanelVelocity(frame, p, -2.5), {-2.5 * exact[0], -2.5 * exact[1], -2.5 * exact[2]}, 3e-6);
    }
}

TEST(SourcePanel, HalfTheStrengthAlongTheNormalOnThePanel)
{
    // A quadrilateral and a triangle, tilted, at Mach 0.6: the point is given
    // physically, so the collocation point is its scaled centroid unscaled.
    const float beta = 0.8f;
    const std::vector<Vector3> nodes = {{0, 0, 0}, {0.2, 1, 0.3}, {1.1, 1.2, 0.5}, {1, 0, 0.2}};
    for (const std::array<std::uint32_t, 4>& corners : {std::array<std::uint32_t, 4>{0, 1, 2, 3}, {0, 1, 2, 2}}) {
        AeroModelData model;
        buildModel(model, nodes, {corners}, beta);
        const BodyPanel& panel = model.panels[0];
        const Vector3& c = panel.scaledCentroid;
        Vector3 v;
        sourcePanelVelocity(model, 0, c[0], c[1] / beta, c[2] / beta, v[0], v[1], v[2], 3.0);
        expectVector(v, {1.5 * panel.scaledNormal[0], 1.5 * panel.scaledNormal[1], 1.5 * panel.scaledNormal[2]},
                     1e-12);
    }
}

TEST(SourcePanel, NormalVelocityAcrossAndBesideThePanel)
{
    AeroModelData model;
    unitSquareModel(model);
    const PanelFrame frame = bodyPanelFrame(model.panels[0], model.nodes);
    EXPECT_NEAR(sourcePanelVelocity(frame, {0.1, 0.05, 2e-5}, 1.0)[2], 0.5, 1e-4);
    EXPECT_NEAR(sourcePanelVelocity(frame, {0.1, 0.05, -2e-5}, 1.0)[2], -0.5, 1e-4);
    // In the plane but outside the panel only the in-plane components remain.
    const Vector3 beside = sourcePanelVelocity(frame, {1.5, 0.2, 0.0}, 1.0);
    EXPECT_EQ(beside[2], 0.0);
    EXPECT_GT(beside[0], 0.0);
}

TEST(PanelPotentials, NearFieldAgreesWithQuadrature)
{
    AeroModelData model;
    unitSquareModel(model);
    const PanelFrame frame = bodyPanelFrame(model.panels[0], model.nodes);
    for (const Vector3& p : nearPoints) {
        SCOPED_TRACE(testing::Message() << p[0] << ", " << p[1] << ", " << p[2]);
        const Vector3 exact = integrateOverSquare([&](double x, double y) {
            const double dx = p[0] - x, dy = p[1] - y, z = p[2];
            const double r = std::sqrt(dx * dx + dy * dy + z * z);
            return Vector3{-z / (fourPi * r * r * r), -1.0 / (fourPi * r), 0.0};
        });
        const UnitPotentials unit = bodyPanelPotentials(frame, p);
        EXPECT_NEAR(unit.doublet, exact[0], 1e-6);
        EXPECT_NEAR(unit.source, exact[1], 1e-6);
        // The wake kernel is the same doublet.
        EXPECT_NEAR(wakePanelPotential(frame, p), exact[0], 1e-6);
    }
    // In the plane, outside the panel, a doublet has no potential.
    EXPECT_EQ(bodyPanelPotentials(frame, {2.0, 0.3, 0.0}).doublet, 0.0);
}

TEST(PanelPotentials, NearAndFarFieldMeetAtFiveDiameters)
{
    AeroModelData model;
    unitSquareModel(model);
    const PanelFrame frame = bodyPanelFrame(model.panels[0], model.nodes);
    const double reach = 5.0 * model.panels[0].diameter;
    // Each difference against the size of its value at that distance: the
    // doublet's on the normal axis, the velocity's magnitude.
    const double doubletScale = 1.0 / (fourPi * reach * reach);
    const double pi = std::acos(-1.0);
    for (int polar = 0; polar <= 90; polar += 15) {
        for (int azimuth : {0, 30, 45}) {
            SCOPED_TRACE(testing::Message() << "polar " << polar << ", azimuth " << azimuth);
            const double t = polar * pi / 180, p = azimuth * pi / 180;
            const Vector3 d = {std::sin(t) * std::cos(p), std::sin(t) * std::sin(p), std::cos(t)};
            const auto at = [&](double r) { return Vector3{d[0] * r, d[1] * r, d[2] * r}; };
            const Vector3 near = at(reach * (1.0 - 1e-9)), far = at(reach * (1.0 + 1e-9));
            const UnitPotentials nearValue = bodyPanelPotentials(frame, near);
            const UnitPotentials farValue = bodyPanelPotentials(frame, far);
            EXPECT_LT(std::fabs(nearValue.doublet - farValue.doublet), 0.01 * doubletScale);
            EXPECT_LT(std::fabs(wakePanelPotential(frame, near) - wakePanelPotential(frame, far)), 0.01 * doubletScale);
            EXPECT_LT(relativeDifference(nearValue.source, farValue.source), 0.01);
            const Vector3 nearVelocity = sourcePanelVelocity(frame, near, 1.0);
            const Vector3 farVelocity = sourcePanelVelocity(frame, far, 1.0);
            const Vector3 change = {nearVelocity[0] - farVelocity[0], nearVelocity[1] - farVelocity[1],
                                    nearVelocity[2] - farVelocity[2]};
            EXPECT_LT(std::sqrt(change[0] * change[0] + change[1] * change[1] + change[2] * change[2]),
                      0.01 * std::sqrt(farVelocity[0] * farVelocity[0] + farVelocity[1] * farVelocity[1] +
                                       farVelocity[2] * farVelocity[2]));
        }
    }
}

TEST(SourcePanels, SumOverTheBody)
{
    AeroModelData model;
    unitSquareModel(model, 0.8f);
    resizeZeroed(model.sources, 1);
    Vector3 v;
    sourcePanelsVelocity(model, 0.3, 0.4, 0.5, v[0], v[1], v[2]);
    expectVector(v, {0, 0, 0}, 0.0);

    // One panel: the summed form takes the point scaled, the single one physical.
    model.sources[0] = 1.7;
    const double beta = static_cast<double>(0.8f);
    sourcePanelsVelocity(model, 0.3, beta * 0.4, beta * 0.5, v[0], v[1], v[2]);
    Vector3 single;
    sourcePanelVelocity(model, 0, 0.3, 0.4, 0.5, single[0], single[1], single[2], 1.7);
    expectVector(v, single, 1e-15);
    expectVector(sourcePanelsVelocity(bodyPanelFrames(model), model.sources, {0.3, beta * 0.4, beta * 0.5}), single,
                 1e-15);

    model.panels.clear();
    sourcePanelsVelocity(model, 0.3, 0.4, 0.5, v[0], v[1], v[2]);
    expectVector(v, {0, 0, 0}, 0.0);
}
