/*
 * Tests for the readers of spanwise CL and XCP curves, tunnel pressures and unsteady tunnel
 * pressures. Each test writes a table into a per-test temporary folder, or uses a fixture, then
 * checks the model fields the reader fills and the messages recorded by RecordingUi.
 * ReferenceFiles gives each test a fresh folder and a model with the wing selected. UnsteadyTunnel
 * adds four wing boxes and fills the unsteady matrix with -9 everywhere, so cells a read leaves
 * alone can be told from those it wrote. The last test counts memory requests to bound what each
 * record line costs.
 */
#include <cctype>
#include <cmath>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <random>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "common/numbers.h"
#include "common/text_format.h"
#include "model/aero_model_data.h"
#include "model/matrix_shape.h"
#include "model/reference_files.h"
#include "model/unsteady_tunnel_file.h"
#include "tests/aero/box_test_models.h"
#include "tests/model/largest_allocation.h"
#include "tests/support/recording_ui.h"
#include "tests/support/tabbed_cards.h"

using namespace aero;
namespace fs = std::filesystem;

namespace {

const fs::path fixtures = fs::path(FIXTURES_DIR) / "reference";

// A record as the CFD tab writes it.
std::string record(const char* keyword, int n, double x, double y, double z, double value)
{
    // The keyword fills columns 1-8 and each number takes the next 8 columns: n 9-16, x 17-24, y
    // 25-32, z 33-40, the value 41-48. These are the columns the refusal messages name.
    return common::cformat("%-8s%8i%8.3f%8.3f%8.3f%8.3f\n", keyword, n, x, y, z, value);
}

class ReferenceFiles : public ::testing::Test {
protected:
    void SetUp() override
    {
        // The folder name joins the process id and the test name, so concurrent runs and separate
        // tests never share files; TearDown removes the folder.
        folder = fs::temp_directory_path() /
                 ("reference_" + std::to_string(::getpid()) + "_" +
                  ::testing::UnitTest::GetInstance()->current_test_info()->name());
        fs::create_directories(folder);
        model.ui = &ui;
        model.selectedComponent = component::Wing;
    }
    void TearDown() override { fs::remove_all(folder); }

    fs::path write(const std::string& name, const std::string& text)
    {
        const fs::path path = folder / name;
        // Binary mode writes the text's line ends exactly as given.
        std::ofstream(path, std::ios::binary) << text;
        return path;
    }

    fs::path folder;
    AeroModelData model;
    testing_support::RecordingUi ui;
};

}  // namespace

TEST_F(ReferenceFiles, SpanwiseCurvesSkipCommentsAndTakeTheSurfacesStation)
{
    // A single preset weight of 3.0 must become five weights of 1.0, one per record read: the read
    // replaces the weights along with the curve.
    model.refClWeights[WingSurface] = {3.0};
    ASSERT_TRUE(readSpanClFile(model, fixtures / "wing_CL.dat"));
    const std::vector<StationValue>& cl = model.refClCurves[WingSurface];
    ASSERT_EQ(cl.size(), 5u);  // the "$" line names CL but is no record
    EXPECT_EQ(cl[0].station, -15.0);
    // Values are stored rounded to single precision, so 0.3 is compared with its single-precision
    // value, not with the double 0.3.
    EXPECT_EQ(cl[0].value, common::toSingle(0.3));
    EXPECT_EQ(cl[4].station, -3.0);
    EXPECT_EQ(model.refClWeights[WingSurface], std::vector<double>(5, 1.0));

    ASSERT_TRUE(readSpanXcpFile(model, fixtures / "wing_XCA.dat"));
    ASSERT_EQ(model.refXcpCurves[WingSurface].size(), 5u);
    EXPECT_EQ(model.refXcpCurves[WingSurface][1].value, 28.5);

    // The vertical tail reads its station from z; the wing keeps its curve.
    model.selectedComponent = component::VerticalTail;
    ASSERT_TRUE(readSpanClFile(model, fixtures / "vtail_CL.dat"));
    const std::vector<StationValue>& fin = model.refClCurves[VerticalTailSurface];
    ASSERT_EQ(fin.size(), 3u);
    EXPECT_EQ(fin[0].station, 2.0);
    EXPECT_EQ(fin[2].station, 6.0);
    EXPECT_EQ(model.refClCurves[WingSurface].size(), 5u);
    EXPECT_TRUE(ui.messages.empty());
}

TEST_F(ReferenceFiles, RecordsTypedWithTabsReadAsTheirFixedColumns)
{
    ASSERT_TRUE(readSpanClFile(model, fixtures / "wing_CL.dat"));
    const std::vector<StationValue> fixed = model.refClCurves[WingSurface];
    std::ifstream in(fixtures / "wing_CL.dat", std::ios::binary);
    const std::string tabbed = testing_support::tabbedCards(
        std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()));
    // Checks that the conversion really produced tabbed fields, so the read below is not simply of
    // the fixed-column file again.
    ASSERT_NE(tabbed.find("CL\t1\t12.000\t-15.000\t"), std::string::npos);
    ASSERT_TRUE(readSpanClFile(model, write("tabbed_CL.dat", tabbed))) << ui.messages.at(0).text;
    const std::vector<StationValue>& read = model.refClCurves[WingSurface];
    ASSERT_EQ(read.size(), fixed.size());
    for (std::size_t i = 0; i < fixed.size(); ++i) {
        EXPECT_EQ(read[i].station, fixed[i].station);
        EXPECT_EQ(read[i].value, fixed[i].value);
    }
}

TEST_F(ReferenceFiles, RefusedFilesLeaveTheModelAsItWas)
{
    // A five-record curve is loaded first, and every refused case below must leave those five
    // records and five weights in place.
    ASSERT_TRUE(readSpanClFile(model, fixtures / "wing_CL.dat"));
    const struct {
        const char* what;
        fs::path path;
        ComponentCode component;
        const char* told;
    } cases[] = {
        {"missing file", folder / "none.dat", component::Wing, "Cannot open"},
        {"value not a number", fixtures / "bad_value_CL.dat", component::Wing, "line 3: the value (columns 41-48) is not a number"},
        {"no record", write("empty.dat", "$ CL comment only\nnothing here\n"), component::Wing, "has no CL line"},
        {"short record", write("short.dat", "CL             1  12.000 -15.000\n"), component::Wing, "the value (columns 41-48) is missing"},
        {"NaN value", write("nan.dat", record("CL", 1, 12, -15, 0, std::nan(""))), component::Wing,
         "line 1: the value (columns 41-48) is not a finite number: \"nan\""},
        {"value beyond single precision", write("huge.dat", "CL             1  12.000 -15.000   0.000 1.0E+39\n"),
         component::Wing, "line 1: the value (columns 41-48) is beyond single precision: \"1.0E+39\""},
        {"no main surface", fixtures / "wing_CL.dat", component::Aileron, "Selecionar ASA, HTAIL, VTAIL"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        ui.messages.clear();
        model.selectedComponent = c.component;
        EXPECT_FALSE(readSpanClFile(model, c.path));
        ASSERT_EQ(ui.messages.size(), 1u);
        EXPECT_NE(ui.messages[0].text.find(c.told), std::string::npos) << ui.messages[0].text;
        EXPECT_EQ(model.refClCurves[WingSurface].size(), 5u);
        EXPECT_EQ(model.refClWeights[WingSurface].size(), 5u);
    }

    // A CL file holds no TUNEL record, so the tunnel read is refused and neither the block count
    // of 7 nor the empty point list may change.
    model.selectedComponent = component::Wing;
    model.tunnelBlockCount = 7;
    EXPECT_FALSE(readTunnelPressures(model, write("cl.dat", record("CL", 1, 0, 0, 0, 1))));
    EXPECT_EQ(model.tunnelBlockCount, 7);
    EXPECT_TRUE(model.tunnelPoints[WingSurface].empty());
}

TEST_F(ReferenceFiles, TunnelPointsSortAlongTheSpanByExchange)
{
    // Equal keys do not keep their order: C, B, A and A, B, P.
    const auto order = [&](std::vector<TunnelPoint> points) {
        model.tunnelPoints[WingSurface] = points;
        sortTunnelPoints(model);
        std::string names;
        for (const TunnelPoint& p : model.tunnelPoints[WingSurface])
            names += static_cast<char>(p.value);
        return names;
    };
    // Keys by y are 1, 1, 0. C moves to the front, and A and B come out as B, A: the equal pair
    // does not keep its input order.
    EXPECT_EQ(order({{0, 1, 0, 'A'}, {0, 1, 0, 'B'}, {0, 0, 0, 'C'}}), "CBA");
    EXPECT_EQ(order({{0, 3, 0, 'P'}, {0, 1, 0, 'A'}, {0, 1, 0, 'B'}}), "ABP");
    EXPECT_EQ(model.workingTunnelPoints.size(), 3u);

    // The vertical tail runs from the top down.
    model.selectedComponent = component::VerticalTail;
    model.tunnelPoints[VerticalTailSurface] = {{0, 0, 1, 1}, {0, 0, 5, 5}, {0, 0, 3, 3}};
    sortTunnelPoints(model);
    const std::vector<TunnelPoint>& fin = model.tunnelPoints[VerticalTailSurface];
    EXPECT_EQ(fin[0].z, 5.0);
    EXPECT_EQ(fin[1].z, 3.0);
    EXPECT_EQ(fin[2].z, 1.0);
}

TEST_F(ReferenceFiles, TunnelFileSetsOneBlockPer500Points)
{
    // A fixed seed gives the same points on every run, so a failure can be repeated.
    std::mt19937 random(3);
    std::uniform_real_distribution<double> unit(0.0, 1.0);
    for (int count : {1200, 499}) {
        std::string text = "$ TUNEL points of the wing\n";
        for (int k = 0; k < count; ++k)
            text += record("TUNEL", k + 1, 10 + 4 * unit(random), -1.5 - 13.5 * unit(random), 0.0, unit(random));
        ASSERT_TRUE(readTunnelPressures(model, write("tunnel.dat", text)));
        EXPECT_EQ(model.tunnelPoints[WingSurface].size(), static_cast<std::size_t>(count));
        // Blocks are count / 500 rounded down, but never fewer than one: 1200 points give 2
        // blocks, 499 give 1.
        EXPECT_EQ(model.tunnelBlockCount, count / 500 ? count / 500 : 1);
        EXPECT_TRUE(std::is_sorted(model.tunnelPoints[WingSurface].begin(), model.tunnelPoints[WingSurface].end(),
                                   [](const TunnelPoint& a, const TunnelPoint& b) { return a.y < b.y; }));
    }
    // One progress total is recorded per read, equal to the number of records in that file.
    EXPECT_EQ(ui.progressTotals, (std::vector<unsigned>{1200, 499}));
    EXPECT_TRUE(ui.messages.empty());
}

namespace {

class UnsteadyTunnel : public ReferenceFiles {
protected:
    void SetUp() override
    {
        ReferenceFiles::SetUp();
        // Four wing boxes of 1 x 1 from y = -2 to 2: centres at y = -1.5 ... 1.5.
        testing_support::flatWing(model, 4.0, 1.0, 4, 1);
        for (AeroBox& box : model.boxes) {
            for (Point3* p : {&box.corner1, &box.corner2, &box.corner3, &box.corner4})
                (*p)[1] -= 2.0;
            testing_support::completeBox(box);
        }
        model.modeCount = 3;
        // Two blocks of modeCount + 15 = 18 columns, 36 in all. Every cell is set to -9 so any
        // cell a read writes can be told apart.
        resizeZeroed(model.unsteadyTunnelCp, 4, 2 * 18);
        for (alglib::ae_int_t b = 0; b < 4; ++b)
            for (alglib::ae_int_t c = 0; c < 36; ++c)
                model.unsteadyTunnelCp[b][c] = alglib::complex(-9.0, -9.0);
    }

    std::string unsteadyRecord(int n, double x, double y, double z, double re, double im)
    {
        // Like record but with four decimals and one more field: the real part fills columns 41-48
        // and the imaginary part 49-56.
        return common::cformat("%-8s%8i%8.4f%8.4f%8.4f%8.4f%8.4f\n", "TUNEL", n, x, y, z, re, im);
    }
};

}  // namespace

TEST_F(UnsteadyTunnel, InverseDistanceOntoLeftBoxCentres)
{
    // Box centres (0.5, -1.5), (0.5, -0.5), (0.5, 0.5), (0.5, 1.5): a model of
    // size 4, whose boxes reach 0.06 x 4 = 0.24. Box 1 sees two points,
    // 0.125 and 0.1875 away, weighted 1 / d^4.
    const std::string weighted =
        unsteadyRecord(1, 0.625, -0.5, 0.0, 1.0, 2.0) + unsteadyRecord(2, 0.5, -0.3125, 0.0, 4.0, 0.0);
    // Block 1 of modeCount + 15 = 18 columns, case column 15, mode 2: column 34.
    ASSERT_TRUE(readUnsteadyTunnelFile(model, 1, 0, 15, 1, write("u.dat", weighted)));
    // Distances 0.125 and 0.1875 stand in the ratio 1 : 1.5, so with weights 1 / d^4 the second
    // point weighs 1 / 1.5^4 of the first. The real part is then (1 + 4w) / (1 + w) and the
    // imaginary part 2 / (1 + w).
    const double w = 1.0 / std::pow(1.5, 4);
    EXPECT_NEAR(model.unsteadyTunnelCp[1][34].x, (1.0 + 4.0 * w) / (1.0 + w), 1e-12);
    EXPECT_NEAR(model.unsteadyTunnelCp[1][34].y, 2.0 / (1.0 + w), 1e-12);
    // Boxes right of the plane of symmetry are left to the mirror operations,
    // and other columns keep their values.
    EXPECT_EQ(model.unsteadyTunnelCp[2][34].x, -9.0);
    EXPECT_EQ(model.unsteadyTunnelCp[1][33].x, -9.0);

    // A point within the position tolerance (3e-5 x 4) of a centre is taken
    // alone, whatever lies near.
    const std::string alone = unsteadyRecord(1, 0.5, -1.45, 0.0, 100.0, 100.0) +
                              unsteadyRecord(2, 0.5, -1.5001, 0.0, 2.0, -1.0);
    // The second point lies 0.0001 from box 0's centre, within 1.2e-4, so its values are taken
    // exactly. The first point, 0.05 away and well within reach, adds nothing.
    ASSERT_TRUE(readUnsteadyTunnelFile(model, 0, 0, 0, 0, write("u.dat", alone)));
    EXPECT_EQ(model.unsteadyTunnelCp[0][0].x, 2.0);
    EXPECT_EQ(model.unsteadyTunnelCp[0][0].y, -1.0);
}

TEST_F(UnsteadyTunnel, BoxBeyondReachKeepsItsValue)
{
    // The nearest point is 1.15 from box 0, beyond its reach of 0.24, and 0.15
    // from box 1.
    ASSERT_TRUE(
        readUnsteadyTunnelFile(model, 0, 0, 2, 0, write("u.dat", unsteadyRecord(1, 0.5, -0.35, 0.0, 3.0, 1.0))));
    EXPECT_EQ(model.unsteadyTunnelCp[0][2].x, -9.0);
    EXPECT_NEAR(model.unsteadyTunnelCp[1][2].x, 3.0, 1e-12);

    // The vertical tail measures in x and z: the same point now lies at z = 0.
    for (AeroBox& box : model.boxes)
        box.componentCode = component::Rudder;
    // Measured in x and z, a point at x = 0.5 and z = 0 sits on every box centre, because the flat
    // boxes all lie at z = 0, whatever the point's y of 9.
    ASSERT_TRUE(readUnsteadyTunnelFile(model, 0, 2, 3, 0, write("u.dat", unsteadyRecord(1, 0.5, 9.0, 0.0, 5.0, 1.0))));
    EXPECT_EQ(model.unsteadyTunnelCp[0][3].x, 5.0);
    EXPECT_EQ(model.unsteadyTunnelCp[1][3].x, 5.0);
}

// A file of a surface reaches its control surface and that surface's tab, as
// the lines of a reference file along the whole chord hold them.
TEST_F(UnsteadyTunnel, EachSurfaceTakesItsControlSurfaceAndTab)
{
    using namespace component;
    // Surface 0 takes the wing, its aileron and the aileron tab; surface 1 takes the elevator tab;
    // surface 2 takes the rudder and the rudder tab. Any other code is left alone.
    const struct {
        std::uint32_t surface;
        ComponentCode code;
        bool taken;
    } cases[] = {
        {0, Wing, true},           {0, Aileron, true},       {0, AileronTab, true},  {0, HorizontalTail, false},
        {0, ElevatorTab, false},   {0, HorizontalEngine, false}, {1, ElevatorTab, true}, {1, AileronTab, false},
        {2, RudderTab, true},      {2, Rudder, true},        {2, AileronTab, false},
    };
    const fs::path path = write("u.dat", unsteadyRecord(1, 0.5, -1.5, 0.0, 3.0, 1.0));
    for (const auto& c : cases) {
        model.boxes[0].componentCode = c.code;
        // The cell is reset to -9 before each case, so a value of 3 can only come from that case's
        // read.
        model.unsteadyTunnelCp[0][4] = alglib::complex(-9.0, -9.0);
        ASSERT_TRUE(readUnsteadyTunnelFile(model, 0, c.surface, 4, 0, path));
        EXPECT_EQ(model.unsteadyTunnelCp[0][4].x, c.taken ? 3.0 : -9.0) << c.surface << " " << c.code;
    }
}

TEST_F(UnsteadyTunnel, RefusesAColumnOutsideTheMatrix)
{
    const fs::path path = write("u.dat", unsteadyRecord(1, 0.5, -1.5, 0.0, 3.0, 1.0));
    // Block 2 starts at column 2 × 18 = 36, one past the last column, 35.
    EXPECT_FALSE(readUnsteadyTunnelFile(model, 2, 0, 0, 0, path));  // column 36 of 36
    EXPECT_FALSE(readUnsteadyTunnelFile(model, 0, 3, 0, 0, path));  // no surface 3
    EXPECT_EQ(ui.messages.size(), 2u);
    EXPECT_EQ(model.unsteadyTunnelCp[0][0].x, -9.0);
}

TEST_F(UnsteadyTunnel, RefusesAModeBeyondItsBlockNamingTheFileAndTheMode)
{
    // Three modes: blocks of 18 columns, the mode columns 15-17 of each.
    const fs::path path = write("WING_MODE_004.dat", unsteadyRecord(1, 0.5, -1.5, 0.0, 3.0, 1.0));
    const struct {
        std::uint32_t block, caseColumn, offset;
        const char* told;  // null: read
    } cases[] = {
        {0, 15, 2, nullptr},
        {0, 15, 3, "it is the file of mode 4, but the modes read are 1 to 3."},  // column 18: block 1, case 0
        {0, 15, 19, "it is the file of mode 20, but the modes read are 1 to 3."},  // column 34: block 1, mode 2
        {0, 14, 4, "it is the file of mode 4,"},
        {1, 15, 3, "it is the file of mode 4,"},  // past the last column
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.block << " " << c.caseColumn << " " << c.offset);
        ui.messages.clear();
        const bool read = readUnsteadyTunnelFile(model, c.block, 0, c.caseColumn, c.offset, path);
        if (!c.told) {
            EXPECT_TRUE(read);
            // Case column 15 plus offset 2 is column 17, the last mode column of block 0. The
            // cells are set back to -9 afterwards so the next case starts clean.
            EXPECT_EQ(model.unsteadyTunnelCp[0][17].x, 3.0);
            for (alglib::ae_int_t b = 0; b < 4; ++b)
                model.unsteadyTunnelCp[b][17] = alglib::complex(-9.0, -9.0);
            continue;
        }
        EXPECT_FALSE(read);
        ASSERT_EQ(ui.messages.size(), 1u);
        EXPECT_NE(ui.messages[0].text.find("\"" + path.string() + "\" cannot be stored: " + c.told),
                  std::string::npos)
            << ui.messages[0].text;
        // A refused mode leaves all 4 × 36 cells at -9.
        for (alglib::ae_int_t b = 0; b < 4; ++b)
            for (alglib::ae_int_t col = 0; col < 36; ++col)
                ASSERT_EQ(model.unsteadyTunnelCp[b][col].x, -9.0) << b << " " << col;
    }
}

// A keyword in another case is the keyword: no record is dropped. Text that
// merely starts with its letters is no record.
TEST_F(ReferenceFiles, KeywordsInAnyCaseAreRecords)
{
    const struct {
        const char* file;
        const char* keyword;
        std::function<std::size_t()> read;  // the records read
    } files[] = {
        {"wing_CL.dat", "CL", [&] { return readSpanClFile(model, folder / "changed.dat") ? model.refClCurves[WingSurface].size() : 0u; }},
        {"wing_XCA.dat", "XCP", [&] { return readSpanXcpFile(model, folder / "changed.dat") ? model.refXcpCurves[WingSurface].size() : 0u; }},
        {"wing_CP.dat", "TUNEL", [&] { return readTunnelPressures(model, folder / "changed.dat") ? model.tunnelPoints[WingSurface].size() : 0u; }},
    };
    for (const auto& f : files) {
        SCOPED_TRACE(f.keyword);
        std::ifstream in(fixtures / f.file, std::ios::binary);
        std::string text(std::istreambuf_iterator<char>(in), {});
        write("changed.dat", text);
        // The record count of the unchanged file is the baseline that the re-cased file must
        // match.
        const std::size_t records = f.read();
        ASSERT_GT(records, 1u);
        // The first record's keyword in lower case, the second's in mixed case.
        const std::size_t first = text.find(std::string(f.keyword) + " ");
        const std::size_t second = text.find(std::string(f.keyword) + " ", first + 1);
        for (std::size_t k = 0; k < std::strlen(f.keyword); ++k) {
            // The first keyword becomes all lower case, and the second has its odd-placed letters
            // lowered, giving mixed case such as "Cl" or "TuNeL".
            text[first + k] = static_cast<char>(std::tolower(static_cast<unsigned char>(text[first + k])));
            if (k % 2 == 1)
                text[second + k] = static_cast<char>(std::tolower(static_cast<unsigned char>(text[second + k])));
        }
        // A line that only begins with C, L and more letters is added, and it must not count as a
        // record.
        write("changed.dat", text + "Clxxx wing\n");
        ui.messages.clear();
        EXPECT_EQ(f.read(), records);
        EXPECT_TRUE(ui.messages.empty()) << ui.messages.at(0).text;
    }
}

// A point given twice, or the file's points again: the earlier stands, and the
// user hears which lines repeat which.
TEST_F(UnsteadyTunnel, RepeatedPointsAreLeftOutAndTold)
{
    // One point on box 0's centre and one 0.15 from box 1's, so each box gets a single known
    // value.
    const std::string points = unsteadyRecord(1, 0.5, -1.5, 0.0, 2.0, -1.0) + unsteadyRecord(2, 0.5, -0.35, 0.0, 3.0, 1.0);
    const struct {
        const char* what;
        std::string text;
        const char* told;
    } files[] = {
        {"a point given twice", points + unsteadyRecord(3, 0.5, -1.5, 0.0, 7.0, 7.0),
         "1 point(s) repeat the x-y position of an earlier point and were left out:\nline 3 repeats line 1"},
        {"the points again", points + points,
         "2 point(s) repeat the x-y position of an earlier point and were left out:\nline 3 repeats line 1\n"
         "line 4 repeats line 2"},
        {"in lower case", points + "tunel          3  0.5000 -1.5000  0.0000  7.0000  7.0000\n",
         "line 3 repeats line 1"},
    };
    for (const auto& f : files) {
        SCOPED_TRACE(f.what);
        ui.messages.clear();
        ASSERT_TRUE(readUnsteadyTunnelFile(model, 0, 0, 0, 0, write("u.dat", f.text)));
        // The earlier point's 2.0 is kept, not the repeat's 7.0, and the read still succeeds, only
        // adding a warning.
        EXPECT_EQ(model.unsteadyTunnelCp[0][0].x, 2.0);
        EXPECT_NEAR(model.unsteadyTunnelCp[1][0].x, 3.0, 1e-12);
        ASSERT_EQ(ui.messages.size(), 1u);
        EXPECT_EQ(ui.messages[0].icon, common::MessageIcon::Warning);
        EXPECT_NE(ui.messages[0].text.find(f.told), std::string::npos) << ui.messages[0].text;
    }
}

// A record line costs its numbers, not a place spelt out for a message that
// is never shown: reading four times the lines makes no more requests for
// memory than the list of records growing.
TEST_F(ReferenceFiles, RecordLinesAreReadWithoutBuildingAMessageEach)
{
    const auto clFile = [&](int records) {
        std::string text = "$ spanwise CL\n";
        for (int n = 1; n <= records; ++n)
            text += record("CL", n, 13.5, -0.01 * n, 0.8, 4.0);
        // Station y steps by -0.01 per record, so no two records share a station.
        return write("cl_" + std::to_string(records) + ".dat", text);
    };
    const auto requests = [&](const fs::path& file) {
        const std::size_t before = testing_support::allocationCount();
        EXPECT_TRUE(readSpanClFile(model, file));
        return testing_support::allocationCount() - before;
    };
    const std::size_t records = 2000;
    const fs::path small = clFile(records), large = clFile(4 * records);
    const std::size_t smallRequests = requests(small), largeRequests = requests(large);
    // Reading 6000 more lines may cost fewer than 200 more memory requests, far fewer than one per
    // line, leaving room only for the growth of the record list.
    EXPECT_LT(largeRequests - smallRequests, records / 10) << smallRequests << " requests against " << largeRequests;
}
