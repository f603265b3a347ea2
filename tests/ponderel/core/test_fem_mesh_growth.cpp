// The FEM mesh reader's cost grows with the mesh and no faster, in every
// habit of line ends and characters: a mesh and one of eight times its GRIDs
// and CQUAD4s are read in about eight times the time.

#include <filesystem>

#include <gtest/gtest.h>

#include "ponderel/core/fem_mesh_reader.h"
#include "ponderel/core/mass_model.h"
#include "tests/support/nastran_deck_generator.h"
#include "tests/support/read_growth.h"
#include "tests/support/recording_ui.h"

using namespace testing_support;
namespace fs = std::filesystem;

using FemMeshGrowth = GrowthTest;

TEST_F(FemMeshGrowth, ReadGrowsWithTheMeshInEveryHabit)
{
    const std::size_t grids = 2500;
    const fs::path small = writeMeshDeck(folder, "small.dat", {grids, true, 0, false});
    const fs::path large = writeMeshDeck(folder, "large.dat", {growthFactor * grids, true, 0, false});
    const std::string smallText = read(small), largeText = read(large);
    for (const TextHabit& habit : lineEndHabits) {
        SCOPED_TRACE(habit.name);
        EXPECT_TRUE(fileReadGrowsLinearly(
            [](const fs::path& path) {
                ponderel::MassModel model;
                RecordingUi ui;
                model.ui = &ui;
                return ponderel::readFemMesh(model, path);
            },
            writeInHabit(small, smallText, habit), writeInHabit(large, largeText, habit)));
    }
}
