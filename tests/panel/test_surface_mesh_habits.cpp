// The panel mesh as other tools write it: the example mesh with other line
// ends, as UTF-16 or with a DOS end byte reads as the plain file; a folder or
// a picture is told as such; a free-field card continued without a mark, a
// tab that leaves a field blank after a full one, and fields of a megabyte
// are told, naming file and line.

#include <algorithm>
#include <array>
#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

#include <gtest/gtest.h>

#include "model/aero_model_data.h"
#include "panel/surface_mesh_reader.h"
#include "tests/support/field_type_cases.h"
#include "tests/support/recording_ui.h"
#include "tests/support/temp_folder.h"
#include "tests/support/text_habits.h"

using namespace aero;
namespace fs = std::filesystem;

namespace {

const fs::path example =
    fs::path(FIXTURES_DIR).parent_path().parent_path() / "examples" / "vavivozavev" / "panel" / "small_wing.dat";

// Every number of the mesh a read sets, in order.
std::vector<double> meshNumbers(const AeroModelData& model)
{
    std::vector<double> numbers;
    for (const PanelNode& node : model.nodes) {
        numbers.push_back(node.id);
        numbers.insert(numbers.end(), node.position.begin(), node.position.end());
    }
    for (const BodyPanel& panel : model.panels) {
        numbers.push_back(panel.eid);
        numbers.insert(numbers.end(), panel.node.begin(), panel.node.end());
    }
    for (const WakePanel& wake : model.wakeRow)
        numbers.insert(numbers.end(), wake.node.begin(), wake.node.end());
    for (const Cord2rCard& system : model.panelCord2rCards) {
        numbers.push_back(system.cid);
        for (const std::array<double, 3>* point : {&system.a, &system.b, &system.c, &system.axis1, &system.axis2})
            numbers.insert(numbers.end(), point->begin(), point->end());
    }
    return numbers;
}

class SurfaceMeshHabits : public testing_support::TempFolderTest {
protected:
    void SetUp() override
    {
        TempFolderTest::SetUp();
        model.ui = &ui;
        model.mach = 0.3f;
        model.steadySteps = 2;
        ASSERT_TRUE(readSurfaceMesh(model, example));
        plain = meshNumbers(model);
        ui.messages.clear();
    }

    // The example with the lines from the one starting with `first` up to the
    // one before the line starting with `next` replaced by `lines`.
    std::string exampleWith(std::string_view first, std::string_view next, const std::string& lines)
    {
        const std::string text = read(example);
        const std::size_t from = text.find("\n" + std::string(first)) + 1;
        const std::size_t to = text.find("\n" + std::string(next), from) + 1;
        return text.substr(0, from) + lines + text.substr(to);
    }

    AeroModelData model;
    testing_support::RecordingUi ui;
    std::vector<double> plain;
};

}  // namespace

TEST_F(SurfaceMeshHabits, TheExampleWrittenInOtherToolsHabitsReadsAsThePlainFile)
{
    const std::string text = read(example);
    const auto expectThePlainMesh = [&](const testing_support::TextHabit& habit) {
        SCOPED_TRACE(habit.name);
        model.nodes.clear();
        ui.messages.clear();
        EXPECT_TRUE(readSurfaceMesh(model, write("mesh.dat", habit.written(text))));
        EXPECT_TRUE(ui.messages.empty()) << ui.messages.front().text;
        EXPECT_EQ(meshNumbers(model), plain);
    };
    for (const testing_support::TextHabit& habit : testing_support::readableHabits)
        expectThePlainMesh(habit);
    for (const testing_support::TextHabit& habit : testing_support::readableDeckHabits)
        expectThePlainMesh(habit);
}

// As in every deck reader, what stands before BEGIN BULK is control, which the
// panel mesh drops (INCLUDEs of control among it, as it follows none, those
// whose files are not there told), and the partitions after the bulk data are
// left out with a note; a message names the line of the file.
TEST_F(SurfaceMeshHabits, TheExampleInAWholeInputReadsAsThePlainFile)
{
    const std::string text = read(example);
    const auto expectThePlainMesh = [&](const char* name, const std::string& mesh, const char* told) {
        SCOPED_TRACE(name);
        model.nodes.clear();
        ui.messages.clear();
        EXPECT_TRUE(readSurfaceMesh(model, write("mesh.dat", mesh)));
        if (told) {
            ASSERT_FALSE(ui.messages.empty());
            for (const testing_support::ShownMessage& message : ui.messages) {
                EXPECT_EQ(message.icon, common::MessageIcon::Warning);
                EXPECT_NE(message.text.find(told), std::string::npos) << message.text;
            }
        } else {
            EXPECT_TRUE(ui.messages.empty()) << ui.messages.front().text;
        }
        EXPECT_EQ(meshNumbers(model), plain);
    };
    expectThePlainMesh("SOL 101, CEND, TITLE", "SOL 101\nCEND\nTITLE = wing\nBEGIN BULK\n" + text, nullptr);
    for (const testing_support::TextHabit& habit : testing_support::readableInputHabits)
        expectThePlainMesh(habit.name, habit.written(text), nullptr);
    for (const testing_support::NotedHabit& habit : testing_support::notedInputHabits())
        expectThePlainMesh(habit.name, habit.written(text), habit.told);

    ui.messages.clear();
    const std::string spoiled = exampleWith("GRID*                  2", "GRID*                  3",
                                            "GRID*                  2                     0.1464466O9    -4.860000000\n"
                                            "*            0.053082650\n");
    const fs::path path = write("mesh.dat", "SOL 101\nCEND\nBEGIN BULK\n" + spoiled);
    EXPECT_FALSE(readSurfaceMesh(model, path));
    ASSERT_EQ(ui.messages.size(), 1u);
    EXPECT_EQ(ui.messages[0].text.find("\"" + path.string() + "\", line 14: GRID 2: field 4 (columns 41-56) holds "
                                       "\"0.1464466O9\", which is no number"),
              0u)
        << ui.messages[0].text;
    EXPECT_EQ(meshNumbers(model), plain);
}

// The panel mesh tells of the INCLUDEs of its control whose files are not
// there in the words of every deck reader, their names read as those readers
// read them; one whose file is there holds control, which is dropped.
TEST_F(SurfaceMeshHabits, ControlIncludesWhoseFilesAreNotThereAreTold)
{
    const std::string text = read(example);
    write("cases.cc", "SUBCASE 1\n");
    const fs::path mesh = folder / "mesh.dat";
    const auto passedOver = [&](int line, const std::string& name, int beginBulk) {
        return "\"" + mesh.string() + "\", line " + std::to_string(line) + ": the file of INCLUDE \"" + name
               + "\" is not there; as it stands before BEGIN BULK (\"" + mesh.string() + "\", line "
               + std::to_string(beginBulk)
               + "), it can hold only executive or case control, which is not read, and it is passed over.";
    };
    struct Case {
        const char* name;
        std::string control;
        std::vector<std::string> notes;
    };
    const Case cases[] = {
        {"a DMAP alter before SOL", "INCLUDE '/nas/dmap/sol145_alters.v2021'\nSOL 145\nCEND\n",
         {passedOver(1, "/nas/dmap/sol145_alters.v2021", 4)}},
        {"a name over two lines, then one that is there",
         "SOL 145\nCEND\ninclude '/nas/cases/\n  2021/flutter.cc'\nINCLUDE 'cases.cc'\n",
         {passedOver(3, "/nas/cases/2021/flutter.cc", 6)}},
        {"a symbolic path name", "SOL 145\nINCLUDE 'DMAP:alters.v2021'\nCEND\n",
         {passedOver(2, "DMAP:alters.v2021", 4)
          + " \"DMAP\" before the \":\" is one of Nastran's symbolic path names, defined outside the deck (on the "
            "command line or in an rc file), which these programs cannot resolve."}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ui.messages.clear();
        model.nodes.clear();
        ASSERT_TRUE(readSurfaceMesh(model, write("mesh.dat", c.control + "BEGIN BULK\n" + text)))
            << ui.messages.at(0).text;
        std::vector<std::string> notes;
        for (const testing_support::ShownMessage& message : ui.messages) {
            EXPECT_EQ(message.icon, common::MessageIcon::Warning);
            notes.push_back(message.text);
        }
        EXPECT_EQ(notes, c.notes);
        EXPECT_EQ(meshNumbers(model), plain);
    }

    // A name whose closing quote is missing is refused as every deck reader refuses it.
    ui.messages.clear();
    const std::string unclosed = "SOL 145\nINCLUDE '/nas/dmap/alters\nCEND\nBEGIN BULK\n";
    EXPECT_FALSE(readSurfaceMesh(model, write("mesh.dat", unclosed + text)));
    ASSERT_EQ(ui.messages.size(), 1u);
    EXPECT_EQ(ui.messages[0].text, "\"" + mesh.string()
                                       + "\", line 2: the INCLUDE file name has no closing quote; line 4 holds "
                                         "\"BEGIN BULK\".");
    EXPECT_EQ(meshNumbers(model), plain);
}

// A mesh whose cards all stand in a partition is refused for lacking panels,
// naming the partition.
TEST_F(SurfaceMeshHabits, AMeshInAPartitionIsRefusedNamingThePartition)
{
    for (const testing_support::RefusedHabit& habit : testing_support::decksWithTheirCardsInAPartition) {
        SCOPED_TRACE(habit.name);
        ui.messages.clear();
        EXPECT_FALSE(readSurfaceMesh(model, write("mesh.dat", habit.written(read(example)))));
        ASSERT_EQ(ui.messages.size(), 1u);
        EXPECT_NE(ui.messages[0].text.find("the mesh holds no body panels"), std::string::npos) << ui.messages[0].text;
        EXPECT_TRUE(testing_support::tellsTheHabit(ui.messages[0].text, habit)) << ui.messages[0].text;
        EXPECT_EQ(meshNumbers(model), plain);
    }
}

TEST_F(SurfaceMeshHabits, FilesReadOtherwiseThanWrittenAreToldAndChangeNothing)
{
    for (const testing_support::NoTextFile& file : testing_support::noTextFiles(folder, "small_wing.dat")) {
        SCOPED_TRACE(file.path.filename().string());
        ui.messages.clear();
        EXPECT_FALSE(readSurfaceMesh(model, file.path));
        ASSERT_EQ(ui.messages.size(), 1u);
        EXPECT_NE(ui.messages[0].text.find(file.told), std::string::npos) << ui.messages[0].text;
        EXPECT_EQ(meshNumbers(model), plain);
    }
    const std::string megabyte(1 << 20, 'Q');
    const struct {
        const char* what;
        fs::path path;
        std::string told;  // after the file's name
    } cases[] = {
        // The free-field card continued after its trailing comma: the C point's
        // x would be taken for the mark.
        {"a continuation without its mark",
         write("mesh.dat", exampleWith("CORD2R       100", "CORD2R       200",
                                       "CORD2R,100,0,0.25,0.,0.,0.25,0.,1.,\n1.25,0.,0.\n")),
         ", line 6: CORD2R: the line starts with the number \"1.25\" where a continuation mark belongs"},
        {"an id of a megabyte", write("long_id.dat", exampleWith("GRID*                  1", "GRID*                  2",
                                                                 "GRID," + megabyte + ",,0.,-4.86,0.\n")),
         ", line 9: GRID: its free-field line's data field 1 holds \"QQQQQQQQQQQQQQQQQQQQQQQQQQQQQQQQQQQQQQQQ...\", "
         "which is no number, where Nastran wants an integer (ID)."},
        {"a card name of a megabyte", write("long_name.dat", read(example) + megabyte + ",1,2\n"),
         ", line 197: the card \"QQQQQQQQQQQQQQQQQQQQQQQQQQQQQQQQQQQQQQQQ...\" does not belong in a panel mesh"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        ui.messages.clear();
        EXPECT_FALSE(readSurfaceMesh(model, c.path));
        ASSERT_EQ(ui.messages.size(), 1u);
        const std::string& text = ui.messages[0].text;
        const std::string expected = "\"" + c.path.string() + "\"" + c.told;
        EXPECT_EQ(text.substr(0, expected.size()), expected) << text.substr(0, 400);
        EXPECT_LT(text.size(), 600u);
        EXPECT_EQ(meshNumbers(model), plain);
    }
}

// "GRID<TAB>998<TAB><TAB>1.250000<TAB>0.5": the X that fills its field sends
// the value meant for Y on to Z. Read as Nastran reads it, and told once a
// read, at its first line.
TEST_F(SurfaceMeshHabits, ATabThatSkipsAFieldAfterAFullOneIsToldOnce)
{
    const fs::path path = write("mesh.dat", read(example) + "GRID\t998\t\t1.250000\t0.5\nGRID\t999\t\t1.500000\t0.5\n");
    ASSERT_TRUE(readSurfaceMesh(model, path));
    ASSERT_EQ(model.nodes.size(), 65u);
    EXPECT_EQ(model.nodes[63].position, (Vector3{1.25, 0.0, 0.5}));
    ASSERT_EQ(ui.messages.size(), 1u);
    EXPECT_EQ(ui.messages[0].icon, common::MessageIcon::Warning);
    EXPECT_EQ(ui.messages[0].text,
              "\"" + path.string() +
                  "\", line 197: GRID: a tab right after the full field 4 (columns 25-32) moves on past field 5 "
                  "(columns 33-40), which is read as blank, and every later field a field on. If a value was meant "
                  "for field 5, put a blank before the tab.");

    // Without such a tab, no word.
    ui.messages.clear();
    ASSERT_TRUE(readSurfaceMesh(model, write("mesh.dat", read(example) + "GRID\t998\t\t1.25000\t0.5\n")));
    EXPECT_TRUE(ui.messages.empty()) << ui.messages.front().text;
    EXPECT_EQ(model.nodes.back().position, (Vector3{1.25, 0.5, 0.0}));
}

// Lines the card reader cannot place are refused, naming their line: a first
// field spoiled by a character pasted from another program, a continuation
// marked for another card or before any card, a value past the card's last field (a large-field
// GRID* continued by a small-field line). A mark right after a full field 9
// with a tab after it is read as the mark it is.
TEST_F(SurfaceMeshHabits, LinesTheReaderCannotPlaceAreRefusedNamingTheirLine)
{
    const std::string text = read(example);
    const std::string axis = "CORD2R       100       0  0.2500  0.0000  0.0000  0.2500  0.0000  1.0000";
    const std::string axisEnd = "          1.2500  0.0000  0.0000\n";
    struct Case {
        std::string what;
        std::string mesh;
        std::string told;  // after the file's name
    };
    std::vector<Case> cases = {
        {"a continuation marked for another card",
         exampleWith(axis, "CORD2R       200", axis + "+C1\n+C2       1.2500  0.0000  0.0000\n"),
         ", line 6: CORD2R: the continuation line's mark \"+C2\" is not \"+C1\", the mark that field 10 of the "
         "line before it announces (line 5)"},
        {"a large-field GRID continued by a small-field line",
         exampleWith("GRID*                  1", "GRID*                  2",
                     "GRID*                  1                     0.000000000    -4.860000000+G1\n+G1     0.5\n"),
         ", line 10: GRID: field 2 (columns 9-16) holds \"0.5\", past the last of the card's 8 data fields"},
        {"a continuation away from its CORD2R",
         exampleWith(axis, "GRID*                  1",
                     axis + "+C1\nCORD2R       200       0  0.8536  0.0000  0.0000  0.8536  0.0000  1.0000\n"
                            "          1.8536  0.0000  0.0000\n+C1       1.2500  0.0000  0.0000\n"),
         ", line 8: CORD2R: the continuation line \"+C1\" stands away from its card, the CORD2R whose field 10 "
         "announces it (line 5)"},
        {"a continuation before any card", "*G1                 0.5\n" + text,
         ", line 1: a continuation line (field 1 holds \"*G1\") stands before any card"},
        {"a no-break space in a continuation's field 1",
         testing_support::withLineChanged(text, "          1.2500", testing_support::withNoBreakSpace),
         ", line 6: field 1 starts with the character U+00A0 (a no-break space)"},
        {"a card whose name column 8 cuts after blanks",
         testing_support::withLineChanged(text, "CQUAD4         1",
                                          [](std::string_view line) { return "    " + std::string(line); }),
         ", line 135: the card \"CQUAD4\" begins in column 5; a card begins in column 1"},
        {"an INCLUDE after a tab, which the panel mesh does not follow", "\tINCLUDE 'wing.dat'\n" + text,
         ", line 1: the card \"INCLUDE\" does not belong in a panel mesh"},
        {"a card after a tab below a card no program reads",
         testing_support::withLineChanged(text, "CQUAD4         1",
                                          [](std::string_view line) { return "PSHELL  1       1       0.1\n\t" + std::string(line); }),
         ", line 136: the card \"CQUAD4\" begins in column 9; a card begins in column 1"},
        {"a card after eight blanks below a card that is read",
         testing_support::withLineChanged(text, "CQUAD4         1",
                                          [](std::string_view line) { return "        " + std::string(line); }),
         ", line 135: the card \"CQUAD4\" begins in column 9; a card begins in column 1"},
    };
    for (const testing_support::NameFieldSpoil& spoil : testing_support::spoiledNameFieldsInFiles()) {
        cases.push_back({std::string(spoil.name) + " in a CQUAD4",
                         testing_support::withLineChanged(text, "CQUAD4         1", spoil.spoiled),
                         ", line 135: field 1 "});
        cases.push_back({std::string(spoil.name) + " in a GRID*",
                         testing_support::withLineChanged(text, "GRID*                  1", spoil.spoiled),
                         ", line 9: field 1 "});
    }
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        ui.messages.clear();
        const fs::path path = write("placed.dat", c.mesh);
        EXPECT_FALSE(readSurfaceMesh(model, path));
        ASSERT_EQ(ui.messages.size(), 1u);
        const std::string expected = "\"" + path.string() + "\"" + c.told;
        EXPECT_EQ(ui.messages[0].text.substr(0, expected.size()), expected) << ui.messages[0].text;
        EXPECT_EQ(meshNumbers(model), plain);
    }

    for (const std::string& mesh : {exampleWith(axis, "CORD2R       200", axis + "+C1\t\n+C1 " + axisEnd.substr(4)),
                                    testing_support::withLineChanged(text, "CQUAD4         1",
                                                                     testing_support::withByteOrderMarkFirst)}) {
        model.nodes.clear();
        ui.messages.clear();
        EXPECT_TRUE(readSurfaceMesh(model, write("placed.dat", mesh))) << ui.messages.at(0).text;
        EXPECT_EQ(meshNumbers(model), plain);
    }
}

// Each field is read as Nastran types it: a value that an edge cuts into
// pieces that do not fit their fields, an id beyond the range Nastran gives it
// or a real too large to keep is refused as every reader refuses it, naming
// the card, the field, its columns and the number, and the mesh stays as it
// was; values that touch across an edge, each fitting its field, and ids at
// the ends of their ranges are read as Nastran reads them.
TEST_F(SurfaceMeshHabits, FieldsAreReadAsNastranTypesThem)
{
    const std::string text = read(example);
    for (const testing_support::MistypedCard& c : testing_support::mistypedCards()) {
        if (c.elementCard)
            continue;  // no card of a panel mesh
        SCOPED_TRACE(c.what);
        ui.messages.clear();
        const fs::path path = write("mistyped.dat", text + c.cards);
        EXPECT_FALSE(readSurfaceMesh(model, path));
        ASSERT_EQ(ui.messages.size(), 1u);
        const std::string told = "\"" + path.string() + "\", line " + std::to_string(196 + c.line) + ": " + c.told;
        EXPECT_EQ(ui.messages[0].text.substr(0, told.size()), told) << ui.messages[0].text;
        EXPECT_EQ(meshNumbers(model), plain);
    }
    for (const testing_support::TouchingGrid& c : testing_support::touchingGrids()) {
        SCOPED_TRACE(c.what);
        ASSERT_TRUE(readSurfaceMesh(model, write("touching.dat", text + c.cards))) << ui.messages.at(0).text;
        const auto node = std::find_if(model.nodes.begin(), model.nodes.end(),
                                       [&c](const PanelNode& n) { return n.id == static_cast<std::uint32_t>(c.id); });
        ASSERT_NE(node, model.nodes.end());
        for (std::size_t k = 0; k < 3; ++k)
            EXPECT_FLOAT_EQ(node->position[k], c.basic[k]);
    }
}
