/*
 * Checks the OUTPUT4 readers and the ASCII writer against small hand-written fixtures, binary
 * fixture files and generated files. Each file is read into an AeroModelData whose ui is a
 * RecordingUi, so every message, question and progress step can be inspected afterwards. ASCII and
 * binary readers are exercised for the complex AJJ and for the AIC, which these tests show is held
 * in single precision and is refused when it carries sizeable imaginary parts. Each test first
 * sets the box count, which the readers compare with the matrix size. A refused or cancelled read
 * must leave the matrix already held untouched, so many tests read a good file first and check
 * that it survives.
 */
#include <cmath>
#include <cstring>
#include <iomanip>
#include <limits>
#include <sstream>
#include <filesystem>
#include <fstream>
#include <random>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "model/aero_model_data.h"
#include "model/matrix_shape.h"
#include "model/output4_file.h"
#include "model/output4_readers.h"
#include "common/text_format.h"
#include "tests/model/largest_allocation.h"
#include "tests/model/output4_test_files.h"
#include "tests/support/recording_ui.h"
#include "tests/support/temp_folder.h"
#include "tests/support/text_habits.h"

using namespace aero;
namespace fs = std::filesystem;

namespace {

// Fixture that gives each test a temporary folder, with its write, read and folder helpers, and a
// model wired to a recording UI.
class Output4Test : public testing_support::TempFolderTest {
protected:
    void SetUp() override
    {
        // The base set-up runs first so that the temporary folder exists before any test writes
        // into it.
        TempFolderTest::SetUp();
        // The readers report through model.ui, so pointing it at the fixture's member lets tests
        // check messages, questions and progress without any dialog.
        model.ui = &ui;
    }

    // Only the number of boxes matters here, because the readers compare the file's matrix size
    // with it: 2 boxes against the 3 x 3 fixture raises the size question.
    void useBoxes(std::size_t n) { model.boxes.resize(n); }

    AeroModelData model;
    testing_support::RecordingUi ui;
};

// A 3 x 3 complex matrix in the 1P,5E16.9 layout: column 1 full, column 2
// trimmed to rows 2-3 (its record starts at IROW 2), column 3 left out.
std::string asciiFixture(const std::string& eol)
{
    // Each record header gives column, first row and word count. "1 1 6" gives column 1 three
    // complex values from row 1, "2 2 4" gives two values from row 2, and "4 1 1" is the end
    // record, column NCOL + 1 with one word.
    return "       3       3       1       4AJJ     1P,5E16.9" + eol +
           "       1       1       6" + eol +
           " 1.500000000E+00-2.000000000E+00-1.000000000E-05 2.500000000E-01 3.000000000E+00" + eol +
           " 0.000000000E+00" + eol +
           "       2       2       4" + eol +
           " 1.250000000E-01 1.000000000E+00-7.000000000E+00-5.000000000E-01" + eol +
           "       4       1       1" + eol +
           " 1.000000000E+00" + eol;
}

// Its real parts alone, as a steady AIC is stored.
std::string steadyAsciiFixture()
{
    return "       3       3       1       4AIC     1P,5E16.9\n"
           "       1       1       6\n"
           " 1.500000000E+00 0.000000000E+00-1.000000000E-05 0.000000000E+00 3.000000000E+00\n"
           " 0.000000000E+00\n"
           "       2       2       4\n"
           " 1.250000000E-01 0.000000000E+00-7.000000000E+00 0.000000000E+00\n"
           "       4       1       1\n"
           " 1.000000000E+00\n";
}

void expectFixtureMatrix(const alglib::complex_2d_array& m)
{
    // An ASSERT inside a void helper only leaves the helper; the calling test carries on with its
    // next checks.
    ASSERT_EQ(m.rows(), 3);
    // File column c, row r lands at [c - 1][r - 1]. Record 1 fills row 0, record 2 fills [1][1]
    // and [1][2], and column 3, which has no record, leaves row 2 all zero.
    const alglib::complex expected[3][3] = {
        {{1.5, -2.0}, {-1e-5, 0.25}, {3.0, 0.0}},
        {{0.0, 0.0}, {0.125, 1.0}, {-7.0, -0.5}},
        {{0.0, 0.0}, {0.0, 0.0}, {0.0, 0.0}},
    };
    for (int i = 0; i < 3; ++i)
        for (int j = 0; j < 3; ++j) {
            // Exact equality is required: each field must parse to the same double that the
            // literal gives.
            EXPECT_EQ(m[i][j].x, expected[i][j].x) << i << "," << j;
            EXPECT_EQ(m[i][j].y, expected[i][j].y) << i << "," << j;
        }
}

}  // namespace

TEST_F(Output4Test, AsciiAjjHonoursRecordHeadersWithEitherLineEnd)
{
    useBoxes(3);
    // Each line end is read into the same model in turn, and both must give the fixture matrix
    // exactly.
    for (const std::string eol : {"\n", "\r\n"}) {
        ASSERT_TRUE(readAjjOp4Ascii(model, write("ajj.op4", asciiFixture(eol))));
        expectFixtureMatrix(model.ajj);
    }
    EXPECT_TRUE(ui.messages.empty());
    // The total is 3, the size of the matrix, although column 3 has no record and so adds no step.
    EXPECT_EQ(ui.progressTotals.back(), 3u);
    EXPECT_EQ(ui.progressSteps, 2u);  // one step per record read
}

TEST_F(Output4Test, AsciiAicTakesRealPartsInSinglePrecisionAndSizesWkk)
{
    useBoxes(3);
    // -1e-5 is not exact in float, so the expected value is its float rounding widened back to
    // double; -7.0 and 0.0 are exact either way.
    ASSERT_TRUE(readAicOp4Ascii(model, write("aic.op4", steadyAsciiFixture())));
    EXPECT_EQ(model.aic[0][1], static_cast<double>(-1e-5f));
    EXPECT_EQ(model.aic[1][2], -7.0);
    EXPECT_EQ(model.aic[2][2], 0.0);
    // Reading the AIC also gives wkk the same 3 x 3 size.
    EXPECT_EQ(model.wkk.rows(), 3);
    EXPECT_EQ(model.wkk.cols(), 3);
}

// Stopped after the file was read or after a record, each reader keeps the
// matrix held and tells nothing.
TEST_F(Output4Test, CancelKeepsTheMatrixHeld)
{
    useBoxes(3);
    const fs::path aicFile = write("aic.op4", steadyAsciiFixture());
    // Both files are read once in full so that aic and ajj hold matrices. They are then marked
    // with 42 at [0][0], so any partial overwrite by a cancelled read would show.
    const fs::path ajjFile = write("ajj.op4", asciiFixture("\n"));
    ASSERT_TRUE(readAicOp4Ascii(model, aicFile));
    ASSERT_TRUE(readAjjOp4Ascii(model, ajjFile));
    model.aic[0][0] = model.ajj[0][0].x = 42.0;
    const struct {
        const char* name;
        bool (*read)(AeroModelData&, const fs::path&);
        fs::path file;
    } reads[] = {{"AIC", readAicOp4Ascii, aicFile},
                 {"AIC binary", readAicOp4Binary, fs::path(FIXTURES_DIR) / "output4" / "steady3.op4"},
                 {"AJJ", readAjjOp4Ascii, ajjFile},
                 {"AJJ binary", readAjjOp4Binary, fs::path(FIXTURES_DIR) / "output4" / "complex3.op4"}};
    for (const auto& r : reads) {
        // With 0 the UI cancels before any record step is counted, and with 1 it cancels after the
        // first record; the counted steps must match exactly.
        for (const unsigned steps : {0u, 1u}) {
            SCOPED_TRACE(std::string(r.name) + " after " + std::to_string(steps) + " records");
            // A fresh RecordingUi for each run keeps the cancel countdown and the message list
            // from carrying over.
            testing_support::RecordingUi cancelling;
            cancelling.cancelAfterSteps(steps);
            model.ui = &cancelling;
            EXPECT_FALSE(r.read(model, r.file));
            EXPECT_TRUE(cancelling.messages.empty());
            EXPECT_EQ(cancelling.progressSteps, steps);
            // Both matrices are checked whichever reader ran, so a reader that touched the other
            // matrix would also fail.
            EXPECT_EQ(model.aic[0][0], 42.0);
            EXPECT_EQ(model.ajj[0][0].x, 42.0);
        }
    }
}

TEST_F(Output4Test, BinaryFileWrittenIndependently)
{
    useBoxes(3);
    // The binary fixtures hold the same numbers as the ASCII fixtures, so the same expectations
    // apply; steady3 carries the real parts only.
    ASSERT_TRUE(readAjjOp4Binary(model, fs::path(FIXTURES_DIR) / "output4" / "complex3.op4"));
    expectFixtureMatrix(model.ajj);
    ASSERT_TRUE(readAicOp4Binary(model, fs::path(FIXTURES_DIR) / "output4" / "steady3.op4"));
    EXPECT_EQ(model.aic[1][1], 0.125);
}

// An AJJ of a reduced frequency read as the steady AIC is refused naming the
// file; the AIC of before stays. Imaginary parts of a quasi-steady AJJ go.
TEST_F(Output4Test, AicReadersRefuseAMatrixWithImaginaryParts)
{
    // The steady AIC read first is the matrix that must stay after each refusal.
    useBoxes(3);
    ASSERT_TRUE(readAicOp4Ascii(model, write("aic.op4", steadyAsciiFixture())));
    const fs::path binary = fs::path(FIXTURES_DIR) / "output4" / "complex3.op4";
    const fs::path ascii = write("ajj.op4", asciiFixture("\n"));
    const struct {
        fs::path path;
        bool (*read)(AeroModelData&, const fs::path&);
    } files[] = {{ascii, readAicOp4Ascii}, {binary, readAicOp4Binary}};
    // The ASCII and binary AJJ fixtures both carry imaginary parts up to 2 against a largest real
    // part of 7: 2 / 7 is 28.6 %, shown as 29 %.
    for (const auto& [path, read] : files) {
        ui.messages.clear();
        EXPECT_FALSE(read(model, path));
        ASSERT_EQ(ui.messages.size(), 1u);
        EXPECT_EQ(ui.messages[0].text, "\"" + path.string() +
                                           "\" holds a matrix whose imaginary parts reach 29 % of its largest real "
                                           "part: an unsteady AJJ, not a steady AIC. The AIC is unchanged.");
        EXPECT_EQ(ui.messages[0].caption, "Problema");
        // -7.0 and 1.5 are values of the AIC read first, so the refused file changed nothing.
        EXPECT_EQ(model.aic[1][2], -7.0);
        EXPECT_EQ(model.aic[0][0], 1.5);
    }

    std::string quasiSteady = steadyAsciiFixture();
    quasiSteady.replace(quasiSteady.find(" 0.000000000E+00-7"), 16, " 6.000000000E-02");  // 0.9 % of 7
    ui.messages.clear();
    EXPECT_TRUE(readAicOp4Ascii(model, write("quasi.op4", quasiSteady)));
    EXPECT_TRUE(ui.messages.empty());
}

TEST_F(Output4Test, WriteThenReadKeepsTenSignificantDigits)
{
    // With 2 x 7 = 14 words a record and five fields a line, each record fills two lines and ends
    // after four fields of its third.
    const int n = 7;  // 14 numbers a record: records end mid-line
    useBoxes(n);
    alglib::complex_2d_array m;
    m.setlength(n, n);
    std::mt19937 random(3);
    std::uniform_real_distribution<double> value(-2.0, 2.0);
    for (int i = 0; i < n; ++i)
        for (int j = 0; j < n; ++j)
            m[i][j] = alglib::complex(value(random) * std::pow(10.0, (i + j) % 9 - 4), value(random));
    m[0][0] = alglib::complex(-1e-5, 1e-5);
    // EXPECT_NEAR with a zero tolerance accepts either +0.0 or -0.0 back for this negative-zero
    // imaginary part.
    m[1][1] = alglib::complex(0.0, -0.0);
    std::string error;
    const fs::path path = folder / "AJJS.op4";
    ASSERT_TRUE(writeComplexOutput4Ascii(path, m, "AJJS", error)) << error;

    std::ifstream in(path);
    std::string header;
    std::getline(in, header);
    // The name AJJS is padded to eight columns before the format 1P,5E16.9.
    EXPECT_EQ(header, "       7       7       1       4AJJS    1P,5E16.9");

    ASSERT_TRUE(readAjjOp4Ascii(model, path));
    for (int i = 0; i < n; ++i)
        for (int j = 0; j < n; ++j) {
            // E16.9 keeps ten significant digits, so each part must come back within 5e-10 of its
            // own magnitude, half a unit in the tenth digit; a zero must come back as zero.
            EXPECT_NEAR(model.ajj[i][j].x, m[i][j].x, 5e-10 * std::fabs(m[i][j].x)) << i << "," << j;
            EXPECT_NEAR(model.ajj[i][j].y, m[i][j].y, 5e-10 * std::fabs(m[i][j].y)) << i << "," << j;
        }
}

TEST_F(Output4Test, SixteenDigitLayoutIsReadWithItsOwnWidth)
{
    useBoxes(2);
    // In 1P,3E23.16 each line holds three fields of 23 columns, so record 1's four words take a
    // full line plus one field of the next. The end record is column 3 for NCOL 2.
    const std::string text =
        "       2       2       1       4AJJ     1P,3E23.16\n"
        "       1       1       4\n"
        " 1.0000000000000002E+00-2.5000000000000000E-01 3.0000000000000000E+00\n"
        " 4.0000000000000000E+00\n"
        "       3       1       1\n"
        " 1.0000000000000000E+00\n";
    ASSERT_TRUE(readAjjOp4Ascii(model, write("digits16.op4", text)));
    // 1.0000000000000002 differs from 1.0 only in the 16th digit, so the field must be parsed as a
    // full double, not cut to the width of E16.9.
    EXPECT_EQ(model.ajj[0][0].x, 1.0000000000000002);
    // [0][1].y is the imaginary part of the second value, the 4.0 on the second line.
    EXPECT_EQ(model.ajj[0][1].y, 4.0);
}

TEST_F(Output4Test, SizeMismatchAsksAndOnlyAsciiAjjMayReadOn)
{
    useBoxes(2);
    const fs::path path = write("three.op4", asciiFixture("\n"));

    // A box count of 2 against the file's 3 x 3 raises one question. Answering Ok refuses the read
    // and leaves ajj with no rows, as in a fresh model.
    ui.scriptAnswers({common::Answer::Ok});
    EXPECT_FALSE(readAjjOp4Ascii(model, path));
    ASSERT_EQ(ui.questions.size(), 1u);
    EXPECT_EQ(ui.questions[0].text,
              "AIC incompatível\n\nThe file holds a 3 x 3 matrix; the model has 2 boxes.");
    EXPECT_EQ(ui.questions[0].caption, "Problema");
    EXPECT_EQ(model.ajj.rows(), 0);

    // Cancel on the AIC reader refuses as well, leaving aic with no rows.
    ui.scriptAnswers({common::Answer::Cancel});
    EXPECT_FALSE(readAicOp4Ascii(model, path));
    EXPECT_EQ(model.aic.rows(), 0);

    ui.scriptAnswers({common::Answer::Cancel});
    // The binary AJJ reader also refuses on Cancel.
    EXPECT_FALSE(readAjjOp4Binary(model, fs::path(FIXTURES_DIR) / "output4" / "complex3.op4"));

    // Cancel on the ASCII AJJ reads on and keeps what fits 2 x 2.
    ui.scriptAnswers({common::Answer::Cancel});
    // A 2 x 2 matrix is kept from the 3 x 3 fixture: -1e-5 at [0][1] and 0.125 at [1][1] come from
    // its rows and columns 0-1.
    ASSERT_TRUE(readAjjOp4Ascii(model, path));
    EXPECT_EQ(model.ajj.rows(), 2);
    EXPECT_EQ(model.ajj[0][1].x, -1e-5);
    EXPECT_EQ(model.ajj[1][1].x, 0.125);
}

TEST_F(Output4Test, MalformedFilesAreRejectedAndChangeNothing)
{
    useBoxes(3);
    // This good read sets the matrix that each malformed case must leave intact.
    ASSERT_TRUE(readAjjOp4Ascii(model, write("good.op4", asciiFixture("\n"))));
    const std::string good = asciiFixture("\n");
    // Each case changes only the first match of from in an otherwise good file.
    auto replace = [&](const std::string& from, const std::string& to) {
        std::string text = good;
        text.replace(text.find(from), from.size(), to);
        return text;
    };
    // Each case names a word its message must contain. "runs past" gives IROW 3 with 4 words, rows
    // 3-4 of a 3-row matrix; "sparse" gives IROW 0; "real matrix" turns type 4 into 2. The two cut
    // files end after record 1 and after record 2.
    const struct {
        const char* what;
        std::string text;
        const char* message;
    } cases[] = {
        {"empty", "", "empty"},
        {"truncated record", good.substr(0, good.find("       2       2")), "truncated"},
        {"no end record", good.substr(0, good.find("       4       1")), "end record"},
        {"non-numeric field", replace("-7.000000000E+00", "-7.000000000X+00"), "not a number"},
        {"real matrix", replace("       4AJJ", "       2AJJ"), "real matrix"},
        {"sparse record", replace("       2       2       4", "       2       0       4"), "sparse"},
        {"record past NROW", replace("       2       2       4", "       2       3       4"), "runs past"},
        {"unknown format", replace("1P,5E16.9", "5F16.9"), "number format"},
        {"not a header", "hello world\n", "header"},
    };
    for (const auto& c : cases) {
        ui.messages.clear();
        // Every case is written to the same bad.op4, replacing the previous one.
        EXPECT_FALSE(readAjjOp4Ascii(model, write("bad.op4", c.text))) << c.what;
        ASSERT_EQ(ui.messages.size(), 1u) << c.what;
        EXPECT_NE(ui.messages[0].text.find(c.message), std::string::npos) << c.what << ": " << ui.messages[0].text;
        EXPECT_EQ(ui.messages[0].caption, "Problema");
        // After every refusal the first good matrix must still be there.
        expectFixtureMatrix(model.ajj);
    }

    ui.messages.clear();
    EXPECT_FALSE(readAjjOp4Binary(model, fs::path(FIXTURES_DIR) / "output4" / "words4.op4"));
    // words4.op4 is refused with a message that names 8-byte words.
    EXPECT_NE(ui.messages.at(0).text.find("8-byte words"), std::string::npos);
    const std::string bytes = read(fs::path(FIXTURES_DIR) / "output4" / "complex3.op4");
    // Dropping the last 20 bytes cuts into the binary fixture's last record.
    EXPECT_FALSE(readAjjOp4Binary(model, write("cut.op4", bytes.substr(0, bytes.size() - 20))));
    EXPECT_FALSE(readAjjOp4Binary(model, folder / "missing.op4"));
    // messages.back() is the message for the missing file, the last read tried.
    EXPECT_NE(ui.messages.back().text.find("Unable to open the file"), std::string::npos);
    expectFixtureMatrix(model.ajj);
}

TEST_F(Output4Test, ValuesThatAreNoFiniteNumbersAreRefusedNamingTheirPlace)
{
    useBoxes(3);
    const std::string good = asciiFixture("\n");
    // In the binary fixture, byte 84 is row 1's real part, 92 its imaginary part and 100 row 2's
    // real part, eight bytes each, matching the messages below.
    const std::string bytes = read(fs::path(FIXTURES_DIR) / "output4" / "complex3.op4");
    // Column 1 of the binary fixture: its values start at byte 84, real and
    // imaginary part of row 1, then of row 2.
    auto binaryWith = [&](std::size_t at, double value) {
        // Each case patches a fresh copy of the fixture bytes.
        std::string patched = bytes;
        std::memcpy(patched.data() + at, &value, sizeof value);
        return patched;
    };
    auto asciiWith = [&](const std::string& field) {
        std::string text = good;
        text.replace(text.find("-2.000000000E+00"), 16, field);
        return text;
    };
    enum Reader { AicAscii, AjjAscii, AicBinary, AjjBinary };
    // A null message marks a case that must read. 1e39 exceeds the largest float, about 3.4e38, so
    // it is refused for the single-precision AIC but read for the double AJJ. E999 overflows even
    // a double.
    const struct {
        const char* what;
        Reader reader;
        std::string content;
        const char* message;  // null: read
    } cases[] = {
        {"NaN", AjjAscii, asciiWith("             nan"), "line 3, columns 17-32: \"nan\" is not a finite number."},
        {"infinity", AjjAscii, asciiWith("       -Infinity"), "line 3, columns 17-32: \"-Infinity\" is not a finite number."},
        {"overflow", AicAscii, asciiWith("  1.00000000E999"), "line 3, columns 17-32: \"1.00000000E999\" is not a finite number."},
        {"beyond single precision", AicAscii, asciiWith("  -1.0000000E+39"), "line 3, columns 17-32: \"-1.0000000E+39\" is beyond single precision."},
        {"beyond single precision, for the double AJJ", AjjAscii, asciiWith("  -1.0000000E+39"), nullptr},
        {"binary NaN", AjjBinary, binaryWith(92, std::nan("")), "record of column 1: the imaginary part of row 1 is not a finite number."},
        {"binary infinity", AicBinary, binaryWith(100, -HUGE_VAL), "record of column 1: the real part of row 2 is not a finite number."},
        {"binary beyond single precision", AicBinary, binaryWith(100, 1e39), "record of column 1: the real part of row 2 is beyond single precision."},
        {"binary beyond single precision, for the double AJJ", AjjBinary, binaryWith(100, 1e39), nullptr},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // Both matrices are restored before each case because the accepted cases overwrite ajj.
        ASSERT_TRUE(readAjjOp4Ascii(model, write("good.op4", good)));
        ASSERT_TRUE(readAicOp4Ascii(model, write("good.op4", steadyAsciiFixture())));
        ui.messages.clear();
        const fs::path path = write("value.op4", c.content);
        const bool read = c.reader == AicAscii    ? readAicOp4Ascii(model, path)
                          : c.reader == AjjAscii  ? readAjjOp4Ascii(model, path)
                          : c.reader == AicBinary ? readAicOp4Binary(model, path)
                                                  : readAjjOp4Binary(model, path);
        if (!c.message) {
            EXPECT_TRUE(read);
            EXPECT_TRUE(ui.messages.empty());
            continue;
        }
        EXPECT_FALSE(read);
        ASSERT_EQ(ui.messages.size(), 1u);
        EXPECT_EQ(ui.messages[0].text, "\"" + path.string() + "\": " + c.message);
        expectFixtureMatrix(model.ajj);
        // The AIC holds the float rounding of -1e-5, so an unchanged AIC compares equal to that,
        // not to the double.
        EXPECT_EQ(model.aic[0][1], static_cast<double>(-1e-5f));
        EXPECT_EQ(model.aic[0][0], 1.5);
    }
}

namespace {

// Compares storage byte by byte, row by row, so -0.0 against 0.0, or two NaN payloads, count as
// different where == would not.
bool sameBits(const alglib::complex_2d_array& a, const alglib::complex_2d_array& b)
{
    // Shapes must match first, or memcmp would run past the shorter rows.
    if (a.rows() != b.rows() || a.cols() != b.cols())
        return false;
    for (alglib::ae_int_t i = 0; i < a.rows(); ++i)
        if (std::memcmp(&a[i][0], &b[i][0], static_cast<std::size_t>(a.cols()) * sizeof(alglib::complex)) != 0)
            return false;
    return true;
}

}  // namespace

TEST_F(Output4Test, EveryValueIsTheFieldParsedOnItsOwnBitForBit)
{
    // Big enough to be parsed on several threads in several batches.
    const struct {
        const char* what;
        int boxes;
        // Each generated file comes paired with the matrix that reading it must give, which is
        // compared bit for bit.
        testing_support::Output4TestFile file;
        bool ascii;
    } cases[] = {
        {"ascii LF", 1000, testing_support::asciiOutput4TestFile(1000, "\n", 11), true},
        {"ascii CRLF", 300, testing_support::asciiOutput4TestFile(300, "\r\n", 12), true},
        {"binary", 1000, testing_support::binaryOutput4TestFile(1000, 11), false},
    };
    for (const auto& c : cases) {
        // The box count follows each case's size, so the size question never arises.
        useBoxes(static_cast<std::size_t>(c.boxes));
        const fs::path path = write("generated.op4", c.file.content);
        ASSERT_TRUE(c.ascii ? readAjjOp4Ascii(model, path) : readAjjOp4Binary(model, path)) << c.what;
        EXPECT_TRUE(sameBits(model.ajj, c.file.expected)) << c.what;
    }
    // None of the three large reads may raise a message.
    EXPECT_TRUE(ui.messages.empty());
}

TEST_F(Output4Test, FilesCutAnywhereAreRefusedWithTheMessageOfTheirFirstFault)
{
    // Expected messages, less the file name, for the files cut after every
    // 997th byte, in the order the cuts are made.
    std::ifstream expected(fs::path(FIXTURES_DIR) / "output4" / "cut_messages.txt");
    // Each expected line holds kind, cut offset and message, or "read" where the cut file is still
    // accepted.
    std::string line;
    int checked = 0;
    useBoxes(40);
    const fs::path path = folder / "cut.op4";
    const std::string prefix = "\"" + path.string() + "\": ";
    // The ASCII cuts come first, then the binary ones, in the order the expectation file lists
    // them.
    for (const std::string kind : {"ascii", "binary"}) {
        const bool ascii = kind == "ascii";
        const testing_support::Output4TestFile file = ascii ? testing_support::asciiOutput4TestFile(40, "\n", 7)
                                                            : testing_support::binaryOutput4TestFile(40, 7);
        // Cuts fall at 997, 1994, 2991 and so on, stopping before the full length, so every file
        // tried is strictly shorter than the generated one.
        for (std::size_t cut = 997; cut < file.content.size(); cut += 997) {
            ASSERT_TRUE(std::getline(expected, line));
            write("cut.op4", file.content.substr(0, cut));
            ui.messages.clear();
            const bool read = ascii ? readAjjOp4Ascii(model, path) : readAjjOp4Binary(model, path);
            std::string told = read ? "read" : ui.messages.at(0).text;
            // The file-name prefix is dropped so that the expectation does not depend on the
            // temporary folder.
            if (told.rfind(prefix, 0) == 0)
                told.erase(0, prefix.size());
            EXPECT_EQ(kind + " " + std::to_string(cut) + " " + told, line);
            ++checked;
        }
    }
    // The expectation must have no lines beyond the cuts made, and at least one cut must have been
    // checked.
    EXPECT_FALSE(std::getline(expected, line)) << "cuts left over in the expectation";
    EXPECT_GT(checked, 0);
}

// A text file read as binary would take its first characters for a record
// length of gigabytes and be told cut short: the message names what it is.
TEST_F(Output4Test, ATextFileReadAsBinaryIsToldForWhatItIs)
{
    useBoxes(3);
    // The good AJJ read first must stay after each refused text file.
    ASSERT_TRUE(readAjjOp4Ascii(model, write("good.op4", asciiFixture("\n"))));
    // ASCII OUTPUT4 text gets the same hint to read it as ASCII, whether it has LF line ends or CR
    // LF with a UTF-8 byte-order mark.
    const std::string ascii = "the file is an ASCII OUTPUT4 file (its first line is a header in text), not a binary "
                              "one: read it as \"ASC II\".";
    // Other text is named by its first line. UTF-16 text, here a little-endian byte-order mark
    // followed by "3 " as 16-bit units, is named as such.
    const struct {
        const char* what;
        std::string content;
        std::string told;
    } cases[] = {
        {"ASCII, LF", asciiFixture("\n"), ascii},
        {"ASCII, CR LF, with a byte-order mark", "\xEF\xBB\xBF" + asciiFixture("\r\n"), ascii},
        {"other text", "hello world\n", "the file holds text, not the records of a binary OUTPUT4 file (its first "
                                          "line is \"hello world\")."},
        {"UTF-16 text", std::string("\xFF\xFE" "3\0 \0", 6),
         "the file holds UTF-16 text, not the records of a binary OUTPUT4 file."},
    };
    for (const auto& c : cases) {
        ui.messages.clear();
        const fs::path path = write("text.op4", c.content);
        EXPECT_FALSE(readAjjOp4Binary(model, path)) << c.what;
        ASSERT_EQ(ui.messages.size(), 1u) << c.what;
        EXPECT_EQ(ui.messages[0].text, "\"" + path.string() + "\": " + c.told) << c.what;
        expectFixtureMatrix(model.ajj);
    }
}

TEST_F(Output4Test, LengthsAndCountsInTinyFilesAreCheckedBeforeMemoryIsTaken)
{
    useBoxes(1);
    // The bytes FF FF FF 7F read little-endian claim 2,147,483,647 bytes in a 4-byte file. The
    // ASCII record header's 8-column fields are column 2, row 1 and 99,999,999 words, with no
    // values behind them.
    const struct {
        const char* what;
        std::string content;
        bool ascii;
        const char* message;
    } cases[] = {
        {"binary record length of 2 GB", std::string("\xff\xff\xff\x7f", 4), false,
         "the file ends inside a record (truncated?)."},
        {"ascii end record of 99,999,999 words",
         "       1       1       1       4AJJ     1P,5E16.9\n"
         "       2       199999999\n",
         true, "the file ends inside the record of column 2 (truncated?)."},
    };
    for (const auto& c : cases) {
        ui.messages.clear();
        const fs::path path = write("tiny.op4", c.content);
        // The largest-allocation record is reset before each read so that it measures only that
        // read.
        testing_support::resetLargestAllocation();
        EXPECT_FALSE(c.ascii ? readAjjOp4Ascii(model, path) : readAjjOp4Binary(model, path)) << c.what;
        // No single allocation may reach 1 MiB, although the claimed sizes ask for far more.
        EXPECT_LT(testing_support::largestAllocation(), std::size_t{1} << 20) << c.what;
        ASSERT_EQ(ui.messages.size(), 1u) << c.what;
        EXPECT_NE(ui.messages[0].text.find(c.message), std::string::npos) << ui.messages[0].text;
    }
}

TEST_F(Output4Test, WrittenFieldsAreTheOutput4FieldsOfTheValues)
{
    // Wide enough to be formatted on several threads; special values in row 0.
    const int n = 150;
    alglib::complex_2d_array m;
    m.setlength(n, n);
    std::mt19937_64 random(5);
    // Parts are random 64-bit patterns, redrawn while they are NaN, so they cover subnormals, huge
    // exponents and, rarely, infinities.
    for (int i = 0; i < n; ++i)
        for (int j = 0; j < n; ++j) {
            double parts[2];
            for (double& part : parts) {
                do {
                    const std::uint64_t bits = random();
                    std::memcpy(&part, &bits, 8);
                } while (std::isnan(part));
            }
            m[i][j] = alglib::complex(parts[0], parts[1]);
        }
    // The specials go in row 0, columns 0-10, each with its negated value as the imaginary part.
    // They cover signed zeros, values near 1e100 and 1e-100, a subnormal, the largest double, both
    // infinities and NaN.
    const double special[] = {0.0, -0.0, 1.0, -1e-5, 9.9999999999e99, -9.9999999996e-100, 1e-310,
                              std::numeric_limits<double>::max(), std::numeric_limits<double>::infinity(),
                              -std::numeric_limits<double>::infinity(), std::numeric_limits<double>::quiet_NaN()};
    for (std::size_t k = 0; k < std::size(special); ++k)
        m[0][static_cast<alglib::ae_int_t>(k)] = alglib::complex(special[k], -special[k]);

    std::string error;
    const fs::path path = folder / "written.op4";
    ASSERT_TRUE(writeComplexOutput4Ascii(path, m, "AJJS", error)) << error;

    // The expected text is built here: the header, then for each array row i a record for column i
    // + 1 with IROW 1 and 2n = 300 words.
    std::ostringstream expected;
    expected << "     150     150       1       4AJJS    1P,5E16.9\n";
    for (int i = 0; i < n; ++i) {
        expected << std::setw(8) << i + 1 << "       1     300\n";
        // Real and imaginary parts alternate, and a line breaks after every fifth field. 300 is a
        // multiple of five, so every record ends on a full line.
        for (int k = 0; k < 2 * n; ++k) {
            expected << common::output4Field(k % 2 == 0 ? m[i][k / 2].x : m[i][k / 2].y);
            if (k % 5 == 4)
                expected << "\n";
        }
    }
    // The end record is column 151 = NCOL + 1, with one word, 1.0.
    expected << "     151       1       1\n 1.000000000E+00\n";
    // The whole written file is compared byte for byte.
    EXPECT_EQ(read(path), expected.str());
}

namespace {

// Returns the whole file as bytes; binary mode keeps line ends and NUL bytes unchanged.
std::string fileText(const fs::path& path)
{
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
}

}  // namespace

// A line cut short or run on reads as other numbers: refused, naming the line
// and the columns. (Record 1's third value set to -4.890428215E-02 in the
// fields 33-48 and 65-80 of its first line.)
TEST_F(Output4Test, AsciiLinesCutShortOrRunOnAreRefused)
{
    useBoxes(3);
    std::string fixture = asciiFixture("\n");
    fixture.replace(fixture.find(" 3.000000000E+00"), 16, "-4.890428215E-02");
    const std::size_t firstData = fixture.find(" 1.500000000E+00");
    ASSERT_TRUE(readAjjOp4Ascii(model, write("ajj.op4", fixture)));
    EXPECT_EQ(model.ajj[0][2].x, -4.890428215E-02);

    const struct {
        const char* habit;
        std::string text;
        const char* told;
    } habits[] = {
        {"cut at column 72", std::string(fixture).erase(firstData + 72, 8),
         "line 3 ends at column 72, within the value due in columns 65-80 (\"-4.89042\"): is the line cut?"},
        {"cut at column 64", std::string(fixture).erase(firstData + 64, 16),
         "line 3 ends at column 64, before the value due in columns 65-80: is the line cut?"},
        {"a value too many", std::string(fixture).insert(fixture.find("\n", firstData + 81), " 1.000000000E+00"),
         "line 4: \"1.000000000E+00\" after the record's values, in columns 17-32."},
    };
    for (const auto& h : habits) {
        SCOPED_TRACE(h.habit);
        ui.messages.clear();
        // The marker 42 shows that the refused read left the held matrix alone.
        model.ajj[0][2].x = 42.0;
        EXPECT_FALSE(readAjjOp4Ascii(model, write("ajj.op4", h.text)));
        EXPECT_EQ(model.ajj[0][2].x, 42.0);
        ASSERT_EQ(ui.messages.size(), 1u);
        EXPECT_NE(ui.messages[0].text.find(h.told), std::string::npos) << ui.messages[0].text;
    }
}

// An ASCII file as other tools save a text reads as the file itself, without a
// word; a folder, a picture or a binary file is refused as such, and a line of a
// megabyte is quoted in part, so that the message fits the screen.
TEST_F(Output4Test, AsciiFilesAsOtherToolsSaveThemReadAsThemselves)
{
    useBoxes(3);
    // Each readable habit rewrites the fixture as some tool would save it, and every one must read
    // silently to the same matrix.
    for (const testing_support::TextHabit& habit : testing_support::readableHabits) {
        SCOPED_TRACE(habit.name);
        ui.messages.clear();
        // Zeroing ajj first keeps an earlier read from passing for this one.
        resizeZeroed(model.ajj, 3, 3);
        const bool read = readAjjOp4Ascii(model, write("ajj.op4", habit.written(asciiFixture("\n"))));
        EXPECT_TRUE(ui.messages.empty()) << ui.messages[0].text;
        if (read)
            expectFixtureMatrix(model.ajj);
        else
            ADD_FAILURE() << "not read";
    }

    // A run of 1,048,576 sevens. shown gives what a message quotes: the first 40 characters
    // followed by "...".
    const std::string megabyte(1 << 20, '7');
    const auto shown = [](const std::string& start) { return start + std::string(40 - start.size(), '7') + "..."; };
    std::string longValue = asciiFixture("\n");
    longValue.insert(longValue.find("-2.000000000E+00"), megabyte);
    // Starting from files that are not text, such as a folder, the list adds a binary OUTPUT4
    // file, a header with a megabyte-long format, and the long line with LF and with a lone CR.
    std::vector<testing_support::NoTextFile> refused = testing_support::noTextFiles(folder, "folder.op4");
    refused.insert(refused.end(),
                   {{write("binary.op4", testing_support::binaryOutput4TestFile(3, 1).content),
                     "binary.op4\" is not a text file: line 1 holds the byte 0x"},
                    {write("format.op4", "       3       3       1       4AJJ     1P," + megabyte),
                     "unsupported number format \"" + shown("1P,") + "\" in the header"},
                    {write("value.op4", longValue),
                     "line 3: \"" + shown("7") + "\" after the record's values, in columns 81-1048656."},
                    {write("value_cr.op4", testing_support::withLoneCr(longValue)),
                     "line 3: \"" + shown("7") + "\" after the record's values, in columns 81-1048656."}});
    for (const testing_support::NoTextFile& r : refused) {
        SCOPED_TRACE(r.path.filename().string());
        ui.messages.clear();
        model.ajj[0][0].x = 42.0;
        EXPECT_FALSE(readAjjOp4Ascii(model, r.path));
        ASSERT_EQ(ui.messages.size(), 1u);
        EXPECT_NE(ui.messages[0].text.find(r.told), std::string::npos) << ui.messages[0].text.substr(0, 400);
        // Each message stays under 400 characters however long the quoted line is.
        EXPECT_LT(ui.messages[0].text.size(), 400u);
        EXPECT_EQ(model.ajj[0][0].x, 42.0);
        // Only a file that cannot be read is one that cannot be opened.
        EXPECT_EQ(ui.messages[0].text.starts_with("Unable to open the file"), r.path.filename() == "folder.op4");
    }
}

// An AJJ per reduced frequency in one file: the first is read and the user
// hears which, and what follows. A big-endian binary file says so.
TEST_F(Output4Test, FilesOfSeveralMatricesTellWhichWasRead)
{
    useBoxes(3);
    // The second matrix is renamed AJJ2, padded to the same eight columns.
    std::string second = asciiFixture("\n");
    second.replace(second.find("AJJ     "), 8, "AJJ2    ");
    // Three copies of the binary fixture make a file of three matrices, all named AJJ.
    const std::string binary = fileText(fs::path(FIXTURES_DIR) / "output4" / "complex3.op4");
    const struct {
        const char* what;
        std::string text;
        bool ascii;
        const char* told;
    } files[] = {
        {"two ASCII matrices", asciiFixture("\n") + "\n" + second, true,
         "holds 2 matrices: the first, AJJ, was read; AJJ2 follows and was not read."},
        {"three binary matrices", binary + binary + binary, false,
         "holds 3 matrices: the first, AJJ, was read; AJJ, AJJ follow and were not read."},
        {"text after the end record", asciiFixture("\n") + "END OF FILE\n", true,
         "the matrix AJJ was read; after its end record the file goes on, from line 9, with what is no OUTPUT4 "
         "matrix."},
    };
    for (const auto& f : files) {
        SCOPED_TRACE(f.what);
        ui.messages.clear();
        const fs::path path = write("ajj.op4", f.text);
        // Such files still read: the first matrix is taken and a warning tells what was left.
        ASSERT_TRUE(f.ascii ? readAjjOp4Ascii(model, path) : readAjjOp4Binary(model, path));
        expectFixtureMatrix(model.ajj);
        ASSERT_EQ(ui.messages.size(), 1u);
        EXPECT_EQ(ui.messages[0].icon, common::MessageIcon::Warning);
        EXPECT_NE(ui.messages[0].text.find(f.told), std::string::npos) << ui.messages[0].text;
    }

    // The header record of a big-endian file: its length, 48, most significant byte first.
    std::string bigEndian = std::string("\0\0\0\x30", 4) + std::string(48, '\0') + std::string("\0\0\0\x30", 4);
    // Byte 11 is byte 7 of the record, so the header's first 8-byte word reads as 3 big-endian.
    bigEndian[4 + 7] = 3;  // NCOL 3, big-endian
    ui.messages.clear();
    EXPECT_FALSE(readAjjOp4Binary(model, write("big.op4", bigEndian)));
    ASSERT_EQ(ui.messages.size(), 1u);
    EXPECT_NE(ui.messages[0].text.find("the file is big-endian"), std::string::npos) << ui.messages[0].text;
}
