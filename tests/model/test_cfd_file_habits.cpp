// The CFD files as other tools write them: the example surface and its result
// files with other line ends, as UTF-16 or with a DOS end byte read as the
// plain files, and the progress range the tab sets for a read fits its steps;
// a folder or a picture is told as such; a message quotes a few tens of
// characters of a field or line of a megabyte.

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <string_view>
#include <vector>

#include <gtest/gtest.h>

#include "common/text_lines.h"
#include "model/aero_model_data.h"
#include "model/cfd_surface.h"
#include "model/cfd_surface_commands.h"
#include "tests/model/cfd_test_files.h"
#include "tests/support/cfd_example_wing.h"
#include "tests/support/recording_ui.h"
#include "tests/support/text_habits.h"

using namespace aero;
using testing_support::exampleCfdResult;
namespace fs = std::filesystem;

namespace {

const fs::path exampleFolder = fs::path(FIXTURES_DIR) / ".." / ".." / "examples" / "vavivozavev" / "cfd";
const std::vector<std::string> exampleZone = {testing_support::exampleCfdZone};

struct Reading {
    AeroModelData model;
    testing_support::RecordingUi ui;
    Reading() { model.ui = &ui; }
};

// What the CFD tab takes of the files: the surface's zone titles, and the
// corners of the zone's triangles with the pressures of the result files.
struct ExampleRead {
    std::vector<std::string> titles;
    std::vector<float> numbers;
    bool operator==(const ExampleRead&) const = default;
};

// The surface and result files read as the tab reads them, each progress
// range as the tab sets it; every range must end with its last step.
ExampleRead readAsTheTabDoes(const fs::path& surface, const std::vector<fs::path>& results)
{
    Reading r;
    ExampleRead read;
    r.ui.progressBegin(unsigned(common::countTextLines(surface)));
    EXPECT_TRUE(listCfdSurfaceZones(r.model, surface, read.titles));
    EXPECT_EQ(r.ui.progressSteps, r.ui.progressTotals.back());
    r.ui.progressBegin(unsigned(common::countTextLines(surface)));
    EXPECT_TRUE(readChosenCfdZones(r.model, surface, exampleZone));
    EXPECT_TRUE(readCfdResults(r.model, results, exampleZone));
    EXPECT_TRUE(r.ui.messages.empty()) << r.ui.messages.front().text;
    for (const CfdTriangle& t : r.model.cfdTriangles) {
        for (const Point3* p : {&t.p1, &t.p2, &t.p3})
            read.numbers.insert(read.numbers.end(), p->begin(), p->end());
        for (const std::vector<float>* values : {&t.values1, &t.values2, &t.values3})
            read.numbers.insert(read.numbers.end(), values->begin(), values->end());
    }
    return read;
}

std::string contentsOf(const fs::path& path)
{
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
}

}  // namespace

TEST(CfdFileHabits, ExamplesWrittenInOtherToolsHabitsReadAsThePlainFiles)
{
    using namespace testing_support;
    const fs::path surface = exampleFolder / "wing_surface.dat";
    const std::vector<fs::path> results = {exampleCfdResult(exampleFolder, 2), exampleCfdResult(exampleFolder, 4)};
    const ExampleRead plain = readAsTheTabDoes(surface, results);
    ASSERT_EQ(plain.titles, exampleZone);
    ASSERT_GT(plain.numbers.size(), 1000u);

    // A spreadsheet's "Unicode text" on Windows: each line end is four bytes.
    std::vector<TextHabit> habits(std::begin(readableHabits), std::end(readableHabits));
    habits.push_back({"UTF-16 with CR LF", [](std::string_view text) { return asUtf16Le(withCrLf(text)); }});
    ScratchFolder folder;
    for (const auto& habit : habits) {
        SCOPED_TRACE(habit.name);
        std::vector<fs::path> written;
        for (const fs::path& result : results)
            written.push_back(folder.write(result.filename().string(), habit.written(contentsOf(result))));
        EXPECT_EQ(readAsTheTabDoes(folder.write("surface.dat", habit.written(contentsOf(surface))), written), plain);
    }
}

TEST(CfdFileHabits, AFolderOrAPictureIsToldAsSuchAndChangesNothing)
{
    testing_support::ScratchFolder folder;
    const fs::path surface = exampleFolder / "wing_surface.dat";
    for (const testing_support::NoTextFile& file : testing_support::noTextFiles(folder.path(), "surface.dat")) {
        SCOPED_TRACE(file.path.filename().string());
        Reading r;
        ASSERT_TRUE(readCfdSurface(r.model, surface, exampleZone));
        ASSERT_TRUE(readCfdResult(r.model, exampleCfdResult(exampleFolder, 2), exampleZone));
        const std::vector<CfdTriangle> before = r.model.cfdTriangles;
        std::vector<std::string> titles = {"kept"};
        EXPECT_FALSE(listCfdSurfaceZones(r.model, file.path, titles));
        EXPECT_FALSE(readCfdSurface(r.model, file.path, exampleZone));
        EXPECT_FALSE(readCfdResult(r.model, file.path, exampleZone));
        ASSERT_EQ(r.ui.messages.size(), 3u);
        const char* const firstLines[] = {"Cannot read the CFD surface file.\n", "Cannot read the CFD surface file.\n",
                                          "Cannot read the CFD result file.\n"};
        for (std::size_t k = 0; k < 3; ++k) {
            const std::string& text = r.ui.messages[k].text;
            EXPECT_TRUE(text.starts_with(firstLines[k])) << text;
            EXPECT_NE(text.find(file.told), std::string::npos) << text;
        }
        EXPECT_EQ(titles, std::vector<std::string>{"kept"});
        ASSERT_EQ(r.model.cfdTriangles.size(), before.size());
        EXPECT_EQ(r.model.cfdTriangles.back().p3, before.back().p3);
        EXPECT_EQ(r.model.cfdTriangles.back().values3, before.back().values3);
    }
}

// A line or field of a megabyte: the message names it by its first few tens
// of characters.
TEST(CfdFileHabits, MessagesQuoteAFewCharactersOfALongLineOrField)
{
    const std::string megabyte(1 << 20, 'Q');
    const std::string square = "0 0 0 1\n1 0 0 2\n1 1 0 3\n0 1 0 4\n1 2 3\n";
    const struct {
        const char* what;
        bool result;  // read as a result file, else as the surface
        std::string text;
        const char* told;
    } cases[] = {
        {"a header without quotes", false, "ZONE " + megabyte + "\n" + square,
         "Zone \"ZONE QQQQQQQQQQQQQQQQQQQQQQQQQQQQQQQQQQQ...\" (line 1): its header gives no node count"},
        {"an element type", false, "ZONE T=\"Q\", N=4, E=1, ET=" + megabyte + "\n" + square,
         "Zone \"Q\" (line 1): its elements are of the type \"QQQQQQQQQQQQQQQQQQQQQQQQQQQQQQQQQQQQQQQQ...\";"},
        {"a node count", false, "ZONE T=\"Q\", ET=TRIANGLE, E=1, N=4" + megabyte + "\n" + square,
         "its node count (N= or Nodes=) \"4QQQQQQQQQQQQQQQQQQQQQQQQQQQQQQQQQQQQQQQ...\" is not a count."},
        {"a coordinate", false, "ZONE T=\"Q\", N=4, E=1, ET=TRIANGLE\n1" + std::string(1 << 20, '0') + " " + square,
         "Line 2: the node's x \"1000000000000000000000000000000000000000...\" is not a finite number."},
        {"a VARIABLES line of many names", true,
         "VARIABLES = " + [] {
             std::string names;
             for (int k = 0; k < 100000; ++k)
                 names += "\"V" + std::to_string(k) + "\" ";
             return names;
         }() + "\nZONE T=\"Q\", N=4, E=1, ET=TRIANGLE\n" + square,
         "its VARIABLES line names \"V0\", \"V1\", \"V2\", \"V3\", \"V4\", \"V5\", \"V6\", \"V7\", \"V8\", \"V9\" and "
         "99990 more: none of them is the pressure coefficient (CP)"},
    };
    testing_support::ScratchFolder folder;
    const fs::path surface = folder.write("square.dat", "ZONE T=\"Q\", N=4, E=1, ET=TRIANGLE\n" + square);
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        Reading r;
        ASSERT_TRUE(readCfdSurface(r.model, surface, {"Q"}));
        const fs::path path = folder.write("long.dat", c.text);
        EXPECT_FALSE(c.result ? readCfdResult(r.model, path, {"Q"}) : readCfdSurface(r.model, path, {"Q"}));
        ASSERT_EQ(r.ui.messages.size(), 1u);
        const std::string& text = r.ui.messages[0].text;
        EXPECT_NE(text.find(c.told), std::string::npos) << text.substr(0, 400);
        EXPECT_LT(text.size(), 400u);
    }
}
