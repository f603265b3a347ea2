// Opening a transport aircraft's flutter results in the viewer: n modal
// evolution files of 200 modes at 400 speeds each (about 9 MB an .ev2 file
// with its marker labels, 3 MB an .evm file; half of each), loaded as
// "Add Modal Evolution" loads them. Beside its own time each run reports the
// bare work of the same run: reading the files and splitting them into lines.

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <map>
#include <string>
#include <unistd.h>
#include <vector>

#include "bench/bare_reading.h"
#include "bench/bench_sizes.h"
#include "common/core_ui.h"
#include "tests/support/flutter_evolution_generator.h"
#include "vibrascan/app/data/open_evolutions.h"

namespace {

testing_support::EvolutionShape evolutionShape()
{
    if (std::getenv("BENCH_SMALL"))
        return {3, 5};
    return {200, 400};
}

// The generated files, removed when the program ends.
class EvolutionFolder {
public:
    EvolutionFolder()
        : folder_(std::filesystem::temp_directory_path()
                  / ("bench_vibrascan_evolutions_" + std::to_string(::getpid())))
    {
        std::filesystem::create_directories(folder_);
    }
    ~EvolutionFolder() { std::filesystem::remove_all(folder_); }

    // The first `count` files, .ev2 and .evm in turn.
    std::vector<std::filesystem::path> files(std::size_t count)
    {
        while (written_.size() < count) {
            const std::size_t k = written_.size();
            const bool ev2 = k % 2 == 0;
            const std::filesystem::path file = folder_ / ("run" + std::to_string(k) + (ev2 ? ".ev2" : ".evm"));
            if (ev2)
                testing_support::writeEv2Evolution(file, evolutionShape());
            else
                testing_support::writeEvmEvolution(file, evolutionShape());
            written_.push_back(file);
        }
        return {written_.begin(), written_.begin() + static_cast<std::ptrdiff_t>(count)};
    }

private:
    std::filesystem::path folder_;
    std::vector<std::filesystem::path> written_;
};

EvolutionFolder& evolutionFolder()
{
    static EvolutionFolder folder;
    return folder;
}

void BM_OpenEvolutions(benchmark::State& state)
{
    const std::vector<std::filesystem::path> files =
        evolutionFolder().files(static_cast<std::size_t>(state.range(0)));
    double seconds = 0.0;
    for (auto _ : state) {
        const auto start = std::chrono::steady_clock::now();
        vibrascan::EvolutionCollection evolutions;
        const vibrascan::OpenedEvolutions opened =
            vibrascan::OpenEvols(evolutions, files, common::SilentUi::instance(), [](std::string_view) {});
        if (opened.loaded.size() != files.size())
            state.SkipWithError("an evolution was not loaded");
        benchmark::DoNotOptimize(evolutions.items().data());
        seconds += std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    }
    bench_support::reportBareWork(state, files, seconds / static_cast<double>(state.iterations()));
}

}  // namespace

BENCHMARK(BM_OpenEvolutions)
    ->Apply([](auto* b) { applySizes(b, {10, 30}, 2); })
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();
BENCHMARK_MAIN();
