/*
 * Tests reading and writing the fixed-column .evm evolution format. Helpers build the file text
 * with printf formatting, independent of the writer. The text is three header lines, then a counts
 * line (points per mode ns in columns 61 to 64, mode count na in 65 to 72), then two 40-column
 * records to a line. Reading tests cover column limits, comma decimals, early end of data,
 * malformed input and speeds that go backwards. Writing tests check the CR LF, 80-column layout,
 * the trailing list of mode ids, over-wide values, and read the output back.
 */
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "common/fixed_fields.h"
#include "common/text_format.h"
#include "tests/vibrascan/app/data/load_evolution.h"
#include "tests/vibrascan/app/data/temp_folder.h"
#include "vibrascan/app/data/evm.h"

using namespace vibrascan;
using namespace vibrascan_test;
using common::cformat;
using common::columns;

namespace {

// One record of the file. negG is printed as given, because the file's column holds the negative
// of G.
struct Record {
    int mode;
    double kfreq, speed, negG, f;
};

// An .evm file built with printf's own formatting, independent of the writer.
std::string evmText(const std::string& countsLine, const std::vector<Record>& records,
                    const std::string& after = "")
{
    std::string text = "header 1\nheader 2\nheader 3\n" + countsLine + "\n";
    for (std::size_t i = 0; i < records.size(); ++i) {
        const Record& r = records[i];
        // 3+7+9+12+9 = 40 columns: mode 1-3, kfreq 4-10, speed 11-19, negG 20-31, f 32-40. The
        // second record on a line takes columns 41 to 80.
        text += cformat("%3d%7.3f%9.3f%12.5E%9.3f", r.mode, r.kfreq, r.speed, r.negG, r.f);
        // A line ends after every second record or after the last one, so an odd count leaves one
        // record on the final line.
        if (i % 2 == 1 || i + 1 == records.size())
            text += "\n";
    }
    return text + after;
}

std::string counts(int ns, int na)
{
    return std::string(60, ' ') + cformat("%4d%8d", ns, na);
}

std::vector<Record> modeRecords(int modes, int points)
{
    std::vector<Record> records;
    for (int m = 1; m <= modes; ++m)
        for (int p = 1; p <= points; ++p)
            records.push_back({m, 0.1 * p, 100.0 * p, -0.01 * m, m + 0.1 * p});
    return records;
}

std::shared_ptr<AeMode> modeOf(std::vector<Point> points, std::int16_t id)
{
    // No Parent is set; PrintEVM is given modes without one.
    auto mode = std::make_shared<AeMode>();
    mode->Points = std::move(points);
    mode->Id = id;
    return mode;
}

std::vector<std::string> crlfLines(const std::string& text)
{
    std::vector<std::string> lines;
    std::size_t start = 0;
    for (std::size_t end; (end = text.find("\r\n", start)) != std::string::npos; start = end + 2)
        lines.push_back(text.substr(start, end - start));
    // Text after the last CR LF is not returned, and it fails this expectation; empty text gives
    // no lines and passes.
    EXPECT_EQ(start, text.size()) << "every line ends in CR LF";
    return lines;
}

std::string replacedOnce(std::string text, const std::string& from, const std::string& to)
{
    const std::size_t at = text.find(from);
    EXPECT_NE(at, std::string::npos) << from;
    // A missing string is recorded as a failure, and the text is returned unchanged.
    return at == std::string::npos ? text : text.replace(at, from.size(), to);
}

using EvmFile = TempFolder;

}  // namespace

TEST(EvmFileFixture, ReadsCountsAndRecordsRunningAcrossLineEnds)
{
    const Loaded loaded = load(fixtures / "three_modes.evm");
    ASSERT_FALSE(loaded.status) << loaded.status->description;
    const EVM& evm = *loaded.evm;
    EXPECT_EQ(evm.ns, 3);
    EXPECT_EQ(evm.na, 3);
    EXPECT_FALSE(evm.hasMPF);
    EXPECT_FALSE(evm.hasParam);
    // The third mode's last record stands alone on the file's last line.
    ASSERT_EQ(evm.Modes.size(), 3u);

    const struct {
        std::size_t mode, point;
        float kfreq, speed, G, f;
    } expected[] = {
        {0, 0, 0.512f, 100.0f, -0.0234f, 5.1f},
        {0, 2, 0.171f, 300.0f, 0.015f, 4.9f},   // first record of line 6
        {1, 0, 0.82f, 100.0f, -0.05f, 8.2f},    // second record of line 6
        {2, 2, 0.414f, 300.0f, -0.042f, 12.4f}, // last line
    };
    for (const auto& e : expected) {
        const Point& p = evm.Modes[e.mode]->Points[e.point];
        EXPECT_EQ(p.kfreq, e.kfreq);
        EXPECT_EQ(p.speed, e.speed);
        EXPECT_EQ(p.G, e.G);
        EXPECT_EQ(p.f, e.f);
        EXPECT_EQ(p.Mach, 0.0f);
        EXPECT_TRUE(p.mpf.empty());
    }
    // Modes are numbered from 1 by their position, and each mode and point links back to its
    // owner.
    for (std::size_t i = 0; i < evm.Modes.size(); ++i) {
        const AeMode& mode = *evm.Modes[i];
        EXPECT_EQ(mode.Id, static_cast<std::int16_t>(i + 1));
        EXPECT_EQ(mode.Parent.lock(), loaded.evm);
        ASSERT_EQ(mode.Points.size(), 3u);
        for (const Point& p : mode.Points)
            EXPECT_EQ(p.Parent.lock(), evm.Modes[i]);
    }
}

TEST_F(EvmFile, CountsComeFromTheirColumnsOnly)
{
    // Text before column 61 and after column 72 is no count.
    const std::string line4 = std::string(55, 'x') + "  999" + "   8" + "      12" + " 77";
    write("counts.evm", evmText(line4, modeRecords(12, 8)));
    const Loaded loaded = load(folder / "counts.evm");
    ASSERT_FALSE(loaded.status) << loaded.status->description;
    EXPECT_EQ(loaded.evm->ns, 8);
    EXPECT_EQ(loaded.evm->na, 12);
    EXPECT_EQ(loaded.evm->Modes.size(), 12u);
}

TEST_F(EvmFile, ReadsCommaDecimalsAndStopsAtTheLastMode)
{
    // Records beyond na modes (here a list of mode numbers) are not read.
    std::string text = evmText(counts(2, 1), modeRecords(1, 2), "   1   2\n");
    // Every dot turns into a comma, exponent mantissas included; f of point 2 then reads as 1 +
    // 0.2 = 1.2.
    for (char& c : text)
        if (c == '.')
            c = ',';
    write("comma.evm", text);
    const Loaded loaded = load(folder / "comma.evm");
    ASSERT_FALSE(loaded.status) << loaded.status->description;
    ASSERT_EQ(loaded.evm->Modes.size(), 1u);
    EXPECT_EQ(loaded.evm->Modes[0]->Points[1].speed, 200.0f);
    EXPECT_EQ(loaded.evm->Modes[0]->Points[1].f, 1.2f);
}

TEST_F(EvmFile, DataEndingAfterACompleteModeKeepTheHeadersModeCount)
{
    // The header declares 5 modes but 2 complete modes are present. The read succeeds, na keeps 5,
    // and only 2 modes exist.
    write("short.evm", evmText(counts(2, 5), modeRecords(2, 2)));
    const Loaded loaded = load(folder / "short.evm");
    ASSERT_FALSE(loaded.status) << loaded.status->description;
    EXPECT_EQ(loaded.evm->na, 5);
    EXPECT_EQ(loaded.evm->Modes.size(), 2u);
}

TEST_F(EvmFile, MalformedFilesAreRejectedAndLeaveTheEvolutionAsItWas)
{
    std::vector<Record> misnumbered = modeRecords(2, 2);
    // Record 2 is the first of mode 2.
    misnumbered[2].mode = 3;  // mode 2 numbered 3
    std::vector<Record> repeated = modeRecords(2, 2);
    repeated[3].mode = 1;  // a record of mode 1 inside mode 2
    std::vector<Record> cutInsideMode2 = modeRecords(2, 3);
    // Two modes of three points cut to four records leave mode 2 with one point when the file
    // ends.
    cutInsideMode2.resize(4);
    // The speed columns 11 to 19 hold "      abc".
    const std::string badSpeed =
        counts(1, 1).append("\n  1  0.100      abc 1.00000E-02    1.000\n");
    // In header.evm the counts line is missing, so the file ends first. In short_line.evm, ns is 3
    // but the third record of mode 1 stops after kfreq.
    const struct {
        const char* name;
        std::string text;
        int number;
    } cases[] = {
        {"header.evm", "one\ntwo\nthree\n", errnum::InputPastEndOfFile},
        {"blank_counts.evm", evmText("", modeRecords(1, 2)), errnum::TypeMismatch},
        {"text_count.evm", evmText(std::string(60, ' ') + "   x       1", {}), errnum::TypeMismatch},
        {"huge_count.evm", evmText(counts(1, 40000), {}), errnum::Overflow},
        {"bad_speed.evm", "a\nb\nc\n" + badSpeed, errnum::TypeMismatch},
        {"short_line.evm", evmText(counts(3, 1), modeRecords(1, 2), "  1  0.300\n"),
         errnum::TypeMismatch},
        {"inside_mode.evm", evmText(counts(3, 2), cutInsideMode2),
         errnum::InputPastEndOfFile},
        {"misnumbered.evm", evmText(counts(2, 2), misnumbered), errnum::SubscriptOutOfRange},
        {"repeated.evm", evmText(counts(2, 2), repeated), errnum::SubscriptOutOfRange},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        write(c.name, c.text);
        // Contruct is called directly on an evolution given Path, Name, ns 7 and one placeholder
        // mode, so a failed read can be seen to leave these as they were.
        auto evm = std::make_shared<EVM>();
        evm->Path = folder.string();
        evm->Name = c.name;
        evm->ns = 7;
        evm->Modes.push_back(std::make_shared<AeMode>());
        const Status status = evm->Contruct();
        ASSERT_TRUE(status);
        EXPECT_EQ(status->number, c.number) << status->description;
        EXPECT_NE(status->description.find(c.name), std::string::npos) << status->description;
        EXPECT_EQ(evm->ns, 7);
        EXPECT_EQ(evm->Modes.size(), 1u);
    }

    const Loaded missing = load(folder / "missing.evm");
    ASSERT_TRUE(missing.status);
    EXPECT_EQ(missing.status->number, errnum::FileNotFound);
}

// Digits that run on past the last column of a line would be read cut
// ("8.0547777" as 8.054): refused, naming the number and the line; a line
// that ends at its last column, or goes on after a blank, reads.
TEST_F(EvmFile, DigitsPastTheLastColumnAreRefusedNamingLineAndColumns)
{
    // Both records on line 5, the second ending at column 80.
    const std::string records = evmText(counts(2, 1), modeRecords(1, 2));
    const struct {
        const char* name;
        std::string text;
        const char* told;  // nullptr: read
    } cases[] = {
        {"record", replacedOnce(records, "    1.200\n", "    1.2007777\n"),
         "the number \"1.2007777\" in columns 76-84 is cut by columns 72-80 (line 5 of"},
        {"mode count", replacedOnce(records, "       1\n", "       12\n"),
         "the number \"12\" in columns 72-73 is cut by columns 65-72 (line 4 of"},
        {"a note after a blank", replacedOnce(records, "    1.200\n", "    1.200 checked\n"), nullptr},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // write returns the path of the file it wrote, which load then reads.
        const Loaded loaded = load(write("digits.evm", c.text));
        if (!c.told) {
            EXPECT_FALSE(loaded.status) << loaded.status->description;
            continue;
        }
        ASSERT_TRUE(loaded.status);
        EXPECT_EQ(loaded.status->number, errnum::InvalidArgument);
        EXPECT_NE(loaded.status->description.find(c.told), std::string::npos) << loaded.status->description;
        EXPECT_NE(loaded.status->description.find("digits.evm"), std::string::npos);
    }
}

// 450 typed as 390 after 400: a flutter speed would fall between the two.
TEST_F(EvmFile, ASpeedGoingBackwardsInAModeIsRefusedNamingTheModeAndLine)
{
    std::vector<Record> records = modeRecords(2, 3);
    records[5].speed = 150.0;  // mode 2: 100, 200, then 150, the second record of line 7
    write("backwards.evm", evmText(counts(3, 2), records));
    const Loaded backwards = load(folder / "backwards.evm");
    ASSERT_TRUE(backwards.status);
    EXPECT_EQ(backwards.status->number, errnum::InvalidArgument);
    EXPECT_NE(backwards.status->description.find("mode 2: the speed 150 comes after 200; the speeds of a mode "
                                                 "must not go backwards (columns 51-59 of line 7 of"),
              std::string::npos)
        << backwards.status->description;
    // A refused file leaves the loaded evolution without modes.
    EXPECT_TRUE(backwards.evm->Modes.empty());

    records[5].speed = 200.0;  // a repeated speed is read
    write("repeated.evm", evmText(counts(3, 2), records));
    const Loaded repeated = load(folder / "repeated.evm");
    ASSERT_FALSE(repeated.status) << repeated.status->description;
    EXPECT_EQ(repeated.evm->Modes.size(), 2u);
}

TEST_F(EvmFile, WrittenEvolutionReadsBackWithinThePrintedPrecision)
{
    auto evm = std::make_shared<EVM>();
    evm->ns = 3;
    evm->na = 3;
    for (int m = 1; m <= 3; ++m) {
        std::vector<Point> points;
        for (int p = 1; p <= 3; ++p) {
            Point point;
            point.kfreq = 1.23456f / p;
            point.speed = 123.4567f * p;
            // Mode 1 point 1 has G = 0.0234·(1-2)·1 = -0.0234, which is printed as 2.34000E-02.
            point.G = 0.0234f * (p - 2) * m;
            point.f = 4.56789f + m;
            points.push_back(point);
        }
        // The ids 11 to 13 differ from the positions 1 to 3, which shows the record column holds
        // the position and the ids go to the list line.
        evm->Modes.push_back(modeOf(points, static_cast<std::int16_t>(10 + m)));
    }
    ASSERT_FALSE(evm->PrintEVM(folder / "out.evm"));

    const std::vector<std::string> lines = crlfLines(read(folder / "out.evm"));
    // 4 header lines, 9 records at two per line in 5 lines, and 1 list line.
    ASSERT_EQ(lines.size(), 4u + 5u + 1u);
    EXPECT_EQ(lines[0] + lines[1] + lines[2], "");
    EXPECT_EQ(lines[3], std::string(60, ' ') + "   3       3" + std::string(8, ' '));
    // Columns 20-31 hold the negative of G.
    EXPECT_EQ(columns(lines[4], 1, 40), "  1  1.235  123.457 2.34000E-02    5.568");
    EXPECT_EQ(columns(lines[5], 20, 31), "-2.34000E-02");  // mode 1, point 3
    EXPECT_EQ(columns(lines[4], 60, 71), " 0.00000E+00");  // mode 1, point 2
    // Nine records: the last data line holds one, padded with blanks.
    EXPECT_EQ(columns(lines[8], 41, 80), std::string(40, ' '));
    // The ids are printed in 4-column fields, and blanks fill the line to 80 columns.
    EXPECT_EQ(lines[9], "  11  12  13" + std::string(68, ' '));
    for (const std::string& line : lines)
        EXPECT_TRUE(line.empty() || line.size() == 80u) << '"' << line << '"';

    const Loaded back = load(folder / "out.evm");
    ASSERT_FALSE(back.status) << back.status->description;
    EXPECT_EQ(back.evm->ns, 3);
    EXPECT_EQ(back.evm->na, 3);
    ASSERT_EQ(back.evm->Modes.size(), 3u);
    for (std::size_t m = 0; m < 3; ++m) {
        // Read-back ids are 1 to 3, taken from the record column rather than the list.
        EXPECT_EQ(back.evm->Modes[m]->Id, static_cast<std::int16_t>(m + 1));
        for (std::size_t p = 0; p < 3; ++p) {
            const Point& written = evm->Modes[m]->Points[p];
            const Point& read = back.evm->Modes[m]->Points[p];
            // 0.0005 is half the last printed decimal. G keeps five mantissa decimals, giving a
            // relative 5e-6, and 1e-9 gives a zero G a tolerance above zero.
            EXPECT_NEAR(read.kfreq, written.kfreq, 0.0005);
            EXPECT_NEAR(read.speed, written.speed, 0.0005);
            EXPECT_NEAR(read.G, written.G, 0.000005 * std::abs(written.G) + 1e-9);
            EXPECT_NEAR(read.f, written.f, 0.0005);
        }
    }
}

TEST_F(EvmFile, ModeListHoldsTwentyNumbersToALine)
{
    const struct {
        int modes;
        std::size_t listLines;
        std::string lastLine;
    } cases[] = {
        {45, 3, "  41  42  43  44  45" + std::string(60, ' ')},
        {40, 2, ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.modes);
        EVM evm;
        evm.ns = 1;
        evm.na = c.modes;
        for (int m = 1; m <= c.modes; ++m)
            evm.Modes.push_back(modeOf({Point{}}, static_cast<std::int16_t>(m)));
        ASSERT_FALSE(evm.PrintEVM(folder / "list.evm"));
        const std::vector<std::string> lines = crlfLines(read(folder / "list.evm"));
        // Two one-point modes per line, rounded up: 45 modes take 23 data lines.
        const std::size_t dataLines = static_cast<std::size_t>(c.modes + 1) / 2;
        ASSERT_EQ(lines.size(), 4 + dataLines + c.listLines);
        const std::string& firstList = lines[4 + dataLines];
        EXPECT_EQ(firstList.substr(0, 8), "   1   2");
        // 20 ids of 4 columns each make 80, so the twentieth id ends the line.
        EXPECT_EQ(firstList.substr(76), "  20");
        EXPECT_EQ(lines.back().size(), 80u);
        // 40 modes fill exactly two list lines and leave no partial line to compare.
        if (!c.lastLine.empty()) {
            EXPECT_EQ(lines.back(), c.lastLine);
        }
    }
}

TEST_F(EvmFile, ValuesTooWideForTheirColumnsKeepTheirLeadingDigits)
{
    EVM evm;
    evm.ns = 2;
    evm.na = 1;
    Point big;
    big.speed = 123456.789f;
    big.f = 1.5e9f;
    big.kfreq = -1234.5f;
    Point zero;  // first: a mode's speeds do not go backwards
    evm.Modes.push_back(modeOf({zero, big}, 1));
    ASSERT_FALSE(evm.PrintEVM(folder / "wide.evm"));
    const std::vector<std::string> lines = crlfLines(read(folder / "wide.evm"));
    // %7.3f would print -1234.5 in 9 characters and %9.3f would print 123456.789 in 10, so
    // decimals are dropped to fit. f switches to exponent form, which still reads back exactly.
    EXPECT_EQ(columns(lines[4], 44, 50), "-1234.5");
    EXPECT_EQ(columns(lines[4], 51, 59), "123456.79");
    EXPECT_EQ(columns(lines[4], 72, 80), "1.500E+09");

    const Loaded back = load(folder / "wide.evm");
    ASSERT_FALSE(back.status) << back.status->description;
    EXPECT_EQ(back.evm->Modes[0]->Points[1].f, 1.5e9f);
    EXPECT_NEAR(back.evm->Modes[0]->Points[1].speed, 123456.79, 0.01);
}

TEST_F(EvmFile, FailedWritesAreReportedAndLeaveTheOldFile)
{
    write("keep.evm", "old content");
    EVM evm;
    evm.ns = 1;
    evm.na = 1;
    // 12345 needs five columns.
    evm.Modes.push_back(modeOf({Point{}}, 12345));  // no room in 4 columns
    const Status tooWide = evm.PrintEVM(folder / "keep.evm");
    ASSERT_TRUE(tooWide);
    EXPECT_EQ(tooWide->number, errnum::Overflow);
    // The failed write leaves the existing file's content untouched.
    EXPECT_EQ(read(folder / "keep.evm"), "old content");

    evm.Modes[0]->Id = 1;
    // The folder does not exist, which is reported as FileAccess.
    const Status noFolder = evm.PrintEVM(folder / "no" / "such" / "x.mix");
    ASSERT_TRUE(noFolder);
    EXPECT_EQ(noFolder->number, errnum::FileAccess);
}
