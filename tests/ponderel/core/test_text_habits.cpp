// ponderel's files as other tools write them: lines ended by old Mac editors
// (CR), Windows (CR LF) or both in one file, a byte-order mark, a
// spreadsheet's or editor's UTF-16, DOS's end-of-file byte. The mesh, the bay
// table and the distribution file read as they do from the plain file; a
// folder or a binary file is refused as such and leaves the model alone.

#include <algorithm>
#include <string>
#include <string_view>
#include <vector>

#include <gtest/gtest.h>

#include "ponderel/core/bay_table_reader.h"
#include "ponderel/core/distribution_file.h"
#include "ponderel/core/fem_mesh_reader.h"
#include "tests/ponderel/core/ponderel_test_files.h"
#include "tests/support/field_type_cases.h"
#include "tests/support/recording_ui.h"
#include "tests/support/text_habits.h"

using namespace ponderel;
using ponderel_test::fixture;
using ponderel_test::slurp;

namespace {

struct Habit {
    const char* name;
    std::string (*write)(std::string_view text);
};

const Habit kHabits[] = {
    {"cr", testing_support::withLoneCr},
    {"crlf", testing_support::withCrLf},
    {"mixed", testing_support::withMixedLineEnds},
    {"bom", [](std::string_view text) { return "\xEF\xBB\xBF" + std::string(text); }},
    {"utf16", [](std::string_view text) { return testing_support::asUtf16Le(text); }},
    {"utf16_unmarked", [](std::string_view text) { return testing_support::asUtf16Le(text, false); }},
    {"dos_end", testing_support::withDosEnd},
    {"crlf_dos_end",
     [](std::string_view text) { return testing_support::withDosEnd(testing_support::withCrLf(text)); }},
};

const std::filesystem::path kExamples =
    std::filesystem::path(FIXTURES_DIR).parent_path().parent_path() / "examples" / "ponderel";

class TextHabits : public ponderel_test::ScratchFolder {
protected:
    TextHabits() { plain.ui = read.ui = &ui; }

    // `original` as `habit` writes it.
    std::filesystem::path written(const std::filesystem::path& original, const Habit& habit)
    {
        return file(std::string(habit.name) + "_" + original.filename().string(),
                    habit.write(slurp(original)));
    }

    // The messages shown since the last look, one per line.
    std::string shown()
    {
        std::string text;
        for (const auto& message : ui.messages)
            text += message.text + "\n";
        ui.messages.clear();
        return text;
    }

    testing_support::RecordingUi ui;
    MassModel plain;
    MassModel read;
};

void expectSameGrids(const MassModel& read, const MassModel& plain)
{
    ASSERT_EQ(read.grids().size(), plain.grids().size());
    for (std::size_t i = 0; i < plain.grids().size(); ++i) {
        const FemGrid& a = read.grids()[i];
        const FemGrid& b = plain.grids()[i];
        EXPECT_EQ(a.id, b.id);
        EXPECT_EQ((std::array<float, 3>{a.x, a.y, a.z}), (std::array<float, 3>{b.x, b.y, b.z})) << a.id;
    }
    EXPECT_EQ(read.quads().size(), plain.quads().size());
    EXPECT_EQ(read.bars().size(), plain.bars().size());
}

void expectSameBays(const MassModel& read, const MassModel& plain)
{
    ASSERT_EQ(read.bays.size(), plain.bays.size());
    for (std::size_t b = 0; b < plain.bays.size(); ++b) {
        const Bay& x = read.bays[b];
        const Bay& y = plain.bays[b];
        SCOPED_TRACE(y.id);
        EXPECT_EQ(x.id, y.id);
        EXPECT_EQ(x.description, y.description);
        EXPECT_EQ(x.mass, y.mass);
        EXPECT_EQ(x.cg, y.cg);
        EXPECT_EQ((std::array<float, 4>{x.ixx, x.iyy, x.izz, x.ihhTarget}),
                  (std::array<float, 4>{y.ixx, y.iyy, y.izz, y.ihhTarget}));
        EXPECT_EQ(x.boxMin, y.boxMin);
        EXPECT_EQ(x.boxMax, y.boxMax);
        EXPECT_EQ(x.tolerance, y.tolerance);
        ASSERT_EQ(x.gridMasses.size(), y.gridMasses.size());
        for (std::size_t g = 0; g < y.gridMasses.size(); ++g)
            EXPECT_EQ(x.gridMasses[g].gridId, y.gridMasses[g].gridId);
    }
}

}  // namespace

// So does the mesh with its cards written in other ways Nastran reads.
TEST_F(TextHabits, TheMeshReadsAsThePlainFile)
{
    // The example ends in ENDDATA: nothing after it is told, an end-of-file byte neither.
    ASSERT_TRUE(readFemMesh(plain, kExamples / "wing_mesh.dat"));
    ASSERT_EQ(plain.grids().size(), 25u);
    const auto expectThePlainMesh = [&](const Habit& habit) {
        SCOPED_TRACE(habit.name);
        EXPECT_TRUE(readFemMesh(read, written(kExamples / "wing_mesh.dat", habit)));
        EXPECT_EQ(shown(), "");
        expectSameGrids(read, plain);
    };
    for (const Habit& habit : kHabits)
        expectThePlainMesh(habit);
    for (const testing_support::TextHabit& habit : testing_support::readableDeckHabits)
        expectThePlainMesh({habit.name, habit.written});
    for (const testing_support::TextHabit& habit : testing_support::readableInputHabits)
        expectThePlainMesh({habit.name, habit.written});
}

// The mesh with what no program here reads (INCLUDEs of control that are not
// on this machine, partitions after the bulk data) reads as the plain file,
// and the read tells what it passed over.
TEST_F(TextHabits, WhatNoProgramReadsIsPassedOverWithANote)
{
    ASSERT_TRUE(readFemMesh(plain, kExamples / "wing_mesh.dat"));
    for (const testing_support::NotedHabit& habit : testing_support::notedInputHabits()) {
        SCOPED_TRACE(habit.name);
        ui.messages.clear();
        EXPECT_TRUE(readFemMesh(read, written(kExamples / "wing_mesh.dat", {habit.name, habit.written})));
        ASSERT_EQ(ui.messages.size(), 1u);
        EXPECT_EQ(ui.messages[0].icon, common::MessageIcon::Warning);
        EXPECT_NE(ui.messages[0].text.find(habit.told), std::string::npos) << ui.messages[0].text;
        expectSameGrids(read, plain);
    }
}

// The mesh with all its cards in a partition is refused for lacking GRIDs,
// naming the partition; the mesh read before stays.
TEST_F(TextHabits, AMeshInAPartitionIsRefusedNamingThePartition)
{
    ASSERT_TRUE(readFemMesh(read, kExamples / "wing_mesh.dat"));
    for (const testing_support::RefusedHabit& habit : testing_support::decksWithTheirCardsInAPartition) {
        SCOPED_TRACE(habit.name);
        ui.messages.clear();
        EXPECT_FALSE(readFemMesh(read, written(kExamples / "wing_mesh.dat", {habit.name, habit.written})));
        ASSERT_EQ(ui.messages.size(), 1u);
        const std::string& text = ui.messages[0].text;
        EXPECT_NE(text.find("holds no GRID card."), std::string::npos) << text;
        EXPECT_TRUE(testing_support::tellsTheHabit(text, habit)) << text;
        EXPECT_EQ(read.grids().size(), 25u);
    }
}

// A bay table whose lines end in a lone CR once read as one line, bay 1
// alone, without a word.
TEST_F(TextHabits, TheBayTableReadsEveryBayAsThePlainFile)
{
    ASSERT_TRUE(readBayTable(plain, kExamples / "wing_bays.dat", BayComponent::Wing));
    ASSERT_EQ(plain.bays.size(), 2u);
    for (const Habit& habit : kHabits) {
        SCOPED_TRACE(habit.name);
        read.bays.clear();
        EXPECT_TRUE(readBayTable(read, written(kExamples / "wing_bays.dat", habit), BayComponent::Wing));
        EXPECT_EQ(shown(), "");
        expectSameBays(read, plain);
        EXPECT_EQ((std::array<float, 2>{read.minY, read.maxY}),
                  (std::array<float, 2>{plain.minY, plain.maxY}));
    }
}

TEST_F(TextHabits, TheDistributionFileRestoresAsThePlainFile)
{
    for (MassModel* model : {&plain, &read}) {
        ASSERT_TRUE(readFemMesh(*model, fixture("plate_mesh.dat")));
        ASSERT_TRUE(readBayTable(*model, fixture("plate_bays.dat"), BayComponent::Wing));
    }
    ASSERT_TRUE(readPreviousResult(plain, fixture("plate_wing_distribution.dat"), kDefaultRightSideOffset));
    ASSERT_EQ(plain.bays[0].gridMasses.size(), 4u);
    const std::vector<Bay> bays = read.bays;
    for (const Habit& habit : kHabits) {
        SCOPED_TRACE(habit.name);
        read.bays = bays;
        EXPECT_TRUE(readPreviousResult(read, written(fixture("plate_wing_distribution.dat"), habit),
                                       kDefaultRightSideOffset));
        EXPECT_EQ(shown(), "");
        expectSameBays(read, plain);
    }
}

// Each refused with what it is, not as a file that cannot be opened or a bay
// number that is no integer.
TEST_F(TextHabits, AFolderOrABinaryFileIsRefusedAsSuch)
{
    ASSERT_TRUE(readFemMesh(plain, fixture("plate_mesh.dat")));
    ASSERT_TRUE(readBayTable(plain, fixture("plate_bays.dat"), BayComponent::Wing));
    ASSERT_TRUE(readPreviousResult(plain, fixture("plate_wing_distribution.dat"), kDefaultRightSideOffset));
    const MassModel before = plain;
    std::filesystem::create_directory(folder / "bays.dat");
    // A picture's first bytes.
    const std::filesystem::path picture =
        file("picture.dat", std::string("\x89PNG\r\n\x1A\n\0\0\0\rIHDR", 16));
    struct Case {
        std::filesystem::path path;
        std::string expected;
    };
    const Case cases[] = {
        {folder / "bays.dat", "\"" + (folder / "bays.dat").string() + "\" is a folder, not a file."},
        {picture, "\"" + picture.string()
                      + "\" is not a text file: line 2 holds the byte 0x1A, which no text holds (is it a "
                        "picture or a binary file?)."},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.path.filename().string());
        EXPECT_FALSE(readFemMesh(plain, c.path));
        EXPECT_FALSE(readBayTable(plain, c.path, BayComponent::Fuselage));
        EXPECT_FALSE(readPreviousResult(plain, c.path, kDefaultRightSideOffset));
        EXPECT_EQ(shown(), c.expected + "\n" + c.expected + "\n" + c.expected + "\n");
        expectSameGrids(plain, before);
        expectSameBays(plain, before);
        EXPECT_EQ(plain.componentType, BayComponent::Wing);
    }
}

namespace {

// The 1-based line of `text` that starts with `start`.
std::size_t lineStarting(const std::string& text, const std::string& start)
{
    const std::size_t at = text.find("\n" + start);
    return static_cast<std::size_t>(std::count(text.begin(), text.begin() + static_cast<std::ptrdiff_t>(at), '\n')) +
           2;
}

}  // namespace

// Lines the card reader cannot place are refused, naming file and line: a
// first field spoiled by a character pasted from another program (an INCLUDE
// so spoiled would leave out the file it names), a continuation marked for
// another card or before any card, a value past the card's last field. A byte-order mark that
// starts a line (files joined byte for byte) is passed over, and a mark right
// after a full field 9 with a tab after it is read as the mark it is.
TEST_F(TextHabits, MeshLinesTheReaderCannotPlaceAreRefusedNamingTheirLine)
{
    const std::string mesh = slurp(kExamples / "wing_mesh.dat");
    ASSERT_TRUE(readFemMesh(plain, kExamples / "wing_mesh.dat"));
    const std::string bar = "CBAR         101       2    1002    1012      0.      0.      1.";
    const std::string grid = "GRID        1012           0.500   1.500   0.020";
    const std::size_t barLine = lineStarting(mesh, bar);
    const std::size_t gridLine = lineStarting(mesh, grid);
    struct Case {
        std::string what;
        std::string mesh;
        std::string told;
    };
    std::vector<Case> cases = {
        {"a continuation marked for another card",
         testing_support::withLineChanged(mesh, bar, [&](std::string_view) { return bar + "        +B101\n+B102"; }),
         "mesh.dat, line " + std::to_string(barLine + 1) +
             ": CBAR: the continuation line's mark \"+B102\" is not \"+B101\", the mark that field 10 of the line "
             "before it announces (mesh.dat, line " + std::to_string(barLine) + ")"},
        {"a large-field GRID continued by a small-field line",
         testing_support::withLineChanged(
             mesh, grid, [](std::string_view) { return std::string("GRID*               1012                "
                                                                   "           0.500           1.500+G\n+G      0.020"); }),
         "mesh.dat, line " + std::to_string(gridLine + 1) +
             ": GRID: field 2 (columns 9-16) holds \"0.020\", past the last of the card's 8 data fields"},
        {"an INCLUDE", "INCLUDE\xC2\xA0'wing.dat'\n",
         "mesh.dat, line 1: field 1 holds \"INCLUDE\" and then the character U+00A0"},
        {"a continuation before any card", "+G      0.020\n" + mesh,
         "mesh.dat, line 1: a continuation line (field 1 holds \"+G\") stands before any card"},
        {"a card after blanks", testing_support::withLineChanged(mesh, grid, [&](std::string_view) { return " " + grid; }),
         "mesh.dat, line " + std::to_string(gridLine) + ": the card \"GRID\" begins in column 2"},
        {"a card after a tab below a card no program reads",
         testing_support::withLineChanged(mesh, grid, [&](std::string_view) { return "PSHELL  1       1       0.1\n\t" + grid; }),
         "mesh.dat, line " + std::to_string(gridLine + 1) + ": the card \"GRID\" begins in column 9"},
        {"a card after eight blanks below a card that is read",
         testing_support::withLineChanged(mesh, bar, [&](std::string_view) { return bar + "\n        " + grid; }),
         "mesh.dat, line " + std::to_string(barLine + 1) + ": the card \"GRID\" begins in column 9"},
        {"a continuation below another card than its own",
         testing_support::withLineChanged(mesh, grid, [&](std::string_view) {
             return "RBE1        9001    1012  123456" + std::string(40, ' ') + "+R9001\n" + grid + "\n+R9001  UM      1012";
         }),
         "mesh.dat, line " + std::to_string(gridLine + 2) + ": RBE1: the continuation line \"+R9001\" stands away from "
             "its card, the RBE1 whose field 10 announces it (mesh.dat, line " + std::to_string(gridLine) + ")"},
    };
    for (const testing_support::NameFieldSpoil& spoil : testing_support::spoiledNameFieldsInFiles()) {
        cases.push_back({std::string(spoil.name) + " in a GRID", testing_support::withLineChanged(mesh, grid, spoil.spoiled),
                         "mesh.dat, line " + std::to_string(gridLine) + ": field 1 "});
        cases.push_back({std::string(spoil.name) + " in a CBAR", testing_support::withLineChanged(mesh, bar, spoil.spoiled),
                         "mesh.dat, line " + std::to_string(barLine) + ": field 1 "});
    }
    file("wing.dat", mesh);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        read = MassModel();
        read.ui = &ui;
        EXPECT_FALSE(readFemMesh(read, file("mesh.dat", c.mesh)));
        const std::string told = shown();
        EXPECT_EQ(told.substr(0, c.told.size()), c.told) << told;
        EXPECT_TRUE(read.grids().empty());
    }

    const std::string fullField9 = bar + "     GGG+B1\t\n+B1";
    for (const std::string& readable :
         {testing_support::withLineChanged(mesh, grid, testing_support::withByteOrderMarkFirst),
          "$ joined\n" + testing_support::withByteOrderMarkFirst("INCLUDE 'wing.dat'") + "\n",
          testing_support::withLineChanged(mesh, bar, [&](std::string_view) { return fullField9; }),
          testing_support::withLineChanged(
              mesh, bar, [&](std::string_view) { return bar + "\n" + testing_support::cardNameAmongValues; })}) {
        SCOPED_TRACE(readable.substr(0, 40));
        EXPECT_TRUE(readFemMesh(read, file("mesh.dat", readable)));
        EXPECT_EQ(shown(), "");
        expectSameGrids(read, plain);
    }
}

// A CONM2 whose first field holds a character pasted from another program
// would be passed over, and its GRID's mass with it: refused, naming the line.
// A byte-order mark that starts a line (files joined byte for byte) is passed
// over, and a mark right after a full field 9 with a tab after it is read as
// the mark it is.
TEST_F(TextHabits, DistributionLinesTheReaderCannotPlaceAreRefusedNamingTheirLine)
{
    for (MassModel* model : {&plain, &read}) {
        ASSERT_TRUE(readFemMesh(*model, fixture("plate_mesh.dat")));
        ASSERT_TRUE(readBayTable(*model, fixture("plate_bays.dat"), BayComponent::Wing));
    }
    const std::string distribution = slurp(fixture("plate_wing_distribution.dat"));
    ASSERT_TRUE(readPreviousResult(plain, fixture("plate_wing_distribution.dat"), kDefaultRightSideOffset));
    const std::vector<Bay> bays = read.bays;
    const std::string card = "CONM2   10000102";
    const std::size_t line = lineStarting(distribution, card);
    for (const testing_support::NameFieldSpoil& spoil : testing_support::spoiledNameFieldsInFiles()) {
        SCOPED_TRACE(spoil.name);
        read.bays = bays;
        EXPECT_FALSE(readPreviousResult(
            read, file("spoiled.dat", testing_support::withLineChanged(distribution, card, spoil.spoiled)),
            kDefaultRightSideOffset));
        const std::string told = shown();
        const std::string expected = "spoiled.dat, line " + std::to_string(line) + ": field 1 ";
        EXPECT_EQ(told.substr(0, expected.size()), expected) << told;
        EXPECT_NE(told.find(spoil.told), std::string::npos) << told;
        EXPECT_EQ(read.bays[0].gridMasses.size(), bays[0].gridMasses.size());
    }

    const auto fullField9 = [](std::string_view conm2) {
        return std::string(conm2.substr(0, 64)) + "     0.0+C1\t\n+C1";
    };
    for (const std::string& readable :
         {testing_support::withLineChanged(distribution, "$ BAY:    2", testing_support::withByteOrderMarkFirst),
          testing_support::withLineChanged(distribution, card, testing_support::withByteOrderMarkFirst),
          testing_support::withLineChanged(distribution, card, fullField9)}) {
        SCOPED_TRACE(readable.substr(readable.find(card) - 30, 60));
        read.bays = bays;
        EXPECT_TRUE(readPreviousResult(read, file("readable.dat", readable), kDefaultRightSideOffset));
        EXPECT_EQ(shown(), "");
        expectSameBays(read, plain);
    }
}
