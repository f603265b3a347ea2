// The panel mesh reader's cost grows with the mesh and no faster, in every
// habit of line ends and characters: a wing and one of eight times its
// spanwise strips, and so eight times its panels and its wake row, are read
// in about eight times the time.

#include <filesystem>

#include <gtest/gtest.h>

#include "model/aero_model_data.h"
#include "panel/surface_mesh_reader.h"
#include "tests/support/panel_mesh_generator.h"
#include "tests/support/read_growth.h"
#include "tests/support/recording_ui.h"

using namespace aero;
using namespace testing_support;
namespace fs = std::filesystem;

namespace {

using SurfaceMeshGrowth = GrowthTest;

std::string wingOfSpanPanels(int spanPanels)
{
    WingMeshOptions wing;
    wing.chordPanels = 2;
    wing.spanPanels = spanPanels;
    return wingMesh(wing).text;
}

}  // namespace

TEST_F(SurfaceMeshGrowth, ReadGrowsWithTheMeshInEveryHabit)
{
    const int spanPanels = 300;
    const std::string small = wingOfSpanPanels(spanPanels), large = wingOfSpanPanels(int(growthFactor) * spanPanels);
    for (const TextHabit& habit : lineEndHabits) {
        SCOPED_TRACE(habit.name);
        EXPECT_TRUE(fileReadGrowsLinearly(
            [](const fs::path& path) {
                AeroModelData model;
                RecordingUi ui;
                model.ui = &ui;
                return bool(readSurfaceMesh(model, path));
            },
            writeInHabit(folder / "small.dat", small, habit), writeInHabit(folder / "large.dat", large, habit)));
    }
}
