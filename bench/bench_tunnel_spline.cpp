// The wind-tunnel spline on a whole-aircraft model of 3,000 boxes: the whole
// spline of 1,000 and 5,000 points onto the wing, and two of its parts against
// baselines in the same run: the double-precision inverse of one block's
// system (LAPACK) against the single-precision Givens inverse, and the
// box-point assignment through the cell grid against a scan of every box for
// every point.

#include <cmath>
#include <filesystem>
#include <memory>
#include <random>
#include <string>
#include <unistd.h>

#include "bench/bench_sizes.h"
#include "common/numbers.h"
#include "model/aero_model_data.h"
#include "model/aero_model_file.h"
#include "model/float_linear_algebra.h"
#include "model/reference_files.h"
#include "model/tunnel_point_assignment.h"
#include "model/tunnel_spline.h"
#include "tests/support/aero_deck_generator.h"

namespace {

constexpr std::size_t modelBoxes = 3000;

// The generated aircraft, wing selected, read once for all benchmarks.
const aero::AeroModelData& aircraft()
{
    static const std::unique_ptr<aero::AeroModelData> model = [] {
        auto m = std::make_unique<aero::AeroModelData>();
        const auto path = std::filesystem::temp_directory_path() / ("bench_tunnel_" + std::to_string(::getpid()) + ".dat");
        std::string error;
        testing_support::writeAeroDeck(path, testing_support::makeAeroDeck(modelBoxes), error);
        aero::readAeroModelFile(*m, path);
        std::filesystem::remove(path);
        m->selectedComponent = aero::component::Wing;
        return m;
    }();
    return *model;
}

// `count` points scattered over the left wing, sorted along the span.
void scatterTunnelPoints(aero::AeroModelData& model, std::int64_t count)
{
    std::mt19937 random(7);
    std::uniform_real_distribution<double> unit(0.0, 1.0);
    std::vector<aero::TunnelPoint>& points = model.tunnelPoints[aero::WingSurface];
    points.clear();
    for (std::int64_t k = 0; k < count; ++k) {
        const double eta = unit(random), xi = unit(random);
        const double x = common::toSingle(10.0 + 3.5 * eta + xi * (4.0 - 2.4 * eta));
        const double y = common::toSingle(-1.5 - 13.5 * eta);
        points.push_back({x, y, 0.0, common::toSingle(std::sin(x) + 0.1 * y)});
    }
    model.tunnelBlockCount = static_cast<std::int32_t>(std::max<std::int64_t>(1, count / 500));
    aero::sortTunnelPoints(model);
}

void BM_TunnelSpline(benchmark::State& state)
{
    aero::AeroModelData model = aircraft();
    scatterTunnelPoints(model, state.range(0));
    for (auto _ : state)
        aero::splineTunnelToBoxes(model);
    state.counters["blocks"] = model.tunnelBlockCount;
}

// The system of one inner block of nodes.
void oneBlockSystem(aero::AeroModelData& model, std::int64_t nodes)
{
    scatterTunnelPoints(model, nodes);
    model.tunnelSplineNodes = model.tunnelPoints[aero::WingSurface];
    aero::initTunnelSplineSystem(model);
    aero::buildTunnelSplineSystem(model);
}

void BM_BlockInverseGivensBaseline(benchmark::State& state)
{
    aero::AeroModelData model;
    model.selectedComponent = aero::component::Wing;
    oneBlockSystem(model, state.range(0));
    for (auto _ : state)
        aero::givensLeastSquares(model, model.tunnelSplineSystem, model.tunnelSplineInverse);
}

void BM_BlockInverseLapack(benchmark::State& state)
{
    aero::AeroModelData model;
    model.selectedComponent = aero::component::Wing;
    oneBlockSystem(model, state.range(0));
    for (auto _ : state)
        aero::invertTunnelSplineSystem(model);
}

// Evaluation points of the wing with values, and the range of the whole wing.
struct AssignmentCase {
    aero::AeroModelData model;
    std::vector<aero::TunnelPoint> evaluated;

    AssignmentCase() : model(aircraft())
    {
        for (const aero::AeroBox& box : model.boxes) {
            if (box.componentCode != aero::component::Wing || box.centre[1] >= 0.001)
                continue;
            for (const aero::Point3* p : {&box.leadingEdgeMid, &box.quarterChordPoint, &box.centre,
                                          &box.threeQuarterChordPoint, &box.trailingEdgeMid})
                evaluated.push_back({(*p)[0], (*p)[1], (*p)[2], 1.0});
        }
    }
};

void BM_AssignmentScanBaseline(benchmark::State& state)
{
    AssignmentCase c;
    aero::AeroModelData& model = c.model;
    for (auto _ : state) {
        for (const aero::TunnelPoint& p : c.evaluated) {
            for (std::size_t b = 0; b < model.boxes.size(); ++b) {
                const aero::AeroBox& box = model.boxes[b];
                if (box.componentCode != model.selectedComponent || box.centre[1] >= 0.01)
                    continue;
                const aero::Point3* points[] = {&box.leadingEdgeMid, &box.quarterChordPoint, &box.centre,
                                                &box.threeQuarterChordPoint, &box.trailingEdgeMid};
                alglib::real_2d_array* matrices[] = {&model.tunnelDcpLeadingEdge, &model.tunnelDcpQuarterChord,
                                                     &model.tunnelDcpCentre, &model.tunnelDcpThreeQuarterChord,
                                                     &model.tunnelDcpTrailingEdge};
                for (int k = 0; k < 5; ++k) {
                    const aero::Point3& q = *points[k];
                    if (std::fabs(p.x - q[0]) < 0.001 && std::fabs(p.y - q[1]) < 0.001 && std::fabs(p.z - q[2]) < 0.001)
                        (*matrices[k])[static_cast<alglib::ae_int_t>(b)][0] = p.value;
                }
            }
        }
    }
    state.counters["points"] = static_cast<double>(c.evaluated.size());
}

void BM_AssignmentIndexed(benchmark::State& state)
{
    AssignmentCase c;
    for (auto _ : state) {
        const aero::TunnelPointAssignment assignment(c.model);
        assignment.assign(c.model, c.evaluated, -1e9, 1e9);
    }
    state.counters["points"] = static_cast<double>(c.evaluated.size());
}

}  // namespace

BENCHMARK(BM_TunnelSpline)->Apply([](auto* b) { applySizes(b, {1000, 5000}, 300); })->Unit(benchmark::kMillisecond);
BENCHMARK(BM_BlockInverseGivensBaseline)->Apply([](auto* b) { applySizes(b, {900}, 100); })->Unit(benchmark::kMillisecond);
BENCHMARK(BM_BlockInverseLapack)->Apply([](auto* b) { applySizes(b, {900}, 100); })->Unit(benchmark::kMillisecond);
BENCHMARK(BM_AssignmentScanBaseline)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_AssignmentIndexed)->Unit(benchmark::kMillisecond);

BENCHMARK_MAIN();
