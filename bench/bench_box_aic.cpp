// The box model's AIC at whole-aircraft sizes: the influence assembly on one
// thread (baseline) and on all threads, and the inverse through the LAPACK
// facade against ALGLIB's own serial rmatrixinverse in the same run.

#include <omp.h>

#include <libalglib/linalg.h>

#include "aero/box_vlm_aic.h"
#include "bench/bench_sizes.h"
#include "model/dense_linear_algebra.h"
#include "tests/aero/box_test_models.h"

namespace {

// A wing of about `boxes` boxes, 8 chordwise.
void makeWing(aero::AeroModelData& model, std::int64_t boxes)
{
    const int nspan = static_cast<int>(boxes / 8);
    testing_support::flatWing(model, 30.0, 3.0, nspan, 8);
}

void assemble(benchmark::State& state, int threads)
{
    aero::AeroModelData model;
    makeWing(model, state.range(0));
    alglib::real_2d_array influence;
    influence.setlength(static_cast<alglib::ae_int_t>(model.boxes.size()),
                        static_cast<alglib::ae_int_t>(model.boxes.size()));
    const int before = omp_get_max_threads();
    omp_set_num_threads(threads > 0 ? threads : before);
    for (auto _ : state)
        aero::assembleBoxInfluence(model, 0.8, influence);
    omp_set_num_threads(before);
    state.counters["threads"] = threads > 0 ? threads : before;
}

void BM_AssembleOneThreadBaseline(benchmark::State& state)
{
    assemble(state, 1);
}

void BM_AssembleAllThreads(benchmark::State& state)
{
    assemble(state, 0);
}

alglib::real_2d_array influenceOf(std::int64_t boxes)
{
    aero::AeroModelData model;
    makeWing(model, boxes);
    alglib::real_2d_array influence;
    influence.setlength(static_cast<alglib::ae_int_t>(model.boxes.size()),
                        static_cast<alglib::ae_int_t>(model.boxes.size()));
    aero::assembleBoxInfluence(model, 0.8, influence);
    return influence;
}

void BM_InverseAlglibBaseline(benchmark::State& state)
{
    const alglib::real_2d_array influence = influenceOf(state.range(0));
    for (auto _ : state) {
        state.PauseTiming();
        alglib::real_2d_array work = influence;
        state.ResumeTiming();
        alglib::ae_int_t info = 0;
        alglib::matinvreport report;
        alglib::rmatrixinverse(work, info, report);
        benchmark::DoNotOptimize(work[0][0]);
    }
}

void BM_InverseFacade(benchmark::State& state)
{
    const alglib::real_2d_array influence = influenceOf(state.range(0));
    for (auto _ : state) {
        state.PauseTiming();
        alglib::real_2d_array work = influence;
        state.ResumeTiming();
        benchmark::DoNotOptimize(aero::linalg::invert(work).status);
    }
}

}  // namespace

BENCHMARK(BM_AssembleOneThreadBaseline)->Apply([](auto* b) { applySizes(b, {1000, 2500, 4000}, 64); })->Unit(benchmark::kMillisecond);
BENCHMARK(BM_AssembleAllThreads)->Apply([](auto* b) { applySizes(b, {1000, 2500, 4000}, 64); })->Unit(benchmark::kMillisecond);
BENCHMARK(BM_InverseAlglibBaseline)->Apply([](auto* b) { applySizes(b, {1000, 2500, 4000}, 64); })->Unit(benchmark::kMillisecond);
BENCHMARK(BM_InverseFacade)->Apply([](auto* b) { applySizes(b, {1000, 2500, 4000}, 64); })->Unit(benchmark::kMillisecond);
BENCHMARK_MAIN();
