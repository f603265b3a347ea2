#include <initializer_list>
#include <string>
#include <string_view>
#include <tuple>
#include <vector>

#include <gtest/gtest.h>

#include "ponderel/core/fem_mesh_reader.h"
#include "tests/ponderel/core/ponderel_test_files.h"
#include "tests/support/recording_ui.h"

using namespace ponderel;
using ponderel_test::fixture;
using ponderel_test::ScratchFolder;

namespace {

// One bulk-data line: the first field left-aligned in 8 columns, the others
// right-aligned in `width` columns each.
std::string cardLine(std::initializer_list<std::string_view> fields, int width = 8)
{
    std::string line;
    for (std::string_view f : fields) {
        const std::size_t w = line.empty() ? 8 : static_cast<std::size_t>(width);
        if (line.empty())
            line += std::string(f) + std::string(w - f.size(), ' ');
        else
            line += std::string(w - f.size(), ' ') + std::string(f);
    }
    return line + "\n";
}

class MeshReading : public ScratchFolder {
protected:
    MeshReading() { model.ui = &ui; }

    // The five GRIDs, the CQUAD4 and the CBAR of plate_mesh.dat.
    void expectPlate()
    {
        ASSERT_EQ(model.grids().size(), 5u);
        const FemGrid& g = model.grids()[2];
        EXPECT_EQ(g.id, 103);
        EXPECT_EQ(g.x, 2.0f);
        EXPECT_EQ(g.y, 2.0f);
        EXPECT_EQ(g.z, 0.0f);
        ASSERT_EQ(model.quads().size(), 1u);
        EXPECT_EQ(model.quads()[0].id, 1);
        EXPECT_EQ(model.quads()[0].gridIds, (std::array<int, 4>{101, 102, 103, 104}));
        ASSERT_EQ(model.bars().size(), 1u);
        EXPECT_EQ(model.bars()[0].id, 2);
        EXPECT_EQ(model.bars()[0].gridIds, (std::array<int, 2>{102, 105}));
        EXPECT_EQ(model.minX, 0.0f);
        EXPECT_EQ(model.maxX, 4.0f);
        EXPECT_EQ(model.maxY, 2.0f);
        EXPECT_EQ(model.maxZ, 0.0f);
    }

    testing_support::RecordingUi ui;
    MassModel model;
};

}  // namespace

TEST_F(MeshReading, ReadsGridsQuadsAndBarsAndIgnoresCommentsAndOtherCards)
{
    ASSERT_TRUE(readFemMesh(model, fixture("plate_mesh.dat")));
    expectPlate();
    EXPECT_TRUE(ui.messages.empty());
}

TEST_F(MeshReading, LargeFieldFreeFieldAndCrlfCardsGiveTheSameMesh)
{
    std::string large;
    for (const auto& [id, x, y] : {std::tuple{"101", "0.", "0."}, std::tuple{"102", "2.", "0."},
                                   std::tuple{"103", "2.", "2."}, std::tuple{"104", "0.", "2."},
                                   std::tuple{"105", "4.", "0."}}) {
        large += cardLine({"GRID*", id, "", x, y}, 16);
        large += cardLine({"*", "0."}, 16);
    }
    large += cardLine({"CQUAD4*", "1", "1", "101", "102"}, 16) + cardLine({"*", "103", "104"}, 16);
    large += cardLine({"CBAR*", "2", "2", "102", "105"}, 16);
    const std::string free =
        "GRID,101,,0.,0.,0.\nGRID,102,,2.,0.,0.\nGRID,103,,2.,2.,0.\n"
        "GRID,104,,0.,2.,0.\nGRID,105,,4.,0.,0.\n"
        "CQUAD4,1,1,101,102,103,104\nCBAR,2,2,102,105,0.,0.,1.\n";
    std::string crlf;
    for (char c : ponderel_test::slurp(fixture("plate_mesh.dat"))) {
        if (c == '\n')
            crlf += '\r';
        crlf += c;
    }
    for (const auto& [name, text] : {std::pair{"large.dat", large}, std::pair{"free.dat", free},
                                     std::pair{"crlf.dat", crlf}}) {
        SCOPED_TRACE(name);
        model.replaceMesh({}, {}, {});
        ASSERT_TRUE(readFemMesh(model, file(name, text)));
        expectPlate();
    }
    EXPECT_TRUE(ui.messages.empty());
}

TEST_F(MeshReading, GridIdsStayExactBeyondSinglePrecision)
{
    ASSERT_TRUE(readFemMesh(
        model, file("big.dat", cardLine({"GRID", "16777217", "", "1.", "0.", "0."}) +
                                   cardLine({"GRID", "16777219", "", "1.", "1.", "0."}) +
                                   cardLine({"CBAR", "1", "1", "16777217", "16777219"}))));
    ASSERT_EQ(model.bars().size(), 1u);
    EXPECT_EQ(model.bars()[0].gridIds, (std::array<int, 2>{16777217, 16777219}));
    EXPECT_EQ(model.findGrid(16777219)->y, 1.0f);
}

TEST_F(MeshReading, MalformedFilesAreToldWithTheirLineAndLeaveTheMeshAlone)
{
    ASSERT_TRUE(readFemMesh(model, fixture("plate_mesh.dat")));
    struct Case {
        const char* name;
        std::string text;  // empty: no such file
        const char* expected;
    };
    const std::string grid = cardLine({"GRID", "101", "", "0.", "0.", "0."});
    const Case cases[] = {
        {"missing.dat", "", "Error Open File!\nmissing.dat"},
        {"text.dat", cardLine({"GRID", "101", "", "0.", "abc", "0."}),
         "text.dat, line 1: GRID 101: X2 is not a number (\"abc\")."},
        {"cut.dat", grid + cardLine({"CQUAD4", "1", "1", "101", "101", "101"}),
         "cut.dat, line 2: CQUAD4 1 has no GRID 4 (the card looks cut short)."},
        {"real.dat", grid + cardLine({"CBAR", "1", "1", "101", "12.7"}),
         "real.dat, line 2: CBAR 1: GRID 2 is not a positive integer (\"12.7\")."},
        {"noid.dat", cardLine({"GRID", "", "", "0.", "0.", "0."}),
         "noid.dat, line 1: GRID has no id (the card looks cut short)."},
        {"nogrid.dat", "$ only a comment\n" + cardLine({"PSHELL", "1", "1", "0.1"}),
         "nogrid.dat holds no GRID card."},
        {"twice.dat",
         grid + "$ the same id again\n" + cardLine({"GRID", "102", "", "2.", "0.", "0."}) +
             cardLine({"GRID", "101", "", "1.", "0.", "0."}),
         "twice.dat, line 4: GRID 101 is defined twice, on lines 1 and 4."},
        {"far.dat", grid + std::string(5000, '\n') + grid,
         "far.dat, line 5002: GRID 101 is defined twice, on lines 1 and 5002."},
        {"comma.dat", grid + "GRID         102             1,5      0.      0.\n",
         "comma.dat, line 2: GRID: the fixed-field line holds a comma (\"1,5\"), which makes it "
         "free field and shifts every field; write a decimal point."},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ui.messages.clear();
        const auto path = c.text.empty() ? folder / c.name : file(c.name, c.text);
        EXPECT_FALSE(readFemMesh(model, path));
        ASSERT_EQ(ui.messages.size(), 1u);
        EXPECT_EQ(ui.messages[0].text, c.expected);
        expectPlate();
    }
}

TEST_F(MeshReading, ElementsNamingMissingGridsAreToldAndLeftOutWithoutShiftingOthers)
{
    ASSERT_TRUE(readFemMesh(
        model, file("holes.dat", cardLine({"GRID", "1", "", "0.", "0.", "0."}) +
                                     cardLine({"GRID", "2", "", "1.", "0.", "0."}) +
                                     cardLine({"GRID", "3", "", "1.", "1.", "0."}) +
                                     cardLine({"CQUAD4", "10", "1", "1", "2", "3", "999"}) +
                                     cardLine({"CQUAD4", "11", "1", "1", "2", "3", "1"}) +
                                     cardLine({"CBAR", "20", "1", "1", "998"}) +
                                     cardLine({"CBAR", "21", "1", "2", "3"}))));
    ASSERT_EQ(model.quads().size(), 1u);
    EXPECT_EQ(model.quads()[0].id, 11);
    EXPECT_EQ(model.quads()[0].gridIds, (std::array<int, 4>{1, 2, 3, 1}));
    ASSERT_EQ(model.bars().size(), 1u);
    EXPECT_EQ(model.bars()[0].id, 21);
    ASSERT_EQ(ui.messages.size(), 1u);
    EXPECT_EQ(ui.messages[0].caption, "Attention");
    EXPECT_EQ(
        ui.messages[0].text,
        "1 CQUAD4 element(s) name GRIDs that are not in the file and were left out; the first "
        "is CQUAD4 10, with GRID 999.\n"
        "1 CBAR element(s) name GRIDs that are not in the file and were left out; the first is "
        "CBAR 20, with GRID 998.");
}
