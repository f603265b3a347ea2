#include <filesystem>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "model/aero_model_data.h"
#include "model/cfd_surface_commands.h"
#include "tests/model/cfd_test_files.h"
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

}  // namespace

// A picture, or a text without a zone, is no CFD surface: said, and the zone
// list keeps what it showed.
TEST(CfdSurfaceCommands, AFileWithoutZonesIsRefusedLikeAnyFileOfTheWrongKind)
{
    testing_support::ScratchFolder folder;
    for (const fs::path& file : {picture, folder.write("notes.dat", "GRID 1\nCQUAD4 2\n")}) {
        SCOPED_TRACE(file.string());
        Session r;
        std::vector<std::string> titles = {"Upper skin"};
        EXPECT_FALSE(listCfdSurfaceZones(r.model, file, titles));
        EXPECT_EQ(titles, std::vector<std::string>{"Upper skin"});
        ASSERT_EQ(r.ui.messages.size(), 1u);
        EXPECT_EQ(r.ui.messages[0].text, "The CFD surface file \"" + file.string() +
                                             "\" has no zone (no line holding \"ZONE \"), so it holds no CFD "
                                             "surface.");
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
