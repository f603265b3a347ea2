#include <algorithm>
#include <array>
#include <cerrno>
#include <cmath>
#include <cstring>
#include <functional>
#include <initializer_list>
#include <map>
#include <sstream>
#include <string>
#include <string_view>
#include <tuple>
#include <vector>

#include <gtest/gtest.h>

#include "common/numbers.h"
#include "common/text_format.h"
#include "ponderel/core/bay_table_reader.h"
#include "ponderel/core/clip_box.h"
#include "ponderel/core/fem_mesh_reader.h"
#include "ponderel/core/free_ids.h"
#include "ponderel/core/gradient_fit.h"
#include "tests/ponderel/core/ponderel_test_files.h"
#include "tests/support/element_lines.h"
#include "tests/support/field_type_cases.h"
#include "tests/support/mass_card_cases.h"
#include "tests/support/local_systems.h"
#include "tests/support/nastran_deck_generator.h"
#include "tests/support/recording_ui.h"
#include "tests/support/tabbed_cards.h"
#include "tests/support/text_habits.h"

using namespace ponderel;
using ponderel_test::fixture;
using ponderel_test::ScratchFolder;
using testing_support::Coordinates;
using testing_support::LocalAxes;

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

const std::filesystem::path exampleFolder =
    std::filesystem::path(FIXTURES_DIR) / ".." / ".." / "examples" / "ponderel";

// What the example's road gives for bay 1: "FEM" + "OK", "Wing", the bay table,
// bay 1, "Gradient", "SELECTION", "RUN".
struct ExampleFit {
    std::vector<int> selection;
    std::vector<GridMass> masses;
    std::array<float, 3> cg{};
    std::array<float, 3> inertias{};
};

ExampleFit fitExampleBay(const std::filesystem::path& mesh)
{
    testing_support::RecordingUi ui;
    MassModel model;
    model.ui = &ui;
    ExampleFit fit;
    if (!readFemMesh(model, mesh)
        || !readBayTable(model, exampleFolder / "wing_bays.dat", BayComponent::Wing)) {
        ADD_FAILURE() << (ui.messages.empty() ? "" : ui.messages[0].text);
        return fit;
    }
    const Bay& bay = model.bays[0];
    const ClipSliderPositions sliders = clipSliderPositionsFor(model, {bay.boxMin, bay.boxMax});
    fit.selection = gridsInside(model, clipBoxAt(model, sliders));
    FitRequest request;
    request.gridIds = fit.selection;
    request.tolerance = bay.tolerance;
    if (!fitWingGradient(model, request)) {
        ADD_FAILURE() << "no fit";
        return fit;
    }
    fit.masses = model.bays[0].gridMasses;
    fit.cg = model.bays[0].modelCg;
    fit.inertias = {model.bays[0].modelIxx, model.bays[0].modelIyy, model.bays[0].modelIzz};
    return fit;
}

void expectSameFit(const ExampleFit& fit, const ExampleFit& expected)
{
    EXPECT_EQ(fit.selection, expected.selection);
    ASSERT_EQ(fit.masses.size(), expected.masses.size());
    for (std::size_t i = 0; i < fit.masses.size(); ++i) {
        SCOPED_TRACE(fit.masses[i].gridId);
        EXPECT_EQ(fit.masses[i].gridId, expected.masses[i].gridId);
        EXPECT_EQ(fit.masses[i].mass, expected.masses[i].mass);
        // A turned system leaves a rounding of 1e-16 where the example has 0.
        constexpr float positionTolerance = 1e-6f;
        EXPECT_NEAR(fit.masses[i].x, expected.masses[i].x, positionTolerance);
        EXPECT_NEAR(fit.masses[i].y, expected.masses[i].y, positionTolerance);
        EXPECT_NEAR(fit.masses[i].z, expected.masses[i].z, positionTolerance);
    }
    EXPECT_EQ(fit.cg, expected.cg);
    EXPECT_EQ(fit.inertias, expected.inertias);
}

// The example mesh with `header` first and every GRID rewritten by `grid`
// from its id and basic position.
std::string exampleMeshWith(const std::string& header,
                            const std::function<std::string(int, const Coordinates&)>& grid)
{
    std::istringstream in(ponderel_test::slurp(exampleFolder / "wing_mesh.dat"));
    std::string text = header;
    for (std::string line; std::getline(in, line);) {
        if (!line.starts_with("GRID")) {
            text += line + "\n";
            continue;
        }
        const auto field = [&line](std::size_t start) {
            return *common::strictReal(line.substr(start, 8));
        };
        const int id = static_cast<int>(field(8));
        const Coordinates basic = {field(24), field(32), field(40)};
        text += grid(id, basic);
    }
    return text;
}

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

// Cards as older decks and free field write them: a large-field "*" after
// blanks ("CONM2  *", its id kept clear of ponderel's), continuation marks
// compared in columns 2-8 ("CORD1" above "+ORD1"), a free-field mark with a
// comma after it. The mesh is the plate's.
TEST_F(MeshReading, CardsInOlderFormsGiveTheSameMesh)
{
    const std::string plate = ponderel_test::slurp(fixture("plate_mesh.dat"));
    const auto with = [&plate](const std::string& cards) {
        std::string text = plate;
        return text.insert(text.find("ENDDATA"), cards);
    };
    for (const std::string& more :
         {std::string("CONM2  *              50             101\n*                                              2.5\n"),
          std::string("CORD2C         1       0      0.      0.      0.      0.      0.      1.CORD1\n"
                      "+ORD1         1.      0.      1.\n"),
          std::string("CORD2R, 5, , 0., 0., 0., 0., 0., 1., +C1,\n+C1, 1., 0., 0.\n")}) {
        SCOPED_TRACE(more);
        model.replaceMesh({}, {}, {});
        ASSERT_TRUE(readFemMesh(model, file("older.dat", with(more)))) << ui.messages.at(0).text;
        expectPlate();
    }
    model.replaceMesh({}, {}, {});
    ASSERT_TRUE(readFemMesh(model, file("conm2.dat", with("CONM2  *              50             101\n"))));
    EXPECT_EQ(model.elementCard(50), "CONM2");
    EXPECT_TRUE(ui.messages.empty()) << ui.messages.at(0).text;
}

// Each field is read as Nastran types it: a value that an edge cuts into
// pieces that do not fit their fields, an id beyond the range Nastran gives it
// or a real too large to keep is refused as every reader refuses it (no GRID
// or element id that a CONM2 or RBE3 written could not hold is kept), naming
// the card, the field, its columns and the number, and the mesh stays as it
// was; values that touch across an edge, each fitting its field, and ids at
// the ends of their ranges are read as Nastran reads them.
TEST_F(MeshReading, FieldsAreReadAsNastranTypesThem)
{
    ASSERT_TRUE(readFemMesh(model, fixture("plate_mesh.dat")));
    const std::string grid = cardLine({"GRID", "1", "", "0.", "0.", "0."});
    std::vector<testing_support::MistypedCard> mistyped = testing_support::mistypedCards();
    for (testing_support::MistypedCard& c : testing_support::mistypedMassCards())
        mistyped.push_back(std::move(c));
    for (const testing_support::MistypedCard& c : mistyped) {
        SCOPED_TRACE(c.what);
        ui.messages.clear();
        EXPECT_FALSE(readFemMesh(model, file("mistyped.dat", grid + c.cards)));
        ASSERT_EQ(ui.messages.size(), 1u);
        const std::string told = "mistyped.dat, line " + std::to_string(1 + c.line) + ": " + c.told;
        EXPECT_EQ(ui.messages[0].text.substr(0, told.size()), told) << ui.messages[0].text;
        expectPlate();
    }
    for (const testing_support::TouchingGrid& c : testing_support::touchingGrids()) {
        SCOPED_TRACE(c.what);
        ASSERT_TRUE(readFemMesh(model, file("touching.dat", c.cards))) << ui.messages.at(0).text;
        ASSERT_EQ(model.grids().size(), 1u);
        const FemGrid& read = model.grids()[0];
        EXPECT_EQ(read.id, c.id);
        EXPECT_EQ((std::array<float, 3>{read.x, read.y, read.z}),
                  (std::array<float, 3>{float(c.basic[0]), float(c.basic[1]), float(c.basic[2])}));
    }
}

TEST_F(MeshReading, BlankCpTakesTheSystemOfGrdset)
{
    // GRDSET comes after the GRID it serves, as it may.
    const std::string mesh = cardLine({"GRID", "1", "", "1.", "2.", "3."}) +
                             cardLine({"GRID", "2", "0", "1.", "2.", "3."}) +
                             cardLine({"CORD2R", "7", "", "10.", "0.", "0.", "10.", "0.", "1."}) +
                             cardLine({"", "11.", "0.", "0."}) + cardLine({"GRDSET", "", "7"});
    ASSERT_TRUE(readFemMesh(model, file("grdset.dat", mesh)));
    EXPECT_EQ(model.findGrid(1)->x, 11.0f);
    EXPECT_EQ(model.findGrid(2)->x, 1.0f);
    EXPECT_EQ(model.minX, 1.0f);
    EXPECT_EQ(model.maxX, 11.0f);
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
         "text.dat, line 1: GRID 101: field 5 (columns 33-40) holds \"abc\", which is no number, where Nastran "
         "wants a real (X2, with a decimal point or an exponent)."},
        {"huge.dat", cardLine({"GRID", "101", "", "0.", "1.0E+300", "0."}),
         "huge.dat, line 1: GRID 101: field 5 (columns 33-40) holds \"1.0E+300\" (X2), which is beyond single "
         "precision."},
        {"cut.dat", grid + cardLine({"CQUAD4", "1", "1", "101", "101", "101"}),
         "cut.dat, line 2: CQUAD4 1: field 7 (columns 49-56) is blank, where Nastran wants an integer from 1 to "
         "99999999 (G4)."},
        {"real.dat", grid + cardLine({"CBAR", "1", "1", "101", "12.7"}),
         "real.dat, line 2: CBAR 1: field 5 (columns 33-40) holds \"12.7\", a real, where Nastran wants an "
         "integer (GB)."},
        {"noid.dat", cardLine({"GRID", "", "", "0.", "0.", "0."}),
         "noid.dat, line 1: GRID: field 2 (columns 9-16) is blank, where Nastran wants an integer from 1 to "
         "99999999 (ID)."},
        {"element_id.dat", grid + cardLine({"CTRIA3", "abc", "1", "1", "2", "3"}),
         "element_id.dat, line 2: CTRIA3: field 2 (columns 9-16) holds \"abc\", which is no number, where Nastran "
         "wants an integer (EID)."},
        // Ids no GRID ponderel writes may take: a range that holds none is no range.
        {"backwards.dat", grid + cardLine({"SPOINT", "20", "THRU", "10"}),
         "backwards.dat, line 2: SPOINT: 20 THRU 10 runs backwards."},
        {"nogrid.dat", "$ only a comment\n" + cardLine({"PSHELL", "1", "1", "0.1"}),
         "nogrid.dat holds no GRID card."},
        {"twice.dat",
         grid + "$ the same id again\n" + cardLine({"GRID", "102", "", "2.", "0.", "0."}) +
             cardLine({"GRID", "101", "", "1.", "0.", "0."}),
         "twice.dat, line 4: GRID 101 is defined twice, on lines 1 and 4."},
        {"far.dat", grid + std::string(5000, '\n') + grid,
         "far.dat, line 5002: GRID 101 is defined twice, on lines 1 and 5002."},
        {"nocp.dat", grid + cardLine({"GRID", "102", "7", "0.", "0.", "0."}),
         "nocp.dat, line 2: GRID 102 (CP 7) cannot be placed in basic coordinates: coordinate "
         "system 7 is not defined."},
        {"loop.dat",
         cardLine({"CORD2R", "1", "2", "0.", "0.", "0.", "0.", "0.", "1."}) +
             cardLine({"", "1.", "0.", "0."}) +
             cardLine({"CORD2C", "2", "1", "0.", "0.", "0.", "0.", "0.", "1."}) +
             cardLine({"", "1.", "0.", "0."}) + cardLine({"GRID", "101", "2", "1.", "0.", "0."}),
         "loop.dat, line 5: GRID 101 (CP 2) cannot be placed in basic coordinates: coordinate "
         "system 2 refers back to itself."},
        {"badcp.dat", cardLine({"GRID", "101", "x", "0.", "0.", "0."}),
         "badcp.dat, line 1: GRID 101: field 3 (columns 17-24) holds \"x\", which is no number, where Nastran "
         "wants an integer (CP)."},
        // A field whose columns cut a character: the message quotes whole ones.
        {"utf8.dat", "GRID         101              0.1.23456\xC3" "\xA9     0.\n",
         "utf8.dat, line 1: GRID 101: field 5 (columns 33-40) holds \"1.23456...\", which is no number, where "
         "Nastran wants a real (X2, with a decimal point or an exponent)."},
        {"cord.dat", grid + cardLine({"CORD2S", "3", "", "0.", "0.", "0.", "0.", "0.", "1."}) +
                         cardLine({"", "1.", "abc", "0."}),
         "cord.dat, line 3: CORD2S 3: field 3 (columns 17-24) holds \"abc\", which is no number, where Nastran "
         "wants a real (C2, with a decimal point or an exponent)."},
        {"cordfirst.dat", grid + cardLine({"CORD2S", "3", "", "0.", "0.", "0.", "0.", "0.", "1."}) +
                              cardLine({"", "1.", "abc", "0."}) + grid,
         "cordfirst.dat, line 3: CORD2S 3: field 3 (columns 17-24) holds \"abc\", which is no number, where "
         "Nastran wants a real (C2, with a decimal point or an exponent)."},
        {"comma.dat", grid + "GRID         102             1,5      0.      0.\n",
         "comma.dat, line 2: GRID: the fixed-field line holds a comma (\"1,5\"), which makes it "
         "free field and shifts every field; write a decimal point."},
        // An element's id would be lost with its card.
        {"comma_cbush.dat", grid + "CBUSH   10211,  10010,  201,    205\n",
         "comma_cbush.dat, line 2: CBUSH: the line holds a comma, so Nastran reads it as free field, "
         "whose fields the commas part: its first field, \"CBUSH   10211\", holds text after blanks, "
         "which no card's name or continuation mark holds. Write the line in free field throughout "
         "(\"CBUSH,10211,  10010,  201,    205\") or in fixed columns without commas."},
        {"comma_conm2.dat", grid + "CONM2   77,     1,              2.5\n",
         "comma_conm2.dat, line 2: CONM2: the line holds a comma, so Nastran reads it as free field, "
         "whose fields the commas part: its first field, \"CONM2   77\", holds text after blanks, which "
         "no card's name or continuation mark holds. Write the line in free field throughout "
         "(\"CONM2,77,     1,              2.5\") or in fixed columns without commas."},
        // Free-field cards continued after a trailing comma on a line without a
        // mark: its first value would be taken for the mark (C at (0, 0, 0)).
        {"continued.dat",
         grid + "CORD2R,100,0,0.25,0.,0.,0.25,0.,1.,\n1.25,0.,0.\n"
             + cardLine({"GRID", "102", "100", "1.", "0.", "0."}),
         "continued.dat, line 3: CORD2R: the line starts with the number \"1.25\" where a continuation "
         "mark belongs (\"+\", \"*\" or a blank field); it would be taken for the mark and lost. A "
         "free-field card continued after a trailing comma needs the next line to start with \",\" or "
         "\"+\"."},
        {"continued_grid.dat", grid + "GRID,102,,1.,0.,\n0.\n",
         "continued_grid.dat, line 3: GRID: the line starts with the number \"0.\" where a continuation "
         "mark belongs (\"+\", \"*\" or a blank field); it would be taken for the mark and lost. A "
         "free-field card continued after a trailing comma needs the next line to start with \",\" or "
         "\"+\"."},
        // A field of a megabyte is quoted by its beginning.
        {"long_x.dat", "GRID,101,,0.," + std::string(1 << 20, 'a') + ",0.\n",
         "long_x.dat, line 1: GRID 101: its free-field line's data field 4 holds "
         "\"aaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaa...\", which is no number, where Nastran wants a real (X2, with "
         "a decimal point or an exponent)."},
        {"long_id.dat", grid + "CBAR,1,1,101," + std::string(1 << 20, '7') + "x\n",
         "long_id.dat, line 2: CBAR 1: its free-field line's data field 4 holds "
         "\"7777777777777777777777777777777777777777...\", which is no number, where Nastran wants an integer "
         "(GB)."},
        {"long_cp.dat", "GRID,101," + std::string(1 << 20, 'c') + ",0.,0.,0.\n",
         "long_cp.dat, line 1: GRID 101: its free-field line's data field 2 holds "
         "\"cccccccccccccccccccccccccccccccccccccccc...\", which is no number, where Nastran wants an integer "
         "(CP)."},
        {"long_cord.dat", grid + "CORD2R,3,,0.,0.,0.,0.,0.,1.,\n," + std::string(1 << 20, 'k') + ",0.,0.\n",
         "long_cord.dat, line 3: CORD2R 3: its free-field line's data field 1 holds "
         "\"kkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkk...\", which is no number, where Nastran wants a real (C1, with "
         "a decimal point or an exponent)."},
        {"long_comma.dat", grid + "GRID         102             1," + std::string(1 << 20, '5') + "\n",
         "long_comma.dat, line 2: GRID: the fixed-field line holds a comma "
         "(\"1,55555555555555555555555555555555555555...\"), which makes it free field and shifts "
         "every field; write a decimal point."},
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

// Every element card of the file (rigid, mass and plot elements too, the
// newer members of a family, in any field form) gives its id, so that the ids
// ponderel writes keep clear of them; a card that numbers no element (a
// CBAR's output points) gives none, and of the cards the mesh does not read
// only the id is judged.
TEST_F(MeshReading, ElementIdsOfEveryElementCardAreKnown)
{
    const std::string mesh = cardLine({"GRID", "1", "", "0.", "0.", "0."}) +
                             cardLine({"GRID", "2", "", "1.", "0.", "0."}) +
                             cardLine({"GRID", "3", "", "1.", "1.", "0."}) +
                             cardLine({"CQUAD4", "10", "1", "1", "2", "3", "999"}) +
                             cardLine({"CBAR", "20", "1", "1", "2"}) +
                             "CTRIA3,30,1,1,2,3\n" + cardLine({"RBE3", "40", "", "1", "123456"}) +
                             cardLine({"CONM2*", "50", "1"}, 16) + cardLine({"*", "", "2.5"}, 16) +
                             cardLine({"CELAS2", "60", "1.", "1", "3"}) +
                             cardLine({"PSHELL", "70", "1", ".1"}) +
                             cardLine({"CQUADX8", "80", "1", "1", "2", "3", "1"}) +
                             cardLine({"PLOTEL3", "81", "1", "2", "3"}) + "PLOTEL4,82,1,2,3,1\n" +
                             cardLine({"CPLSTN6", "83", "1", "1", "2", "3"}) +
                             cardLine({"CBARAO", "90", "SCALE", ".5", "3"});
    ASSERT_TRUE(readFemMesh(model, file("elements.dat", mesh)));
    const std::pair<int, std::string_view> expected[] = {
        {10, "CQUAD4"}, {20, "CBAR"},    {30, "CTRIA3"},  {40, "RBE3"},    {50, "CONM2"}, {60, "CELAS2"},
        {80, "CQUADX8"}, {81, "PLOTEL3"}, {82, "PLOTEL4"}, {83, "CPLSTN6"}, {70, ""},      {90, ""},
        {1, ""},        {2, ""},
    };
    for (const auto& [id, card] : expected)
        EXPECT_EQ(model.elementCard(id), card) << id;
    EXPECT_EQ(model.quads().size(), 0u) << "the CQUAD4 with a missing GRID is left out";
    EXPECT_EQ(model.bars().size(), 1u);
    EXPECT_EQ(ui.messages.size(), 1u) << "only the left-out CQUAD4 is told";
}

// A line that defines a second element in fields 6-9 gives both ids, each
// named by its card; an id that two lines define keeps the card of the first.
TEST_F(MeshReading, EveryElementALineDefinesIsKnown)
{
    const std::string grids = cardLine({"GRID", "1", "", "0.", "0.", "0."}) +
                              cardLine({"GRID", "2", "", "1.", "0.", "0."}) +
                              cardLine({"GRID", "3", "", "1.", "1.", "0."});
    for (const testing_support::ElementLinesCase& c : testing_support::elementLinesCases()) {
        SCOPED_TRACE(c.what);
        ASSERT_TRUE(readFemMesh(model, file("elements.dat", grids + c.cards)));
        std::map<int, std::string_view> expected;
        for (const auto& [id, card] : c.elements)
            expected.emplace(id, card);
        std::map<int, std::string_view> known;
        model.elementCards().forEach([&known](int id, std::string_view card) { known.emplace(id, card); });
        EXPECT_EQ(known, expected);
    }
    EXPECT_TRUE(ui.messages.empty()) << ui.messages.front().text;
}

// Field 6 of a line that may define a second element is read: a tab that
// skips it is told, as for a GRID.
TEST_F(MeshReading, ATabThatSkipsTheFieldOfASecondElementIsTold)
{
    const std::string mesh = ponderel_test::withCards("plate_mesh.dat", "CELAS4\t403\t1.+4\t11\t12345678\t404\n");
    const auto line = std::size_t(std::count(mesh.begin(), mesh.begin() + mesh.find("CELAS4"), '\n')) + 1;
    ASSERT_TRUE(readFemMesh(model, file("tabs.dat", mesh)));
    ASSERT_EQ(ui.messages.size(), 1u);
    EXPECT_EQ(ui.messages[0].text,
              common::cformat("tabs.dat, line %zu: CELAS4: a tab right after the full field 5 (columns "
                              "33-40) moves on past field 6 (columns 41-48), which is read as blank, and "
                              "every later field a field on. If a value was meant for field 6, put a blank "
                              "before the tab.",
                              line));
    EXPECT_EQ(model.elementCard(404), "");
}

// A master deck that is mostly INCLUDEs: each name is taken from the folder of
// the file that names it, at any depth, and what the included files hold is
// the mesh's as if written in place: GRIDs offered, elements drawn, every id
// kept clear of the ids ponderel writes. INCLUDEs written in other ways
// Nastran reads give the same mesh.
TEST_F(MeshReading, IncludedFilesAreReadFromTheIncludingFolderAtAnyDepth)
{
    std::filesystem::create_directories(folder / "parts" / "ribs");
    file("parts/ribs/rib.dat", cardLine({"GRID", "4", "", "0.", "1.", "0."})
                                   + cardLine({"CONM2", "50", "4", "", "2.5"}));
    const std::string wing = "INCLUDE 'ribs/rib.dat'\n" + cardLine({"GRID", "2", "", "1.", "0.", "0."})
                             + cardLine({"GRID", "3", "", "1.", "1.", "0."})
                             + cardLine({"RBE3", "40", "", "1", "123456"});
    const std::string deck = "BEGIN BULK\n" + cardLine({"GRID", "1", "", "0.", "0.", "0."}) + "include parts/wing.dat\n"
                             + cardLine({"CQUAD4", "10", "1", "1", "2", "3", "4"}) + "ENDDATA\n";
    const auto gridIdsRead = [&](const std::filesystem::path& master) {
        std::vector<int> ids;
        EXPECT_TRUE(readFemMesh(model, master));
        for (const FemGrid& grid : model.grids())
            ids.push_back(grid.id);
        return ids;
    };
    for (const testing_support::TextHabit& habit : testing_support::readableDeckHabits) {
        SCOPED_TRACE(habit.name);
        file("parts/wing.dat", habit.written(wing));
        EXPECT_EQ(gridIdsRead(file("model.dat", habit.written(deck))), (std::vector<int>{1, 4, 2, 3}));
        EXPECT_EQ(ui.messages.size(), 0u);
    }
    file("parts/wing.dat", wing);
    const auto master = file("model.dat", deck);
    ASSERT_EQ(gridIdsRead(master), (std::vector<int>{1, 4, 2, 3}));
    EXPECT_EQ(ui.messages.size(), 0u);
    EXPECT_EQ(model.findGrid(4)->y, 1.0f);
    ASSERT_EQ(model.quads().size(), 1u) << "the quad's GRIDs all come from includes but one";
    EXPECT_EQ(model.maxX, 1.0f);
    EXPECT_EQ(model.maxY, 1.0f);

    const MeshIdHolder gridHolder = meshGridHolder(model);
    const MeshIdHolder elementHolder = meshElementHolder(model);
    EXPECT_EQ(gridHolder(4)->card, "GRID 4 of the mesh");
    EXPECT_EQ(elementHolder(40)->card, "RBE3 40 of the mesh");
    EXPECT_EQ(elementHolder(50)->card, "CONM2 50 of the mesh");
    EXPECT_EQ(elementHolder(10)->card, "CQUAD4 10 of the mesh");
}

// A job deck in JOBS/QS/ whose INCLUDE/model.dat names "../../BULK/wing.blk",
// a path from the folder where the job runs: a relative name the including
// file's folder does not hold is taken from the main deck's folder, and one
// that neither holds is refused, naming both places.
TEST_F(MeshReading, ARelativeIncludeNameIsTakenFromTheJobsFolderWhereTheIncludingFileHasNone)
{
    ASSERT_TRUE(readFemMesh(model, fixture("plate_mesh.dat")));
    for (const char* sub : {"project/JOBS/QS", "project/INCLUDE", "project/BULK"})
        std::filesystem::create_directories(folder / sub);
    file("project/BULK/wing.blk", cardLine({"GRID", "2", "", "1.", "0.", "0."}));
    const auto job = file("project/JOBS/QS/job.dat", "SOL 103\nCEND\nBEGIN BULK\n"
                                                         + cardLine({"GRID", "1", "", "0.", "0.", "0."})
                                                         + "INCLUDE '../../INCLUDE/model.dat'\nENDDATA\n");
    file("project/INCLUDE/model.dat", "INCLUDE '../../BULK/wing.blk'\n");
    ASSERT_TRUE(readFemMesh(model, job)) << ui.messages.at(0).text;
    ASSERT_EQ(model.grids().size(), 2u);
    EXPECT_EQ(model.grids()[1].id, 2);
    EXPECT_TRUE(ui.messages.empty());

    file("project/INCLUDE/model.dat", "INCLUDE '../BULK/fin.blk'\n");
    EXPECT_FALSE(readFemMesh(model, job));
    ASSERT_EQ(ui.messages.size(), 1u);
    const std::filesystem::path jobFolder = folder / "project/JOBS/QS";
    EXPECT_EQ(ui.messages[0].text, "job.dat, line 5: INCLUDE \"../../INCLUDE/model.dat\": model.dat, line 1: INCLUDE "
                                   "\"../BULK/fin.blk\": Cannot open \""
                                       + (jobFolder / "../../INCLUDE/../BULK/fin.blk").string() + "\": "
                                       + std::strerror(ENOENT) + "; nor is it in the main deck's folder (\""
                                       + (jobFolder / "../BULK/fin.blk").string() + "\")");
    EXPECT_EQ(model.grids().size(), 2u);
}

// Whatever goes wrong in an included file is told with that file's name and
// line, and the mesh read before stays.
TEST_F(MeshReading, FaultsInIncludedFilesNameTheirFileAndLine)
{
    ASSERT_TRUE(readFemMesh(model, fixture("plate_mesh.dat")));
    const std::string grid = cardLine({"GRID", "101", "", "0.", "0.", "0."});
    file("bad.dat", "$ a card that does not parse\n" + cardLine({"GRID", "7", "", "0.", "abc", "0."}));
    file("twice.dat", "$\n$\n" + grid);
    file("loop.dat", "INCLUDE 'loop.dat'\n");
    file("nested.dat", grid + "INCLUDE 'gone.dat'\n");
    file("export.dat", "SOL 103\nCEND\nBEGIN BULK\n" + cardLine({"GRID", "7", "", "0.", "0.", "0."}));
    file("tabs.dat", "$\nGRID\t7\t\t0.\t11.750000\t-8.25\n");
    struct Case {
        const char* name;
        std::string master;
        std::string expected;
    };
    const std::string missing =
        "Cannot open \"" + (folder / "gone.dat").string() + "\": " + std::strerror(ENOENT);
    const Case cases[] = {
        {"card", grid + "INCLUDE 'bad.dat'\n",
         "bad.dat, line 2: GRID 7: field 5 (columns 33-40) holds \"abc\", which is no number, where Nastran wants a "
         "real (X2, with a decimal point or an exponent)."},
        {"missing", "$\nINCLUDE 'gone.dat'\n", "master.dat, line 2: INCLUDE \"gone.dat\": " + missing},
        {"nested missing", "INCLUDE 'nested.dat'\n",
         "master.dat, line 1: INCLUDE \"nested.dat\": nested.dat, line 2: INCLUDE \"gone.dat\": "
             + missing},
        {"loop", "INCLUDE 'loop.dat'\n",
         "master.dat, line 1: INCLUDE \"loop.dat\": loop.dat, line 1: INCLUDE \"loop.dat\": "
         "\"loop.dat\" includes itself."},
        {"twice across files", grid + "INCLUDE 'twice.dat'\n",
         "twice.dat, line 3: GRID 101 is defined twice, in master.dat, line 1, and here."},
        {"a whole input included", grid + "INCLUDE 'export.dat'\n",
         "master.dat, line 2: INCLUDE \"export.dat\": export.dat, line 1: \"SOL 103\" is executive "
         "or case control, which has no place in the bulk data begun by the card at master.dat, "
         "line 1."},
        {"tab after a too long text", grid + "INCLUDE 'tabs.dat'\n",
         "tabs.dat, line 2: GRID: field 5 (columns 33-40) holds \"11.750000\", longer than its 8 "
         "columns, and a tab ends it: every later field would be read a field off. Shorten it to "
         "8 characters."},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ui.messages.clear();
        EXPECT_FALSE(readFemMesh(model, file("master.dat", c.master)));
        ASSERT_EQ(ui.messages.size(), 1u);
        EXPECT_EQ(ui.messages[0].text, c.expected);
        EXPECT_EQ(ui.messages[0].caption, "Error!");
        expectPlate();
    }
}

// "GRID<TAB>106<TAB><TAB>1234.567<TAB>50.0": the X of 8 characters fills its
// field, the tab after it moves on past Y to Z. Read so, as Nastran reads it,
// and told once, with the first such card read, beside the ENDDATA note.
TEST_F(MeshReading, ATabThatSkipsAFieldAfterAFullOneIsToldOnce)
{
    // A card whose fields are not read is not told.
    const std::string cards = "PSHELL\t7\t1\t12345678\t\t1.0\n"
                              "GRID\t106\t\t1234.567\t50.0\n"
                              "GRID\t107\t\t12.34567\t5.0\n";
    const std::string mesh = ponderel_test::withCards("plate_mesh.dat", cards) + "GRID,108,,0.,0.,0.\n";
    const auto line = std::size_t(std::count(mesh.begin(), mesh.begin() + mesh.find("GRID\t106"), '\n')) + 1;
    ASSERT_TRUE(readFemMesh(model, file("tabs.dat", mesh)));
    ASSERT_EQ(model.grids().size(), 7u);
    const FemGrid& tabbed = model.grids()[5];
    EXPECT_EQ(tabbed.id, 106);
    EXPECT_EQ((std::array<float, 3>{tabbed.x, tabbed.y, tabbed.z}),
              (std::array<float, 3>{1234.567f, 0.0f, 50.0f}));
    ASSERT_EQ(ui.messages.size(), 1u);
    EXPECT_EQ(ui.messages[0].caption, "Attention");
    EXPECT_EQ(ui.messages[0].text,
              common::cformat("tabs.dat, line %zu: GRID: a tab right after the full field 4 (columns "
                              "25-32) moves on past field 5 (columns 33-40), which is read as blank, and "
                              "every later field a field on. If a value was meant for field 5, put a blank "
                              "before the tab.\n"
                              "tabs.dat, line %zu: ENDDATA ends the deck; nothing after it is read, from "
                              "tabs.dat, line %zu (\"GRID,108,,0.,0.,0.\") on.",
                              line, line + 2, line + 3));
}

// An ENDDATA in an included file ends the mesh; what it leaves unread is told
// beside the mesh read.
TEST_F(MeshReading, WhatAnEnddataInAnIncludedFileLeavesUnreadIsTold)
{
    file("wing.dat", cardLine({"GRID", "1", "", "0.", "0.", "0."}) + "ENDDATA\n");
    file("fin.dat", cardLine({"GRID", "2", "", "1.", "0.", "0."}));
    const auto master = file("master.dat", "INCLUDE 'wing.dat'\nINCLUDE 'fin.dat'\n");
    ASSERT_TRUE(readFemMesh(model, master));
    EXPECT_EQ(model.grids().size(), 1u);
    ASSERT_EQ(ui.messages.size(), 1u);
    EXPECT_EQ(ui.messages[0].text, "wing.dat, line 2: ENDDATA ends the deck; nothing after it is "
                                   "read, from master.dat, line 2 (\"INCLUDE 'fin.dat'\") on.");
    EXPECT_EQ(ui.messages[0].caption, "Attention");
}

// A deck of many batches of cards, its GRIDs in two INCLUDE files and half of
// them in a CORD2C, reads whole and in order, with its progress.
TEST_F(MeshReading, ALargeDeckReadsWholeAndInOrderWithItsProgress)
{
    constexpr std::size_t count = 20000;
    const auto deck = testing_support::writeMeshDeck(folder, "barrel.dat", {count, true, 2, true});
    ASSERT_TRUE(readFemMesh(model, deck));
    EXPECT_EQ(ui.messages.size(), 0u);
    ASSERT_EQ(model.grids().size(), count);
    ASSERT_EQ(model.quads().size(), count);
    for (std::size_t k = 0; k < count; ++k)
        ASSERT_EQ(model.grids()[k].id, 1000001 + int(k));
    // GRID 1000002 lies at r = 2000, theta = 2.553 degrees (360 / 141 as its card
    // gives it), x = 0 on the barrel's axis.
    const double theta = 2.553 * M_PI / 180.0;
    const FemGrid& turned = model.grids()[1];
    EXPECT_EQ(turned.x, 0.0f);
    EXPECT_NEAR(turned.y, 2000.0 * std::cos(theta), 1e-3);
    EXPECT_NEAR(turned.z, 2000.0 * std::sin(theta), 1e-3);
    // One bar; reading the text and placing the GRIDs run aside, silent.
    ASSERT_EQ(ui.progressTotals.size(), 1u);
    EXPECT_EQ(ui.progressSteps, ui.progressTotals[0]);
    EXPECT_EQ(ui.asideRuns, 2u);
    EXPECT_EQ(ui.callsFromAside, 0u);
}

// The example wing with its GRIDs given in a local system, placed in basic
// through the system's card, gives the example's selection and fit.
TEST_F(MeshReading, ExampleInLocalSystemsGivesTheExampleFit)
{
    const ExampleFit expected = fitExampleBay(exampleFolder / "wing_mesh.dat");
    ASSERT_EQ(expected.selection.size(), 15u);

    // The shift of +10 in x, in small field as a user would write it.
    const std::string shifted = exampleMeshWith(
        cardLine({"CORD2R", "7", "", "10.", "0.", "0.", "10.", "0.", "1."}) +
            cardLine({"", "11.", "0.", "0."}),
        [](int id, const Coordinates& p) {
            return cardLine({"GRID", std::to_string(id), "7", common::cformat("%.3f", p[0] - 10.0),
                             common::cformat("%.3f", p[1]), common::cformat("%.3f", p[2])});
        });
    // Axes turned against basic, the origin off the mesh.
    const LocalAxes turned{{1.0, -2.0, -1.0}, {0.0, 0.8, -0.6}, {1.0, 0.0, 0.0}};
    const std::string cylindrical =
        exampleMeshWith(turned.card("CORD2C", 12), [&turned](int id, const Coordinates& p) {
            const Coordinates q = turned.cylindrical(p);
            return common::cformat("GRID,%d,12,%#.17g,%#.17g,%#.17g\n", id, q[0], q[1], q[2]);
        });
    const std::string spherical =
        exampleMeshWith(turned.card("CORD2S", 13), [&turned](int id, const Coordinates& p) {
            const Coordinates q = turned.spherical(p);
            return common::cformat("GRID,%d,13,%#.17g,%#.17g,%#.17g\n", id, q[0], q[1], q[2]);
        });
    for (const auto& [name, text] : {std::pair{"shifted.dat", shifted},
                                     std::pair{"cylindrical.dat", cylindrical},
                                     std::pair{"spherical.dat", spherical}}) {
        SCOPED_TRACE(name);
        expectSameFit(fitExampleBay(file(name, text)), expected);
    }
}

TEST_F(MeshReading, ExampleWrittenWithTabsGivesTheExampleFit)
{
    const std::string tabbed =
        testing_support::tabbedCards(ponderel_test::slurp(exampleFolder / "wing_mesh.dat"));
    ASSERT_NE(tabbed.find("GRID\t1002\t\t0.500\t0.000\t0.000\n"), std::string::npos);
    expectSameFit(fitExampleBay(file("tabs.dat", tabbed)),
                  fitExampleBay(exampleFolder / "wing_mesh.dat"));
}
