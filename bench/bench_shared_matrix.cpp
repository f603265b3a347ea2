// Product of the copy-on-write matrix with a vector (the mode-shape spline's
// inner step) against a plain row-major loop over a std::vector (the baseline).

#include <vector>

#include "bench/bench_sizes.h"
#include "model/shared_matrix.h"

namespace {

// A box model of n boxes against 3 columns per GRID of about n / 4 GRIDs:
// 12 rows a box, as the corner matrix of the spline.
void shape(std::int64_t boxes, std::size_t& rows, std::size_t& cols)
{
    rows = static_cast<std::size_t>(12 * boxes);
    cols = static_cast<std::size_t>(3 * (boxes / 4 + 1));
}

void BM_PlainLoopBaseline(benchmark::State& state)
{
    std::size_t rows = 0, cols = 0;
    shape(state.range(0), rows, cols);
    std::vector<double> m(rows * cols, 0.5), v(cols, 1.0), r(rows);
    for (auto _ : state) {
        for (std::size_t i = 0; i < rows; ++i) {
            double sum = 0.0;
            for (std::size_t j = 0; j < cols; ++j)
                sum += m[i * cols + j] * v[j];
            r[i] = sum;
        }
        benchmark::DoNotOptimize(r.data());
    }
}

void BM_SharedMatrixTimesVector(benchmark::State& state)
{
    std::size_t rows = 0, cols = 0;
    shape(state.range(0), rows, cols);
    aero::SharedMatrix m;
    m.resize(rows, cols, 0.5);
    const std::vector<double> v(cols, 1.0);
    for (auto _ : state) {
        std::vector<double> r = m * v;
        benchmark::DoNotOptimize(r.data());
    }
}

}  // namespace

BENCHMARK(BM_PlainLoopBaseline)->Apply([](auto* b) { applySizes(b, {1000, 4000}, 20); });
BENCHMARK(BM_SharedMatrixTimesVector)->Apply([](auto* b) { applySizes(b, {1000, 4000}, 20); });
BENCHMARK_MAIN();
