// The FEM mesh reader's cost grows with the mesh and no faster, in every
// habit of line ends and characters: a mesh and one of eight times its GRIDs,
// CQUAD4s and scalar points are read in about eight times the time.

#include <filesystem>

#include <gtest/gtest.h>

#include "common/text_format.h"
#include "ponderel/core/fem_mesh_reader.h"
#include "ponderel/core/mass_model.h"
#include "tests/support/nastran_deck_generator.h"
#include "tests/support/read_growth.h"
#include "tests/support/recording_ui.h"

using namespace testing_support;
namespace fs = std::filesystem;

using FemMeshGrowth = GrowthTest;

namespace {

// `text` with `cards` SPOINT and EPOINT cards before its ENDDATA: ids and
// THRU ranges above its GRIDs, a later card's ids lower, as a deck may give
// them.
std::string withScalarPoints(std::string text, std::size_t cards)
{
    std::string points;
    for (std::size_t k = cards; k-- > 0;) {
        const long long first = 90000000 + 10 * static_cast<long long>(k);
        points += k % 2 ? common::cformat("SPOINT  %-8lldTHRU    %-8lld\n", first, first + 5)
                        : common::cformat("EPOINT  %-8lld%-8lld\n", first, first + 2);
    }
    text.insert(text.rfind("ENDDATA"), points);
    return text;
}

}  // namespace

TEST_F(FemMeshGrowth, ReadGrowsWithTheMeshInEveryHabit)
{
    const std::size_t grids = 2500;
    const fs::path small = writeMeshDeck(folder, "small.dat", {grids, true, 0, false});
    const fs::path large = writeMeshDeck(folder, "large.dat", {growthFactor * grids, true, 0, false});
    const std::string smallText = withScalarPoints(read(small), grids / 2);
    const std::string largeText = withScalarPoints(read(large), growthFactor * grids / 2);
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
