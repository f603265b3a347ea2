// Reading numbers from bulk-data fields: the locale-free parser against the C
// library's strtod (the baseline) on the same fields. Writing the small fields
// of a downwash matrix: fitReal against to_chars' exponent form of the same
// values (the baseline).

#include <charconv>
#include <cstdlib>
#include <random>
#include <string>
#include <vector>

#include "bench/bench_sizes.h"
#include "bench/downwash_values.h"
#include "common/numbers.h"
#include "common/text_format.h"

namespace {

std::vector<std::string> makeFields(std::int64_t count)
{
    std::mt19937 random(7);
    std::uniform_real_distribution<double> value(-1000.0, 1000.0);
    std::vector<std::string> fields;
    fields.reserve(static_cast<std::size_t>(count));
    for (std::int64_t i = 0; i < count; ++i)
        fields.push_back(common::cformat("%8.4f", value(random)));
    return fields;
}

void BM_StrtodBaseline(benchmark::State& state)
{
    const std::vector<std::string> fields = makeFields(state.range(0));
    for (auto _ : state) {
        double sum = 0.0;
        for (const std::string& f : fields)
            sum += std::strtod(f.c_str(), nullptr);
        benchmark::DoNotOptimize(sum);
    }
    state.SetItemsProcessed(state.iterations() * state.range(0));
}

void BM_NastranReal(benchmark::State& state)
{
    const std::vector<std::string> fields = makeFields(state.range(0));
    for (auto _ : state) {
        double sum = 0.0;
        for (const std::string& f : fields)
            sum += common::nastranReal(f);
        benchmark::DoNotOptimize(sum);
    }
    state.SetItemsProcessed(state.iterations() * state.range(0));
}

void BM_Output4Field(benchmark::State& state)
{
    const std::vector<std::string> fields = makeFields(state.range(0));
    std::vector<double> values;
    for (const std::string& f : fields)
        values.push_back(common::leadingReal(f));
    for (auto _ : state) {
        std::size_t length = 0;
        for (double v : values)
            length += common::output4Field(v).size();
        benchmark::DoNotOptimize(length);
    }
    state.SetItemsProcessed(state.iterations() * state.range(0));
}

// Downwash-like values, each appended to one text by `append`.
template <typename Append>
void appendDownwashValues(benchmark::State& state, const Append& append)
{
    const std::vector<double> values = downwashValues(state.range(0));
    std::string out;
    for (auto _ : state) {
        out.clear();
        for (const double v : values)
            append(out, v);
        benchmark::DoNotOptimize(out.data());
    }
    state.SetItemsProcessed(state.iterations() * state.range(0));
}

void BM_ToCharsScientificBaseline(benchmark::State& state)
{
    appendDownwashValues(state, [](std::string& out, double v) {
        char text[32];
        out.append(text, std::to_chars(text, text + sizeof text, v, std::chars_format::scientific, 4).ptr);
    });
}

void BM_FitRealDownwash(benchmark::State& state)
{
    appendDownwashValues(state, [](std::string& out, double v) { common::appendFitReal(out, v, 8, 5); });
}

}  // namespace

BENCHMARK(BM_StrtodBaseline)->Apply([](auto* b) { applySizes(b, {1 << 20}, 1000); });
BENCHMARK(BM_NastranReal)->Apply([](auto* b) { applySizes(b, {1 << 20}, 1000); });
BENCHMARK(BM_Output4Field)->Apply([](auto* b) { applySizes(b, {1 << 20}, 1000); });
BENCHMARK(BM_ToCharsScientificBaseline)->Apply([](auto* b) { applySizes(b, {1 << 20}, 1000); });
BENCHMARK(BM_FitRealDownwash)->Apply([](auto* b) { applySizes(b, {1 << 20}, 1000); });
BENCHMARK_MAIN();
