// Reading a WDOWNJJ DMI matrix of a whole aircraft (every entry given, as the
// WKK tab writes a full correction) against reading the same file's lines
// alone and its bytes split at the line ends (the baselines, in the counters
// x_lines and x_bytes).

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <string>

#include "bench/bare_reading.h"
#include "bench/bench_sizes.h"
#include "bench/sized_files.h"
#include "common/atomic_file.h"
#include "model/aero_model_data.h"
#include "model/dmi_cards.h"
#include "model/matrix_shape.h"

namespace {

// Every entry of the matrix above the writer's threshold.
bool writeMatrix(const std::filesystem::path& path, std::int64_t boxes)
{
    alglib::real_2d_array matrix;
    aero::resizeZeroed(matrix, boxes, boxes);
    for (alglib::ae_int_t i = 0; i < boxes; ++i)
        for (alglib::ae_int_t j = 0; j < boxes; ++j)
            matrix[i][j] = (i == j ? 1.0 : 0.1) + 1.0 / double(1 + i + j);
    std::string cards;
    aero::appendDmiWdownjj(matrix, cards);
    common::AtomicFile file(path);
    file.write(cards);
    return file.commit();
}

bench_support::SizedFiles matrixFiles("bench_dmi", writeMatrix);

void BM_ReadDmiMatrix(benchmark::State& state)
{
    const std::filesystem::path& path = matrixFiles.path(state.range(0));
    aero::AeroModelData model;
    model.boxes.resize(static_cast<std::size_t>(state.range(0)));
    double seconds = 1e300;
    for (auto _ : state) {
        const auto start = std::chrono::steady_clock::now();
        if (!aero::readDmiMatrix(model, path)) {
            state.SkipWithError("the matrix file was refused");
            break;
        }
        seconds = std::min(seconds, std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count());
        benchmark::DoNotOptimize(model.complexFactors.c_ptr());
    }
    state.SetBytesProcessed(state.iterations() * static_cast<std::int64_t>(std::filesystem::file_size(path)));
    bench_support::reportBareWork(state, {path}, seconds);
}

}  // namespace

BENCHMARK(BM_ReadDmiMatrix)
    ->Apply([](auto* b) { applySizes(b, {1000, 4000}, 20); })
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();
BENCHMARK_MAIN();
