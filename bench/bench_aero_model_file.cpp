// Reading the aerodynamic model file of a whole aircraft (cards, keys, boxes,
// components, mirror pairs, vertex arrays and case matrices) against reading the
// same file's lines alone (the baseline).

#include <filesystem>
#include <string>
#include <vector>

#include "bench/bench_sizes.h"
#include "bench/sized_files.h"
#include "common/text_lines.h"
#include "model/aero_model_data.h"
#include "model/aero_model_file.h"
#include "tests/support/aero_deck_generator.h"

namespace {

// For a size, the lambda writes a generated whole-aircraft deck of that many boxes to the given
// path and returns whether writing worked. Both benchmarks read the same file for a size.
bench_support::SizedFiles deckFiles("bench_aero_deck", [](const std::filesystem::path& path, std::int64_t boxes) {
    std::string error;
    return testing_support::writeAeroDeck(path, testing_support::makeAeroDeck(static_cast<std::size_t>(boxes)), error);
});

// This is the floor for BM_ReadAeroModelFile: the same deck read only into lines, with `lines`
// reused across iterations.
void BM_ReadTextLinesBaseline(benchmark::State& state)
{
    const std::filesystem::path& path = deckFiles.path(state.range(0));
    std::vector<std::string> lines;
    std::string error;
    for (auto _ : state) {
        if (!common::readTextLines(path, lines, error)) {
            state.SkipWithError(error.c_str());
            break;
        }
        benchmark::DoNotOptimize(lines.data());
    }
    // Items are boxes, so both benchmarks report boxes per second and their rates compare
    // directly.
    state.SetItemsProcessed(state.iterations() * state.range(0));
}

void BM_ReadAeroModelFile(benchmark::State& state)
{
    const std::filesystem::path& path = deckFiles.path(state.range(0));
    aero::AeroModelData model;
    for (auto _ : state) {
        // A refused deck stops the run with an error instead of timing a partial read. The model
        // is reused across iterations.
        if (!aero::readAeroModelFile(model, path)) {
            state.SkipWithError("the generated deck was refused");
            break;
        }
        benchmark::DoNotOptimize(model.boxes.data());
    }
    state.SetItemsProcessed(state.iterations() * state.range(0));
}

}  // namespace

// Both benchmarks take the same box counts, 1000, 2500 and 4000, so each size has its baseline.
BENCHMARK(BM_ReadTextLinesBaseline)->Apply([](auto* b) { applySizes(b, {1000, 2500, 4000}, 200); });
BENCHMARK(BM_ReadAeroModelFile)->Apply([](auto* b) { applySizes(b, {1000, 2500, 4000}, 200); });
BENCHMARK_MAIN();
