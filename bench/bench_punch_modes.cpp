// Reading the mode shapes of a structure from a punch file (10 modes of as many
// GRID points as the size says) against what the read cannot avoid, in the same
// run: reading the file's bytes and splitting them into lines (the baseline).

#include <filesystem>
#include <fstream>
#include <map>
#include <string>
#include <unistd.h>

#include "bench/bench_sizes.h"
#include "bench/line_ends.h"
#include "common/text_lines.h"
#include "model/aero_model_data.h"
#include "model/punch_modes.h"
#include "tests/support/punch_modes_generator.h"

namespace {

constexpr int modeCount = 10;

std::filesystem::path punchPath(std::int64_t grids)
{
    return std::filesystem::temp_directory_path() /
           ("bench_punch_" + std::to_string(::getpid()) + "_" + std::to_string(grids) + ".pch");
}

// The file of that many GRID points, written once per size and removed at exit.
const std::filesystem::path& punchFile(std::int64_t grids)
{
    static std::map<std::int64_t, std::filesystem::path> files;
    auto [it, added] = files.try_emplace(grids, punchPath(grids));
    if (added) {
        std::ofstream out(it->second, std::ios::binary);
        for (int mode = 1; mode <= modeCount; ++mode)
            out << testing_support::punchModeText(grids, mode);
        out.close();
        bench_support::applyLineEnds(it->second);
    }
    return it->second;
}

struct RemoveFiles {
    ~RemoveFiles()
    {
        for (std::int64_t size : {2000, 50000, 500000})
            std::filesystem::remove(punchPath(size));
    }
} removeFiles;

void BM_BytesAndLinesBaseline(benchmark::State& state)
{
    const std::filesystem::path& path = punchFile(state.range(0));
    for (auto _ : state) {
        common::FileBytes bytes;
        std::string error;
        common::readFileBytes(path, bytes, error);
        benchmark::DoNotOptimize(common::lineViews(bytes.text()).size());
    }
    state.counters["MB"] = static_cast<double>(std::filesystem::file_size(path)) / 1e6;
}

void BM_ReadPunchModes(benchmark::State& state)
{
    const std::filesystem::path& path = punchFile(state.range(0));
    for (auto _ : state) {
        aero::AeroModelData model;
        benchmark::DoNotOptimize(aero::readPunchModes(model, path));
    }
    state.counters["MB"] = static_cast<double>(std::filesystem::file_size(path)) / 1e6;
}

void sizes(benchmark::internal::Benchmark* b)
{
    applySizes(b, {50000, 500000}, 2000);
    b->Unit(benchmark::kMillisecond)->UseRealTime();
}

}  // namespace

BENCHMARK(BM_BytesAndLinesBaseline)->Apply(sizes);
BENCHMARK(BM_ReadPunchModes)->Apply(sizes);
BENCHMARK_MAIN();
