/*
 * Tests the influence-matrix assembly. computePanelAic3D and computePanelAic2D fill
 * doubletInfluence and sourceInfluence, computeWakeInfluence3D and computeWakeInfluence2D fill one
 * wakeInfluence column per wake panel, and the Kutta step adds those columns into
 * doubletInfluence, so the calls run in that order. updateWakeRowGeometry sets each wake panel's
 * frame, area and diameter and returns the eids of panels it leaves out. Models come from the
 * panel_tests helpers or are built by hand with just the fields a test reads.
 */
#include <cmath>
#include <vector>

#include <gtest/gtest.h>
#include <omp.h>

#include "model/aero_model_data.h"
#include "model/matrix_shape.h"
#include "panel/influence_matrices.h"
#include "panel/solver_arrays.h"
#include "panel/wake_row_geometry.h"
#include "tests/panel/panel_test_models.h"
#include "tests/support/panel_mesh_generator.h"

using namespace aero;
using panel_tests::expectVector;

namespace {

// Compares entries exactly, with no tolerance, since the thread test needs identical results.
bool equal(const alglib::real_2d_array& a, const alglib::real_2d_array& b)
{
    if (a.rows() != b.rows() || a.cols() != b.cols())
        return false;
    for (alglib::ae_int_t i = 0; i < a.rows(); ++i)
        for (alglib::ae_int_t j = 0; j < a.cols(); ++j)
            if (a[i][j] != b[i][j])
                return false;
    return true;
}

}  // namespace

TEST(InfluenceMatrices, ClosedSphereRowsSumToTheWholeSolidAngle)
{
    AeroModelData model;
    panel_tests::readMesh(model, "solid_angle_sphere.dat",
                          testing_support::bodyOfRevolutionMesh(24, 48, 1.0, 1.0).text);
    ASSERT_TRUE(sizePanelSolverArrays(model, true));
    computePanelAic3D(model);
    double worst = 0.0;
    for (alglib::ae_int_t i = 0; i < model.doubletInfluence.rows(); ++i) {
        // The self-influence is exactly 0.5, and each row of a closed body should sum to 1; the
        // largest deviation must stay below 1e-3.
        EXPECT_EQ(model.doubletInfluence[i][i], 0.5);
        double sum = 0.0;
        for (alglib::ae_int_t j = 0; j < model.doubletInfluence.cols(); ++j)
            sum += model.doubletInfluence[i][j];
        worst = std::max(worst, std::fabs(sum - 1.0));
    }
    EXPECT_LT(worst, 1e-3);
}

TEST(InfluenceMatrices, SameEntriesOnAnyNumberOfThreads)
{
    for (const bool threeD : {true, false}) {
        SCOPED_TRACE(threeD ? "3-D" : "2-D");
        AeroModelData model;
        panel_tests::readSmallWing(model, threeD);
        // The thread count is restored afterwards so later tests run with the usual setting.
        const int threads = omp_get_max_threads();
        auto fill = [&](int count) {
            omp_set_num_threads(count);
            if (threeD) {
                computePanelAic3D(model);
                computeWakeInfluence3D(model);
                applyKuttaCondition3D(model);
            } else {
                computePanelAic2D(model);
                computeWakeInfluence2D(model);
                applyKuttaCondition2D(model);
            }
            return std::make_pair(model.doubletInfluence, model.sourceInfluence);
        };
        const auto one = fill(1);
        // At least four threads, so the work is split even on a machine that reports fewer.
        const auto many = fill(std::max(threads, 4));
        omp_set_num_threads(threads);
        EXPECT_TRUE(equal(one.first, many.first));
        EXPECT_TRUE(equal(one.second, many.second));
    }
}

TEST(InfluenceMatrices, TwoDimensionalEntriesAreRingNormalVelocities)
{
    AeroModelData model;
    panel_tests::readSmallWing(model, false);
    computePanelAic2D(model);
    // A ring numbered clockwise about its normal drives the flow through its
    // own collocation point against that normal.
    for (alglib::ae_int_t i = 0; i < model.doubletInfluence.rows(); ++i)
        EXPECT_LT(model.doubletInfluence[i][i], 0.0) << "panel " << i;
}

TEST(KuttaCondition, FoldsWakeColumnsIntoTheTrailingEdgePanels)
{
    AeroModelData model;
    // Three panels share the same four nodes; the Kutta step reads only their indexes.
    panel_tests::buildModel(model, {{0, 0, 0}, {0, 1, 0}, {1, 1, 0}, {1, 0, 0}},
                            {{0, 1, 2, 3}, {0, 1, 2, 3}, {0, 1, 2, 3}});
    model.wakeRow.assign(2, WakePanel{});
    model.wakeRow[0].upperPanel = 0;
    model.wakeRow[0].lowerPanel = 2;
    model.wakeRow[1].upperPanel = 1;  // a thin edge: both the same panel
    model.wakeRow[1].lowerPanel = 1;
    resizeZeroed(model.doubletInfluence, 3, 3);
    resizeZeroed(model.wakeInfluence, 3, 2);
    for (int i = 0; i < 3; ++i) {
        model.wakeInfluence[i][0] = 1.0 + i;
        model.wakeInfluence[i][1] = 10.0 + i;
    }
    // In 3-D each wake column is added to its upper panel's column and subtracted from its lower
    // one, so a panel that is both gets a net zero.
    applyKuttaCondition3D(model);
    for (int i = 0; i < 3; ++i) {
        EXPECT_EQ(model.doubletInfluence[i][0], 1.0 + i);
        EXPECT_EQ(model.doubletInfluence[i][1], 0.0);  // the two changes cancel
        EXPECT_EQ(model.doubletInfluence[i][2], -(1.0 + i));
    }

    // Zeroed again because the Kutta step adds to existing entries rather than overwriting them.
    resizeZeroed(model.doubletInfluence, 3, 3);
    // In 2-D each wake column goes only to its lower panel's column; the upper panel gets nothing.
    applyKuttaCondition2D(model);
    for (int i = 0; i < 3; ++i) {
        EXPECT_EQ(model.doubletInfluence[i][0], 0.0);
        EXPECT_EQ(model.doubletInfluence[i][1], 10.0 + i);
        EXPECT_EQ(model.doubletInfluence[i][2], 1.0 + i);
    }
}

TEST(WakeRowGeometry, FrameAreaAndDiameter)
{
    AeroModelData model;
    // Node 4 is used only by the triangle.
    panel_tests::buildModel(model, {{1, 0, 0}, {1, 1, 0}, {3, 1, 0}, {3, 0, 0}, {2, 0.5, 0}}, {});
    model.wakeRow.assign(2, WakePanel{});
    model.wakeRow[0].node = {0, 1, 2, 3};  // trailing edge along y, downstream along x
    model.wakeRow[1].node = {0, 1, 4, 4};  // a triangle
    // An empty result means no wake panel was left out.
    EXPECT_TRUE(updateWakeRowGeometry(model).empty());

    const WakePanel& quad = model.wakeRow[0];
    // The centroid is the mean of the corners; L runs downstream along x, M along the trailing
    // edge, and the normal is z.
    expectVector(quad.scaledCentroid, {2, 0.5, 0}, 1e-15);
    expectVector(quad.scaledTangentL, {1, 0, 0}, 1e-15);
    expectVector(quad.scaledTangentM, {0, 1, 0}, 1e-15);
    expectVector(quad.scaledNormal, {0, 0, 1}, 1e-15);
    EXPECT_DOUBLE_EQ(quad.scaledArea, 2.0);
    // The diameter is that of a circle with the panel's area, using 3.1415: 2 * sqrt(2 / 3.1415).
    EXPECT_DOUBLE_EQ(quad.diameter, 2.0 * std::sqrt(2.0 / 3.1415));

    const WakePanel& triangle = model.wakeRow[1];
    // The repeated node counts once: x is (1 + 1 + 2) / 3 and the area is half of a 1 by 1 square.
    expectVector(triangle.scaledCentroid, {4.0 / 3, 0.5, 0}, 1e-15);
    EXPECT_DOUBLE_EQ(triangle.scaledArea, 0.5);
    expectVector(triangle.scaledTangentL, {1, 0, 0}, 1e-15);
}

TEST(WakeRowGeometry, PanelWithoutLengthIsLeftOut)
{
    for (const bool threeD : {true, false}) {
        SCOPED_TRACE(threeD ? "3-D" : "2-D");
        AeroModelData model;
        panel_tests::readSmallWing(model, threeD);
        // The downstream corners of the middle panel onto its trailing edge.
        WakePanel& wake = model.wakeRow[1];
        wake.eid = 77;
        // Moving the downstream corners onto the trailing edge gives the panel no length, so no
        // area.
        model.nodes[wake.node[3]].scaledPosition = model.nodes[wake.node[0]].scaledPosition;
        model.nodes[wake.node[2]].scaledPosition = model.nodes[wake.node[1]].scaledPosition;
        // The panel's eid is reported, and its area and diameter are set to zero.
        EXPECT_EQ(updateWakeRowGeometry(model), (std::vector<std::uint32_t>{77}));
        EXPECT_EQ(wake.scaledArea, 0.0);
        EXPECT_EQ(wake.diameter, 0.0);
        if (threeD)
            computeWakeInfluence3D(model);
        else
            computeWakeInfluence2D(model);
        double neighbour = 0.0;
        for (alglib::ae_int_t i = 0; i < model.wakeInfluence.rows(); ++i) {
            // The removed panel's column stays zero, while its neighbour still gives finite,
            // nonzero influence.
            EXPECT_EQ(model.wakeInfluence[i][1], 0.0);
            EXPECT_TRUE(std::isfinite(model.wakeInfluence[i][0]));
            neighbour += std::fabs(model.wakeInfluence[i][0]);
        }
        EXPECT_GT(neighbour, 0.0);
    }
}
