// Reading a Nastran deck: ponderel's FEM mesh (n GRIDs and n CQUAD4s in one
// file, about 53 MB for n = 500,000, read and made ready to draw as FEM "OK"
// does) and nodehub3's start-up deck (n GRIDs over
// two INCLUDE files, half of them in a CORD2C). Each read reports, beside its
// own time, the bare work of the same run: reading the files and splitting
// them into lines.

#include <chrono>
#include <filesystem>
#include <map>
#include <optional>
#include <string>
#include <unistd.h>
#include <vector>

#include "bench/bare_reading.h"
#include "bench/bench_sizes.h"
#include "bench/line_ends.h"
#include "nodehub3/core/bulk_data_model.h"
#include "ponderel/core/display_arrays.h"
#include "ponderel/core/fem_mesh_reader.h"
#include "tests/support/nastran_deck_generator.h"

namespace {

// The generated decks, removed when the program ends.
class DeckFolder {
public:
    DeckFolder()
        : folder_(std::filesystem::temp_directory_path()
                  / ("bench_deck_reading_" + std::to_string(::getpid())))
    {
        std::filesystem::create_directories(folder_);
    }
    ~DeckFolder() { std::filesystem::remove_all(folder_); }

    // The master deck and every file it includes.
    const std::vector<std::filesystem::path>& files(const std::string& name,
                                                    const testing_support::DeckShape& shape)
    {
        auto [entry, added] = decks_.try_emplace(name);
        if (added) {
            entry->second.push_back(testing_support::writeMeshDeck(folder_, name, shape));
            for (std::size_t k = 1; k <= shape.includes; ++k)
                entry->second.push_back(folder_ / (entry->second[0].stem().string() + "_part"
                                                   + std::to_string(k) + ".bdf"));
            for (const std::filesystem::path& file : entry->second)
                bench_support::applyLineEnds(file);
        }
        return entry->second;
    }

private:
    std::filesystem::path folder_;
    std::map<std::string, std::vector<std::filesystem::path>> decks_;
};

DeckFolder& deckFolder()
{
    static DeckFolder folder;
    return folder;
}

const std::vector<std::filesystem::path>& ponderelMesh(std::int64_t grids)
{
    return deckFolder().files("mesh_" + std::to_string(grids) + ".dat",
                              {static_cast<std::size_t>(grids), true, 0, false});
}

const std::vector<std::filesystem::path>& nodehubDeck(std::int64_t grids)
{
    return deckFolder().files("deck_" + std::to_string(grids) + ".bdf",
                              {static_cast<std::size_t>(grids), false, 2, true});
}

void BM_PonderelMeshRead(benchmark::State& state)
{
    const auto& files = ponderelMesh(state.range(0));
    double seconds = 0.0;
    for (auto _ : state) {
        const auto start = std::chrono::steady_clock::now();
        ponderel::MassModel model;
        if (!ponderel::readFemMesh(model, files.front()))
            state.SkipWithError("the mesh was not read");
        ponderel::DisplayArrays display;
        ponderel::buildQuadVertices(model, display);
        ponderel::buildBarVertices(model, display);
        ponderel::buildGridPointVertices(model, nullptr, display);
        benchmark::DoNotOptimize(display.quadEdges.vertices.data());
        seconds += std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    }
    bench_support::reportBareWork(state, files, seconds / static_cast<double>(state.iterations()));
}

class NoPicker : public nodehub3::NodePicker {
public:
    std::optional<std::vector<int>> pickNodes(const nodehub3::NodeChoice&) override { return std::nullopt; }
};

void BM_Nodehub3DeckRead(benchmark::State& state)
{
    const auto& files = nodehubDeck(state.range(0));
    double seconds = 0.0;
    for (auto _ : state) {
        const auto start = std::chrono::steady_clock::now();
        NoPicker picker;
        nodehub3::BulkDataModel model(picker);
        if (!model.read(files.front()))
            state.SkipWithError("the deck was not read");
        seconds += std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    }
    bench_support::reportBareWork(state, files, seconds / static_cast<double>(state.iterations()));
}

}  // namespace

BENCHMARK(BM_PonderelMeshRead)
    ->Apply([](auto* b) { applySizes(b, {500000}, 2000); })
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();
BENCHMARK(BM_Nodehub3DeckRead)
    ->Apply([](auto* b) { applySizes(b, {1000000}, 2000); })
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();
BENCHMARK_MAIN();
