// The Data Bank's "Compute" pressed again and again on the same mesh, as the
// tab runs it (its log in a list box): the third run in a row against the
// first run after "OK" (baseline), in the same run. Each run starts from what
// "OK" left, so the ratio stays at 1.

#include <filesystem>
#include <stdexcept>
#include <string>

#include <QListWidget>

#include "bench/bench_sizes.h"
#include "bench/offscreen_application.h"
#include "gui/data_bank_log.h"
#include "model/aero_model_data.h"
#include "panel/data_bank_run.h"
#include "panel/flight_condition.h"
#include "tests/support/panel_mesh_generator.h"

namespace {

// A small closed wing pitching about its quarter chord, read with "OK".
class PitchingWing {
public:
    explicit PitchingWing(std::int64_t steps) : log_(&list_)
    {
        testing_support::WingMeshOptions wing;
        wing.chordPanels = 6;
        wing.spanPanels = 8;
        wing.wakeLength = 1.0;
        mesh_ = testing_support::writePanelMesh("bench_data_bank_compute.dat", testing_support::wingMesh(wing).text);
        if (!aero::computeIsaCondition(model_, 3000.0f, 0.3f, 9.81f))
            throw std::runtime_error("no flight condition");
        model_.angleOfAttack = 0.0873f;
        model_.pitchAmplitude = 0.02f;
        model_.pitchFrequency = 5.0f;
        model_.motionReferencePoint = {0.25, 0.0, 0.0};
        const auto half = static_cast<std::uint32_t>(steps / 2);
        steps_ = {half, 0.01f, half, 0.01f};
        choices_.panel3D = true;
        choices_.prescribed = true;
    }

    void readMesh()
    {
        list_.clear();
        if (!run_.readModel(model_, log_, mesh_, choices_, steps_))
            throw std::runtime_error("the benchmark mesh was refused");
        log_.readEnded();
    }

    void compute()
    {
        log_.runStarts();
        if (!aero::computeDataBank(run_, model_, log_, choices_, steps_, {}))
            throw std::runtime_error("the benchmark run failed");
    }

    int logLines() const { return list_.count(); }

private:
    QListWidget list_;
    gui::DataBankLog log_;
    aero::AeroModelData model_;
    aero::PanelRun run_;
    std::filesystem::path mesh_;
    aero::MarchSteps steps_;
    aero::DataBankChoices choices_;
};

void BM_FirstComputeBaseline(benchmark::State& state)
{
    PitchingWing wing(state.range(0));
    for (auto _ : state) {
        state.PauseTiming();
        wing.readMesh();
        state.ResumeTiming();
        wing.compute();
    }
    state.counters["log_lines"] = wing.logLines();
}

void BM_ThirdComputeInARow(benchmark::State& state)
{
    PitchingWing wing(state.range(0));
    for (auto _ : state) {
        state.PauseTiming();
        wing.readMesh();
        wing.compute();
        wing.compute();
        state.ResumeTiming();
        wing.compute();
    }
    state.counters["log_lines"] = wing.logLines();
}

}  // namespace

BENCHMARK(BM_FirstComputeBaseline)->Apply([](auto* b) { applySizes(b, {100}, 4); })->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ThirdComputeInARow)->Apply([](auto* b) { applySizes(b, {100}, 4); })->Unit(benchmark::kMillisecond);

// The log is a list box: the benchmark needs an application, without a screen.
int main(int argc, char** argv)
{
    return runBenchmarksInOffscreenApplication(argc, argv);
}
