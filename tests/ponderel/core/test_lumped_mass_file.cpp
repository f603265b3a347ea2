#include <array>
#include <cstdint>
#include <map>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "common/nastran_cards.h"
#include "common/text_format.h"
#include "common/text_lines.h"
#include "ponderel/core/bay_table_reader.h"
#include "ponderel/core/fem_mesh_reader.h"
#include "ponderel/core/lumped_mass_file.h"
#include "tests/ponderel/core/ponderel_test_files.h"
#include "tests/ponderel/core/written_cards.h"
#include "tests/support/recording_ui.h"
#include "tests/support/scalar_point_cards.h"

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
    EXPECT_EQ(lines[4], "GRID      600050            1.25    -0.5     3.0");
    EXPECT_EQ(lines[5], "CONM2     600050  600050            12.5");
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
// elements of every kind for CONM2 and RBE3, two on a line included) and the file's earlier cards leave
// them free, the next free ones where not, and the user is told which.
TEST_F(LumpedMassFile, IdsInUseMakeWayForTheNextFreeOnes)
{
    struct Case {
        const char* name;
        std::string meshCards;   // added to the plate's mesh
        std::vector<int> bayIds;  // two bays, over GRIDs 101-104 and 102, 103, 105
        std::string expectedCards;
        const char* told;
    };
    const std::string plateRbe3 = "  123456     1.0     123     101     102+\n+            103     104\n";
    const std::string tipRbe3 = "  123456     1.0     123     102     103+\n+            105\n";
    const Case cases[] = {
        {"free ids", "", {1, 2},
         "GRID      600010             1.0     1.0     0.0\n"
         "CONM2     600010  600010             4.0\n"
         "RBE3      650010          600010" + plateRbe3 +
         "GRID      600020             3.0     0.0     0.0\n"
         "CONM2     600020  600020             2.0\n"
         "RBE3      650020          600020" + tipRbe3,
         nullptr},
        {"a GRID and a CONM2 of the mesh",
         "GRID      600010              9.      9.      9.\n"
         "CONM2     600020     101            1.0\n",
         {1, 2},
         "GRID      600011             1.0     1.0     0.0\n"
         "CONM2     600010  600011             4.0\n"
         "RBE3      650010          600011" + plateRbe3 +
         "GRID      600020             3.0     0.0     0.0\n"
         "CONM2     600021  600020             2.0\n"
         "RBE3      650020          600020" + tipRbe3,
         "The lumped-mass file takes other ids where the prescribed ones are in use:\n"
         "GRID 600010 of bay 1 clashes with GRID 600010 of the mesh; GRID 600011 written.\n"
         "CONM2 600020 of bay 2 clashes with CONM2 600020 of the mesh; CONM2 600021 written."},
        {"the second element of a mesh line",
         "PLOTEL    600019     101     102          600020     102     103\n",
         {1, 2},
         "GRID      600010             1.0     1.0     0.0\n"
         "CONM2     600010  600010             4.0\n"
         "RBE3      650010          600010" + plateRbe3 +
         "GRID      600020             3.0     0.0     0.0\n"
         "CONM2     600021  600020             2.0\n"
         "RBE3      650020          600020" + tipRbe3,
         "The lumped-mass file takes other ids where the prescribed ones are in use:\n"
         "CONM2 600020 of bay 2 clashes with PLOTEL 600020 of the mesh; CONM2 600021 written."},
        // 600000 + 10 x 5001 is the RBE3 id of bay 1.
        {"bays 5000 apart", "", {1, 5001},
         "GRID      600010             1.0     1.0     0.0\n"
         "CONM2     600010  600010             4.0\n"
         "RBE3      650010          600010" + plateRbe3 +
         "GRID      650010             3.0     0.0     0.0\n"
         "CONM2     650011  650010             2.0\n"
         "RBE3      700010          650010" + tipRbe3,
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
        const std::vector<int> tip = {102, 103, 105};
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
            // The file records each id it takes, in "$" lines at its head.
            std::string head = "$ IDS TAKEN IN PLACE OF PRESCRIBED ONES IN USE:\n";
            const std::string told = c.told;
            for (std::size_t at = told.find('\n'); at != std::string::npos;) {
                const std::size_t end = told.find('\n', at + 1);
                head += "$ " + told.substr(at + 1, end - at - 1) + "\n";
                at = end;
            }
            EXPECT_EQ(slurp(path).substr(0, head.size()), head);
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

// Grid and scalar points share one id space: the GRID of a bay passes over
// the ids of the mesh's SPOINTs and EPOINTs, in every form of their cards, a
// THRU range whole, and the user is told as of a GRID of the mesh.
TEST_F(LumpedMassFile, TheGridPassesOverTheIdsOfScalarPoints)
{
    for (const testing_support::ScalarPointCards& c : testing_support::scalarPointCards()) {
        SCOPED_TRACE(c.what);
        ui = {};
        ASSERT_TRUE(readFemMesh(model, file("mesh.dat", withCards("plate_mesh.dat", c.cards))))
            << ui.messages.at(0).text;
        ASSERT_TRUE(readBayTable(model, fixture("plate_bays.dat"), BayComponent::Wing));
        model.bays.resize(1);
        ASSERT_TRUE(rebuildBayGridTable(model, 0, ids(101, 4), kDefaultRightSideOffset));
        const auto path = folder / "lumped.dat";
        ASSERT_TRUE(writeLumpedMassFile(model, path));

        std::vector<std::string> lines;
        std::string error;
        ASSERT_TRUE(common::readTextLines(path, lines, error));
        const std::vector<common::BulkCard> cards = common::parseBulkCards(lines);
        ASSERT_EQ(cards.size(), 3u);
        EXPECT_EQ(cards[0].name, "GRID");
        EXPECT_EQ(cards[0].integer(0), c.firstFree);
        EXPECT_EQ(cards[1].integer(1), c.firstFree) << "the CONM2 on it";
        EXPECT_EQ(cards[2].integer(2), c.firstFree) << "the RBE3's reference GRID";
        EXPECT_EQ(cards[1].integer(0), 600010) << "an element id, of another id space";
        const std::string change =
            "GRID 600010 of bay 1 clashes with " + c.holder + common::cformat(" of the mesh; GRID %d written.", c.firstFree);
        ASSERT_EQ(ui.messages.size(), 1u);
        EXPECT_EQ(ui.messages[0].text, "The lumped-mass file takes other ids where the prescribed ones are in use:\n" +
                                           change);
        EXPECT_EQ(lines.at(1), "$ " + change);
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

// Without a bay table the file would hold nothing: it is refused, and a file
// of the name stays as it was.
TEST_F(LumpedMassFile, NoBayTableIsToldAndLeavesTheFileAsItWas)
{
    const auto path = file("lumped.dat", "the file written before\n");
    EXPECT_FALSE(writeLumpedMassFile(model, path));
    EXPECT_EQ(slurp(path), "the file written before\n");
    ASSERT_EQ(ui.messages.size(), 1u);
    EXPECT_EQ(ui.messages[0].text, "No bay table is read: read one first.");
    EXPECT_EQ(ui.messages[0].caption, "Attention");
}

TEST_F(LumpedMassFile, AnUnwritableFileIsTold)
{
    model.bays.resize(1);
    EXPECT_FALSE(writeLumpedMassFile(model, folder / "missing" / "x.dat"));
    ASSERT_EQ(ui.messages.size(), 1u);
    EXPECT_EQ(ui.messages[0].caption, "Error!");
}

namespace {

// The RBE3 of a written lumped-mass file.
std::vector<common::BulkCard> writtenCards(const std::filesystem::path& path)
{
    std::vector<std::string> lines;
    std::string error;
    EXPECT_TRUE(common::readTextLines(path, lines, error)) << error;
    return common::parseBulkCards(lines);
}

common::BulkCard writtenRbe3(const std::filesystem::path& path)
{
    for (const common::BulkCard& card : writtenCards(path)) {
        if (card.name == "RBE3")
            return card;
    }
    ADD_FAILURE() << "no RBE3 in " << path;
    return {};
}

// GRID cards for the mirrors (id + 1000000, y = -1) of the GRIDs off the plane
// y = 0 of frames `first` to `last` of fuselage_high_ids.dat (4 to 6).
std::string fuselageMirrors(int first, int last)
{
    std::string cards;
    for (int frame = first; frame <= last; ++frame) {
        for (const auto& [g, z] : {std::pair{2, "1."}, {3, "0."}, {4, "-1."}})
            cards += common::cformat("GRID     300%d00%d%16s%8s%8s\n", frame, g,
                                     (std::to_string(frame - 4) + ".").c_str(), "-1.", z);
    }
    return cards;
}

// The independent GRIDs of an RBE3 (fields after REFC, WT1 and C1).
std::vector<int> independentGrids(const common::BulkCard& rbe3)
{
    std::vector<int> grids;
    for (std::size_t k = 6; k < rbe3.data.size(); ++k)
        grids.push_back(static_cast<int>(rbe3.integer(k).value_or(0)));
    return grids;
}

}  // namespace

// A fuselage bay at y = 0 hangs on both sides: the RBE3 takes the mirror
// GRIDs (GRID id + "Right side GRID") that the mesh holds besides the picked
// ones, and names those it lacks; a GRID of the mesh with a mirror's id away
// from the mirror point is refused, as in the distribution file.
TEST_F(LumpedMassFile, MirroredBayTiesItsMassToBothSides)
{
    struct Case {
        const char* name;
        std::string meshCards;
        std::size_t tied;    // independent GRIDs: the 15 picked, then the mirrors held
        const char* told;    // the message; none when all mirrors are held
    };
    const Case cases[] = {
        {"no mirror in the mesh", "", 15,
         "The RBE3s of the lumped-mass file leave out the mirror GRIDs (GRID id + \"Right side "
         "GRID\") that the FEM mesh lacks:\nbay 1: 3004002, 3004003, 3004004, 3005002, 3005003 "
         "and 4 more"},
        {"the first frame's mirrors", fuselageMirrors(4, 4), 18,
         "The RBE3s of the lumped-mass file leave out the mirror GRIDs (GRID id + \"Right side "
         "GRID\") that the FEM mesh lacks:\nbay 1: 3005002, 3005003, 3005004, 3006002, 3006003 "
         "and 1 more"},
        {"every mirror", fuselageMirrors(4, 6), 24, nullptr},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ui = {};
        ASSERT_TRUE(readFemMesh(model, file("mesh.dat", withCards("fuselage_high_ids.dat", c.meshCards))));
        ASSERT_TRUE(readBayTable(model, fixture("fuselage_bays.dat"), BayComponent::Fuselage));
        std::vector<int> picked = ids(2004001, 5);
        for (int frame : {2005001, 2006001})
            for (int id : ids(frame, 5))
                picked.push_back(id);
        ASSERT_TRUE(rebuildBayGridTable(model, 0, picked, kDefaultRightSideOffset));
        const auto path = folder / "lumped.dat";
        ASSERT_TRUE(writeLumpedMassFile(model, path));
        const common::BulkCard rbe3 = writtenRbe3(path);
        EXPECT_EQ(rbe3.integer(3), 123456);
        const std::vector<int> tied = independentGrids(rbe3);
        ASSERT_EQ(tied.size(), c.tied);
        EXPECT_EQ(std::vector<int>(tied.begin(), tied.begin() + 15), picked);
        double sumY = 0.0;
        for (int id : tied) {
            const FemGrid* grid = model.findGrid(id);
            ASSERT_NE(grid, nullptr) << id;
            EXPECT_TRUE(id < 3000000 || grid->y < 0.0f) << id;
            sumY += grid->y;
        }
        if (c.told) {
            ASSERT_EQ(ui.messages.size(), 1u);
            EXPECT_EQ(ui.messages[0].text, c.told);
            EXPECT_EQ(ui.messages[0].caption, "Attention");
        } else {
            // Both sides alike: the GRIDs the mass hangs on lie about y = 0.
            EXPECT_TRUE(ui.messages.empty());
            EXPECT_EQ(sumY, 0.0);
        }
    }

    ui = {};
    ASSERT_TRUE(readFemMesh(model, file("mesh.dat", withCards("fuselage_high_ids.dat",
                                                               "GRID     3004002              5.     -1.      1.\n"))));
    const auto path = file("lumped.dat", "the file written before\n");
    EXPECT_FALSE(writeLumpedMassFile(model, path));
    EXPECT_EQ(slurp(path), "the file written before\n");
    ASSERT_EQ(ui.messages.size(), 1u);
    EXPECT_EQ(ui.messages[0].text,
              "Bay 1: the right side of GRID 2004002 goes on GRID 3004002 (GRID id + \"Right side "
              "GRID\" 1000000), but GRID 3004002 of the mesh lies at (5, -1, 1), not at the "
              "mirror point (0, -1, 1); the file was not written.");
}

// GRIDs at one point or on one line cannot carry every rotation of the mass
// on the RBE3's reference GRID (Nastran stops on REFC 123456 there): the card
// asks for what they carry, and the user is told.
TEST_F(LumpedMassFile, Rbe3AsksForTheComponentsItsGridsCarry)
{
    struct Case {
        const char* name;
        BayComponent component;
        std::vector<int> picked;
        int refc;
        const char* told;  // the line of the bay; none when REFC is 123456
    };
    const Case cases[] = {
        {"one GRID", BayComponent::Wing, {2004003}, 123, "bay 1, RBE3 650010: one GRID, REFC 123"},
        {"a row along x", BayComponent::Wing, {2004003, 2005003, 2006003}, 12356,
         "bay 1, RBE3 650010: GRIDs on one line, REFC 12356"},
        {"a frame's side along z", BayComponent::Wing, {2004002, 2004003, 2004004}, 12345,
         "bay 1, RBE3 650010: GRIDs on one line, REFC 12345"},
        // On the plane y = 0 a GRID is its own mirror: the keel stays a line.
        {"the keel of a fuselage", BayComponent::Fuselage, {2004005, 2005005, 2006005}, 12356,
         "bay 1, RBE3 650010: GRIDs on one line, REFC 12356"},
        // Off the plane the mirrors make it a plane.
        {"a row of a fuselage", BayComponent::Fuselage, {2004003, 2005003, 2006003}, 123456, nullptr},
        {"a frame", BayComponent::Wing, {2004001, 2004002, 2004003}, 123456, nullptr},
    };
    ASSERT_TRUE(readFemMesh(
        model, file("mesh.dat", withCards("fuselage_high_ids.dat", fuselageMirrors(4, 6)))));
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ui = {};
        ASSERT_TRUE(readBayTable(model, fixture("fuselage_bays.dat"), c.component));
        ASSERT_TRUE(rebuildBayGridTable(model, 0, c.picked, kDefaultRightSideOffset));
        const auto path = folder / "lumped.dat";
        ASSERT_TRUE(writeLumpedMassFile(model, path));
        EXPECT_EQ(writtenRbe3(path).integer(3), c.refc);
        if (!c.told) {
            EXPECT_TRUE(ui.messages.empty());
            continue;
        }
        ASSERT_EQ(ui.messages.size(), 1u);
        EXPECT_EQ(ui.messages[0].text,
                  std::string("These RBE3s of the lumped-mass file tie their mass to GRIDs that "
                              "cannot carry every rotation of it (Nastran stops on REFC 123456 "
                              "there); their reference components are those the GRIDs carry:\n") +
                      c.told);
    }
}

// The lumped mass and its place hold every digit their fields hold, in
// kilograms and tonnes, metres and millimetres: what the panel lists is what
// the file holds (a 20 kg bay in tonnes is "0.02007", not "0.0201").
// A GRDSET that gives blank CP and CD fields a local system must not move a
// lumped mass: read with the mesh, its GRID stands at the bay's centre of
// gravity in basic.
TEST_F(LumpedMassFile, GridsStandAtTheirCentreOfGravityWhateverGrdsetGivesBlankFields)
{
    // System 5 is basic moved 100 along x.
    const std::string mesh = withCards("plate_mesh.dat",
                                       "GRDSET                 5                               5\n"
                                       "CORD2R         5            100.      0.      0.    100.      0.      1.\n"
                                       "            101.      0.      0.\n");
    ASSERT_TRUE(readFemMesh(model, file("mesh.dat", mesh)));
    ASSERT_EQ(model.findGrid(101)->x, 100.0f);
    ASSERT_TRUE(readBayTable(model, fixture("plate_bays.dat"), BayComponent::Wing));
    ASSERT_TRUE(rebuildBayGridTable(model, 0, ids(101, 4), kDefaultRightSideOffset));
    const auto path = folder / "lumped.dat";
    ASSERT_TRUE(writeLumpedMassFile(model, path));

    std::string both = mesh;
    both.insert(both.find("ENDDATA"), slurp(path));
    MassModel again;
    again.ui = &ui;
    ASSERT_TRUE(readFemMesh(again, file("both.dat", both)));
    const FemGrid* lumped = again.findGrid(600010);
    ASSERT_NE(lumped, nullptr);
    EXPECT_EQ((std::array<float, 3>{lumped->x, lumped->y, lumped->z}), model.bays[0].cg);
}

// The RBE3 makes every component of the lumped GRID dependent (REFC 123456),
// and Nastran stops on a component that is also constrained: a GRDSET that
// gives blank PS fields constraints (PS 6 of shell models) must not reach it.
// Without such a GRDSET the card keeps its blank fields.
TEST_F(LumpedMassFile, LumpedGridIsFreeOfTheConstraintsGrdsetGivesBlankFields)
{
    struct Case {
        std::string grdset;
        const char* cd;  // the GRID's CD and PS fields as written
        const char* ps;
    };
    const Case cases[] = {
        {"", "", ""},
        {"GRDSET                                                         6\n", "", "0"},
        {"GRDSET                                                    123456\n", "", "0"},
        {"GRDSET" + std::string(57, ' ') + "0\n", "", ""},
        {"GRDSET                 5                               5       6\n", "0", "0"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.grdset);
        const std::string mesh =
            withCards("plate_mesh.dat",
                      std::string(c.grdset) +
                          "CORD2R         5            100.      0.      0.    100.      0.      1.\n"
                          "            101.      0.      0.\n");
        model = MassModel{};
        model.ui = &ui;
        ASSERT_TRUE(readFemMesh(model, file("mesh.dat", mesh)));
        ASSERT_TRUE(readBayTable(model, fixture("plate_bays.dat"), BayComponent::Wing));
        ASSERT_TRUE(rebuildBayGridTable(model, 0, ids(101, 4), kDefaultRightSideOffset));
        const auto path = folder / "lumped.dat";
        ASSERT_TRUE(writeLumpedMassFile(model, path));

        const std::vector<common::BulkCard> cards = writtenCards(path);
        ASSERT_FALSE(HasFailure());
        ASSERT_GE(cards.size(), 3u);
        ASSERT_EQ(cards[0].name, "GRID");
        EXPECT_EQ(cards[0].field(5), c.cd);
        EXPECT_EQ(cards[0].field(6), c.ps);
        ASSERT_EQ(cards[2].name, "RBE3");
        EXPECT_EQ(cards[2].field(3), "123456");
    }
}

TEST_F(LumpedMassFile, MassAndPlaceHoldEveryDigitTheirFieldsHold)
{
    const struct {
        float massUnit;    // per kilogram
        float lengthUnit;  // per metre
    } units[] = {{1.0f, 1.0f}, {0.001f, 1.0f}, {0.001f, 1000.0f}, {1.0f, 1000.0f}};
    for (const auto& unit : units) {
        SCOPED_TRACE(std::to_string(unit.massUnit) + " " + std::to_string(unit.lengthUnit));
        ui = {};
        Bay bay;
        bay.id = 1;
        bay.mass = 20.0695f * unit.massUnit;
        bay.cg = {1.23456f * unit.lengthUnit, -0.512345f * unit.lengthUnit,
                  0.0200695f * unit.lengthUnit};
        model.bays = {bay};
        model.componentType = BayComponent::Wing;
        ASSERT_TRUE(rebuildBayGridTable(model, 0, ids(101, 2), kDefaultRightSideOffset));
        const auto path = folder / "lumped.dat";
        ASSERT_TRUE(writeLumpedMassFile(model, path));

        const std::vector<common::BulkCard> cards = writtenCards(path);
        ASSERT_FALSE(HasFailure());
        ASSERT_EQ(cards.size(), 3u);
        const auto expectHeld = [](std::optional<double> written, float value) {
            ASSERT_TRUE(written);
            EXPECT_LE(std::fabs(*written - double(value)),
                      ponderel_test::heldDigitsBound(value) * (1.0 + 1e-9))
                << *written << " for " << value;
        };
        expectHeld(cards[1].real(3), bay.mass);
        for (std::size_t a = 0; a < 3; ++a)
            expectHeld(cards[0].real(2 + a), bay.cg[a]);
    }
}
