// Typing into the "Filter" of nodehub3's node list at 1,500,000 GRIDs. The
// baseline is the bare scan of the same rows' numbers (each id and coordinate
// read once). Against it: one text searched in the texts written once
// (what each key costs now), writing those texts (once, at the first key),
// and each row's four cells written afresh and searched (what each key cost
// when the table was filtered cell by cell; Qt's strings and matching came on
// top of it).

#include <string>
#include <vector>

#include "bench/bench_sizes.h"
#include "nodehub3/core/node_filter.h"

namespace {

using nodehub3::NodeRow;

// Coordinates in millimetres over an aircraft, with four decimals and more.
std::vector<NodeRow> aircraftRows(std::int64_t count)
{
    std::vector<NodeRow> rows;
    rows.reserve(static_cast<std::size_t>(count));
    std::uint64_t state = 12345;
    const auto next = [&state] {
        state = state * 6364136223846793005ULL + 1442695040888963407ULL;
        return static_cast<double>(state >> 11) / 9007199254740992.0;  // [0, 1)
    };
    for (std::int64_t k = 0; k < count; ++k)
        rows.push_back({static_cast<int>(k + 1), 30000.0 * next() - 5000.0,
                        40000.0 * next() - 20000.0, 6000.0 * next() - 2000.0});
    return rows;
}

const std::vector<NodeRow>& rowsOf(std::int64_t count)
{
    static std::int64_t made = -1;
    static std::vector<NodeRow> rows;
    if (made != count) {
        rows = aircraftRows(count);
        made = count;
    }
    return rows;
}

// What the tester typed, its last key.
const char* const typed = "-1407.14";

void BM_BareScanOfTheNumbers(benchmark::State& state)
{
    const std::vector<NodeRow>& rows = rowsOf(state.range(0));
    for (auto _ : state) {
        std::size_t shown = 0;
        for (const NodeRow& row : rows)
            shown += (row.x < -1407.0) + (row.y < -1407.0) + (row.z < -1407.0) + (row.id < 1407);
        benchmark::DoNotOptimize(shown);
    }
    state.SetItemsProcessed(state.iterations() * state.range(0));
}

void BM_FilterOneKey(benchmark::State& state)
{
    const std::vector<NodeRow>& rows = rowsOf(state.range(0));
    const nodehub3::NodeFilterIndex index(rows);
    for (auto _ : state)
        benchmark::DoNotOptimize(index.shownRows(typed));
    state.SetItemsProcessed(state.iterations() * state.range(0));
}

// A first digit, found in nearly every row.
void BM_FilterOneKeyFirstDigit(benchmark::State& state)
{
    const std::vector<NodeRow>& rows = rowsOf(state.range(0));
    const nodehub3::NodeFilterIndex index(rows);
    for (auto _ : state)
        benchmark::DoNotOptimize(index.shownRows("1"));
    state.SetItemsProcessed(state.iterations() * state.range(0));
}

void BM_WriteTheTextsOnce(benchmark::State& state)
{
    const std::vector<NodeRow>& rows = rowsOf(state.range(0));
    for (auto _ : state) {
        const nodehub3::NodeFilterIndex index(rows);
        benchmark::DoNotOptimize(index.rowCount());
    }
    state.SetItemsProcessed(state.iterations() * state.range(0));
}

void BM_CellsWrittenAtEachKey(benchmark::State& state)
{
    const std::vector<NodeRow>& rows = rowsOf(state.range(0));
    for (auto _ : state) {
        std::size_t shown = 0;
        for (const NodeRow& row : rows)
            shown += nodehub3::rowShowsFilter(row, typed);
        benchmark::DoNotOptimize(shown);
    }
    state.SetItemsProcessed(state.iterations() * state.range(0));
}

void sizes(benchmark::internal::Benchmark* b)
{
    applySizes(b, {1500000}, 20000);
    b->Unit(benchmark::kMillisecond)->UseRealTime();
}

BENCHMARK(BM_BareScanOfTheNumbers)->Apply(sizes);
BENCHMARK(BM_FilterOneKey)->Apply(sizes);
BENCHMARK(BM_FilterOneKeyFirstDigit)->Apply(sizes);
BENCHMARK(BM_WriteTheTextsOnce)->Apply(sizes);
BENCHMARK(BM_CellsWrittenAtEachKey)->Apply(sizes);

}  // namespace

BENCHMARK_MAIN();
