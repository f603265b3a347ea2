// Sizing the solver's matrices at "OK" against zeroing them alone. One 3-D
// time step of the Data Bank run (wake-row geometry, influence fill,
// Kutta condition, boundary conditions with the doublet solve, surface and node
// velocities, wake roll-up) against the LU solve of the same doublet matrix
// alone (baseline), in the same run, for wings of 1,000 to 4,000 panels.

#include <cmath>
#include <stdexcept>
#include <string>
#include <vector>

#include <omp.h>

#include "bench/bench_sizes.h"
#include "model/aero_model_data.h"
#include "model/dense_linear_algebra.h"
#include "model/matrix_shape.h"
#include "panel/boundary_conditions.h"
#include "panel/influence_matrices.h"
#include "panel/node_velocities.h"
#include "panel/solver_arrays.h"
#include "panel/surface_mesh_reader.h"
#include "panel/surface_velocity.h"
#include "panel/wake_rollup.h"
#include "panel/wake_row_geometry.h"
#include "tests/support/panel_mesh_generator.h"

namespace {

// Chordwise (a surface) and spanwise divisions giving 2 nc ns + 2 nc panels.
struct WingSize {
    int chord, span;
};

WingSize wingOf(std::int64_t panels)
{
    switch (panels) {
    case 1000: return {20, 24};
    case 2000: return {25, 39};
    case 4000: return {40, 49};
    default: return {4, 6};
    }
}

// The wing read for a two-step march at 4 degrees, with the matrices and
// strengths of its first step in place.
void makeWing(aero::AeroModelData& model, std::int64_t panels)
{
    const WingSize size = wingOf(panels);
    testing_support::WingMeshOptions options;
    options.chordPanels = size.chord;
    options.spanPanels = size.span;
    options.wakeLength = 1.0;
    model.steadySteps = 2;
    model.steadyTimeStep = 0.5f;
    model.unsteadyTimeStep = 0.5f;
    model.trueAirspeed = 1.0f;
    model.angleOfAttack = 0.07f;
    const auto path = testing_support::writePanelMesh("bench_step_" + std::to_string(panels) + ".dat",
                                                      testing_support::wingMesh(options).text);
    aero::SurfaceMeshNeeds needs;
    needs.wakeRow = true;
    needs.trailingEdges = aero::TrailingEdges::Thick;
    if (!aero::readSurfaceMesh(model, path, needs) || !aero::sizePanelSolverArrays(model, true))
        throw std::runtime_error("the benchmark wing could not be set up");
    model.currentStep = 0;
}

void step(aero::AeroModelData& model, const aero::NodePanelLists& lists, aero::WakeRollUpWork& work)
{
    aero::updateWakeRowGeometry(model);
    aero::computePanelAic3D(model);
    aero::computeWakeInfluence3D(model);
    aero::applyKuttaCondition3D(model);
    if (!aero::applyBoundaryConditions3D(model))
        throw std::runtime_error("the benchmark doublet system is singular");
    aero::computeSurfaceVelocity3D(model);
    aero::computeNodeVelocities(model, lists);
    aero::rollUpWake3D(model, work);
}

void BM_DoubletSolveBaseline(benchmark::State& state)
{
    aero::AeroModelData model;
    makeWing(model, state.range(0));
    aero::updateWakeRowGeometry(model);
    aero::computePanelAic3D(model);
    aero::computeWakeInfluence3D(model);
    aero::applyKuttaCondition3D(model);
    alglib::real_1d_array rhs;
    rhs.setlength(model.doubletInfluence.rows());
    for (alglib::ae_int_t i = 0; i < rhs.length(); ++i)
        rhs[i] = std::cos(0.01 * static_cast<double>(i));
    for (auto _ : state) {
        state.PauseTiming();
        alglib::real_1d_array b = rhs;
        state.ResumeTiming();
        benchmark::DoNotOptimize(aero::linalg::solve(model.doubletInfluence, b).status);
    }
    state.counters["threads"] = omp_get_max_threads();
    state.counters["panels"] = static_cast<double>(model.panels.size());
}

void BM_WholeStep(benchmark::State& state)
{
    aero::AeroModelData model;
    makeWing(model, state.range(0));
    const aero::NodePanelLists lists = aero::makeNodePanelLists(model);
    aero::WakeRollUpWork work = aero::makeWakeRollUpWork(model);
    const std::vector<aero::PanelNode> nodes = model.nodes;
    const std::vector<aero::PanelNode> wakeNodes = model.wakeNodes;
    const std::vector<aero::WakePanel> wakeRow = model.wakeRow;
    const std::vector<aero::WakePanel> shedWake = model.shedWake;
    for (auto _ : state) {
        state.PauseTiming();
        model.nodes = nodes;
        model.wakeNodes = wakeNodes;
        model.wakeRow = wakeRow;
        model.shedWake = shedWake;
        model.currentStep = 0;
        state.ResumeTiming();
        step(model, lists, work);
        benchmark::DoNotOptimize(model.panels[0].cp);
    }
    state.counters["threads"] = omp_get_max_threads();
    state.counters["panels"] = static_cast<double>(model.panels.size());
}

// "OK" sizes the solver's matrices for the mesh read: against zeroing
// matrices of the same sizes (baseline), in the same run.
void BM_ZeroedMatricesBaseline(benchmark::State& state)
{
    aero::AeroModelData model;
    makeWing(model, state.range(0));
    const auto n = static_cast<alglib::ae_int_t>(model.panels.size());
    const auto w = static_cast<alglib::ae_int_t>(model.wakeRow.size());
    for (auto _ : state) {
        alglib::real_2d_array doublet, source, wake;
        aero::resizeZeroed(doublet, n, n);
        aero::resizeZeroed(source, n, n);
        aero::resizeZeroed(wake, n, w);
        benchmark::DoNotOptimize(doublet[0][0] + source[0][0]);
    }
    state.counters["panels"] = static_cast<double>(n);
}

void BM_SizeSolverArrays(benchmark::State& state)
{
    aero::AeroModelData model;
    makeWing(model, state.range(0));
    for (auto _ : state)
        benchmark::DoNotOptimize(aero::sizePanelSolverArrays(model, true));
    state.counters["panels"] = static_cast<double>(model.panels.size());
}

}  // namespace

BENCHMARK(BM_ZeroedMatricesBaseline)->Apply([](auto* b) { applySizes(b, {4000}, 64); })->Unit(benchmark::kMillisecond);
BENCHMARK(BM_SizeSolverArrays)->Apply([](auto* b) { applySizes(b, {4000}, 64); })->Unit(benchmark::kMillisecond);
BENCHMARK(BM_DoubletSolveBaseline)->Apply([](auto* b) { applySizes(b, {1000, 2000, 4000}, 64); })->Unit(benchmark::kMillisecond);
BENCHMARK(BM_WholeStep)->Apply([](auto* b) { applySizes(b, {1000, 2000, 4000}, 64); })->Unit(benchmark::kMillisecond);
BENCHMARK_MAIN();
