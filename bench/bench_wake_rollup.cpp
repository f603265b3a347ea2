// The wake roll-up of one time step at a growing wake age, on one thread
// (baseline) and on all threads, for a wing of about 2,000 panels with 40
// wake-row panels; and a whole 3-D march against which to weigh it.

#include <cmath>
#include <stdexcept>
#include <string>

#include <omp.h>

#include "bench/bench_sizes.h"
#include "model/aero_model_data.h"
#include "panel/panel_run.h"
#include "panel/solver_arrays.h"
#include "panel/surface_mesh_reader.h"
#include "panel/wake_rollup.h"
#include "tests/support/panel_mesh_generator.h"

namespace {

class QuietLog : public common::RunLog {
public:
    void append(const std::string&) override {}
};

testing_support::WingMeshOptions wing(int chordPanels, int spanPanels)
{
    testing_support::WingMeshOptions options;
    options.chordPanels = chordPanels;
    options.spanPanels = spanPanels;
    options.wakeLength = 1.0;
    return options;
}

// The wing read for `step` + 1 steps, with strengths on every panel and a wake
// of `step` rows one chord apart, ready for the roll-up of step `step`.
void agedWake(aero::AeroModelData& model, std::uint32_t step)
{
    model.steadySteps = step + 1;
    model.steadyTimeStep = 1.0f;
    model.unsteadyTimeStep = 1.0f;
    const auto path = testing_support::writePanelMesh("bench_rollup.dat",
                                                      testing_support::wingMesh(wing(25, 40)).text);
    if (!aero::readSurfaceMesh(model, path) || !aero::sizePanelSolverArrays(model, true))
        throw std::runtime_error("the benchmark wing could not be set up");
    for (alglib::ae_int_t i = 0; i < model.doublets.length(); ++i) {
        model.doublets[i] = std::sin(0.01 * static_cast<double>(i));
        model.sources[i] = 0.1 * std::cos(0.02 * static_cast<double>(i));
    }
    const std::size_t r = aero::wakeNodeRowLength(model);
    for (std::size_t k = r; k < model.wakeNodes.size(); ++k) {
        model.wakeNodes[k] = model.wakeNodes[k % r];
        model.wakeNodes[k].position[0] += static_cast<double>(k / r);
        model.wakeNodes[k].scaledPosition[0] += static_cast<double>(k / r);
    }
    for (aero::WakePanel& shed : model.shedWake)
        shed.doublet = 0.5;
    model.freeStream = {1.0, 0.0, 0.05};
    model.currentStep = step;
}

void rollUp(benchmark::State& state, int threads)
{
    aero::AeroModelData model;
    agedWake(model, static_cast<std::uint32_t>(state.range(0)));
    aero::WakeRollUpWork work = aero::makeWakeRollUpWork(model);
    const std::vector<aero::PanelNode> wakeNodes = model.wakeNodes;
    const std::vector<aero::PanelNode> nodes = model.nodes;
    const int before = omp_get_max_threads();
    omp_set_num_threads(threads > 0 ? threads : before);
    for (auto _ : state) {
        state.PauseTiming();
        model.wakeNodes = wakeNodes;
        model.nodes = nodes;
        state.ResumeTiming();
        aero::rollUpWake3D(model, work);
        benchmark::DoNotOptimize(model.wakeNodes[0].position[0]);
    }
    omp_set_num_threads(before);
    state.counters["threads"] = threads > 0 ? threads : before;
    state.counters["panels"] = static_cast<double>(model.panels.size());
}

void BM_RollUpOneThreadBaseline(benchmark::State& state)
{
    rollUp(state, 1);
}

void BM_RollUpAllThreads(benchmark::State& state)
{
    rollUp(state, 0);
}

// A whole "Prescribed " 3-D march of steady steps on a wing of about 500 panels.
void BM_Whole3DRun(benchmark::State& state)
{
    const auto steps = static_cast<std::uint32_t>(state.range(0));
    const auto path = testing_support::writePanelMesh("bench_march.dat", testing_support::wingMesh(wing(12, 20)).text);
    aero::DataBankChoices choices;
    choices.panel3D = true;
    choices.prescribed = true;
    for (auto _ : state) {
        aero::AeroModelData model;
        QuietLog log;
        aero::PanelRun run;
        if (!run.readModel(model, log, path, choices, {steps, 0.5f, 0, 0.5f}))
            throw std::runtime_error("the benchmark wing could not be read");
        model.trueAirspeed = 1.0f;
        model.angleOfAttack = 0.05f;
        if (!run.compute(model, log, choices))
            throw std::runtime_error("the benchmark march failed");
        benchmark::DoNotOptimize(model.panels[0].cp);
    }
}

}  // namespace

BENCHMARK(BM_RollUpOneThreadBaseline)->Apply([](auto* b) { applySizes(b, {50, 100, 200}, 2); })->Unit(benchmark::kMillisecond);
BENCHMARK(BM_RollUpAllThreads)->Apply([](auto* b) { applySizes(b, {50, 100, 200}, 2); })->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Whole3DRun)->Apply([](auto* b) { applySizes(b, {100}, 3); })->Unit(benchmark::kMillisecond)->Iterations(1);
BENCHMARK_MAIN();
