// "Compute" of the Non Stationary tab on whole-aircraft box models, 6 reduced
// frequencies and 10 modes, against what it cannot avoid, measured in the same
// run: reading the 6 AJJ files (baseline 1) and the 6 bare complex products of
// AJJ by the downwash block (baseline 2). Compute should cost about their sum.

#include <filesystem>
#include <string>
#include <unistd.h>

#include "aero/unsteady_case_columns.h"
#include "aero/unsteady_compute.h"
#include "bench/bench_sizes.h"
#include "model/aero_model_data.h"
#include "model/aero_model_file.h"
#include "model/dense_linear_algebra.h"
#include "model/matrix_shape.h"
#include "model/output4_file.h"
#include "model/output4_readers.h"
#include "tests/support/aero_deck_generator.h"

namespace {

constexpr int frequencyCount = 6;
constexpr int modeCount = 10;

std::filesystem::path benchFolder()
{
    return std::filesystem::temp_directory_path() / ("bench_unsteady_" + std::to_string(::getpid()));
}

// The generated aircraft of n boxes and one AJJ file of its size, which every
// frequency reads.
aero::AeroModelData benchModel(std::int64_t boxes)
{
    std::filesystem::create_directories(benchFolder());
    const testing_support::AeroDeck deck = testing_support::makeAeroDeck(static_cast<std::size_t>(boxes));
    std::string error;
    testing_support::writeAeroDeck(benchFolder() / "deck.dat", deck, error);
    aero::AeroModelData model;
    aero::readAeroModelFile(model, benchFolder() / "deck.dat");
    const auto n = static_cast<alglib::ae_int_t>(model.boxes.size());
    alglib::complex_2d_array ajj;
    ajj.setlength(n, n);
    for (alglib::ae_int_t i = 0; i < n; ++i)
        for (alglib::ae_int_t j = 0; j < n; ++j)
            ajj[i][j] = alglib::complex(1.0 / (1 + i + j), -0.5 / (1 + i));
    aero::writeComplexOutput4Ascii(benchFolder() / "ajj.op4", ajj, "AJJ", error);
    // The modes' downwash, as a read of the mode shapes leaves it; Compute refuses modes without one.
    aero::resizeZeroed(model.initialUnsteadyDownwash, n, (modeCount + aero::unsteadycol::NamedCount) * frequencyCount);
    return model;
}

aero::UnsteadyComputeInput computeInput()
{
    aero::UnsteadyComputeInput input;
    for (int f = 0; f < frequencyCount; ++f) {
        input.reducedFrequencies.push_back(0.05 * (f + 1));
        input.ajjFiles.push_back("ajj.op4");
    }
    for (int m = 1; m <= modeCount; ++m)
        input.modeTexts.push_back(std::to_string(m));
    input.ajjFolder = benchFolder();
    input.format = aero::AjjFormat::Ascii;
    return input;
}

void BM_AjjReadsBaseline(benchmark::State& state)
{
    aero::AeroModelData model = benchModel(state.range(0));
    for (auto _ : state)
        for (int f = 0; f < frequencyCount; ++f)
            benchmark::DoNotOptimize(aero::readAjjOp4Ascii(model, benchFolder() / "ajj.op4"));
    state.counters["boxes"] = static_cast<double>(model.boxes.size());
    std::filesystem::remove_all(benchFolder());
}

void BM_BareProductsBaseline(benchmark::State& state)
{
    aero::AeroModelData model = benchModel(state.range(0));
    aero::readAjjOp4Ascii(model, benchFolder() / "ajj.op4");
    const auto n = static_cast<alglib::ae_int_t>(model.boxes.size());
    alglib::complex_2d_array downwash, pressure;
    aero::resizeZeroed(downwash, n, modeCount + 15);
    aero::resizeZeroed(pressure, n, modeCount + 15);
    for (alglib::ae_int_t i = 0; i < n; ++i)
        for (alglib::ae_int_t c = 0; c < modeCount + 15; ++c)
            downwash[i][c] = alglib::complex(0.001 * static_cast<double>(i), 0.01 * static_cast<double>(c));
    for (auto _ : state)
        for (int f = 0; f < frequencyCount; ++f)
            aero::linalg::multiply(alglib::complex(1.0), model.ajj, aero::linalg::Op::None, downwash,
                                   aero::linalg::Op::None, alglib::complex(0.0), pressure);
    state.counters["boxes"] = static_cast<double>(n);
    std::filesystem::remove_all(benchFolder());
}

void BM_Compute(benchmark::State& state)
{
    aero::AeroModelData model = benchModel(state.range(0));
    const aero::UnsteadyComputeInput input = computeInput();
    aero::UnsteadyHingeMoments hinge;
    for (auto _ : state) {
        if (!aero::runUnsteadyCompute(model, input, hinge)) {
            state.SkipWithError("Compute refused the model");
            break;
        }
    }
    state.counters["boxes"] = static_cast<double>(model.boxes.size());
    std::filesystem::remove_all(benchFolder());
}

void sizes(benchmark::internal::Benchmark* b)
{
    applySizes(b, {1000, 2500}, 200);
}

}  // namespace

BENCHMARK(BM_AjjReadsBaseline)->Apply(sizes)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_BareProductsBaseline)->Apply(sizes)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Compute)->Apply(sizes)->Unit(benchmark::kMillisecond);

BENCHMARK_MAIN();
