// The panel method's per-step work at whole-aircraft sizes: the 3-D influence
// fill on one thread (baseline) and on all threads, and one doublet solve
// through the LAPACK facade against ALGLIB's own rmatrixsolvefast (baseline)
// in the same run.

#include <cmath>
#include <string>

#include <omp.h>

#include <libalglib/solvers.h>

#include "bench/bench_sizes.h"
#include "model/aero_model_data.h"
#include "model/dense_linear_algebra.h"
#include "panel/influence_matrices.h"
#include "panel/solver_arrays.h"
#include "panel/surface_mesh_reader.h"
#include "tests/support/panel_mesh_generator.h"

namespace {

// A closed body of about `panels` panels, twice as many around as along.
void makeBody(aero::AeroModelData& model, std::int64_t panels)
{
    const int rings = static_cast<int>(std::lround(std::sqrt(static_cast<double>(panels) / 2.0)));
    const int around = static_cast<int>(panels / rings);
    const auto path = testing_support::writePanelMesh(
        "bench_body_" + std::to_string(panels) + ".dat",
        testing_support::bodyOfRevolutionMesh(rings, around, 2.0, 0.5).text);
    if (!aero::readSurfaceMesh(model, path) || !aero::sizePanelSolverArrays(model, true))
        throw std::runtime_error("the benchmark body could not be set up");
}

void fill(benchmark::State& state, int threads)
{
    aero::AeroModelData model;
    makeBody(model, state.range(0));
    const int before = omp_get_max_threads();
    omp_set_num_threads(threads > 0 ? threads : before);
    for (auto _ : state) {
        aero::computePanelAic3D(model);
        benchmark::DoNotOptimize(model.doubletInfluence[0][0]);
    }
    omp_set_num_threads(before);
    state.counters["threads"] = threads > 0 ? threads : before;
    state.counters["panels"] = static_cast<double>(model.panels.size());
}

void BM_InfluenceFillOneThreadBaseline(benchmark::State& state)
{
    fill(state, 1);
}

void BM_InfluenceFillAllThreads(benchmark::State& state)
{
    fill(state, 0);
}

struct DoubletSystem {
    alglib::real_2d_array matrix;
    alglib::real_1d_array rhs;
};

DoubletSystem systemOf(std::int64_t panels)
{
    aero::AeroModelData model;
    makeBody(model, panels);
    aero::computePanelAic3D(model);
    DoubletSystem system{model.doubletInfluence, {}};
    system.rhs.setlength(system.matrix.rows());
    for (alglib::ae_int_t i = 0; i < system.rhs.length(); ++i)
        system.rhs[i] = std::cos(0.01 * static_cast<double>(i));
    return system;
}

void BM_SolveAlglibBaseline(benchmark::State& state)
{
    const DoubletSystem system = systemOf(state.range(0));
    for (auto _ : state) {
        state.PauseTiming();
        alglib::real_2d_array matrix = system.matrix;
        alglib::real_1d_array rhs = system.rhs;
        state.ResumeTiming();
        alglib::ae_int_t info = 0;
        alglib::rmatrixsolvefast(matrix, matrix.rows(), rhs, info);
        benchmark::DoNotOptimize(rhs[0]);
    }
}

void BM_SolveFacade(benchmark::State& state)
{
    const DoubletSystem system = systemOf(state.range(0));
    for (auto _ : state) {
        state.PauseTiming();
        alglib::real_1d_array rhs = system.rhs;
        state.ResumeTiming();
        benchmark::DoNotOptimize(aero::linalg::solve(system.matrix, rhs).status);
    }
}

}  // namespace

BENCHMARK(BM_InfluenceFillOneThreadBaseline)->Apply([](auto* b) { applySizes(b, {1000, 2000, 4000}, 64); })->Unit(benchmark::kMillisecond);
BENCHMARK(BM_InfluenceFillAllThreads)->Apply([](auto* b) { applySizes(b, {1000, 2000, 4000}, 64); })->Unit(benchmark::kMillisecond);
BENCHMARK(BM_SolveAlglibBaseline)->Apply([](auto* b) { applySizes(b, {1000, 2000, 4000}, 64); })->Unit(benchmark::kMillisecond);
BENCHMARK(BM_SolveFacade)->Apply([](auto* b) { applySizes(b, {1000, 2000, 4000}, 64); })->Unit(benchmark::kMillisecond);
BENCHMARK_MAIN();
