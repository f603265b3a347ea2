/*
 * Tests readPunchModes and readPunchModeDownwash, which read the eigenvector blocks of a punch
 * text file into AeroModelData::modeShapes or into one column of unsteadyDownwash. The PunchFiles
 * fixture gives each test its own temporary folder and points model.ui at a RecordingUi. That lets
 * the tests check the one message a read shows and cancel a read through its progress steps.
 * Refusal and cancel cases first load a sentinel mode whose single grid has id 7, then check it
 * survives: a failed read changes nothing held. PunchDownwash adds two boxes and a downwash table.
 * PunchForSplines loads the example model with its GRIDs, so the readers can check a file against
 * the GRIDs its splines need.
 */
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <string>
#include <unistd.h>

#include <gtest/gtest.h>

#include "common/text_format.h"
#include "common/text_lines.h"
#include "model/aero_model_data.h"
#include "model/aero_model_file.h"
#include "model/matrix_shape.h"
#include "model/punch_modes.h"
#include "tests/model/largest_allocation.h"
#include "tests/support/punch_modes_generator.h"
#include "tests/support/recording_ui.h"
#include "tests/support/table_words.h"
#include "tests/support/text_habits.h"

using namespace aero;
namespace fs = std::filesystem;

namespace {

// FIXTURES_DIR comes from the build; the punch fixtures sit in its "punch" subfolder.
const fs::path fixtures = fs::path(FIXTURES_DIR) / "punch";

// Each expected value is rounded through float before the comparison, so the reader is expected to
// keep single-precision values. For example, 0.1 must read back as (double)(float)0.1, not as 0.1.
void expectGrid(const ModeGridDisplacement& g, std::int32_t id, std::array<double, 6> values)
{
    EXPECT_EQ(g.gridId, id);
    // Translations then rotations, so index k lines up with values[k] and the failure text can
    // name the component.
    const double read[6] = {g.t1, g.t2, g.t3, g.r1, g.r2, g.r3};
    for (int k = 0; k < 6; ++k)
        EXPECT_EQ(read[k], static_cast<double>(static_cast<float>(values[k]))) << "grid " << id << " value " << k;
}

class PunchFiles : public ::testing::Test {
protected:
    void SetUp() override
    {
        // The process id and test name keep parallel test processes and separate tests out of each
        // other's files; TearDown removes the folder with everything written into it.
        folder = fs::temp_directory_path() /
                 ("punch_" + std::to_string(::getpid()) + "_" +
                  ::testing::UnitTest::GetInstance()->current_test_info()->name());
        fs::create_directories(folder);
        // The readers report only through model.ui, so a test that swaps in another recorder must
        // point it back before the next read.
        model.ui = &ui;
    }
    void TearDown() override { fs::remove_all(folder); }

    // Every call with the default name overwrites the same file, so table-driven cases reuse one
    // path.
    fs::path write(const std::string& text, const std::string& name = "modes.pch")
    {
        const fs::path p = folder / name;
        // Binary mode writes the bytes as given, so "\r\n" endings and UTF-16 content reach the
        // reader without the platform's newline translation.
        std::ofstream(p, std::ios::binary) << text;
        return p;
    }

    fs::path folder;
    testing_support::RecordingUi ui;
    AeroModelData model;
};

// One real eigenvector block as Nastran punches it: 72 columns of data, then
// a sequence number.
std::string eigenvectorBlock(int mode, double eigenvalue, const std::vector<std::array<double, 6>>& grids,
                             int firstId = 1010001)
{
    // Every card is exactly 81 bytes (72 padded columns, an 8-wide sequence number, a newline), so
    // text.size() / 81 + 1 is the next card's number. For example, after two cards the text holds
    // 162 bytes, and 162 / 81 + 1 = 3. A line longer than 72 columns would break this count.
    std::string text;
    const auto card = [&text](const std::string& line) {
        text += common::cformat("%-72s%8d\n", line.c_str(), static_cast<int>(text.size() / 81) + 1);
    };
    card("$TITLE   = BOX MODES");
    card("$SUBTITLE=");
    card("$LABEL   =");
    card("$EIGENVECTOR");
    card("$REAL OUTPUT");
    card("$SUBCASE ID =           1");
    card(common::cformat("$EIGENVALUE =%15.7E  MODE =%6d", eigenvalue, mode));
    // Ids run on from firstId, one per grid; the default 1010001 and 1010002 are the box ids
    // PunchDownwash gives its two boxes.
    int id = firstId;
    for (const auto& g : grids) {
        // A grid takes two cards: the id in 10 columns, type G and T1-T3 in 18-wide fields, then a
        // -CONT- card with R1-R3. A block with two grids is therefore 7 + 4 = 11 lines.
        card(common::cformat("%10d       G%18.6E%18.6E%18.6E", id++, g[0], g[1], g[2]));
        card(common::cformat("-CONT-            %18.6E%18.6E%18.6E", g[3], g[4], g[5]));
    }
    return text;
}

}  // namespace

TEST_F(PunchFiles, ReadsModesOfTheSevenLineLayout)
{
    ASSERT_TRUE(readPunchModes(model, fixtures / "part_layout.pch"));
    ASSERT_EQ(model.modeShapes.size(), 4u);
    ASSERT_EQ(model.modeShapes[0].size(), 2u);  // the comment between the grids is skipped
    expectGrid(model.modeShapes[0][0], 11, {1.0, 0.5, -0.25, 0.0, 0.01, 0.0});
    expectGrid(model.modeShapes[0][1], 12, {0.125, 2.0, 3.0, 0.1, 0.2, 0.3});
    EXPECT_TRUE(model.modeShapes[1].empty());  // two titles with no grid between
    ASSERT_EQ(model.modeShapes[2].size(), 2u);
    // Mode 3 of the fixture gives grid 13 second, so grids are kept in file order within each
    // mode.
    expectGrid(model.modeShapes[2][1], 13, {4.0, -4.0, 0.1, 0.0, 0.0, 0.0});
    ASSERT_EQ(model.modeShapes[3].size(), 1u);
    expectGrid(model.modeShapes[3][0], 12, {-1.0, -2.0, -3.0, 1.0, 2.0, 3.0});
    // A file that holds only real eigenvectors is read without any message.
    EXPECT_TRUE(ui.messages.empty());
}

TEST_F(PunchFiles, ReadsTheLayoutNastranWritesAndLeavesOutOtherResults)
{
    ASSERT_TRUE(readPunchModes(model, fixtures / "nastran_layout.pch"));
    // Modes 1 and 2; the displacements, the complex mode and the scalar point are left out.
    ASSERT_EQ(model.modeShapes.size(), 2u);
    ASSERT_EQ(model.modeShapes[0].size(), 2u);
    expectGrid(model.modeShapes[0][0], 101, {1.0, 0.0, 0.1234567, 0.0, -2.5e-3, 0.0});
    expectGrid(model.modeShapes[0][1], 102, {0.5, -0.5, 1.0, 1e-3, 2e-3, 3e-3});
    ASSERT_EQ(model.modeShapes[1].size(), 2u);
    // 1.5e-100 is below float's range and rounds to 0, so a value too small for single precision
    // is expected to read as zero, not to be refused as a too-large one is.
    expectGrid(model.modeShapes[1][0], 101, {0.0, 0.0, 1.5e-100, 0.0, 0.25, 0.0});
    expectGrid(model.modeShapes[1][1], 102, {0.0, 0.0, -1.0, 0.0, -0.25, 0.0});

    // Everything left out is counted and reported together in one message, and the read still
    // succeeds.
    ASSERT_EQ(ui.messages.size(), 1u);
    const std::string& told = ui.messages[0].text;
    EXPECT_NE(told.find("1 block of complex eigenvectors"), std::string::npos) << told;
    EXPECT_NE(told.find("1 block of other results ($DISPLACEMENTS)"), std::string::npos) << told;
    EXPECT_NE(told.find("1 scalar or extra point"), std::string::npos) << told;
    EXPECT_EQ(ui.messages[0].caption, "Punch Mode - Dynamic Model");
}

TEST_F(PunchFiles, WindowsLineEndsReadTheSame)
{
    std::vector<std::string> lines;
    std::string error;
    // The fixture's lines are rejoined with "\r\n" and compared, grid by grid, against a read of
    // the original file; the counts must match and the r2 component stands in for the values.
    ASSERT_TRUE(common::readTextLines(fixtures / "nastran_layout.pch", lines, error));
    std::string crlf;
    for (const std::string& line : lines)
        crlf += line + "\r\n";
    ASSERT_TRUE(readPunchModes(model, write(crlf)));
    AeroModelData reference;
    ASSERT_TRUE(readPunchModes(reference, fixtures / "nastran_layout.pch"));
    ASSERT_EQ(model.modeShapes.size(), reference.modeShapes.size());
    for (std::size_t m = 0; m < model.modeShapes.size(); ++m) {
        ASSERT_EQ(model.modeShapes[m].size(), reference.modeShapes[m].size());
        for (std::size_t g = 0; g < model.modeShapes[m].size(); ++g)
            EXPECT_EQ(model.modeShapes[m][g].r2, reference.modeShapes[m][g].r2);
    }
}

// A spreadsheet's "Unicode text" of a punch file of hundreds of megabytes is
// decoded straight into the text it is read as: held as read and as text,
// three times the text at most, not a third and a fourth time on the way.
TEST_F(PunchFiles, AUtf16FileIsHeldNoMoreThanThreeTimesItsTextWhileDecoded)
{
    // Five modes of 4000 grids each, as the assertions below confirm; asUtf16Le makes the file
    // about twice the text's size.
    const std::string text = testing_support::punchModesText(4000, 5);
    const fs::path file = write(testing_support::asUtf16Le(text));
    // Resetting here makes the peak cover only the read below.
    testing_support::resetPeakHeld();
    ASSERT_TRUE(readPunchModes(model, file));
    // 3.25 times the text: the UTF-16 bytes (about twice the text) plus the decoded text make
    // three, and a quarter of the text allows for what else the read holds.
    EXPECT_LT(testing_support::peakHeld(), 3 * text.size() + text.size() / 4);
    ASSERT_EQ(model.modeShapes.size(), 5u);
    EXPECT_EQ(model.modeShapes[4].size(), 4000u);
}

TEST_F(PunchFiles, TitleTextRightAfterTheEqualsSignStartsAMode)
{
    // Neither block has an $EIGENVALUE line with a MODE number, yet both are read as modes, and
    // the title text "A" placed right against the '=' still opens a new block.
    const std::string text = "$TITLE   =A\n$EIGENVECTOR\n"
                             "         1       G      1.0               2.0               3.0\n"
                             "-CONT-                  4.0               5.0               6.0\n"
                             "$TITLE   =B\n$EIGENVECTOR\n"
                             "         2       G      7.0               8.0               9.0\n"
                             "-CONT-                  0.0               0.0               0.0\n";
    ASSERT_TRUE(readPunchModes(model, write(text)));
    ASSERT_EQ(model.modeShapes.size(), 2u);
    expectGrid(model.modeShapes[1][0], 2, {7.0, 8.0, 9.0, 0.0, 0.0, 0.0});
}

TEST_F(PunchFiles, MalformedFilesAreRefusedAndChangeNothing)
{
    const auto headOf = [](int mode) {
        return "$TITLE   = M\n$EIGENVECTOR\n$EIGENVALUE =  1.0E+00  MODE =" + common::cformat("%6d", mode) + "\n";
    };
    const std::string head = headOf(1);
    const std::string grid = "         1       G      1.0               2.0               3.0\n";
    const std::string cont = "-CONT-                  4.0               5.0               6.0\n";
    const std::string point = grid + cont;
    // Each case is the file's text and a fragment the single message must contain; the columns
    // quoted are T1 21-36, T2 39-54 and T3 57-72.
    const struct {
        const char* what;
        std::string text;
        const char* told;
    } cases[] = {
        {"no continuation at the end", head + grid, "at the end of the file: grid 1 of line 4"},
        {"no continuation before the next title", head + grid + head, "line 5: grid 1 of line 4"},
        {"a grid in place of the continuation", head + grid + grid, "line 5: the line after grid 1"},
        {"a second continuation", head + grid + cont + cont, "line 6: a continuation line"},
        {"a word for T2", head + "         1       G      1.0               two               3.0\n" + cont,
         "line 4: T2 (columns 39-54) is not a number: \"two\""},
        {"a blank R3", head + grid + "-CONT-                  4.0               5.0\n",
         "line 5: R3 (columns 57-72) is not a number"},
        {"no point id", head + "       ABC       G      1.0               2.0               3.0\n" + cont,
         "line 4: columns 1-10 hold no point id: \"ABC\""},
        {"a NaN for T1", head + "         1       G      nan               2.0               3.0\n" + cont,
         "line 4: T1 (columns 21-36) is not a finite number: \"nan\""},
        {"an infinity for R2", head + grid + "-CONT-                  4.0              -inf               6.0\n",
         "line 5: R2 (columns 39-54) is not a finite number: \"-inf\""},
        {"an overflow for T3", head + "         1       G      1.0               2.0             1e999\n" + cont,
         "line 4: T3 (columns 57-72) is not a finite number: \"1e999\""},
        {"a T2 beyond single precision", head + "         1       G      1.0             1.E39               3.0\n" + cont,
         "line 4: T2 (columns 39-54) is beyond single precision: \"1.E39\""},
        {"no real eigenvector", "$TITLE   = M\n$DISPLACEMENTS\n" + grid + cont, "holds no real eigenvectors"},
        {"modes 1, 2, 4", head + point + headOf(2) + point + headOf(4) + point,
         "line 13: mode 4 where mode 3 is due: the modes must be numbered 1 to 3, in file order"},
        {"modes 2, 1", headOf(2) + point + head + point, "line 3: mode 2 where mode 1 is due"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // The sentinel is one mode holding grid 7 with values 1 to 6; every case must leave it as
        // it was.
        model.modeShapes = {{{7, 1, 2, 3, 4, 5, 6}}};
        ui.messages.clear();
        EXPECT_FALSE(readPunchModes(model, write(c.text)));
        ASSERT_EQ(model.modeShapes.size(), 1u);
        EXPECT_EQ(model.modeShapes[0][0].gridId, 7);
        ASSERT_EQ(ui.messages.size(), 1u);
        EXPECT_NE(ui.messages[0].text.find(c.told), std::string::npos) << ui.messages[0].text;
    }
}

// Stopped at any stage (the file read, its lines parsed, among its modes),
// the read keeps the modes held and tells nothing; the bar is the three
// stages' 300 steps.
TEST_F(PunchFiles, CancelKeepsTheModesHeld)
{
    std::string text;
    // Four blocks of two grids, 44 cards in all.
    for (int mode = 1; mode <= 4; ++mode)
        text += eigenvectorBlock(mode, 10.0 * mode, {{1, 2, 3, 4, 5, 6}, {6, 5, 4, 3, 2, 1}});
    const fs::path path = write(text);
    // As the comment above gives it, the bar has 300 steps over the three stages; 0 stops the read
    // before its first step and 250 stops it late, among the modes.
    for (const unsigned steps : {0u, 100u, 200u, 250u}) {
        SCOPED_TRACE(steps);
        model.modeShapes = {{{7, 1, 2, 3, 4, 5, 6}}};
        // A fresh recorder each pass, so neither the cancel count nor the messages carry over
        // between passes.
        testing_support::RecordingUi cancelling;
        cancelling.cancelAfterSteps(steps);
        model.ui = &cancelling;
        EXPECT_FALSE(readPunchModes(model, path));
        EXPECT_TRUE(cancelling.messages.empty());
        // The cancel takes effect only after that many steps have been reported.
        EXPECT_GE(cancelling.progressSteps, steps);
        ASSERT_EQ(model.modeShapes.size(), 1u);
        EXPECT_EQ(model.modeShapes[0][0].gridId, 7);
    }
    // The cancelling recorder is destroyed at the end of each pass, so model.ui has to point back
    // at the fixture's recorder before this read.
    model.ui = &ui;
    // The same file reads in full once nothing cancels, so the failures above come from the
    // cancels alone.
    ASSERT_TRUE(readPunchModes(model, path));
    EXPECT_EQ(model.modeShapes.size(), 4u);
}

TEST_F(PunchFiles, AMissingFileIsReported)
{
    model.modeShapes = {{{7, 1, 2, 3, 4, 5, 6}}};
    EXPECT_FALSE(readPunchModes(model, folder / "absent.pch"));
    EXPECT_EQ(model.modeShapes.size(), 1u);
    ASSERT_EQ(ui.messages.size(), 1u);
    // The message names the file that could not be opened.
    EXPECT_NE(ui.messages[0].text.find("absent.pch"), std::string::npos) << ui.messages[0].text;
}

// A picture picked by mistake: the message names its first control byte
// rather than quoting bytes that are no text.
TEST_F(PunchFiles, APictureIsRefusedByItsFirstControlByte)
{
    const fs::path picture = fs::path(FIXTURES_DIR) / "cfd" / "picture.png";
    model.modeShapes = {{{7, 1, 2, 3, 4, 5, 6}}};
    // A box, a nonzero reference chord and a 1-by-20 downwash give the downwash reader no reason
    // in the model itself to refuse.
    model.boxes.resize(1);
    model.referenceValues[refvalue::ChordRef] = 2.0;
    resizeZeroed(model.unsteadyDownwash, 1, 20);
    const struct {
        const char* reader;
        // std::function lets both readers, with their different argument lists, share one table.
        std::function<bool()> read;
    } readers[] = {
        {"modes", [&] { return readPunchModes(model, picture); }},
        {"downwash", [&] { return readPunchModeDownwash(model, picture, 1, 3, 0.5f); }},
    };
    for (const auto& r : readers) {
        SCOPED_TRACE(r.reader);
        ui.messages.clear();
        EXPECT_FALSE(r.read());
        ASSERT_EQ(ui.messages.size(), 1u);
        const std::string& told = ui.messages[0].text;
        // The message gives the line and the byte in hex instead of quoting it.
        EXPECT_NE(told.find("is not a text file: line 2 holds the byte 0x1A"), std::string::npos) << told;
        // Each character of the message must be a newline or printable ASCII.
        for (const char c : told)
            EXPECT_TRUE(c == '\n' || (static_cast<unsigned char>(c) >= 0x20 && static_cast<unsigned char>(c) < 0x7f))
                << "byte " << static_cast<int>(static_cast<unsigned char>(c)) << " in: " << told;
    }
    // Neither refusal touched the modes held.
    EXPECT_EQ(model.modeShapes[0][0].gridId, 7);
}

class PunchDownwash : public PunchFiles {
protected:
    void SetUp() override
    {
        PunchFiles::SetUp();
        // The box ids match eigenvectorBlock's default grid ids, and the downwash has 2 rows of 20
        // columns, all zero.
        model.boxes.resize(2);
        model.boxes[0].id = 1010001;
        model.boxes[1].id = 1010002;
        resizeZeroed(model.unsteadyDownwash, 2, 20);
        model.referenceValues[refvalue::ChordRef] = 2.0;
    }
};

TEST_F(PunchDownwash, FillsTheColumnFromTheNamedMode)
{
    // Mode 1002 comes first: its number ends in the digits of mode 2.
    const std::string text =
        eigenvectorBlock(1002, 5.0, {{9, 9, 9, 9, 9, 9}, {9, 9, 9, 9, 9, 9}}) +
        eigenvectorBlock(1, -1.2345678e-05, {{0, 0, 1, 0, 1, 0}, {0, 0, 1, 0, 1, 0}}) +
        eigenvectorBlock(2, 39.47842, {{0, 0, 0.5, 0, 0.25, 0}, {0, 0, -1.0, 0, -0.125, 0}}) +
        eigenvectorBlock(3, 80.0, {{7, 7, 7, 7, 7, 7}, {7, 7, 7, 7, 7, 7}});
    const fs::path path = write(text);

    // Mode 2, column 17, k = 0.3. Box 0 has T3 = 0.5 and R2 = 0.25, so x = -0.25 and y = factor *
    // 0.5. Box 1 has T3 = -1 and R2 = -0.125, so x = 0.125 and y = -factor. The reader must pick
    // mode 2 by its number, not by file position or by the trailing digits of 1002.
    ASSERT_TRUE(readPunchModeDownwash(model, path, 2, 17, 0.3f));
    // (2 k / CHORD_REF) T3 with 2 k in single precision, and -R2.
    const double factor = static_cast<double>(2.0f * 0.3f) / 2.0;
    EXPECT_EQ(model.unsteadyDownwash[0][17].x, -0.25);
    EXPECT_EQ(model.unsteadyDownwash[0][17].y, factor * 0.5);
    EXPECT_EQ(model.unsteadyDownwash[1][17].x, 0.125);
    EXPECT_EQ(model.unsteadyDownwash[1][17].y, factor * -1.0);
    // Only the named column is written; column 16 is still zero.
    EXPECT_EQ(model.unsteadyDownwash[0][16].x, 0.0);

    // A negative eigenvalue does not hide its mode.
    ASSERT_TRUE(readPunchModeDownwash(model, path, 1, 16, 0.3f));
    // Mode 1's second grid has R2 = 1, so x = -1 in column 16.
    EXPECT_EQ(model.unsteadyDownwash[1][16].x, -1.0);
}

TEST_F(PunchDownwash, RefusesWhatCannotFillTheColumn)
{
    // Each file is written under its own name, so both stay on disk for all cases.
    const fs::path twoBoxes = write(eigenvectorBlock(1, 1.0, {{0, 0, 1, 0, 1, 0}, {0, 0, 1, 0, 1, 0}}), "two.pch");
    const fs::path threeGrids =
        write(eigenvectorBlock(1, 1.0, {{0, 0, 1, 0, 1, 0}, {0, 0, 1, 0, 1, 0}, {0, 0, 1, 0, 1, 0}}), "three.pch");
    const struct {
        const char* what;
        fs::path path;
        int mode, column;
        double chordRef;
        const char* told;
    } cases[] = {
        {"a mode the file lacks", twoBoxes, 4, 3, 2.0, "no real eigenvector of mode 4"},
        {"more grids than boxes", threeGrids, 1, 3, 2.0, "has 3 grid points, but the model has 2 boxes"},
        {"a column past the last", twoBoxes, 1, 20, 2.0, "no column 20"},
        {"no reference chord", twoBoxes, 1, 3, 0.0, "CHORD_REF is 0"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        ui.messages.clear();
        model.referenceValues[refvalue::ChordRef] = c.chordRef;
        // After each refusal, column 3 must still be zero for both boxes, so a refused read writes
        // no part of the column.
        EXPECT_FALSE(readPunchModeDownwash(model, c.path, c.mode, c.column, 0.5f));
        ASSERT_EQ(ui.messages.size(), 1u);
        EXPECT_NE(ui.messages[0].text.find(c.told), std::string::npos) << ui.messages[0].text;
        for (int b = 0; b < 2; ++b)
            EXPECT_EQ(model.unsteadyDownwash[b][3].x, 0.0);
    }
}

namespace {

// The example model's own folder, reached from the fixtures folder.
const fs::path exampleFolder = fs::path(FIXTURES_DIR) / ".." / ".." / "examples" / "vavivozavev";

std::string fileText(const fs::path& path)
{
    std::ifstream in(path, std::ios::binary);
    // The whole file as bytes, with no line handling.
    return std::string(std::istreambuf_iterator<char>(in), {});
}

// The punch file without the grid points (and their continuation lines) that
// `dropped(mode, id)` picks.
std::string withoutPoints(const std::string& punch, const std::function<bool(int, int)>& dropped)
{
    std::string text;
    int mode = 0;
    bool skipContinuation = false;
    // Lines before any MODE line count as mode 0.
    for (const std::string& line : testing_support::linesOf(punch)) {
        if (line.find("MODE =") != std::string::npos)
            mode = std::stoi(line.substr(line.find("MODE =") + 6));
        const bool continuation = line.starts_with("-CONT-");
        // A -CONT- line is dropped only right after a dropped grid line. A non-'$' line is dropped
        // when the predicate picks its mode and its id in columns 1-10.
        if (continuation ? skipContinuation : (line[0] != '$' && dropped(mode, std::stoi(line.substr(0, 10))))) {
            // Dropping a grid line arms the skip for its continuation; dropping that continuation
            // disarms it.
            skipContinuation = !continuation;
            continue;
        }
        skipContinuation = false;
        text += line + "\n";
    }
    return text;
}

// The example aircraft read with its GRIDs: its 22 splines take their mode
// shapes from 74 GRIDs, 10001 to 10010 the left wing's, 30001 to 30010 the
// fin's.
class PunchForSplines : public PunchFiles {
protected:
    void SetUp() override
    {
        PunchFiles::SetUp();
        const fs::path modelFile = exampleFolder / "aero_model.dat";
        // ASSERT in SetUp stops the test before its body if the model or its GRIDs cannot be read.
        ASSERT_TRUE(readAeroModelFile(model, modelFile) && readGridPoints(model, modelFile));
        example = fileText(exampleFolder / "modes.pch");
    }

    std::string example;
};

}  // namespace

// A file that gives none of the GRIDs the splines need would give the boxes
// no mode shapes: it is refused, and the modes held stay. One that gives some
// is read, and what each mode lacks is told.
TEST_F(PunchForSplines, FilesAreHeldAgainstTheGridsTheSplinesNeed)
{
    const std::string boxPoints = fileText(exampleFolder / "unsteady" / "modes.pch");
    const std::vector<std::string> exampleLines = testing_support::linesOf(example);
    // The 7 header lines and 30 grid points of two lines each make 67 lines. Mode 1 then has 30 of
    // the 74 GRIDs and lacks 44, as the case below expects.
    std::string mode1Cut;  // the first 30 grid points of mode 1, and no more
    for (std::size_t i = 0; i < 7 + 2 * 30; ++i)
        mode1Cut += exampleLines[i] + "\n";

    const struct {
        const char* what;
        std::string text;
        std::size_t modes;  // read; 0: refused
        // Each warning case starts with "\n": it is appended to the warning's fixed first line.
        // Lists show at most five ids and then "...".
        const char* told;   // the message, or the start of a warning's first line and its lines after
    } cases[] = {
        {"the example's modes", example, 4, ""},
        {"points of the boxes", boxPoints, 0,
         "holds 400 grid points, none of them one of the 74 GRIDs whose modes the splines carry to the boxes "
         "(GRID 10001 is one): it gives the boxes no mode shapes."},
        {"mode 1 without the left wing",
         withoutPoints(example, [](int mode, int id) { return mode == 1 && id >= 10001 && id <= 10010; }), 4,
         "\nMode 1 lacks 10 of the 74: 10001, 10002, 10003, 10004, 10005, ..."},
        {"no mode with the fin", withoutPoints(example, [](int, int id) { return id >= 30001 && id <= 30010; }), 4,
         "\nModes 1 to 4 lack 10 of the 74: 30001, 30002, 30003, 30004, 30005, ..."},
        {"the file cut in mode 1", mode1Cut, 1, "\nMode 1 lacks 44 of the 74: 20101, 20102, 20103, 20104, 20105, ..."},
        {"modes 3 and 4 without two points",
         withoutPoints(example, [](int mode, int id) { return mode >= 3 && (id == 20005 || id == 50001); }), 4,
         "\nModes 3 and 4 lack 2 of the 74: 20005, 50001"},
    };
    const std::vector<std::vector<ModeGridDisplacement>> before = {{{7, 1, 2, 3, 4, 5, 6}}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        model.modeShapes = before;
        ui.messages.clear();
        const fs::path path = write(c.text);
        // A file is read exactly when its case expects modes.
        EXPECT_EQ(readPunchModes(model, path), c.modes > 0);
        if (c.modes == 0) {
            EXPECT_EQ(model.modeShapes.size(), 1u);
            EXPECT_EQ(model.modeShapes[0][0].gridId, 7);
            ASSERT_EQ(ui.messages.size(), 1u);
            // A refusal is compared whole: the path in quotes, then the case's text.
            EXPECT_EQ(ui.messages[0].text, "The punch file \"" + path.string() + "\" " + c.told);
            continue;
        }
        EXPECT_EQ(model.modeShapes.size(), c.modes);
        if (std::string(c.told).empty()) {
            // The streamed front() is evaluated only when the expectation fails, that is, when
            // there is a message to show.
            EXPECT_TRUE(ui.messages.empty()) << ui.messages.front().text;
            continue;
        }
        ASSERT_EQ(ui.messages.size(), 1u);
        EXPECT_EQ(ui.messages[0].text, "The punch file \"" + path.string() +
                                           "\" lacks GRIDs whose modes the splines carry to the boxes; a GRID a "
                                           "mode lacks stands still in that mode:" +
                                           c.told);
        // A file that lacks some GRIDs is still read, but with a warning icon.
        EXPECT_EQ(ui.messages[0].icon, common::MessageIcon::Warning);
    }
}

// Only the GRIDs of a spline that reaches a box are needed: an id of no GRID
// in a SET1 is told by the spline itself, and a spline whose boxes the model
// lacks carries its GRIDs' modes nowhere.
TEST_F(PunchForSplines, OnlyGridsThatReachABoxAreNeeded)
{
    const auto isFin = [](int id) { return id >= 30001 && id <= 30010; };
    // Only the splines whose setg is 31 are edited; the tests treat these as the fin's.
    const auto finSplines = [](AeroModelData& m, const std::function<void(Spline1Card&)>& change) {
        for (Spline1Card& card : m.spline1Cards)
            if (card.setg == 31)
                change(card);
    };
    const struct {
        const char* what;
        std::function<void(AeroModelData&)> edit;
        std::string text;
        const char* refusal;  // nullptr: read without a message
    } cases[] = {
        {"a SET1 id of no GRID",
         [](AeroModelData& m) {
             // 99999 is added to SET1 11 without being a GRID, and the read still shows no
             // message.
             for (Set1Card& set : m.set1Cards)
                 if (set.sid == 11)
                     set.gridIds.push_back(99999);
         },
         example, nullptr},
        {"the fin's splines without boxes, the fin's points left out",
         [&](AeroModelData& m) { finSplines(m, [](Spline1Card& c) { c.box1 += 900000, c.box2 += 900000; }); },
         withoutPoints(example, [&](int, int id) { return isFin(id); }), nullptr},
        {"the fin's splines without a SET1, the fin's points left out",
         [&](AeroModelData& m) { finSplines(m, [](Spline1Card& c) { c.setg = 39; }); },
         withoutPoints(example, [&](int, int id) { return isFin(id); }), nullptr},
        {"only the fin's points, its splines without boxes",
         [&](AeroModelData& m) { finSplines(m, [](Spline1Card& c) { c.box1 += 900000, c.box2 += 900000; }); },
         withoutPoints(example, [&](int, int id) { return !isFin(id); }),
         "holds 10 grid points, none of them one of the 64 GRIDs whose modes the splines carry to the boxes "
         "(GRID 10001 is one): it gives the boxes no mode shapes."},
    };
    // A copy of the model as SetUp read it; each case starts again from it.
    const AeroModelData read = model;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        model = read;
        c.edit(model);
        ui.messages.clear();
        const fs::path path = write(c.text);
        EXPECT_EQ(readPunchModes(model, path), c.refusal == nullptr);
        if (!c.refusal) {
            EXPECT_EQ(model.modeShapes.size(), 4u);
            EXPECT_TRUE(ui.messages.empty()) << ui.messages.front().text;
            continue;
        }
        ASSERT_EQ(ui.messages.size(), 1u);
        EXPECT_EQ(ui.messages[0].text, "The punch file \"" + path.string() + "\" " + c.refusal);
    }
}

namespace {

// Built by string-literal concatenation, so FIXTURES_DIR has to be a string literal.
const fs::path exampleModes = FIXTURES_DIR "/../../examples/vavivozavev/modes.pch";

// The example's lines, `change` applied to each (1-based line number).
std::string changedExample(const std::function<std::string(const std::string&, std::size_t)>& change)
{
    std::vector<std::string> lines;
    std::string error;
    // EXPECT, not ASSERT, since ASSERT cannot be used in a function that returns a value; a failed
    // read yields an empty text.
    EXPECT_TRUE(common::readTextLines(exampleModes, lines, error)) << error;
    std::string text;
    for (std::size_t i = 0; i < lines.size(); ++i)
        text += change(lines[i], i + 1) + "\n";
    return text;
}

bool isDataLine(const std::string& line)
{
    return !line.empty() && line[0] != '$';
}

// Runs of blanks before an 8-column stop as a tab, as editors write them.
std::string blanksAsTabs(const std::string& line)
{
    std::string out;
    for (std::size_t stop = 0; stop < line.size(); stop += 8) {
        const std::string piece = line.substr(stop, 8);
        // An all-blank piece gives npos + 1 = 0. kept < 7 means at least two trailing blanks, so a
        // full piece ending in one blank is left as it is; a last piece shorter than 8 is never
        // changed.
        const std::size_t kept = piece.find_last_not_of(' ') + 1;
        out += piece.size() == 8 && kept < 7 ? piece.substr(0, kept) + "\t" : piece;
    }
    return out;
}

}  // namespace

// The example file as other tools and editors write it: what reads the same,
// and what is refused naming the line rather than read as other numbers.
TEST_F(PunchFiles, TheExampleAsOtherToolsWriteItReadsTheSameOrIsRefused)
{
    AeroModelData reference;
    ASSERT_TRUE(readPunchModes(reference, exampleModes));
    ASSERT_EQ(reference.modeShapes.size(), 4u);

    const struct {
        const char* habit;
        std::function<std::string(const std::string&, std::size_t)> change;
        const char* told;  // null: reads as the example
    } habits[] = {
        {"blanks as tabs", [](const std::string& l, std::size_t) { return blanksAsTabs(l); }, nullptr},
        {"eight-digit sequence numbers",
         [](const std::string& l, std::size_t n) {
             // Only lines exactly 80 wide have their columns 73-80 replaced by an 8-digit number,
             // 10000000 + n.
             return l.size() == 80 ? l.substr(0, 72) + std::to_string(10000000 + n) : l;
         },
         nullptr},
        {"no titles", [](const std::string& l, std::size_t) { return l.rfind("$TITLE", 0) == 0 ? "$" : l; },
         nullptr},
        {"leading blanks stripped",
         [](const std::string& l, std::size_t) { return isDataLine(l) ? l.substr(l.find_first_not_of(' ')) : l; },
         "line 8: columns 11-20 hold \"G      0\""},
        {"one more leading blank",
         [](const std::string& l, std::size_t n) { return n == 12 ? " " + l : l; },
         "line 12: the point id: the number \"10003\" in columns 7-11 is cut by columns 1-10"},
        {"T3 one column wider",
         [](const std::string& l, std::size_t n) { return n == 12 ? l.substr(0, 54) + " " + l.substr(54) : l; },
         "line 12: T3: the number \"6.250000E-02\" in columns 62-73 is cut by columns 57-72"},
        {"a tab after the id",
         [](const std::string& l, std::size_t n) { return n == 12 ? l.substr(0, 10) + "\t" + l.substr(17) : l; },
         nullptr},
        {"text beside the point type",
         [](const std::string& l, std::size_t n) { return n == 12 ? l.substr(0, 12) + "X" + l.substr(13) : l; },
         "line 12: columns 11-20 hold \"X    G\""},
        // Quoted in part: a message of a megabyte would not fit the screen.
        {"a megabyte of digits after T3",
         [](const std::string& l, std::size_t n) { return n == 12 ? l.substr(0, 72) + std::string(1 << 20, '7') : l; },
         "line 12: T3: the number \"6.250000E-027777777777777777777777777777...\" in columns 61-1048648 is cut by "
         "columns 57-72"},
    };
    for (const auto& h : habits) {
        SCOPED_TRACE(h.habit);
        ui.messages.clear();
        model.modeShapes = {{{7, 1, 2, 3, 4, 5, 6}}};
        const bool read = readPunchModes(model, write(changedExample(h.change)));
        if (!h.told) {
            EXPECT_TRUE(read) << (ui.messages.empty() ? "" : ui.messages[0].text);
            EXPECT_EQ(model.modeShapes.size(), reference.modeShapes.size());
            // The bounds use both sizes, so a mismatch in size reported above cannot index past
            // either vector.
            for (std::size_t m = 0; m < model.modeShapes.size() && m < reference.modeShapes.size(); ++m) {
                EXPECT_EQ(model.modeShapes[m].size(), reference.modeShapes[m].size());
                for (std::size_t g = 0; g < std::min(model.modeShapes[m].size(), reference.modeShapes[m].size()); ++g) {
                    EXPECT_EQ(model.modeShapes[m][g].gridId, reference.modeShapes[m][g].gridId);
                    EXPECT_EQ(model.modeShapes[m][g].t3, reference.modeShapes[m][g].t3);
                    EXPECT_EQ(model.modeShapes[m][g].r1, reference.modeShapes[m][g].r1);
                }
            }
            continue;
        }
        EXPECT_FALSE(read);
        EXPECT_EQ(model.modeShapes[0][0].gridId, 7);
        EXPECT_EQ(ui.messages.size(), 1u);
        if (!ui.messages.empty()) {
            EXPECT_NE(ui.messages[0].text.find(h.told), std::string::npos) << ui.messages[0].text.substr(0, 400);
            EXPECT_LT(ui.messages[0].text.size(), 400u);
        }
    }
}

// The example saved as other tools save a text reads as the example, for the
// modes and for the downwash of one of them.
TEST_F(PunchFiles, TheExampleSavedAsOtherToolsSaveATextReadsAsItself)
{
    AeroModelData reference;
    ASSERT_TRUE(readPunchModes(reference, exampleModes));
    const std::vector<ModeGridDisplacement>& mode2 = reference.modeShapes.at(1);
    // One box per grid of mode 2, so the downwash reader finds as many boxes as the mode has
    // grids.
    model.boxes.resize(mode2.size());
    model.referenceValues[refvalue::ChordRef] = 2.0;
    std::ifstream in(exampleModes, std::ios::binary);
    // The example's bytes, which each habit rewrites as another tool would save them.
    const std::string plain(std::istreambuf_iterator<char>(in), {});
    for (const testing_support::TextHabit& habit : testing_support::readableHabits) {
        SCOPED_TRACE(habit.name);
        ui.messages.clear();
        model.modeShapes.clear();
        // The downwash is rebuilt each pass, one row per grid of mode 2 and 20 columns.
        resizeZeroed(model.unsteadyDownwash, mode2.size(), 20);
        const fs::path path = write(habit.written(plain));
        ASSERT_TRUE(readPunchModes(model, path)) << ui.messages.at(0).text;
        ASSERT_TRUE(readPunchModeDownwash(model, path, 2, 3, 0.5f)) << ui.messages.at(0).text;
        EXPECT_TRUE(ui.messages.empty()) << ui.messages[0].text;
        ASSERT_EQ(model.modeShapes.size(), reference.modeShapes.size());
        for (std::size_t m = 0; m < model.modeShapes.size(); ++m) {
            ASSERT_EQ(model.modeShapes[m].size(), reference.modeShapes[m].size());
            for (std::size_t g = 0; g < model.modeShapes[m].size(); ++g) {
                EXPECT_EQ(model.modeShapes[m][g].gridId, reference.modeShapes[m][g].gridId);
                EXPECT_EQ(model.modeShapes[m][g].t3, reference.modeShapes[m][g].t3);
                EXPECT_EQ(model.modeShapes[m][g].r3, reference.modeShapes[m][g].r3);
            }
        }
        // -R2 + i 2 k / CHORD_REF T3, at the precision the file gives.
        EXPECT_NEAR(model.unsteadyDownwash[0][3].y, 0.5 * mode2[0].t3, 1e-6 * std::abs(mode2[0].t3));
    }
}

// Which of two records of one grid in a mode would the spline take? Neither:
// the file is refused, naming both lines. Another mode may give the grid again.
TEST_F(PunchFiles, AGridGivenTwiceInOneModeIsRefused)
{
    const std::vector<std::array<double, 6>> grids = {{1, 2, 3, 4, 5, 6}, {6, 5, 4, 3, 2, 1}};
    std::string text = eigenvectorBlock(1, 10.0, grids) + eigenvectorBlock(2, 20.0, grids);
    // Before the change, the same two grids given once in each of two modes are read without
    // complaint.
    ASSERT_TRUE(readPunchModes(model, write(text)));
    // Mode 2's second grid (line 21) takes the id of its first (line 19).
    const std::size_t second = text.find("   1010002       G", text.find("MODE =     2"));
    // Only the 10-column id field is replaced, so every value and column stays in place.
    text.replace(second, 10, "   1010001");
    model.modeShapes = {{{7, 1, 2, 3, 4, 5, 6}}};
    ui.messages.clear();
    EXPECT_FALSE(readPunchModes(model, write(text)));
    EXPECT_EQ(model.modeShapes[0][0].gridId, 7);
    ASSERT_EQ(ui.messages.size(), 1u);
    EXPECT_NE(ui.messages[0].text.find("line 21: grid 1010001 is given again in one mode (first on line 19)"),
              std::string::npos)
        << ui.messages[0].text;
}
