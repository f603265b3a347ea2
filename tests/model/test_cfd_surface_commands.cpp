#include <filesystem>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "model/aero_model_data.h"
#include "model/cfd_surface.h"
#include "model/cfd_surface_commands.h"
#include "tests/model/cfd_test_files.h"
#include "tests/support/cfd_surface_generator.h"
#include "tests/support/recording_ui.h"

using namespace aero;
namespace fs = std::filesystem;

namespace {

const fs::path twoZones = fs::path(FIXTURES_DIR) / "cfd" / "two_zones.dat";
const fs::path picture = fs::path(FIXTURES_DIR) / "cfd" / "picture.png";

struct Session {
    AeroModelData model;
    testing_support::RecordingUi ui;
    Session() { model.ui = &ui; }
};

// What a read of the surface may change: the triangles with their values
// and the arrays the CFD view draws.
struct SurfaceState {
    std::vector<float> numbers;
    std::size_t triangleVertices = 0, edgeVertices = 0;

    explicit SurfaceState(const AeroModelData& model)
        : triangleVertices(model.cfdTriangleVertices.count), edgeVertices(model.cfdEdgeVertices.count)
    {
        for (const CfdTriangle& t : model.cfdTriangles) {
            for (const Point3* p : {&t.p1, &t.p2, &t.p3})
                numbers.insert(numbers.end(), p->begin(), p->end());
            for (const std::vector<float>* values : {&t.values1, &t.values2, &t.values3})
                numbers.insert(numbers.end(), values->begin(), values->end());
        }
        for (const auto* array : {&model.cfdTriangleVertices, &model.cfdEdgeVertices})
            for (const VertexC3F& v : array->vertices)
                numbers.insert(numbers.end(), {v.r, v.g, v.b, v.x, v.y, v.z});
    }

    bool operator==(const SurfaceState&) const = default;
};

}  // namespace

// A picture, or a text without a zone, is no CFD surface: said, and the zone
// list keeps what it showed.
TEST(CfdSurfaceCommands, AFileWithoutZonesIsRefusedLikeAnyFileOfTheWrongKind)
{
    testing_support::ScratchFolder folder;
    const fs::path notes = folder.write("notes.dat", "GRID 1\nCQUAD4 2\n");
    const struct {
        fs::path file;
        std::string told;
    } cases[] = {
        {picture, "Cannot read the CFD surface file.\n\"" + picture.string()
                      + "\" is not a text file: line 2 holds the byte 0x1A, which no text holds (is it a "
                        "picture or a binary file?)."},
        {notes, "The CFD surface file \"" + notes.string()
                    + "\" has no zone (no line holding \"ZONE \"), so it holds no CFD surface."},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.file.string());
        Session r;
        std::vector<std::string> titles = {"Upper skin"};
        EXPECT_FALSE(listCfdSurfaceZones(r.model, c.file, titles));
        EXPECT_EQ(titles, std::vector<std::string>{"Upper skin"});
        ASSERT_EQ(r.ui.messages.size(), 1u);
        EXPECT_EQ(r.ui.messages[0].text, c.told);
    }
    Session r;
    std::vector<std::string> titles;
    ASSERT_TRUE(listCfdSurfaceZones(r.model, twoZones, titles));
    EXPECT_EQ(titles, (std::vector<std::string>{"Upper skin", "Lower skin"}));
    EXPECT_TRUE(r.ui.messages.empty());
}

TEST(CfdSurfaceCommands, ReadingWithNoZoneChosenSaysHowAndKeepsTheSurface)
{
    Session r;
    ASSERT_TRUE(readChosenCfdZones(r.model, twoZones, {"Upper skin", "Lower skin"}));
    const std::size_t triangles = r.model.cfdTriangles.size();
    ASSERT_GT(triangles, 0u);
    EXPECT_FALSE(readChosenCfdZones(r.model, twoZones, {}));
    EXPECT_EQ(r.model.cfdTriangles.size(), triangles);
    ASSERT_EQ(r.ui.messages.size(), 1u);
    EXPECT_NE(r.ui.messages[0].text.find("No zone is chosen to read"), std::string::npos);
    EXPECT_NE(r.ui.messages[0].text.find("\"Input Zone>>\""), std::string::npos);
}

// Stopped by the user at any step, "Rea Model" leaves the surface read before,
// its values and its arrays as they were, says nothing, and stops at once.
TEST(CfdSurfaceCommands, ReadingStoppedAtAnyStepKeepsTheSurface)
{
    testing_support::ScratchFolder folder;
    const fs::path wing = folder.path() / "wing.dat";
    ASSERT_TRUE(testing_support::writeCfdWing(wing, testing_support::CfdWing{}, "wing",
                                              [](double x, double, double) { return x; }));
    unsigned steps = 0;
    {
        Session whole;
        ASSERT_TRUE(readChosenCfdZones(whole.model, wing, {"wing"}));
        steps = whole.ui.progressSteps;
        ASSERT_EQ(whole.model.cfdTriangles.size(), testing_support::CfdWing{}.triangleCount());
    }
    Session r;
    ASSERT_TRUE(readChosenCfdZones(r.model, twoZones, {"Upper skin", "Lower skin"}));
    ASSERT_TRUE(readCfdResult(r.model, twoZones, {"Upper skin", "Lower skin"}));
    const SurfaceState before(r.model);
    // The title lines, the nodes, the elements, the last line.
    for (const unsigned stop : {0u, 1u, 2u, 3u, steps / 3, 2 * steps / 3, steps - 1, steps}) {
        SCOPED_TRACE("stopped after " + std::to_string(stop) + " of " + std::to_string(steps) + " steps");
        r.ui.progressBegin(steps);
        r.ui.cancelAfterSteps(stop);
        EXPECT_FALSE(readChosenCfdZones(r.model, wing, {"wing"}));
        EXPECT_LE(r.ui.progressSteps, std::max(stop, 1u));
        EXPECT_TRUE(r.ui.messages.empty());
        EXPECT_TRUE(SurfaceState(r.model) == before);
    }
    r.ui.cancelAfterSteps(steps + 1);
    EXPECT_TRUE(readChosenCfdZones(r.model, wing, {"wing"}));
    EXPECT_EQ(r.model.cfdTriangles.size(), testing_support::CfdWing{}.triangleCount());
    // The triangles and arrays were built aside, without a word to the user from there.
    EXPECT_GT(r.ui.asideRuns, 0u);
    EXPECT_EQ(r.ui.callsFromAside, 0u);
}
