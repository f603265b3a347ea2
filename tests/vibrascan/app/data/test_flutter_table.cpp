#include <cstdio>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "tests/vibrascan/app/data/temp_folder.h"
#include "vibrascan/app/data/evm.h"
#include "vibrascan/app/data/flutter_table.h"
#include "vibrascan/app/data/isa.h"

using namespace vibrascan;

namespace {

struct Sample {
    float speed, G, f, mach;
    std::string mpf = {};
};

// An evolution with one mode of the given points.
std::shared_ptr<EVM> evolution(const std::string& name, std::int16_t modeId,
                               const std::vector<Sample>& samples, bool withParam)
{
    auto evm = std::make_shared<EVM>();
    evm->Name = name;
    evm->hasParam = withParam;
    evm->hasMPF = withParam;
    evm->Param.Mass = "MTOW";
    evm->Param.Mach = 0.5f;
    auto mode = std::make_shared<AeMode>();
    mode->Id = modeId;
    mode->Parent = evm;
    for (const Sample& s : samples) {
        Point p;
        p.speed = s.speed;
        p.G = s.G;
        p.f = s.f;
        p.Mach = s.mach;
        if (!s.mpf.empty())
            p.mpf = {s.mpf, "second"};
        p.Parent = mode;
        mode->Points.push_back(p);
    }
    evm->Modes.push_back(mode);
    return evm;
}

// The cells by (row, column), later ones replacing earlier ones.
std::map<std::pair<int, int>, CellValue> cellMap(const FlutterTable& table)
{
    std::map<std::pair<int, int>, CellValue> cells;
    for (const TableCell& cell : table.cells)
        cells[{cell.row, cell.column}] = cell.value;
    return cells;
}

std::string text(const CellValue& value)
{
    return std::get<std::string>(value);
}

double number(const CellValue& value)
{
    return std::get<double>(value);
}

// The parts of an .xlsx file, one after the other.
std::string unzipped(const std::filesystem::path& file, const std::string& parts)
{
    FILE* pipe = popen(("unzip -p '" + file.string() + "' " + parts).c_str(), "r");
    if (!pipe)
        return {};
    std::string xml;
    char buffer[4096];
    while (const std::size_t n = fread(buffer, 1, sizeof buffer, pipe))
        xml.append(buffer, n);
    return pclose(pipe) == 0 ? xml : std::string();
}

class FlutterTableFiles : public vibrascan_test::TempFolder {};

}  // namespace

TEST(FlutterTable, CellsOfTwoModes)
{
    // The first mode crosses g = 0 twice (with Mach numbers and labels), the
    // second once in an evolution without parameters, whose Mach is asked for.
    const auto first = evolution("wing.ev2", 7,
                                 {{200, -0.02f, 5, 0.4f, "A"},
                                  {300, 0.02f, 4, 0.5f, "B"},
                                  {400, -0.02f, 3, 0.6f, "C"},
                                  {500, -0.03f, 3, 0.7f, "D"}},
                                 true);
    const auto second = evolution("fin.evm", 3, {{250, -0.01f, 8, 0}, {350, 0.01f, 9, 0}}, false);
    int asked = 0;
    const Result<std::optional<FlutterTable>> table = buildFlutterTable(
        {{first->Modes[0], "Case 1"}, {second->Modes[0], "ignored"}}, 0.0, 700.0, [&](const std::string&) {
            ++asked;
            return std::optional<std::string>("0,45");
        });
    ASSERT_TRUE(table.ok() && table.value()) << (table.ok() ? "" : table.error().description);
    EXPECT_EQ(asked, 1);
    auto cells = cellMap(*table.value());

    const char* headings[] = {"Modal Evolution", "Case",      "Mass",       "Mach No.",
                              "Aero Mode",       "gmax value", "gmax speed"};
    for (int c = 0; c < 7; ++c)
        EXPECT_EQ(text(cells[{1, c + 1}]), headings[c]);
    // Two points at the most: the groups start at columns 8, 10, 12 and 14.
    EXPECT_EQ(text(cells[{1, 8}]), "Flutter Speed");
    EXPECT_EQ(text(cells[{1, 10}]), "Flutter Frequency");
    EXPECT_EQ(text(cells[{1, 12}]), "Flutter Altitude");
    EXPECT_EQ(text(cells[{1, 14}]), "MPF(1)");
    EXPECT_FALSE(cells.count({1, 9}));

    EXPECT_EQ(text(cells[{2, 1}]), "wing.ev2");
    EXPECT_EQ(text(cells[{2, 2}]), "Case 1");
    EXPECT_EQ(text(cells[{2, 3}]), "MTOW");
    // The Mach number of the altitudes, the last crossing's, not the evolution's 0.5.
    EXPECT_EQ(number(cells[{2, 4}]), 0.5);
    EXPECT_EQ(std::get<std::int32_t>(cells[{2, 5}]), 7);
    EXPECT_EQ(number(cells[{2, 6}]), 0.02);
    EXPECT_EQ(number(cells[{2, 7}]), 300.0);
    EXPECT_NEAR(number(cells[{2, 8}]), 250.0, 1e-3);
    EXPECT_NEAR(number(cells[{2, 9}]), 350.0, 1e-3);
    EXPECT_NEAR(number(cells[{2, 10}]), 4.5, 1e-5);
    const FlutterTableSeries probe{first->Modes[0], ""};
    const Point& crossing = first->Modes[0]->FlutterPts[0];
    EXPECT_EQ(number(cells[{2, 12}]),
              PressureAltitude(double(crossing.speed), double(crossing.Mach), "knot").value());
    EXPECT_EQ(text(cells[{2, 14}]), crossing.mpf.front());

    // Without parameters: no case or mass; the typed Mach, read with its
    // comma, as a number in column 4.
    EXPECT_EQ(text(cells[{3, 1}]), "fin.evm");
    EXPECT_FALSE(cells.count({3, 2}));
    EXPECT_FALSE(cells.count({3, 3}));
    EXPECT_EQ(number(cells[{3, 4}]), 0.45);
    EXPECT_NEAR(number(cells[{3, 8}]), 300.0, 1e-3);
    EXPECT_FALSE(cells.count({3, 9})) << "one point of two: the rest of the group stays empty";
    EXPECT_EQ(number(cells[{3, 12}]), PressureAltitude(300.0, double(0.45f), "knot").value());
    EXPECT_FALSE(cells.count({3, 14}));
}

TEST(FlutterTable, NoFlutterPointLeavesTheHeadingsOnOneColumn)
{
    const auto stable = evolution("stable.evm", 1, {{200, -0.02f, 5, 0}, {300, -0.03f, 4, 0}}, false);
    int asked = 0;
    const Result<std::optional<FlutterTable>> table =
        buildFlutterTable({{stable->Modes[0], ""}}, 0.0, 700.0, [&](const std::string&) {
            ++asked;
            return std::optional<std::string>();
        });
    ASSERT_TRUE(table.ok() && table.value());
    auto cells = cellMap(*table.value());
    EXPECT_EQ(text(cells[{1, 8}]), "MPF(1)");
    EXPECT_EQ(asked, 0);
    EXPECT_FALSE(cells.count({2, 8}));
    EXPECT_EQ(number(cells[{2, 7}]), 200.0) << "the maximum damping is the first point's";

    // The mode lies above a reference damping of -0.025 at its first point
    // and crosses it once after.
    ASSERT_TRUE(buildFlutterTable({{stable->Modes[0], ""}}, -0.025, 700.0, [](const std::string&) {
                    return std::optional<std::string>("0.3");
                }).ok());
    EXPECT_EQ(stable->Modes[0]->FlutterPts.size(), 2u);
}

// An old-layout .ev2 gives no Mach number of its own (its parameter stays 0);
// its row shows the points' Mach, with which its altitude is computed.
TEST(FlutterTable, AnOldLayoutEvolutionShowsTheMachOfItsAltitudes)
{
    auto old = std::make_shared<EVM>();
    old->Path = vibrascan_test::fixtures.string();
    old->Name = "old_layout.ev2";
    ASSERT_FALSE(old->Contruct());
    ASSERT_TRUE(old->hasParam);
    ASSERT_EQ(old->Param.Mach, 0.0f);
    const Result<std::optional<FlutterTable>> table =
        buildFlutterTable({{old->Modes[0], ""}}, 0.0, 700.0, [](const std::string&) { return std::optional<std::string>(); });
    ASSERT_TRUE(table.ok() && table.value()) << (table.ok() ? "" : table.error().description);
    auto cells = cellMap(*table.value());
    ASSERT_EQ(old->Modes[0]->FlutterPts.size(), 1u);
    const Point& crossing = old->Modes[0]->FlutterPts[0];
    EXPECT_EQ(number(cells[{2, 4}]), 0.7);
    EXPECT_EQ(number(cells[{2, 10}]), PressureAltitude(double(crossing.speed), double(0.70f), "knot").value());
}

// The words a cell shows before its number: the last given for that place.
std::string boundOf(const FlutterTable& table, int row, int column)
{
    std::string bound;
    for (const TableCell& cell : table.cells)
        if (cell.row == row && cell.column == column)
            bound = cell.bound;
    return bound;
}

// A mode unstable from its first speed point reports that point as a bound,
// with the Mach number of its file or the one typed; a later crossing of the
// same mode is an ordinary one.
TEST(FlutterTable, AModeUnstableFromItsFirstPointIsReportedAsABound)
{
    const auto withMach = evolution("hump.ev2", 4,
                                    {{150, 0.01f, 9.4f, 0.8f, "A1R"},
                                     {250, -0.01f, 9.2f, 0.8f, "A1R"},
                                     {350, 0.01f, 9.0f, 0.8f, "W1B"}},
                                    true);
    const auto withoutMach = evolution("tab.evm", 2, {{150, 0.0f, 7.5f, 0}, {250, 0.02f, 7.0f, 0}}, false);
    const auto touching = evolution("touch.evm", 1, {{150, 0.0f, 6, 0}, {250, -0.02f, 6, 0}}, false);
    int asked = 0;
    const Result<std::optional<FlutterTable>> table = buildFlutterTable(
        {{withMach->Modes[0], ""}, {withoutMach->Modes[0], ""}, {touching->Modes[0], ""}}, 0.0, 700.0, [&](const std::string&) {
            ++asked;
            return std::optional<std::string>("0.7");
        });
    ASSERT_TRUE(table.ok() && table.value()) << (table.ok() ? "" : table.error().description);
    EXPECT_EQ(asked, 1);
    auto cells = cellMap(*table.value());
    // Three points at the most: speeds from column 8, frequencies from 11,
    // altitudes from 14, labels from 17.
    EXPECT_EQ(text(cells[{1, 11}]), "Flutter Frequency");

    EXPECT_EQ(number(cells[{2, 8}]), 150.0);
    EXPECT_EQ(boundOf(*table.value(), 2, 8), "at or below");
    EXPECT_EQ(number(cells[{2, 11}]), 9.4) << "the file's number, not its single-precision binary";
    EXPECT_EQ(boundOf(*table.value(), 2, 11), "");
    EXPECT_EQ(number(cells[{2, 14}]), PressureAltitude(150.0, double(0.8f), "knot").value());
    EXPECT_EQ(boundOf(*table.value(), 2, 14), "at or above") << "a lower speed is a higher altitude";
    EXPECT_EQ(text(cells[{2, 17}]), "A1R");
    EXPECT_NEAR(number(cells[{2, 9}]), 200.0, 1e-3);
    EXPECT_EQ(boundOf(*table.value(), 2, 9), "");
    EXPECT_NEAR(number(cells[{2, 10}]), 300.0, 1e-3);
    EXPECT_EQ(boundOf(*table.value(), 2, 16), "");

    EXPECT_EQ(number(cells[{3, 4}]), 0.7);
    EXPECT_EQ(number(cells[{3, 8}]), 150.0);
    EXPECT_EQ(boundOf(*table.value(), 3, 8), "at or below");
    EXPECT_EQ(number(cells[{3, 11}]), 7.5);
    EXPECT_EQ(number(cells[{3, 14}]), PressureAltitude(150.0, double(0.7f), "knot").value());
    EXPECT_EQ(boundOf(*table.value(), 3, 14), "at or above");
    EXPECT_FALSE(cells.count({3, 9}));

    EXPECT_FALSE(cells.count({4, 8})) << "touching the level and returning is no flutter";
}

// A typed Mach number that is no number, or not above 0, stops the table with
// its error; a negative one is not taken for its size.
TEST(FlutterTable, ATypedMachThatIsNoNumberOrNotAboveZeroStopsTheTable)
{
    const auto fin = evolution("fin.evm", 3, {{250, -0.01f, 8, 0}, {350, 0.01f, 9, 0}}, false);
    const struct {
        const char* typed;
        int error;
    } answers[] = {
        {"", errnum::TypeMismatch},     {"x", errnum::TypeMismatch},
        {"-0.8", errnum::InvalidArgument}, {"0", errnum::InvalidArgument},
        {"-0", errnum::InvalidArgument},   {"-1e-9", errnum::InvalidArgument},
    };
    for (const auto& answer : answers) {
        SCOPED_TRACE(answer.typed);
        const Result<std::optional<FlutterTable>> table = buildFlutterTable(
            {{fin->Modes[0], ""}}, 0.0, 700.0, [&](const std::string&) { return std::optional<std::string>(answer.typed); });
        ASSERT_FALSE(table.ok());
        EXPECT_EQ(table.error().number, answer.error);
        if (answer.error == errnum::InvalidArgument) {
            EXPECT_NE(table.error().description.find("the Mach number typed for fin.evm is not above 0 (" +
                                                     std::string(answer.typed) + ")"),
                      std::string::npos)
                << table.error().description;
        }
    }
    // Cancelled, the question gives no table and no error.
    const Result<std::optional<FlutterTable>> cancelled =
        buildFlutterTable({{fin->Modes[0], ""}}, 0.0, 700.0, [](const std::string&) { return std::optional<std::string>(); });
    ASSERT_TRUE(cancelled.ok());
    EXPECT_FALSE(cancelled.value());
}

// Each file without Mach numbers is asked for once, by its name, however many
// of its curves flutter and in whatever order they are plotted; its answer
// serves its own rows only, a file with Mach numbers keeps its own.
TEST(FlutterTable, TheMachIsAskedOnceForEachFileThatLacksItAndServesItsCurvesOnly)
{
    const std::vector<Sample> crossing = {{250, -0.01f, 8, 0}, {350, 0.01f, 9, 0}};
    const auto low = evolution("run_m060.evm", 1, crossing, false);
    const auto high = evolution("run_m080.evm", 1, crossing, false);
    const auto given = evolution("run_m070.ev2", 1, {{250, -0.01f, 8, 0.7f}, {350, 0.01f, 9, 0.7f}}, true);
    for (const auto& file : {low, high}) {
        const std::shared_ptr<AeMode> second = evolution(file->Name, 2, crossing, false)->Modes[0];
        second->Parent = file;
        file->Modes.push_back(second);
    }
    const std::map<std::string, std::string> answers = {{"run_m060.evm", "0.6"}, {"run_m080.evm", "0,8"}};
    std::vector<std::string> asked;
    const Result<std::optional<FlutterTable>> table = buildFlutterTable(
        {{low->Modes[0], ""}, {high->Modes[0], ""}, {given->Modes[0], ""}, {low->Modes[1], ""}, {high->Modes[1], ""}},
        0.0, 700.0, [&](const std::string& name) {
            asked.push_back(name);
            return std::optional<std::string>(answers.at(name));
        });
    ASSERT_TRUE(table.ok() && table.value()) << (table.ok() ? "" : table.error().description);
    EXPECT_EQ(asked, (std::vector<std::string>{"run_m060.evm", "run_m080.evm"}));

    auto cells = cellMap(*table.value());
    const struct {
        int row;
        const char* file;
        double mach;
    } rows[] = {{2, "run_m060.evm", 0.6}, {3, "run_m080.evm", 0.8}, {4, "run_m070.ev2", 0.7},
                {5, "run_m060.evm", 0.6}, {6, "run_m080.evm", 0.8}};
    for (const auto& r : rows) {
        SCOPED_TRACE(r.row);
        EXPECT_EQ(text(cells[{r.row, 1}]), r.file);
        EXPECT_EQ(number(cells[{r.row, 4}]), r.mach);
        const double speed = number(cells[{r.row, 8}]);
        EXPECT_NEAR(speed, 300.0, 1e-3);
        EXPECT_EQ(number(cells[{r.row, 10}]), PressureAltitude(speed, double(float(r.mach)), "knot").value());
    }
}

// The examples with mode 1's damping at 400 kn printed as 0: the flutter speed
// is that point's, in either file layout.
TEST_F(FlutterTableFiles, AFlutterPointOnASpeedPointIsReportedFromEitherLayout)
{
    const std::filesystem::path examples =
        std::filesystem::path(FIXTURES_DIR).parent_path().parent_path() / "examples" / "vibrascan";
    const struct {
        const char* name;
        std::string damping, onLevel;  // the 400 kn point of mode 1 before and after
        double frequency;
    } cases[] = {
        {"tp100_sym_hf_soft_aileron.ev2", "|400.00|-0.00528|", "|400.00|0.00000|", 3.3917},
        {"tp100_sym_hf.evm", "  400.000 5.27903E-03", "  400.000 0.00000E+00", 3.392},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        std::string text = read(examples / c.name);
        const std::size_t at = text.find(c.damping);
        ASSERT_NE(at, std::string::npos);
        text.replace(at, c.damping.size(), c.onLevel);
        auto evolution = std::make_shared<EVM>();
        evolution->Path = folder.string();
        evolution->Name = write(c.name, text).filename().string();
        ASSERT_FALSE(evolution->Contruct());

        // The .ev2 points give Mach 0.8; it is typed for the .evm.
        const Result<std::optional<FlutterTable>> table = buildFlutterTable(
            {{evolution->Modes[0], ""}}, 0.0, 700.0, [](const std::string&) { return std::optional<std::string>("0.8"); });
        ASSERT_TRUE(table.ok() && table.value()) << (table.ok() ? "" : table.error().description);
        auto cells = cellMap(*table.value());
        ASSERT_TRUE(cells.count({2, 8})) << "no flutter point";
        EXPECT_EQ(number(cells[{2, 8}]), 400.0);
        EXPECT_EQ(number(cells[{2, 9}]), c.frequency) << "as the file writes it";
        EXPECT_EQ(number(cells[{2, 10}]), PressureAltitude(400.0, double(0.8f), "knot").value());
    }
}

// The Mach numbers of an .ev2 file, its header's and its rows', reach the
// workbook as the file writes them, not as their single-precision binary.
TEST_F(FlutterTableFiles, MachNumbersAreWrittenAsTheFileGivesThem)
{
    const std::filesystem::path examples =
        std::filesystem::path(FIXTURES_DIR).parent_path().parent_path() / "examples" / "vibrascan";
    auto evolution = std::make_shared<EVM>();
    evolution->Path = examples.string();
    evolution->Name = "tp100_sym_hf_soft_aileron.ev2";
    ASSERT_FALSE(evolution->Contruct());
    // Mode 1 crosses g = 0 (the rows' Mach number), mode 2 does not (the header's).
    const Result<std::optional<FlutterTable>> table =
        buildFlutterTable({{evolution->Modes[0], ""}, {evolution->Modes[1], ""}}, 0.0, 700.0,
                          [](const std::string&) { return std::optional<std::string>(); });
    ASSERT_TRUE(table.ok() && table.value()) << (table.ok() ? "" : table.error().description);
    auto cells = cellMap(*table.value());
    ASSERT_FALSE(evolution->Modes[0]->FlutterPts.empty());
    ASSERT_TRUE(evolution->Modes[1]->FlutterPts.empty());
    EXPECT_EQ(number(cells[{2, 4}]), 0.8);
    EXPECT_EQ(number(cells[{3, 4}]), 0.8);
    // So do the maximum dampings, which are numbers of the file too.
    EXPECT_EQ(number(cells[{2, 6}]), 0.16871);
    EXPECT_EQ(number(cells[{3, 6}]), -0.03);

    const std::filesystem::path file = folder / "mach.xlsx";
    ASSERT_FALSE(writeFlutterWorkbook(*table.value(), file));
    const std::string xml = unzipped(file, "xl/worksheets/sheet1.xml");
    EXPECT_NE(xml.find("<c r=\"D2\"><v>0.8</v></c>"), std::string::npos) << xml;
    EXPECT_NE(xml.find("<c r=\"D3\"><v>0.8</v></c>"), std::string::npos) << xml;
}

// A mode that reaches the level at its last speed point reports that point as
// the end of the computed range, the mirror of a mode unstable from its first:
// at that speed or above, so at its altitude or below, in the table and the
// workbook.
TEST_F(FlutterTableFiles, AModeReachingTheLevelAtItsLastPointIsReportedAsTheEndOfTheRange)
{
    const auto reaching = evolution("reach.ev2", 3,
                                    {{150, -0.02f, 9.4f, 0.8f, "A1R"},
                                     {250, -0.01f, 9.2f, 0.8f, "A1R"},
                                     {350, 0.0f, 9.1f, 0.8f, "W1B"}},
                                    true);
    const auto returning = evolution("back.ev2", 4, {{150, 0.01f, 7.5f, 0.8f, "F1V"}, {250, 0.0f, 7.2f, 0.8f, "F1V"}},
                                     true);
    const Result<std::optional<FlutterTable>> table =
        buildFlutterTable({{reaching->Modes[0], ""}, {returning->Modes[0], ""}}, 0.0, 700.0,
                          [](const std::string&) { return std::optional<std::string>(); });
    ASSERT_TRUE(table.ok() && table.value()) << (table.ok() ? "" : table.error().description);
    auto cells = cellMap(*table.value());
    // Two points at the most: speeds from column 8, frequencies from 10,
    // altitudes from 12, labels from 14.
    EXPECT_EQ(number(cells[{2, 8}]), 350.0);
    EXPECT_EQ(boundOf(*table.value(), 2, 8), "at or above");
    EXPECT_EQ(number(cells[{2, 10}]), 9.1);
    EXPECT_EQ(boundOf(*table.value(), 2, 10), "");
    EXPECT_EQ(number(cells[{2, 12}]), PressureAltitude(350.0, double(0.8f), "knot").value());
    EXPECT_EQ(boundOf(*table.value(), 2, 12), "at or below") << "a higher speed is a lower altitude";
    EXPECT_EQ(text(cells[{2, 14}]), "W1B");
    EXPECT_FALSE(cells.count({2, 9}));

    // Unstable from the first point and back on the level at the last: both ends.
    EXPECT_EQ(number(cells[{3, 8}]), 150.0);
    EXPECT_EQ(boundOf(*table.value(), 3, 8), "at or below");
    EXPECT_EQ(boundOf(*table.value(), 3, 12), "at or above");
    EXPECT_EQ(number(cells[{3, 9}]), 250.0);
    EXPECT_EQ(boundOf(*table.value(), 3, 9), "at or above");
    EXPECT_EQ(boundOf(*table.value(), 3, 13), "at or below");

    const std::filesystem::path file = folder / "ends.xlsx";
    ASSERT_FALSE(writeFlutterWorkbook(*table.value(), file));
    const std::string xml = unzipped(file, "xl/worksheets/sheet1.xml xl/styles.xml");
    EXPECT_NE(xml.find("<c r=\"H2\" s=\""), std::string::npos) << xml;
    EXPECT_NE(xml.find("<v>350</v>"), std::string::npos) << xml;
    EXPECT_NE(xml.find("formatCode=\"&quot;at or above &quot;General\""), std::string::npos) << xml;
    EXPECT_NE(xml.find("formatCode=\"&quot;at or below &quot;General\""), std::string::npos) << xml;
}

TEST_F(FlutterTableFiles, WorkbookHoldsTheCellsInTheirTypes)
{
    FlutterTable table;
    table.cells = {{1, 1, std::string("Modal Evolution")},
                   {2, 5, std::int32_t(7)},
                   {2, 8, 251.25},
                   {1, 8, std::string("Flutter Speed")},
                   {1, 8, std::string("MPF(1)")},
                   {3, 8, 150.0, "at or below"}};
    const std::filesystem::path file = folder / "flutter table.xlsx";
    ASSERT_FALSE(writeFlutterWorkbook(table, file));
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator(folder), {}), 1) << "a temporary file left";

    const std::string xml = unzipped(file, "xl/worksheets/sheet1.xml xl/sharedStrings.xml xl/styles.xml");
    EXPECT_NE(xml.find("<c r=\"E2\"><v>7</v></c>"), std::string::npos) << xml;
    EXPECT_NE(xml.find("<c r=\"H2\"><v>251.25</v></c>"), std::string::npos);
    EXPECT_NE(xml.find("<c r=\"A1\" t=\"s\">"), std::string::npos);
    EXPECT_NE(xml.find("Modal Evolution"), std::string::npos);
    EXPECT_NE(xml.find("MPF(1)"), std::string::npos);
    EXPECT_EQ(xml.find("Flutter Speed"), std::string::npos) << "replaced by the later heading";
    // A bound stays a number, shown with its words.
    EXPECT_NE(xml.find("<c r=\"H3\" s=\"1\"><v>150</v></c>"), std::string::npos) << xml;
    EXPECT_NE(xml.find("formatCode=\"&quot;at or below &quot;General\""), std::string::npos);

    const Status refused = writeFlutterWorkbook(table, folder / "no such folder" / "t.xlsx");
    ASSERT_TRUE(refused);
    EXPECT_EQ(refused->number, errnum::FileAccess);
}

// A workbook its owner made read-only is not written over: the table is
// refused, naming it, and nothing is written, no temporary file either. Made
// writable, it is replaced.
TEST_F(FlutterTableFiles, AReadOnlyWorkbookIsNotWrittenOver)
{
    FlutterTable table;
    table.cells = {{1, 1, std::string("Modal Evolution")}};
    const std::filesystem::path file = write("flutter.xlsx", "kept");
    std::filesystem::permissions(file, std::filesystem::perms(0444));

    const Status refused = writeFlutterWorkbook(table, file);
    ASSERT_TRUE(refused);
    EXPECT_EQ(refused->number, errnum::FileAccess);
    EXPECT_TRUE(refused->description.ends_with(": Cannot write \"" + file.string() + "\": the file is read-only."))
        << refused->description;
    EXPECT_EQ(read(file), "kept");
    EXPECT_EQ(std::filesystem::status(file).permissions(), std::filesystem::perms(0444));
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator(folder), {}), 1);

    std::filesystem::permissions(file, std::filesystem::perms(0644));
    ASSERT_FALSE(writeFlutterWorkbook(table, file));
    EXPECT_NE(unzipped(file, "xl/sharedStrings.xml").find("Modal Evolution"), std::string::npos);
}
