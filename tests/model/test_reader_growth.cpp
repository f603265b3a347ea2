// The cost of vavivozavev's readers of large files grows with the file and no
// faster, in every habit of line ends and characters, through the functions
// the tabs call: a file and one of eight times its lines are read in about
// eight times the time.

#include <cstddef>
#include <filesystem>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "common/text_format.h"
#include "model/aero_model_data.h"
#include "model/aero_model_file.h"
#include "model/cfd_surface.h"
#include "model/output4_readers.h"
#include "model/punch_modes.h"
#include "tests/model/output4_test_files.h"
#include "tests/support/aero_deck_generator.h"
#include "tests/support/cfd_surface_generator.h"
#include "tests/support/punch_modes_generator.h"
#include "tests/support/read_growth.h"
#include "tests/support/recording_ui.h"

using namespace aero;
using namespace testing_support;
namespace fs = std::filesystem;

namespace {

using ReaderGrowth = GrowthTest;

// A reader's file at two sizes, eight times the lines apart, written anew in
// each habit.
struct GrowthFiles {
    std::string small, large;
};

struct Reading {
    AeroModelData model;
    RecordingUi ui;
    Reading() { model.ui = &ui; }
};

// Reads both files in every habit and expects the read of the larger to cost
// no more than its lines warrant.
void expectLinearInEveryHabit(const fs::path& folder, const GrowthFiles& files, const FileRead& read)
{
    for (const TextHabit& habit : lineEndHabits) {
        SCOPED_TRACE(habit.name);
        const fs::path small = writeInHabit(folder / "small.txt", files.small, habit);
        const fs::path large = writeInHabit(folder / "large.txt", files.large, habit);
        EXPECT_TRUE(fileReadGrowsLinearly(read, small, large));
    }
}

// A wing surface of `sections` sections of 40 nodes.
std::string cfdWingFile(int sections)
{
    CfdWing wing;
    wing.sections = sections;
    return cfdWingText(wing, "wing", [](double x, double y, double z) { return x - 0.5 * y + z; });
}

const int cfdSections = 50;

// An aircraft's panels with `grids` structural GRIDs more before its ENDDATA:
// a model file grows with the structure the splines draw on.
std::string aeroModelFile(std::size_t grids)
{
    std::string text = makeAeroDeck(minimumDeckBoxes).text;
    std::string more;
    for (std::size_t k = 0; k < grids; ++k)
        common::appendFormat(more, "GRID    %8zu        %8.3f%8.3f%8.3f\n", 9000001 + k, 0.001 * double(k), -2.5, 0.75);
    return text.insert(text.rfind("ENDDATA"), more);
}

}  // namespace

TEST_F(ReaderGrowth, AeroModelFile)
{
    const std::size_t grids = 5000;
    const GrowthFiles files{aeroModelFile(grids), aeroModelFile(growthFactor * grids)};
    expectLinearInEveryHabit(folder, files, [](const fs::path& path) {
        Reading r;
        return readAeroModelFile(r.model, path);
    });
}

TEST_F(ReaderGrowth, Output4AsciiMatrix)
{
    // Lines grow as the square of the matrix order: 100 and 283 give eight
    // times the lines.
    const int order = 100;
    const int largeOrder = static_cast<int>(2.83 * order);
    const GrowthFiles files{asciiOutput4TestFile(order, "\n", 1).content,
                            asciiOutput4TestFile(largeOrder, "\n", 1).content};
    expectLinearInEveryHabit(folder, files, [&](const fs::path& path) {
        Reading r;
        r.model.boxes.resize(static_cast<std::size_t>(path.stem() == "small" ? order : largeOrder));
        return readAjjOp4Ascii(r.model, path);
    });
}

TEST_F(ReaderGrowth, PunchModes)
{
    const std::int64_t grids = 1000;
    const GrowthFiles files{punchModesText(grids, 4), punchModesText(std::int64_t(growthFactor) * grids, 4)};
    expectLinearInEveryHabit(folder, files, [](const fs::path& path) {
        Reading r;
        return readPunchModes(r.model, path);
    });
}

TEST_F(ReaderGrowth, CfdZoneTitles)
{
    const GrowthFiles files{cfdWingFile(cfdSections), cfdWingFile(int(growthFactor) * cfdSections)};
    expectLinearInEveryHabit(folder, files, [](const fs::path& path) {
        Reading r;
        std::vector<std::string> titles;
        return readCfdZoneTitles(r.model, path, titles) && titles.size() == 1;
    });
}

TEST_F(ReaderGrowth, CfdSurfaceAndResults)
{
    const GrowthFiles files{cfdWingFile(cfdSections), cfdWingFile(int(growthFactor) * cfdSections)};
    const std::vector<std::string> zones = {"wing"};
    expectLinearInEveryHabit(folder, files, [&](const fs::path& path) {
        Reading r;
        return readCfdSurface(r.model, path, zones);
    });
    // A result file is read onto a surface of its own size.
    for (const TextHabit& habit : lineEndHabits) {
        SCOPED_TRACE(habit.name);
        Reading small, large;
        const fs::path smallFile = writeInHabit(folder / "small.txt", files.small, habit);
        const fs::path largeFile = writeInHabit(folder / "large.txt", files.large, habit);
        ASSERT_TRUE(readCfdSurface(small.model, smallFile, zones));
        ASSERT_TRUE(readCfdSurface(large.model, largeFile, zones));
        EXPECT_TRUE(fileReadGrowsLinearly(
            [&](const fs::path& path) {
                return readCfdResult(path == smallFile ? small.model : large.model, path, zones);
            },
            smallFile, largeFile));
    }
}
