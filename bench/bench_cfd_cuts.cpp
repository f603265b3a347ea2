// A large CFD surface solution of a wing: "Rea Model" as the CFD tab runs it
// (beside the bare work of the same run: the file read as lines, and as bytes
// split at the line ends), reading the surface again into the model that holds
// it, "RUN" on two result files (beside the same bare work of both), and
// cutting it with one plane per strip of a 50-strip box model, on one thread
// (the baseline) and on all threads. A plain loop that tests every edge of
// every triangle, without the bounding boxes, runs in the same program for
// comparison.

#include <chrono>
#include <filesystem>
#include <map>
#include <memory>
#include <string>
#include <unistd.h>

#include <omp.h>

#include "bench/bare_reading.h"
#include "bench/bench_sizes.h"
#include "bench/line_ends.h"
#include "model/aero_model_data.h"
#include "model/cfd_cuts.h"
#include "model/cfd_run.h"
#include "model/cfd_surface.h"
#include "model/cfd_surface_commands.h"
#include "tests/aero/box_test_models.h"
#include "tests/support/cfd_surface_generator.h"

namespace {

constexpr int strips = 50;

double pressure(double x, double, double z)
{
    return 0.5 - x + 2.0 * z;
}

std::filesystem::path surfacePath(std::int64_t triangles)
{
    return std::filesystem::temp_directory_path() /
           ("bench_cfd_cuts_" + std::to_string(::getpid()) + "_" + std::to_string(triangles) + ".dat");
}

// The surface file of that many triangles, written once per size.
const std::filesystem::path& surfaceFile(std::int64_t triangles)
{
    static std::map<std::int64_t, std::filesystem::path> files;
    auto [it, added] = files.try_emplace(triangles, surfacePath(triangles));
    if (added) {
        const auto wing = testing_support::cfdWingOfSize(static_cast<std::size_t>(triangles));
        testing_support::writeCfdWing(it->second, wing, "wing", pressure);
        bench_support::applyLineEnds(it->second);
    }
    return it->second;
}

struct RemoveFiles {
    ~RemoveFiles()
    {
        for (std::int64_t size : {10000, 100000, 1000000})
            std::filesystem::remove(surfacePath(size));
    }
} removeFiles;

// The surface with one result and the strip planes, made once per size. The
// boxes span a little less than the surface so that no plane runs along a row
// of its nodes.
const aero::AeroModelData& cutModel(std::int64_t triangles)
{
    static std::map<std::int64_t, std::unique_ptr<aero::AeroModelData>> models;
    std::unique_ptr<aero::AeroModelData>& model = models[triangles];
    if (!model) {
        model = std::make_unique<aero::AeroModelData>();
        const auto& file = surfaceFile(triangles);
        aero::readCfdSurface(*model, file, {"wing"});
        aero::readCfdResult(*model, file, {"wing"});
        const testing_support::CfdWing wing;
        testing_support::flatWing(*model, -0.999 * wing.span, wing.chord, strips, 4);
        model->selectedComponent = aero::component::Wing;
        aero::createStripCutPlanes(*model);
    }
    return *model;
}

// "Rea Model" on a model without a surface: the tab counts the file's lines for
// its bar, then the chosen zone is read and made ready to draw.
void BM_ReadModel(benchmark::State& state)
{
    const auto& file = surfaceFile(state.range(0));
    double seconds = 0.0;
    std::size_t triangles = 0;
    for (auto _ : state) {
        auto model = std::make_unique<aero::AeroModelData>();
        const auto start = std::chrono::steady_clock::now();
        model->ui->progressBegin(static_cast<unsigned>(common::countTextLines(file)));
        if (!aero::readChosenCfdZones(*model, file, {"wing"}))
            state.SkipWithError("the surface was not read");
        seconds += std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
        triangles = model->cfdTriangles.size();
    }
    state.counters["triangles"] = static_cast<double>(triangles);
    bench_support::reportBareWork(state, {file}, seconds / static_cast<double>(state.iterations()));
}

// Read again into the model that holds the surface.
void BM_ReadSurface(benchmark::State& state)
{
    const auto& file = surfaceFile(state.range(0));
    aero::AeroModelData model;
    for (auto _ : state)
        aero::readCfdSurface(model, file, {"wing"});
    state.counters["triangles"] = static_cast<double>(model.cfdTriangles.size());
}

// "RUN" on two result files of one dCP/alpha pair: both read, the surface cut,
// the sections and the pair's dCP/alpha formed.
void BM_Run(benchmark::State& state)
{
    aero::AeroModelData model = cutModel(state.range(0));
    model.dcpAlphaPairs.push_back({0, 1, 2.0});
    const auto& file = surfaceFile(state.range(0));
    double seconds = 0.0;
    for (auto _ : state) {
        const auto start = std::chrono::steady_clock::now();
        if (!aero::runCfdComparison(model, {file, file}, {"wing"}))
            state.SkipWithError("RUN failed");
        seconds += std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    }
    bench_support::reportBareWork(state, {file, file}, seconds / static_cast<double>(state.iterations()));
}

void cut(benchmark::State& state, int threads)
{
    aero::AeroModelData model = cutModel(state.range(0));
    const int before = omp_get_max_threads();
    omp_set_num_threads(threads > 0 ? threads : before);
    for (auto _ : state)
        aero::cutCfdSurface(model);
    omp_set_num_threads(before);
    std::size_t points = 0;
    for (const auto& cut : model.cutPolylines)
        points += cut.size();
    state.counters["threads"] = threads > 0 ? threads : before;
    state.counters["points"] = static_cast<double>(points);
}

void BM_CutOneThreadBaseline(benchmark::State& state)
{
    cut(state, 1);
}

void BM_CutAllThreads(benchmark::State& state)
{
    cut(state, 0);
}

// Every edge of every triangle against every plane, on one thread.
void BM_CutPlainLoopOneThread(benchmark::State& state)
{
    const aero::AeroModelData& model = cutModel(state.range(0));
    std::size_t crossings = 0;
    for (auto _ : state) {
        crossings = 0;
        for (const aero::CutPlane& plane : model.cutPlanes) {
            double points[9];
            for (int k = 0; k < 3; ++k) {
                points[k] = plane.p1[k];
                points[3 + k] = plane.p2[k];
                points[6 + k] = plane.p3[k];
            }
            for (const aero::CfdTriangle& t : model.cfdTriangles) {
                double u = 0;
                crossings += aero::Vec3Math::segmentCrossesTrianglePlane(points, t.p1.data(), t.p2.data(), u);
                crossings += aero::Vec3Math::segmentCrossesTrianglePlane(points, t.p1.data(), t.p3.data(), u);
                crossings += aero::Vec3Math::segmentCrossesTrianglePlane(points, t.p2.data(), t.p3.data(), u);
            }
        }
        benchmark::DoNotOptimize(crossings);
    }
    state.counters["crossings"] = static_cast<double>(crossings);
}

void sizes(benchmark::internal::Benchmark* b)
{
    applySizes(b, {100000, 1000000}, 10000);
    b->Unit(benchmark::kMillisecond);
}

}  // namespace

BENCHMARK(BM_ReadModel)->Apply(sizes)->UseRealTime();
BENCHMARK(BM_ReadSurface)->Apply(sizes);
BENCHMARK(BM_Run)->Apply(sizes)->UseRealTime();
BENCHMARK(BM_CutOneThreadBaseline)->Apply(sizes)->UseRealTime();
BENCHMARK(BM_CutAllThreads)->Apply(sizes)->UseRealTime();
BENCHMARK(BM_CutPlainLoopOneThread)->Apply(sizes);

BENCHMARK_MAIN();
