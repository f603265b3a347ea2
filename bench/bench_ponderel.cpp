// ponderel: reading a FEM mesh (baseline: reading the same file's lines) and the
// "Genetic" fit of a wing bay over n GRIDs (baseline: one plain n^3 pass).

#include <cmath>
#include <filesystem>
#include <string>
#include <unistd.h>
#include <vector>

#include "bench/bench_sizes.h"
#include "common/atomic_file.h"
#include "common/text_format.h"
#include "common/text_lines.h"
#include "ponderel/core/fem_mesh_reader.h"
#include "ponderel/core/genetic_fit.h"
#include "ponderel/core/mass_properties.h"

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

// The arithmetic floor of a fit over n GRIDs: one multiply-add per candidate,
// partner and GRID, as a single pairwise step does when every pair brackets.
void BM_CubicPassBaseline(benchmark::State& state)
{
    const std::size_t n = static_cast<std::size_t>(state.range(0));
    const std::vector<float> masses(n * n, 1.0f);
    std::vector<float> trial(n * n, 0.0f);
    for (auto _ : state) {
        for (std::size_t i = 0; i < n; ++i) {
            float* t = &trial[i * n];
            for (std::size_t j = 0; j < n; ++j) {
                const float* m = &masses[j * n];
                for (std::size_t k = 0; k < n; ++k)
                    t[k] += 0.5f * m[k];
            }
        }
        benchmark::DoNotOptimize(trial.data());
    }
}

// n GRIDs on a warped strip; the bay's targets are those of equal masses, so
// every quantity is reachable.
void BM_FitWingGenetic(benchmark::State& state)
{
    const int n = static_cast<int>(state.range(0));
    std::vector<ponderel::FemGrid> grids;
    for (int k = 0; k < n; ++k)
        grids.push_back({k + 1, static_cast<float>(k % 10), static_cast<float>(k / 10),
                         0.05f * static_cast<float>((k * 7) % 5)});
    ponderel::MassModel model;
    model.replaceMesh(grids, {}, {});
    ponderel::FitRequest request;
    for (const ponderel::FemGrid& g : grids)
        request.gridIds.push_back(g.id);
    request.tolerance = {5, 5, 5};

    ponderel::Bay bay;
    bay.mass = 100.0f;
    bay.gridMasses = ponderel::buildGridTable(model, request.gridIds, std::nullopt);
    ponderel::MassCandidate even;
    even.masses.assign(grids.size(), bay.mass / static_cast<float>(n));
    ponderel::computeMassProperties(bay.gridMasses, {}, even);
    bay.cg = even.cg;
    bay.ixx = even.inertia[0];
    bay.iyy = even.inertia[1];
    bay.izz = even.inertia[2];
    model.bays = {bay};

    for (auto _ : state) {
        const auto listing = ponderel::fitWingGenetic(model, request);
        benchmark::DoNotOptimize(listing);
    }
}

}  // namespace

BENCHMARK(BM_ReadLinesBaseline)
    ->Apply([](auto* b) { applySizes(b, {500000}, 2000); }) -> Unit(benchmark::kMillisecond);
BENCHMARK(BM_ReadFemMesh)
    ->Apply([](auto* b) { applySizes(b, {500000}, 2000); }) -> Unit(benchmark::kMillisecond);
BENCHMARK(BM_CubicPassBaseline)->Apply([](auto* b) {
                                   applySizes(b, {50, 200, 500}, 10);
                               }) -> Unit(benchmark::kMillisecond);
BENCHMARK(BM_FitWingGenetic)->Apply([](auto* b) {
                                applySizes(b, {50, 200, 500}, 10);
                            }) -> Unit(benchmark::kMillisecond);
BENCHMARK_MAIN();
