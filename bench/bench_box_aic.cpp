// The box model's AIC at whole-aircraft sizes: the influence assembly on one
// thread (baseline) and on all threads, the inverse through the LAPACK facade
// against ALGLIB's own serial rmatrixinverse, and the whole "AIC - Generate"
// command against a bare dgetrf + dgetri of the same influence matrix, all in
// the same run. "AIC - Generate" as the tab runs it (the AIC, the unit-case
// pressures and the corrected pressures, cancel looked for as the program
// looks) against its bare kernel of the same run: the influence assembly and
// a bare dgetrf + dgetri of its matrix. The inverse in the steps the command
// runs (its two library calls aside, on threads of their own) against the
// bare dgetrf + dgetri.

#include <filesystem>
#include <functional>
#include <string>
#include <thread>
#include <vector>
#include <unistd.h>

#include <omp.h>

#include <libalglib/linalg.h>
#include <lapacke.h>

#include "aero/box_vlm_aic.h"
#include "aero/case_coefficients.h"
#include "aero/case_columns.h"
#include "bench/bench_sizes.h"
#include "model/dense_linear_algebra.h"
#include "model/aero_model_data.h"
#include "model/aero_model_file.h"
#include "tests/support/aero_deck_generator.h"

namespace {

// The generated whole-aircraft deck of that many boxes, read as the program reads it.
void makeWing(aero::AeroModelData& model, std::int64_t boxes)
{
    const auto path = std::filesystem::temp_directory_path() /
                      ("bench_box_aic_" + std::to_string(::getpid()) + ".dat");
    std::string error;
    testing_support::writeAeroDeck(path, testing_support::makeAeroDeck(static_cast<std::size_t>(boxes)), error);
    aero::readAeroModelFile(model, path);
    std::filesystem::remove(path);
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

void BM_BareLapackInverseBaseline(benchmark::State& state)
{
    const alglib::real_2d_array influence = influenceOf(state.range(0));
    const auto n = static_cast<lapack_int>(influence.rows());
    std::vector<double> work(static_cast<std::size_t>(n) * static_cast<std::size_t>(n));
    std::vector<lapack_int> pivots(static_cast<std::size_t>(n));
    for (auto _ : state) {
        state.PauseTiming();
        for (lapack_int i = 0; i < n; ++i)
            std::copy_n(&influence[i][0], n, work.data() + static_cast<std::size_t>(i) * static_cast<std::size_t>(n));
        state.ResumeTiming();
        LAPACKE_dgetrf(LAPACK_COL_MAJOR, n, n, work.data(), n, pivots.data());
        LAPACKE_dgetri(LAPACK_COL_MAJOR, n, work.data(), n, pivots.data());
        benchmark::DoNotOptimize(work.data());
    }
    state.counters["threads"] = omp_get_max_threads();
}

void BM_VlmAic(benchmark::State& state)
{
    aero::AeroModelData model;
    makeWing(model, state.range(0));
    model.mach = 0.6f;
    for (auto _ : state)
        benchmark::DoNotOptimize(aero::computeBoxVlmAic(model));
    state.counters["threads"] = omp_get_max_threads();
}

// Answers "go on" at every look, as the program's run does when nobody
// cancels, and runs aside on another thread, as the program does.
class WatchedUi : public common::CoreUi {
public:
    void progressBegin(unsigned) override {}
    void progressStep() override {}
    void message(const std::string&, const std::string&, common::MessageIcon) override {}
    common::Answer ask(const std::string&, const std::string&, common::Buttons buttons) override
    {
        return common::firstButton(buttons);
    }
    bool cancelRequested() override
    {
        ++looks;
        return false;
    }
    void runAside(const std::function<void()>& work) override
    {
        std::thread aside(work);
        aside.join();
    }
    unsigned looks = 0;
};

// The inverse as "AIC - Generate" runs it, step by step with its two library
// calls aside, against BM_BareLapackInverseBaseline.
void BM_InverseInStepsAside(benchmark::State& state)
{
    const alglib::real_2d_array influence = influenceOf(state.range(0));
    WatchedUi ui;
    for (auto _ : state) {
        state.PauseTiming();
        alglib::real_2d_array work = influence;
        state.ResumeTiming();
        benchmark::DoNotOptimize(aero::invertBoxInfluence(ui, work));
    }
    state.counters["threads"] = omp_get_max_threads();
}

void BM_AicGenerateCommand(benchmark::State& state)
{
    aero::AeroModelData model;
    makeWing(model, state.range(0));
    WatchedUi ui;
    model.ui = &ui;
    model.mach = 0.6f;
    for (auto _ : state) {
        aero::computeBoxVlmAic(model);
        aero::buildUnitCaseCp(model);
        aero::applyCorrectionFactors(model);
    }
    state.counters["threads"] = omp_get_max_threads();
}

// What "AIC - Generate" cannot do without: the influence matrix and its LU inverse.
void BM_BareKernelBaseline(benchmark::State& state)
{
    aero::AeroModelData model;
    makeWing(model, state.range(0));
    const auto n = static_cast<lapack_int>(model.boxes.size());
    alglib::real_2d_array influence;
    influence.setlength(n, n);
    std::vector<lapack_int> pivots(static_cast<std::size_t>(n));
    for (auto _ : state) {
        aero::assembleBoxInfluence(model, 0.8, influence);
        LAPACKE_dgetrf(LAPACK_COL_MAJOR, n, n, &influence[0][0], static_cast<lapack_int>(influence.getstride()),
                       pivots.data());
        LAPACKE_dgetri(LAPACK_COL_MAJOR, n, &influence[0][0], static_cast<lapack_int>(influence.getstride()),
                       pivots.data());
        benchmark::DoNotOptimize(influence[0][0]);
    }
    state.counters["threads"] = omp_get_max_threads();
}

}  // namespace

BENCHMARK(BM_AssembleOneThreadBaseline)->Apply([](auto* b) { applySizes(b, {1000, 2500, 4000}, 150); })->Unit(benchmark::kMillisecond);
BENCHMARK(BM_AssembleAllThreads)->Apply([](auto* b) { applySizes(b, {1000, 2500, 4000}, 150); })->Unit(benchmark::kMillisecond);
BENCHMARK(BM_InverseAlglibBaseline)->Apply([](auto* b) { applySizes(b, {1000, 2500, 4000}, 150); })->Unit(benchmark::kMillisecond);
BENCHMARK(BM_InverseFacade)->Apply([](auto* b) { applySizes(b, {1000, 2500, 4000}, 150); })->Unit(benchmark::kMillisecond);
BENCHMARK(BM_BareLapackInverseBaseline)->Apply([](auto* b) { applySizes(b, {1000, 4000}, 150); })->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_InverseInStepsAside)->Apply([](auto* b) { applySizes(b, {1000, 4000}, 150); })->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_VlmAic)->Apply([](auto* b) { applySizes(b, {1000, 4000}, 150); })->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_BareKernelBaseline)->Apply([](auto* b) { applySizes(b, {4006}, 150); })->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_AicGenerateCommand)->Apply([](auto* b) { applySizes(b, {4006}, 150); })->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK_MAIN();
