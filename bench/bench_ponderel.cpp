// ponderel: reading a FEM mesh (baseline: reading the same file's lines), and
// RUN by "Genetic" and "Gradient" on wing and fuselage bays of n GRIDs
// (baseline: one n x n by n x n dgemm, the bare product of a pairwise step).

#include <cmath>
#include <filesystem>
#include <string>
#include <unistd.h>
#include <vector>

#include "bench/bench_sizes.h"
#include "bench/line_ends.h"
#include "common/atomic_file.h"
#include "common/text_format.h"
#include "common/text_lines.h"
#include "model/dense_linear_algebra.h"
#include "ponderel/core/fem_mesh_reader.h"
#include "ponderel/core/genetic_fit.h"
#include "ponderel/core/gradient_fit.h"
#include "tests/support/ponderel_bay_generator.h"

namespace {

// The generated meshes, removed when the program ends.
struct MeshFiles {
    ~MeshFiles()
    {
        for (const auto& path : paths)
            std::filesystem::remove(path);
    }
    std::vector<std::filesystem::path> paths;
};

// A square plate of GRIDs and CQUAD4s with about `lines` cards, written once.
std::filesystem::path meshFile(std::int64_t lines)
{
    static MeshFiles files;
    const auto path =
        std::filesystem::temp_directory_path() /
        ("bench_ponderel_" + std::to_string(::getpid()) + "_" + std::to_string(lines) + ".dat");
    if (std::filesystem::exists(path))
        return path;
    files.paths.push_back(path);
    const int side = static_cast<int>(std::sqrt(static_cast<double>(lines) / 2.0)) + 1;
    std::string text;
    for (int j = 0; j < side; ++j) {
        for (int i = 0; i < side; ++i)
            common::appendFormat(text, "GRID    %8d        %8.3f%8.3f%8.3f\n", 1 + i + side * j,
                                 0.25 * i, 0.25 * j, 0.001 * i * j);
    }
    for (int j = 0; j + 1 < side; ++j) {
        for (int i = 0; i + 1 < side; ++i) {
            const int g = 1 + i + side * j;
            common::appendFormat(text, "CQUAD4  %8d       1%8d%8d%8d%8d\n", g, g, g + 1,
                                 g + side + 1, g + side);
        }
    }
    std::string error;
    common::writeFileAtomically(path, text, error);
    bench_support::applyLineEnds(path);
    return path;
}

void BM_ReadLinesBaseline(benchmark::State& state)
{
    const auto path = meshFile(state.range(0));
    for (auto _ : state) {
        std::vector<std::string> lines;
        std::string error;
        common::readTextLines(path, lines, error);
        benchmark::DoNotOptimize(lines.data());
    }
    state.SetItemsProcessed(state.iterations() * state.range(0));
}

void BM_ReadFemMesh(benchmark::State& state)
{
    const auto path = meshFile(state.range(0));
    for (auto _ : state) {
        ponderel::MassModel model;
        ponderel::readFemMesh(model, path);
        benchmark::DoNotOptimize(model.grids().data());
    }
    state.SetItemsProcessed(state.iterations() * state.range(0));
}

// The bare work of a pairwise step over n candidates of n masses: one n x n
// by n x n product in double (dgemm through the LAPACK facade).
void BM_GemmBaseline(benchmark::State& state)
{
    const auto n = static_cast<alglib::ae_int_t>(state.range(0));
    alglib::real_2d_array a, b, c;
    a.setlength(n, n);
    b.setlength(n, n);
    c.setlength(n, n);
    for (alglib::ae_int_t i = 0; i < n; ++i) {
        for (alglib::ae_int_t j = 0; j < n; ++j) {
            a[i][j] = 1.0 / double(1 + i + j);
            b[i][j] = double((i * 7 + j) % 13);
        }
    }
    for (auto _ : state) {
        aero::linalg::multiply(1.0, a, aero::linalg::Op::None, b, aero::linalg::Op::None, 0.0, c);
        benchmark::DoNotOptimize(&c[0][0]);
    }
}

using Driver = std::optional<ponderel::FitListing> (*)(ponderel::MassModel&,
                                                       const ponderel::FitRequest&);

// RUN on a generated bay of n picked GRIDs (the fuselage's with their n mirror
// images), its targets reachable.
void runFit(benchmark::State& state, testing_support::GeneratedBay (*makeBay)(std::size_t),
            Driver driver)
{
    testing_support::GeneratedBay bay = makeBay(static_cast<std::size_t>(state.range(0)));
    for (auto _ : state) {
        const auto listing = driver(bay.model, bay.request);
        benchmark::DoNotOptimize(listing);
    }
}

void BM_FitWingGenetic(benchmark::State& state)
{
    runFit(state, testing_support::generatedWingBay, ponderel::fitWingGenetic);
}

void BM_FitFuselageGenetic(benchmark::State& state)
{
    runFit(state, testing_support::generatedFuselageBay, ponderel::fitFuselageGenetic);
}

void BM_FitWingGradient(benchmark::State& state)
{
    runFit(state, testing_support::generatedWingBay, ponderel::fitWingGradient);
}

void BM_FitFuselageGradient(benchmark::State& state)
{
    runFit(state, testing_support::generatedFuselageBay, ponderel::fitFuselageGradient);
}

}  // namespace

BENCHMARK(BM_ReadLinesBaseline)
    ->Apply([](auto* b) { applySizes(b, {500000}, 2000); }) -> Unit(benchmark::kMillisecond);
BENCHMARK(BM_ReadFemMesh)
    ->Apply([](auto* b) { applySizes(b, {500000}, 2000); }) -> Unit(benchmark::kMillisecond);
// The fits and their baseline in one run, so that their ratios are of the same load.
void fitSizes(benchmark::internal::Benchmark* b)
{
    applySizes(b, {200, 500, 2000}, 10);
    b->Unit(benchmark::kMillisecond)->UseRealTime();
}
BENCHMARK(BM_GemmBaseline)->Apply(fitSizes);
BENCHMARK(BM_FitWingGenetic)->Apply(fitSizes);
BENCHMARK(BM_FitFuselageGenetic)->Apply(fitSizes);
BENCHMARK(BM_FitWingGradient)->Apply(fitSizes);
BENCHMARK(BM_FitFuselageGradient)->Apply(fitSizes);
BENCHMARK_MAIN();
