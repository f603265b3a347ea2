// The mode-shape spline of a whole aircraft (boxes = the size, structural GRID
// points = half of it): set-up and application of the spline matrices kept as
// one weight block per spline, against the same weights in three dense
// SharedMatrix objects (baseline), in the same run. The dense matrices take
// 18 x 3 x 8 bytes per box and GRID, which caps the baseline's sizes.
//
// Counters: storage_MB, the bytes of the three matrices; peak_rss_MB, the
// process's peak resident size so far (run one benchmark per process with
// --benchmark_filter for a figure of its own).

#include <filesystem>
#include <string>
#include <sys/resource.h>
#include <unistd.h>

#include "bench/bench_sizes.h"
#include "model/aero_model_data.h"
#include "model/aero_model_file.h"
#include "model/mode_spline.h"
#include "model/shared_matrix.h"
#include "tests/support/aero_deck_generator.h"
#include "tests/support/structure_grid_generator.h"

namespace {

void makeAircraft(aero::AeroModelData& model, std::int64_t boxes)
{
    const auto path = std::filesystem::temp_directory_path() /
                      ("bench_mode_spline_" + std::to_string(::getpid()) + ".dat");
    std::string error;
    testing_support::writeAeroDeck(path, testing_support::makeAeroDeck(static_cast<std::size_t>(boxes)), error);
    aero::readAeroModelFile(model, path);
    std::filesystem::remove(path);
    testing_support::makeStructureGrids(model, static_cast<std::size_t>(boxes / 2));
    // A bending mode: z grows with the square of the span.
    std::vector<aero::ModeGridDisplacement> mode;
    for (const aero::GridPoint& g : model.grids)
        mode.push_back({g.id, 0.01 * g.x, 0.0, 0.002 * g.y * g.y, 0, 0, 0});
    model.modeShapes = {mode};
}

struct DenseMatrices {
    aero::SharedMatrix corner, slope, quarterChord;
};

// The spline's weights written where the dense formulation keeps them.
void storeDense(const aero::ModeSplineMatrix& sparse, aero::SharedMatrix& dense)
{
    dense.resize(sparse.rows(), sparse.cols(), 0.0);
    const std::size_t points = sparse.pointsPerBox();
    for (const aero::ModeSplineBlock& block : sparse.blocks())
        for (std::size_t k = 0; k < block.boxes.size(); ++k)
            for (std::size_t q = 0; q < points; ++q)
                for (std::size_t c = 0; c < 3; ++c) {
                    const std::size_t row = 3 * (points * block.boxes[k] + q) + c;
                    const double* w = block.row(k * points + q);
                    for (std::size_t j = 0; j < block.grids.size(); ++j)
                        dense[row][3 * block.grids[j] + c] = w[j];
                }
}

void buildDense(aero::AeroModelData& model, DenseMatrices& dense)
{
    aero::splineModesToBoxes(model);
    storeDense(model.modeCornerMatrix, dense.corner);
    storeDense(model.modeSlopeMatrix, dense.slope);
    storeDense(model.modeQuarterChordMatrix, dense.quarterChord);
}

double sparseMegabytes(const aero::AeroModelData& model)
{
    double bytes = 0.0;
    for (const aero::ModeSplineMatrix* m : {&model.modeCornerMatrix, &model.modeSlopeMatrix, &model.modeQuarterChordMatrix})
        for (const aero::ModeSplineBlock& block : m->blocks())
            bytes += 8.0 * (static_cast<double>(block.weights.size()) +
                            static_cast<double>(block.boxes.size() + block.grids.size()));
    return bytes / 1e6;
}

double denseMegabytes(const DenseMatrices& dense)
{
    double elements = 0.0;
    for (const aero::SharedMatrix* m : {&dense.corner, &dense.slope, &dense.quarterChord})
        elements += static_cast<double>(m->rows()) * static_cast<double>(m->cols());
    return 8.0 * elements / 1e6;
}

double peakRssMegabytes()
{
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    return static_cast<double>(usage.ru_maxrss) / 1e3;
}

std::vector<double> modeTranslations(const aero::AeroModelData& model)
{
    std::vector<double> u(3 * model.grids.size(), 0.0);
    for (std::size_t g = 0; g < model.grids.size(); ++g) {
        const aero::ModeGridDisplacement& d = model.modeShapes[0][g];
        u[3 * g] = d.t1;
        u[3 * g + 1] = d.t2;
        u[3 * g + 2] = d.t3;
    }
    return u;
}

void setCounters(benchmark::State& state, const aero::AeroModelData& model, double storage)
{
    state.counters["grids"] = static_cast<double>(model.grids.size());
    state.counters["storage_MB"] = storage;
    state.counters["peak_rss_MB"] = peakRssMegabytes();
}

void BM_SetUpDenseBaseline(benchmark::State& state)
{
    aero::AeroModelData model;
    makeAircraft(model, state.range(0));
    double storage = 0.0;
    for (auto _ : state) {
        DenseMatrices dense;
        buildDense(model, dense);
        storage = denseMegabytes(dense);
    }
    setCounters(state, model, storage);
}

void BM_SetUpBlocks(benchmark::State& state)
{
    aero::AeroModelData model;
    makeAircraft(model, state.range(0));
    for (auto _ : state)
        benchmark::DoNotOptimize(aero::splineModesToBoxes(model));
    setCounters(state, model, sparseMegabytes(model));
}

void BM_ApplyDenseBaseline(benchmark::State& state)
{
    aero::AeroModelData model;
    makeAircraft(model, state.range(0));
    DenseMatrices dense;
    buildDense(model, dense);
    const std::vector<double> u = modeTranslations(model);
    for (auto _ : state) {
        model.modeSlopes = dense.slope * u;
        model.modeQuarterChordDisplacements = dense.quarterChord * u;
        model.modeCornerDisplacements = dense.corner * u;
        benchmark::DoNotOptimize(model.modeCornerDisplacements.data());
    }
    setCounters(state, model, denseMegabytes(dense));
}

void BM_ApplyBlocks(benchmark::State& state)
{
    aero::AeroModelData model;
    makeAircraft(model, state.range(0));
    aero::splineModesToBoxes(model);
    for (auto _ : state)
        benchmark::DoNotOptimize(aero::applyModeSplines(model, 0));
    setCounters(state, model, sparseMegabytes(model));
}

}  // namespace

BENCHMARK(BM_SetUpDenseBaseline)->Apply([](auto* b) { applySizes(b, {1000, 2000, 3000}, 150); })->Unit(benchmark::kMillisecond);
BENCHMARK(BM_SetUpBlocks)->Apply([](auto* b) { applySizes(b, {1000, 2000, 3000, 4000}, 150); })->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ApplyDenseBaseline)->Apply([](auto* b) { applySizes(b, {1000, 2000, 3000}, 150); })->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ApplyBlocks)->Apply([](auto* b) { applySizes(b, {1000, 2000, 3000, 4000}, 150); })->Unit(benchmark::kMillisecond);
BENCHMARK_MAIN();
