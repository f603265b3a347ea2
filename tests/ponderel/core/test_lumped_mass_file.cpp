#include <array>
#include <cstdint>
#include <map>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "common/nastran_cards.h"
#include "common/text_lines.h"
#include "ponderel/core/bay_table_reader.h"
#include "ponderel/core/fem_mesh_reader.h"
#include "ponderel/core/lumped_mass_file.h"
#include "tests/ponderel/core/ponderel_test_files.h"
#include "tests/support/recording_ui.h"

using namespace ponderel;
using ponderel_test::fixture;
using ponderel_test::ScratchFolder;
using ponderel_test::slurp;
using ponderel_test::withCards;

namespace {

class LumpedMassFile : public ScratchFolder {
protected:
    LumpedMassFile() { model.ui = &ui; }

    testing_support::RecordingUi ui;
    MassModel model;
};

std::vector<int> ids(int first, int count)
{
    std::vector<int> result;
    for (int k = 0; k < count; ++k)
        result.push_back(first + k);
    return result;
}

}  // namespace

// A bay without picked GRIDs would be a free mass: none of its cards is
// written, and the user is told.
TEST_F(LumpedMassFile, PlateBaysGiveGridConm2AndRbe3OrOnlyACommentWithoutGrids)
{
    ASSERT_TRUE(readBayTable(model, fixture("plate_bays.dat"), BayComponent::Wing));
    ASSERT_TRUE(rebuildBayGridTable(model, 0, ids(101, 4), kDefaultRightSideOffset));
    const auto path = folder / "lumped.dat";
    ASSERT_TRUE(writeLumpedMassFile(model, path));
    EXPECT_EQ(slurp(path), slurp(fixture("plate_lumped_mass.dat")));
    ASSERT_EQ(ui.messages.size(), 1u);
    EXPECT_EQ(ui.messages[0].text, "The lumped-mass file leaves out the GRID, CONM2 and RBE3 of "
                                   "bay 2, for which no GRID was selected.");
    EXPECT_EQ(ui.messages[0].caption, "Attention");

    // With no bay fitted, all are named at once.
    ui.messages.clear();
    ASSERT_TRUE(rebuildBayGridTable(model, 0, {}, kDefaultRightSideOffset));
    ASSERT_TRUE(writeLumpedMassFile(model, path));
    EXPECT_EQ(slurp(path).find("\nCONM2"), std::string::npos);
    ASSERT_EQ(ui.messages.size(), 1u);
    EXPECT_NE(ui.messages[0].text.find(" of bays 1, 2, for which"), std::string::npos);
}

TEST_F(LumpedMassFile, Rbe3ListsThePickedGridsOnContinuationLinesThatNastranReads)
{
    Bay bay;
    bay.id = 5;
    bay.mass = 12.5f;
    bay.cg = {1.25f, -0.5f, 3};
    model.bays = {bay};
    model.componentType = BayComponent::Fuselage;
    ASSERT_TRUE(rebuildBayGridTable(model, 0, ids(1, 11), kDefaultRightSideOffset));
    ASSERT_EQ(model.bays[0].gridMasses.size(), 22u);
    const auto path = folder / "lumped.dat";
    ASSERT_TRUE(writeLumpedMassFile(model, path));

    std::vector<std::string> lines;
    std::string error;
    ASSERT_TRUE(common::readTextLines(path, lines, error));
    ASSERT_EQ(lines.size(), 9u);
    EXPECT_EQ(lines[4], "GRID      600050          1.2500 -0.5000  3.0000");
    EXPECT_EQ(lines[5], "CONM2     600050  600050         12.5000");
    EXPECT_EQ(lines[6],
              "RBE3      650050          600050  123456     1.0     123       1       2+");
    EXPECT_EQ(lines[7],
              "+              3       4       5       6       7       8       9      10+");
    EXPECT_EQ(lines[8], "+             11");

    // The mirrors are no GRIDs of the mesh: only the picked ones are tied.
    const std::vector<common::BulkCard> cards = common::parseBulkCards(lines);
    ASSERT_EQ(cards.size(), 3u);
    const common::BulkCard& rbe3 = cards[2];
    EXPECT_EQ(rbe3.name, "RBE3");
    EXPECT_EQ(rbe3.integer(0), 650050);
    EXPECT_EQ(rbe3.integer(2), 600050);
    EXPECT_EQ(rbe3.integer(3), 123456);
    EXPECT_EQ(rbe3.real(4), 1.0);
    EXPECT_EQ(rbe3.integer(5), 123);
    ASSERT_EQ(rbe3.data.size(), 17u);
    for (std::size_t k = 0; k < 11; ++k)
        EXPECT_EQ(rbe3.integer(6 + k), static_cast<int>(k + 1));
}

// The ids of the file are the prescribed ones where the mesh (its GRIDs; its
// elements of every kind for CONM2 and RBE3) and the file's earlier cards leave
// them free, the next free ones where not, and the user is told which.
TEST_F(LumpedMassFile, IdsInUseMakeWayForTheNextFreeOnes)
{
    struct Case {
        const char* name;
        std::string meshCards;   // added to the plate's mesh
        std::vector<int> bayIds;  // two bays, over GRIDs 101-104 and 102, 105
        std::string expectedCards;
        const char* told;
    };
    const std::string plateRbe3 = "  123456     1.0     123     101     102+\n+            103     104\n";
    const Case cases[] = {
        {"free ids", "", {1, 2},
         "GRID      600010          1.0000  1.0000  0.0000\n"
         "CONM2     600010  600010          4.0000\n"
         "RBE3      650010          600010" + plateRbe3 +
         "GRID      600020          3.0000  0.0000  0.0000\n"
         "CONM2     600020  600020          2.0000\n"
         "RBE3      650020          600020  123456     1.0     123     102     105\n",
         nullptr},
        {"a GRID and a CONM2 of the mesh",
         "GRID      600010              9.      9.      9.\n"
         "CONM2     600020     101            1.0\n",
         {1, 2},
         "GRID      600011          1.0000  1.0000  0.0000\n"
         "CONM2     600010  600011          4.0000\n"
         "RBE3      650010          600011" + plateRbe3 +
         "GRID      600020          3.0000  0.0000  0.0000\n"
         "CONM2     600021  600020          2.0000\n"
         "RBE3      650020          600020  123456     1.0     123     102     105\n",
         "The lumped-mass file takes other ids where the prescribed ones are in use:\n"
         "GRID 600010 of bay 1 clashes with GRID 600010 of the mesh; GRID 600011 written.\n"
         "CONM2 600020 of bay 2 clashes with CONM2 600020 of the mesh; CONM2 600021 written."},
        // 600000 + 10 x 5001 is the RBE3 id of bay 1.
        {"bays 5000 apart", "", {1, 5001},
         "GRID      600010          1.0000  1.0000  0.0000\n"
         "CONM2     600010  600010          4.0000\n"
         "RBE3      650010          600010" + plateRbe3 +
         "GRID      650010          3.0000  0.0000  0.0000\n"
         "CONM2     650011  650010          2.0000\n"
         "RBE3      700010          650010  123456     1.0     123     102     105\n",
         "The lumped-mass file takes other ids where the prescribed ones are in use:\n"
         "CONM2 650010 of bay 5001 clashes with RBE3 650010 of bay 1 in this file; CONM2 "
         "650011 written."},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ui = {};
        ASSERT_TRUE(readFemMesh(model, file("mesh.dat", withCards("plate_mesh.dat", c.meshCards))));
        ASSERT_TRUE(readBayTable(model, fixture("plate_bays.dat"), BayComponent::Wing));
        model.bays[1].id = c.bayIds[1];
        ASSERT_TRUE(rebuildBayGridTable(model, 0, ids(101, 4), kDefaultRightSideOffset));
        const std::vector<int> tip = {102, 105};
        ASSERT_TRUE(rebuildBayGridTable(model, 1, tip, kDefaultRightSideOffset));
        const auto path = folder / "lumped.dat";
        ASSERT_TRUE(writeLumpedMassFile(model, path));

        std::string cards;
        std::vector<std::string> lines;
        std::string error;
        ASSERT_TRUE(common::readTextLines(path, lines, error));
        for (const std::string& line : lines) {
            if (!line.starts_with("$"))
                cards += line + "\n";
        }
        EXPECT_EQ(cards, c.expectedCards);
        if (c.told) {
            ASSERT_EQ(ui.messages.size(), 1u);
            EXPECT_EQ(ui.messages[0].text, c.told);
            EXPECT_EQ(ui.messages[0].caption, "Attention");
        } else {
            EXPECT_TRUE(ui.messages.empty());
        }

        // Each bay's mass sits on its own GRID at its target centre of gravity.
        std::map<std::int64_t, std::array<double, 3>> gridAt;
        std::vector<std::pair<std::int64_t, double>> masses;  // GRID, mass
        for (const common::BulkCard& card : common::parseBulkCards(lines)) {
            if (card.name == "GRID")
                gridAt[*card.integer(0)] = {*card.real(2), *card.real(3), *card.real(4)};
            if (card.name == "CONM2")
                masses.push_back({*card.integer(1), *card.real(3)});
        }
        ASSERT_EQ(masses.size(), 2u);
        for (std::size_t b = 0; b < 2; ++b) {
            const Bay& bay = model.bays[b];
            EXPECT_EQ(masses[b].second, bay.mass);
            ASSERT_TRUE(gridAt.contains(masses[b].first));
            for (std::size_t a = 0; a < 3; ++a)
                EXPECT_EQ(gridAt[masses[b].first][a], bay.cg[a]);
        }
    }
}

// The RBE3 ties the bay's mass to its GRIDs: a mesh read after they were
// taken must still hold them. Where it places them does not matter here.
TEST_F(LumpedMassFile, GridsThatTheMeshNoLongerHoldsAreRefused)
{
    ASSERT_TRUE(readFemMesh(model, fixture("plate_mesh.dat")));
    ASSERT_TRUE(readBayTable(model, fixture("plate_bays.dat"), BayComponent::Wing));
    ASSERT_TRUE(rebuildBayGridTable(model, 0, ids(101, 4), kDefaultRightSideOffset));
    const std::string plate = slurp(fixture("plate_mesh.dat"));
    const std::string grid103 = "GRID         103              2.      2.      0.\n";
    const std::size_t at = plate.find(grid103);
    ASSERT_NE(at, std::string::npos);
    const auto path = folder / "lumped.dat";

    std::string moved = plate;
    moved.replace(at, grid103.size(), "GRID         103              3.      2.      0.\n");
    ASSERT_TRUE(readFemMesh(model, file("moved.dat", moved)));
    EXPECT_TRUE(writeLumpedMassFile(model, path));

    std::filesystem::remove(path);
    std::string without = plate;
    without.erase(at, grid103.size());
    ASSERT_TRUE(readFemMesh(model, file("without.dat", without)));
    ui = {};  // what the reader told of the quad on the missing GRID
    EXPECT_FALSE(writeLumpedMassFile(model, path));
    EXPECT_FALSE(std::filesystem::exists(path));
    ASSERT_EQ(ui.messages.size(), 1u);
    EXPECT_EQ(ui.messages[0].text,
              "Bay 1: GRID 103 is not in the FEM mesh (read after the bay's GRIDs were taken): "
              "take them again; the file was not written.");
    EXPECT_EQ(ui.messages[0].caption, "Error!");
}

TEST_F(LumpedMassFile, AnIdBelowOneIsRefused)
{
    Bay bay;
    bay.id = -60000;
    bay.gridMasses = {{101, 1.0f, 0, 0, 0}};
    model.bays = {bay};
    EXPECT_FALSE(writeLumpedMassFile(model, folder / "lumped.dat"));
    EXPECT_FALSE(std::filesystem::exists(folder / "lumped.dat"));
    ASSERT_EQ(ui.messages.size(), 1u);
    EXPECT_EQ(ui.messages[0].text,
              "The GRID of bay -60000 gets no id from 1 to 99999999 (its prescribed id is 0); "
              "the file was not written.");
}

TEST_F(LumpedMassFile, NoBayTableGivesAnEmptyFileAndAnUnwritableFileIsTold)
{
    ASSERT_TRUE(writeLumpedMassFile(model, folder / "empty.dat"));
    EXPECT_EQ(slurp(folder / "empty.dat"), "");
    EXPECT_FALSE(writeLumpedMassFile(model, folder / "missing" / "x.dat"));
    ASSERT_EQ(ui.messages.size(), 1u);
    EXPECT_EQ(ui.messages[0].caption, "Error!");
}
