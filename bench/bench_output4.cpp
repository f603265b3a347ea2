// OUTPUT4 throughput at whole-aircraft sizes: the AJJ reader against reading
// the same file's lines alone (baseline), and the writer against writing the
// same number of bytes unformatted (baseline).

#include <cstdio>
#include <filesystem>
#include <string>
#include <unistd.h>

#include "bench/bench_sizes.h"
#include "common/atomic_file.h"
#include "common/text_lines.h"
#include "model/aero_model_data.h"
#include "model/output4_file.h"
#include "model/output4_readers.h"

namespace {

std::filesystem::path benchFile()
{
    return std::filesystem::temp_directory_path() / ("bench_output4_" + std::to_string(::getpid()) + ".op4");
}

alglib::complex_2d_array matrix(std::int64_t n)
{
    alglib::complex_2d_array m;
    m.setlength(n, n);
    for (alglib::ae_int_t i = 0; i < n; ++i)
        for (alglib::ae_int_t j = 0; j < n; ++j)
            m[i][j] = alglib::complex(1.0 / (1 + i + j), -0.5 / (1 + i));
    return m;
}

void writeFile(std::int64_t n)
{
    std::string error;
    aero::writeComplexOutput4Ascii(benchFile(), matrix(n), "AJJS", error);
}

void BM_ReadLinesBaseline(benchmark::State& state)
{
    writeFile(state.range(0));
    for (auto _ : state) {
        std::vector<std::string> lines;
        std::string error;
        common::readTextLines(benchFile(), lines, error);
        benchmark::DoNotOptimize(lines.data());
    }
    state.SetBytesProcessed(state.iterations() * static_cast<std::int64_t>(std::filesystem::file_size(benchFile())));
    std::filesystem::remove(benchFile());
}

void BM_ReadAjj(benchmark::State& state)
{
    writeFile(state.range(0));
    aero::AeroModelData model;
    model.boxes.resize(static_cast<std::size_t>(state.range(0)));
    for (auto _ : state)
        benchmark::DoNotOptimize(aero::readAjjOp4Ascii(model, benchFile()));
    state.SetBytesProcessed(state.iterations() * static_cast<std::int64_t>(std::filesystem::file_size(benchFile())));
    std::filesystem::remove(benchFile());
}

void BM_WriteBytesBaseline(benchmark::State& state)
{
    writeFile(state.range(0));
    const auto size = std::filesystem::file_size(benchFile());
    const std::string bytes(size, 'x');
    for (auto _ : state) {
        common::AtomicFile file(benchFile());
        file.write(bytes);
        benchmark::DoNotOptimize(file.commit());
    }
    state.SetBytesProcessed(state.iterations() * static_cast<std::int64_t>(size));
    std::filesystem::remove(benchFile());
}

void BM_WriteAjj(benchmark::State& state)
{
    const alglib::complex_2d_array m = matrix(state.range(0));
    std::string error;
    for (auto _ : state)
        benchmark::DoNotOptimize(aero::writeComplexOutput4Ascii(benchFile(), m, "AJJS", error));
    state.SetBytesProcessed(state.iterations() * static_cast<std::int64_t>(std::filesystem::file_size(benchFile())));
    std::filesystem::remove(benchFile());
}

}  // namespace

BENCHMARK(BM_ReadLinesBaseline)->Apply([](auto* b) { applySizes(b, {1000, 4000}, 20); })->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ReadAjj)->Apply([](auto* b) { applySizes(b, {1000, 4000}, 20); })->Unit(benchmark::kMillisecond);
BENCHMARK(BM_WriteBytesBaseline)->Apply([](auto* b) { applySizes(b, {1000, 4000}, 20); })->Unit(benchmark::kMillisecond);
BENCHMARK(BM_WriteAjj)->Apply([](auto* b) { applySizes(b, {1000, 4000}, 20); })->Unit(benchmark::kMillisecond);
BENCHMARK_MAIN();
