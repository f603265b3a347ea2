// The WKK tab's commands without widgets: flags from its lists, the fitted
// correction files, the Force file, the family of scaled factor files and the
// conversion of a folder of factor files.

#include <array>
#include <bit>
#include <cmath>
#include <cstdint>
#include <limits>
#include <random>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "aero/box_vlm_aic.h"
#include "aero/case_coefficients.h"
#include "aero/case_columns.h"
#include "aero/global_coefficients.h"
#include "aero/hinge_moments.h"
#include "aero/steady_comparison_tables.h"
#include "aero/strip_coefficients.h"
#include "aero/wkk_commands.h"
#include "aero/wkk_from_factors.h"
#include "common/numbers.h"
#include "common/writer_lock.h"
#include "model/aero_model_data.h"
#include "model/correction_dmi_cards.h"
#include "model/dmi_cards.h"
#include "model/components.h"
#include "model/matrix_shape.h"
#include "model/strips.h"
#include "tests/aero/box_test_models.h"
#include "tests/support/recording_ui.h"
#include "tests/support/temp_folder.h"

using namespace aero;
using alglib::ae_int_t;
using alglib::real_2d_array;
namespace fs = std::filesystem;

namespace {

std::vector<int> flagsOf(std::initializer_list<int> selected, std::size_t size)
{
    std::vector<int> flags(size, 0);
    for (int f : selected)
        flags[static_cast<std::size_t>(f)] = 1;
    return flags;
}

std::vector<int> setFlags(const ModeFlags& flags)
{
    std::vector<int> set;
    for (std::size_t k = 0; k < flags.size(); ++k)
        if (flags[k])
            set.push_back(static_cast<int>(k));
    return set;
}

}  // namespace

TEST(WkkFlags, FitCasesAreFoundAsSubstringsOfEveryItem)
{
    const struct {
        std::vector<std::string> items;
        std::vector<int> flags;
    } cases[] = {
        {{}, flagsOf({}, 13)},
        {{"ALFA"}, flagsOf({0}, 13)},
        {{"ELEVATOR TAB"}, flagsOf({3, 8}, 13)},
        {{"AILERON TAB", "RUDDER TAB"}, flagsOf({2, 4, 7, 9}, 13)},
        {{"ROLL", "HTAIL LOCAL", "ROLL"}, flagsOf({5, 12}, 13)},
        {{"alfa", "YAW RATE"}, flagsOf({11}, 13)},
    };
    for (const auto& c : cases)
        EXPECT_EQ(fitCaseFlags(c.items), c.flags) << ::testing::PrintToString(c.items);
}

TEST(WkkFlags, UnsteadyItemsSelectTheirColumnsOfTheBlock)
{
    const struct {
        std::vector<std::string> items;
        std::vector<int> set;
    } cases[] = {
        {{"1.PITCH", "15.RUDDER TAB"}, {0, 14}},
        {{"9.PLUNG Z", "Mode 1"}, {8, 15}},
        {{"Mode     7"}, {21}},
        {{"Mode"}, {14}},
        {{"Mode 185"}, {199}},
        // Beyond the 200 flags, or no mode at all: nothing, never out of bounds.
        {{"Mode 186", "Mode 99999999999", "Mode -3"}, {}},
        {{"PITCH", "1.PITCH ", "mode 2"}, {}},
    };
    for (const auto& c : cases)
        EXPECT_EQ(setFlags(ajjModeFlags(c.items)), c.set) << ::testing::PrintToString(c.items);
}

TEST(WkkExtremes, DiagonalAndAllEntriesFromTheFirst)
{
    real_2d_array m;
    EXPECT_EQ(matrixExtremes(m).maxEntry, 0.0);
    EXPECT_EQ(matrixExtremes(m).minDiagonal, 0.0);

    resizeZeroed(m, 3, 3);
    const double values[3][3] = {{-2.0, 5.0, 0.5}, {-7.0, 3.0, 1.0}, {0.25, 9.0, -1.0}};
    for (int i = 0; i < 3; ++i)
        for (int j = 0; j < 3; ++j)
            m[i][j] = values[i][j];
    const MatrixExtremes e = matrixExtremes(m);
    EXPECT_EQ(e.maxDiagonal, 3.0);
    EXPECT_EQ(e.minDiagonal, -2.0);
    EXPECT_EQ(e.maxEntry, 9.0);
    EXPECT_EQ(e.minEntry, -7.0);
}

// Against one walk down the columns, bit for bit, on matrices large enough to
// be split between threads: NaN never replaces a value, of +0 and -0 the first
// stays, infinities and whole columns of NaN change nothing else.
TEST(WkkExtremes, SameAsOneWalkDownTheColumns)
{
    const double nan = std::numeric_limits<double>::quiet_NaN();
    const double inf = std::numeric_limits<double>::infinity();
    const std::vector<double> pool = {0.0, -0.0, nan, inf, -inf, 1.0, -1.0, 0.5};
    const auto walk = [](const real_2d_array& m) {
        MatrixExtremes e;
        e.maxDiagonal = e.minDiagonal = e.maxEntry = e.minEntry = m[0][0];
        for (alglib::ae_int_t j = 0; j < m.cols(); ++j)
            for (alglib::ae_int_t i = 0; i < m.rows(); ++i) {
                const double v = m[i][j];
                if (i == j) {
                    e.maxDiagonal = v > e.maxDiagonal ? v : e.maxDiagonal;
                    e.minDiagonal = v < e.minDiagonal ? v : e.minDiagonal;
                }
                e.maxEntry = v > e.maxEntry ? v : e.maxEntry;
                e.minEntry = v < e.minEntry ? v : e.minEntry;
            }
        return e;
    };
    const auto bits = [](const MatrixExtremes& e) {
        return std::array<std::uint64_t, 4>{std::bit_cast<std::uint64_t>(e.maxDiagonal),
                                            std::bit_cast<std::uint64_t>(e.minDiagonal),
                                            std::bit_cast<std::uint64_t>(e.maxEntry),
                                            std::bit_cast<std::uint64_t>(e.minEntry)};
    };
    std::mt19937 random(8);
    for (const auto& [rows, cols] : {std::pair{1, 1}, {3, 17}, {17, 3}, {300, 301}}) {
        for (std::size_t mix = 0; mix < 40; ++mix) {
            real_2d_array m;
            m.setlength(rows, cols);
            // From one value of the pool everywhere to a few of them sprinkled.
            for (int i = 0; i < rows; ++i)
                for (int j = 0; j < cols; ++j)
                    m[i][j] = random() % 40 < mix ? pool[random() % pool.size()] : pool[mix % pool.size()];
            EXPECT_EQ(bits(matrixExtremes(m)), bits(walk(m))) << rows << " x " << cols << ", mix " << mix;
        }
    }
}

namespace {

// A flat wing of 12 boxes with its AIC and unit cases; the outer four boxes
// are aileron. Factors between 0.6 and 1.4 in every column.
class WkkCommandTest : public testing_support::TempFolderTest {
protected:
    void SetUp() override
    {
        TempFolderTest::SetUp();
        model.ui = &ui;
        testing_support::flatWing(model, 4.0, 1.0, 4, 3);
        model.referenceValues[refvalue::ChordRef] = 1.0;
        model.referenceValues[refvalue::SpanRef] = 8.0;
        ASSERT_TRUE(computeBoxVlmAic(model));
        ASSERT_TRUE(buildUnitCaseCp(model));
        n = static_cast<ae_int_t>(model.boxes.size());
        for (std::size_t i = 8; i < model.boxes.size(); ++i)
            model.boxes[i].componentCode = component::Aileron;
        randomFactors();
    }

    void randomFactors()
    {
        resizeZeroed(model.correctionFactors, n, 20);
        std::mt19937 random(3);
        std::uniform_real_distribution<double> value(0.6, 1.4);
        for (ae_int_t i = 0; i < n; ++i)
            for (int c = 0; c < 20; ++c)
                model.correctionFactors[i][c] = common::toSingle(value(random));
    }

    // The wing's mirror image added on the left, where the strips lie; the
    // factors of the two sides differ.
    void addLeftWing()
    {
        const std::size_t right = model.boxes.size();
        for (std::size_t b = 0; b < right; ++b) {
            AeroBox box = model.boxes[b];
            box.id += 1000;
            const auto mirrored = [](Point3 p) { return Point3{p[0], -p[1], p[2]}; };
            box.corner1 = mirrored(model.boxes[b].corner4);
            box.corner2 = mirrored(model.boxes[b].corner3);
            box.corner3 = mirrored(model.boxes[b].corner2);
            box.corner4 = mirrored(model.boxes[b].corner1);
            testing_support::completeBox(box);
            model.boxes.push_back(box);
        }
        n = static_cast<ae_int_t>(model.boxes.size());
        ASSERT_TRUE(computeBoxVlmAic(model));
        ASSERT_TRUE(buildUnitCaseCp(model));
        randomFactors();
    }

    std::vector<double> alfa() const
    {
        std::vector<double> f;
        for (ae_int_t i = 0; i < n; ++i)
            f.push_back(model.correctionFactors[i][0]);
        return f;
    }

    // A model of the same boxes that reads files back.
    AeroModelData reader()
    {
        AeroModelData other;
        other.ui = &ui;
        other.boxes = model.boxes;
        resizeZeroed(other.correctionFactors, n, 20);
        return other;
    }

    void expectMatrixFile(const fs::path& path, const real_2d_array& expected, double tolerance)
    {
        AeroModelData other = reader();
        ASSERT_TRUE(readDmiMatrix(other, path)) << path << " " << ui.messages.back().text;
        for (ae_int_t i = 0; i < n; ++i)
            for (ae_int_t j = 0; j < n; ++j)
                ASSERT_NEAR(other.complexFactors[i][j].x, expected[i][j], tolerance) << path << " " << i << "," << j;
    }

    testing_support::RecordingUi ui;
    AeroModelData model;
    ae_int_t n = 0;
};

}  // namespace

// Each fit button writes its own matrix, which the matrix reader gives back.
TEST_F(WkkCommandTest, EachFitWritesItsMatrix)
{
    const auto flags = fitCaseFlags({"ALFA", "PITCH"});
    const struct {
        CorrectionFit fit;
        real_2d_array AeroModelData::*matrix;
        const char* header;
        double tolerance;
    } fits[] = {
        {CorrectionFit::DownwashJadic, &AeroModelData::wdownjjJadic, "DMI      WDOWNJJ       0       1       1       1", 1e-5},
        {CorrectionFit::WkkJadic, &AeroModelData::wkkJadic, "DMI          WKK       0       1       2       0", 1e-12},
        {CorrectionFit::WkkGiesing, &AeroModelData::wkkGiesing, "DMI          WKK       0       1       2       0", 1e-9},
        {CorrectionFit::DownwashGiesing, &AeroModelData::wdownjjGiesing, "DMI      WDOWNJJ       0       1       2       0", 1e-9},
        {CorrectionFit::WjjJadic, &AeroModelData::wjjJadic, "DMI          WJJ       0       1       1       2", 0.0},
    };
    for (const auto& f : fits) {
        const fs::path path = folder / "fit.dat";
        MatrixExtremes extremes;
        ASSERT_TRUE(fitAndWriteCorrection(model, f.fit, flags, path, &extremes)) << f.header;
        const std::string text = read(path);
        EXPECT_EQ(text.substr(0, 48), f.header);
        const real_2d_array& written = model.*f.matrix;
        ASSERT_EQ(written.rows(), n);
        EXPECT_EQ(extremes.maxEntry, matrixExtremes(written).maxEntry);
        if (f.tolerance > 0.0)
            expectMatrixFile(path, written, f.tolerance);
    }
    EXPECT_TRUE(ui.messages.empty());
}

TEST_F(WkkCommandTest, AFitThatFailsWritesNothing)
{
    const fs::path path = write("fit.dat", "old contents");
    ASSERT_FALSE(fitAndWriteCorrection(model, CorrectionFit::WkkJadic, fitCaseFlags({}), path, nullptr));
    ASSERT_EQ(ui.messages.size(), 1u);
    EXPECT_NE(ui.messages[0].text.find("no case is selected"), std::string::npos) << ui.messages[0].text;
    EXPECT_EQ(read(path), "old contents");

    // A file that cannot be written is told.
    EXPECT_FALSE(fitAndWriteCorrection(model, CorrectionFit::WkkGiesing, fitCaseFlags({"ALFA"}),
                                       folder / "missing" / "fit.dat", nullptr));
    ASSERT_EQ(ui.messages.size(), 2u);
    EXPECT_NE(ui.messages[1].text.find("could not be written"), std::string::npos) << ui.messages[1].text;
}


// Stopped by the user at any step, from the first to the last, a fit leaves
// its matrix and the file it would have replaced as they were, and tells
// nothing; run to its end it writes both.
TEST_F(WkkCommandTest, AFitStoppedByTheUserLeavesMatrixAndFileAsBefore)
{
    const auto flags = fitCaseFlags({"ALFA", "PITCH"});
    const fs::path path = write("fit.dat", "old contents");
    const auto written = fs::last_write_time(path);
    for (const CorrectionFit fit : {CorrectionFit::DownwashJadic, CorrectionFit::WkkJadic, CorrectionFit::WkkGiesing,
                                    CorrectionFit::DownwashGiesing, CorrectionFit::WjjJadic}) {
        real_2d_array& member = model.*fittedMatrix(fit);
        for (const unsigned steps : {0u, 1u, 30u, 99u, 100u, 150u, 200u}) {
            SCOPED_TRACE("fit " + std::to_string(static_cast<int>(fit)) + ", stopped after " +
                         std::to_string(steps) + " steps");
            member.setlength(1, 1);
            member[0][0] = 42.0;
            ui.cancelAfterSteps(steps);
            EXPECT_FALSE(fitAndWriteCorrection(model, fit, flags, path, nullptr));
            EXPECT_TRUE(ui.messages.empty());
            ASSERT_EQ(member.rows(), 1);
            EXPECT_EQ(member[0][0], 42.0);
            EXPECT_EQ(read(path), "old contents");
            EXPECT_EQ(fs::last_write_time(path), written);
            EXPECT_EQ(std::distance(fs::directory_iterator(folder), {}), 1);
        }
        ui.cancelAfterSteps(201);
        EXPECT_TRUE(fitAndWriteCorrection(model, fit, flags, path, nullptr));
        EXPECT_EQ(member.rows(), n);
        EXPECT_NE(read(path), "old contents");
        // The library calls ran aside, and none of them spoke to the user from there.
        EXPECT_GT(ui.asideRuns, 0u);
        EXPECT_EQ(ui.callsFromAside, 0u);
        write("fit.dat", "old contents");
        fs::last_write_time(path, written);
    }
}

TEST(WkkParametricNames, FilesInTheOrderTheyAreWritten)
{
    const fs::path base = "/data/run.dat";
    auto scales = [](std::size_t pair, const std::string& first, const std::string& second) {
        ParametricScales s;
        for (auto& scale : s)
            scale = {false, "1.00", "1.00"};
        s[pair] = {true, first, second};
        return s;
    };
    const struct {
        ParametricScales scales;
        std::vector<std::string> names;
    } cases[] = {
        {scales(0, "1.10", "0.90"),
         {"run.dat_wing_1.10", "run.dat_wing_1.10_WKK", "run.dat_wing_0.90", "run.dat_wing_0.90_WKK", "run.dat",
          "run.dat_WKK"}},
        {ParametricScales{}, {"run.dat", "run.dat_WKK"}},
        // The edit's 9 characters, as typed, whether a number or not.
        {scales(5, "1.123456789", "abc"),
         {"run.dat_rudder_1.1234567", "run.dat_rudder_1.1234567_WKK", "run.dat_rudder_abc",
          "run.dat_rudder_abc_WKK", "run.dat", "run.dat_WKK"}},
        {scales(3, "2", "0"), {"run.dat_ail_2", "run.dat_ail_2_WKK", "run.dat_ail_0", "run.dat_ail_0_WKK", "run.dat",
                               "run.dat_WKK"}},
        // A number typed with a decimal comma is named with a point; blanks around it are dropped.
        {scales(0, "1,05", " 0,9 "), {"run.dat_wing_1.05", "run.dat_wing_1.05_WKK", "run.dat_wing_0.9",
                                      "run.dat_wing_0.9_WKK", "run.dat", "run.dat_WKK"}},
    };
    for (const auto& c : cases) {
        std::vector<std::string> names;
        for (const fs::path& p : parametricFileNames(base, c.scales)) {
            EXPECT_EQ(p.parent_path(), base.parent_path());
            names.push_back(p.filename().string());
        }
        EXPECT_EQ(names, c.names);
    }

    ParametricScales both = scales(1, "1.1", "0.9");
    both[4] = {true, "3", "4"};
    const auto names = parametricFileNames(base, both);
    ASSERT_EQ(names.size(), 10u);
    EXPECT_EQ(names[0].filename(), "run.dat_htail_1.1");
    EXPECT_EQ(names[4].filename(), "run.dat_elev_3");

    // A checked scale that would lead out of the folder refuses the family.
    for (const std::string bad : {"../x", "a/b", "a\\b", ".."}) {
        EXPECT_TRUE(parametricFileNames(base, scales(2, "1.0", bad)).empty()) << bad;
    }
    ParametricScales unchecked;
    unchecked[0] = {false, "../x", "a/b"};
    EXPECT_EQ(parametricFileNames(base, unchecked).size(), 2u);
}

namespace {

// The coefficient refresh the tab supplies: each call records the ALFA
// factors it saw and returns a report naming its call (as its Mach).
struct RecordingRefresh {
    std::vector<bool> unselect;
    std::vector<std::vector<double>> factors;
    const AeroModelData* model = nullptr;

    CoefficientRefresh callback()
    {
        return [this](bool unselectCompatible) {
            unselect.push_back(unselectCompatible);
            std::vector<double> f;
            for (ae_int_t i = 0; i < model->correctionFactors.rows(); ++i)
                f.push_back(model->correctionFactors[i][0]);
            factors.push_back(f);
            AdjustedCoefficients report;
            report.mach = static_cast<float>(unselect.size());
            report.clTotal = 0.5f;
            return report;
        };
    }
    static std::string reportOfCall(int call)
    {
        AdjustedCoefficients report;
        report.mach = static_cast<float>(call);
        report.clTotal = 0.5f;
        return adjustedCoefficientReport(report);
    }
};

bool startsWith(const std::string& text, const std::string& prefix)
{
    return text.compare(0, prefix.size(), prefix) == 0;
}

}  // namespace

// Force mirrors the left boxes' factors onto the right ones, brings the
// coefficients up to date with the mirrored factors (keeping the compatible
// cases), then writes their report and the diagonal WKK that the factor
// reader takes back.
TEST_F(WkkCommandTest, ForceFileMirrorsAndReadsBack)
{
    AeroModelData two;
    two.ui = &ui;
    two.boxes.resize(2);
    two.boxes[0].centre = {0.5, -1.0, 0.0};
    two.boxes[1].centre = {0.5, 1.0, 0.0};
    two.boxes[0].componentCode = two.boxes[1].componentCode = component::Wing;
    resizeZeroed(two.correctionFactors, 2, 20);
    two.correctionFactors[0][0] = common::toSingle(0.8);
    two.correctionFactors[1][0] = 1.0;
    RecordingRefresh refresh{{}, {}, &two};

    const fs::path path = folder / "force.dat";
    ASSERT_TRUE(writeForceFile(two, path, refresh.callback()));
    ASSERT_EQ(refresh.unselect, std::vector<bool>{false});
    EXPECT_EQ(refresh.factors[0], std::vector<double>(2, common::toSingle(0.8)));
    const std::string text = read(path);
    const std::string reportText = RecordingRefresh::reportOfCall(1);
    EXPECT_EQ(text.substr(0, reportText.size()), reportText);
    EXPECT_NE(text.find("DMI          WKK       4       4  0.8000"), std::string::npos) << text;
    two.correctionFactors[0][0] = two.correctionFactors[1][0] = 0.0;
    ASSERT_TRUE(readDmiFactors(two, path));
    EXPECT_EQ(two.correctionFactors[1][0], common::toSingle(0.8));

    // Factors that do not cover the boxes are refused before anything changes.
    resizeZeroed(two.correctionFactors, 1, 20);
    EXPECT_FALSE(writeForceFile(two, folder / "other.dat", refresh.callback()));
    EXPECT_FALSE(fs::exists(folder / "other.dat"));
    EXPECT_EQ(refresh.unselect.size(), 1u);
    ASSERT_EQ(ui.messages.size(), 1u);
}

// Wing 1.10 / 0.90 and aileron "2,5" / "abc": each checked pass scales its
// component's ALFA factors, every pass brings the coefficients up to date,
// and the factors and wkk of the start are back at the end.
TEST_F(WkkCommandTest, ParametricFamilyScalesOneComponentAPass)
{
    const std::vector<double> start = alfa();
    ParametricScales scales;
    scales[0] = {true, "1.10", "0.90"};
    scales[3] = {true, "2,5", "abc"};
    RecordingRefresh refresh{{}, {}, &model};
    MatrixExtremes last;
    const fs::path base = folder / "run.dat";
    ASSERT_TRUE(writeParametricFamily(model, base, scales, refresh.callback(), last)) << ui.messages.at(0).text;

    ASSERT_EQ(refresh.unselect.size(), 13u);
    for (bool unselect : refresh.unselect)
        EXPECT_TRUE(unselect);
    // The factors each pass computed with: (pass, wing scale, aileron scale).
    const struct {
        int pass;
        float wing, aileron;
    } passes[] = {{0, 1.10f, 1}, {1, 0.90f, 1}, {2, 1, 1}, {6, 1, 2.5f}, {7, 1, 0}, {11, 1, 1}, {12, 1, 1}};
    for (const auto& p : passes)
        for (std::size_t i = 0; i < start.size(); ++i) {
            const float scale = model.boxes[i].componentCode == component::Aileron ? p.aileron : p.wing;
            EXPECT_EQ(refresh.factors[static_cast<std::size_t>(p.pass)][i],
                      common::toSingle(static_cast<double>(scale) * start[i]))
                << "pass " << p.pass << " box " << i;
        }

    EXPECT_EQ(alfa(), start);
    const real_2d_array finalWkk = model.wkk;
    ASSERT_TRUE(buildWkkFromFactors(model));
    for (ae_int_t i = 0; i < n; ++i)
        for (ae_int_t j = 0; j < n; ++j)
            ASSERT_EQ(finalWkk[i][j], model.wkk[i][j]);
    EXPECT_EQ(last.maxEntry, matrixExtremes(model.wkk).maxEntry);
    // A stage a pass and one for each scaled pass's matrix and cards.
    EXPECT_EQ(ui.progressTotals.back(), 1700u);
    EXPECT_EQ(ui.progressSteps, 1700u);

    // Each file begins with the report of the pass that wrote it.
    const struct {
        const char* name;
        int call;
    } files[] = {{"run.dat_wing_1.10", 1}, {"run.dat_wing_0.90_WKK", 2}, {"run.dat_ail_2.5", 7},
                 {"run.dat_ail_abc_WKK", 8}, {"run.dat", 13}, {"run.dat_WKK", 13}};
    for (const auto& f : files)
        EXPECT_TRUE(startsWith(read(folder / f.name), RecordingRefresh::reportOfCall(f.call))) << f.name;
    std::size_t count = 0;
    for ([[maybe_unused]] const auto& entry : fs::directory_iterator(folder))
        ++count;
    EXPECT_EQ(count, 10u);

    // Each scaled WDOWNJJ holds the wkk of its pass's factors.
    for (const auto& [name, pass] : {std::pair{"run.dat_wing_1.10", 0}, {"run.dat_wing_0.90", 1},
                                     {"run.dat_ail_2.5", 6}, {"run.dat_ail_abc", 7}}) {
        AeroModelData own = reader();
        own.aic = model.aic;
        resizeZeroed(own.correctionFactors, n, 1);
        for (ae_int_t i = 0; i < n; ++i)
            own.correctionFactors[i][0] = refresh.factors[static_cast<std::size_t>(pass)][static_cast<std::size_t>(i)];
        ASSERT_TRUE(buildWkkFromFactors(own));
        expectMatrixFile(folder / name, own.wkk, 1e-5);
    }
    // The unscaled files read back as the factors and wkk of the start.
    expectMatrixFile(base, model.wkk, 1e-5);
    AeroModelData other = reader();
    ASSERT_TRUE(readDmiFactors(other, folder / "run.dat_WKK"));
    for (ae_int_t i = 0; i < n; ++i)
        EXPECT_NEAR(other.correctionFactors[i][0], start[static_cast<std::size_t>(i)], 5e-5);
    // The wing's 0.90 file holds its scaled factors.
    ASSERT_TRUE(readDmiFactors(other, folder / "run.dat_wing_0.90_WKK"));
    EXPECT_NEAR(other.correctionFactors[0][0], 0.9 * start[0], 5e-5);
    EXPECT_NEAR(other.correctionFactors[n - 1][0], start[static_cast<std::size_t>(n - 1)], 5e-5);
}

// A refresh that changes the factors, as "CALCULATE" copies the left boxes'
// factors onto their right partners (here boxes 6-11 take those of 0-5):
// each pass's WDOWNJJ is the wkk of the factors its "_WKK" twin holds, and
// both files carry the report of that one refresh.
TEST_F(WkkCommandTest, ParametricFilesOfOneNameHoldTheFactorsTheRefreshLeaves)
{
    RecordingRefresh recording{{}, {}, &model};
    const CoefficientRefresh record = recording.callback();
    const CoefficientRefresh mirroring = [&](bool unselect) {
        for (ae_int_t i = 6; i < n; ++i)
            model.correctionFactors[i][0] = model.correctionFactors[i - 6][0];
        return record(unselect);
    };
    ParametricScales scales;
    scales[0] = {true, "1.10", "0.90"};
    MatrixExtremes last;
    ASSERT_TRUE(writeParametricFamily(model, folder / "run.dat", scales, mirroring, last)) << ui.messages.at(0).text;

    const struct {
        const char* name;
        int call;
    } passes[] = {{"run.dat_wing_1.10", 1}, {"run.dat_wing_0.90", 2}, {"run.dat", 13}};
    for (const auto& p : passes) {
        const std::string wkkName = std::string(p.name) + "_WKK";
        const std::string report = RecordingRefresh::reportOfCall(p.call);
        EXPECT_TRUE(startsWith(read(folder / p.name), report)) << p.name;
        EXPECT_TRUE(startsWith(read(folder / wkkName), report)) << wkkName;
        AeroModelData twin = reader();
        twin.aic = model.aic;
        ASSERT_TRUE(readDmiFactors(twin, folder / wkkName)) << wkkName;
        for (ae_int_t i = 6; i < n; ++i)
            ASSERT_EQ(twin.correctionFactors[i][0], twin.correctionFactors[i - 6][0]) << wkkName << " box " << i;
        ASSERT_TRUE(buildWkkFromFactors(twin));
        expectMatrixFile(folder / p.name, twin.wkk, 2e-4);
    }
    // The model is left with the factors and wkk of the last file pair.
    for (ae_int_t i = 6; i < n; ++i)
        EXPECT_EQ(model.correctionFactors[i][0], model.correctionFactors[i - 6][0]) << i;
    expectMatrixFile(folder / "run.dat", model.wkk, 1e-5);
}

TEST_F(WkkCommandTest, ParametricFamilyStopsCleanly)
{
    const std::vector<double> start = alfa();
    resizeZeroed(model.wkk, n, n);
    model.wkk[0][0] = 42.0;
    ParametricScales scales;
    scales[0] = {true, "1.10", "0.90"};
    RecordingRefresh refresh{{}, {}, &model};
    MatrixExtremes last;

    // A scale that leads out of the folder: refused before anything happens.
    scales[2] = {true, "1.0", "../../x"};
    EXPECT_FALSE(writeParametricFamily(model, folder / "run.dat", scales, refresh.callback(), last));
    ASSERT_EQ(ui.messages.size(), 1u);
    EXPECT_NE(ui.messages[0].text.find("\"../../x\""), std::string::npos) << ui.messages[0].text;
    EXPECT_TRUE(refresh.unselect.empty());
    EXPECT_TRUE(fs::is_empty(folder));

    // A file that cannot be written stops the family in its pass: none of its
    // files is written, those of the passes before included, and the factors
    // and wkk of the start are back.
    scales[2].checked = false;
    fs::create_directory(folder / "run.dat_wing_0.90");
    EXPECT_FALSE(writeParametricFamily(model, folder / "run.dat", scales, refresh.callback(), last));
    ASSERT_EQ(ui.messages.size(), 2u);
    EXPECT_NE(ui.messages[1].text.find("run.dat_wing_0.90\" could not be written"), std::string::npos)
        << ui.messages[1].text;
    EXPECT_EQ(refresh.unselect.size(), 2u);
    EXPECT_FALSE(fs::exists(folder / "run.dat_wing_1.10"));
    EXPECT_FALSE(fs::exists(folder / "run.dat_wing_1.10_WKK"));
    EXPECT_FALSE(fs::exists(folder / "run.dat"));
    EXPECT_EQ(std::distance(fs::directory_iterator(folder), {}), 1);  // the folder in the way
    EXPECT_EQ(alfa(), start);
    EXPECT_EQ(model.wkk[0][0], 42.0);
}

// A file of the family that another program is writing: the family waits
// for it through the command's user interface, where it talks to the user,
// not from the work it runs aside. Stopped by the user in the wait, it writes
// none of its files, replaces none, gives the factors and wkk back and says
// that the user stopped the wait; freed meanwhile, it writes them all.
TEST_F(WkkCommandTest, ParametricFamilyWaitsForAnotherWriterThroughItsUserInterface)
{
    const std::vector<double> start = alfa();
    resizeZeroed(model.wkk, n, n);
    model.wkk[0][0] = 42.0;
    ParametricScales scales;
    scales[0] = {true, "1.10", "0.90"};
    const fs::path base = write("run.dat", "old family");
    const fs::path locked = folder / "run.dat_wing_0.90";
    const std::string name = "\"" + locked.string() + "\"";
    for (const bool stopped : {true, false}) {
        SCOPED_TRACE(stopped ? "stopped by the user" : "freed meanwhile");
        testing_support::RecordingUi waiting;
        model.ui = &waiting;
        common::WriterLock other;
        std::string error;
        ASSERT_TRUE(other.take(locked, common::SilentUi::instance(), error)) << error;
        if (stopped)
            waiting.cancelWhileWaiting();
        else
            waiting.whileWaiting = [&] { other.release(); };
        RecordingRefresh refresh{{}, {}, &model};
        MatrixExtremes last;
        EXPECT_EQ(writeParametricFamily(model, base, scales, refresh.callback(), last), !stopped);
        EXPECT_EQ(waiting.waits,
                  std::vector<std::string>{"Waiting for another program to finish writing " + name + "."});
        EXPECT_EQ(waiting.callsFromAside, 0u);
        if (!stopped) {
            EXPECT_TRUE(waiting.messages.empty());
            EXPECT_EQ(std::distance(fs::directory_iterator(folder), {}), 6);
            continue;
        }
        ASSERT_EQ(waiting.messages.size(), 1u);
        EXPECT_EQ(waiting.messages[0].text, name + " could not be written. Nothing was written to " + name +
                                                ": another program is writing it, and you stopped the wait for it. "
                                                "None of the command's files was written.");
        EXPECT_EQ(read(base), "old family");
        EXPECT_EQ(std::distance(fs::directory_iterator(folder), {}), 2);  // with the other's lock file
        EXPECT_EQ(alfa(), start);
        EXPECT_EQ(model.wkk[0][0], 42.0);
        other.release();
    }
    model.ui = &ui;
}

namespace {

// What the tabs and exports show of the model's correction, and what they
// compute it from.
struct CorrectionShown {
    std::vector<std::vector<double>> factors, corrected, wkk;
    std::vector<ComponentCode> codes;
    std::vector<std::int32_t> hingeTags;
    std::array<double, refvalue::Count> references{};
    std::string dcp, cl, xca;
};

void expectSame(const CorrectionShown& after, const CorrectionShown& before)
{
    EXPECT_EQ(after.factors, before.factors);
    EXPECT_EQ(after.corrected, before.corrected);
    EXPECT_EQ(after.wkk, before.wkk);
    EXPECT_EQ(after.codes, before.codes);
    EXPECT_EQ(after.hingeTags, before.hingeTags);
    EXPECT_EQ(after.references, before.references);
    EXPECT_EQ(after.dcp, before.dcp);
    EXPECT_EQ(after.cl, before.cl);
    EXPECT_EQ(after.xca, before.xca);
}

std::vector<std::vector<double>> entries(const real_2d_array& m)
{
    std::vector<std::vector<double>> rows(static_cast<std::size_t>(m.rows()));
    for (ae_int_t i = 0; i < m.rows(); ++i)
        for (ae_int_t j = 0; j < m.cols(); ++j)
            rows[static_cast<std::size_t>(i)].push_back(m[i][j]);
    return rows;
}

// The wing's spanwise curves are recomputed from the corrected pressures, as
// the Pressure Adjust tab does whenever it shows them.
CorrectionShown shown(AeroModelData& model)
{
    CorrectionShown s;
    s.factors = entries(model.correctionFactors);
    s.corrected = entries(model.correctedCp);
    s.wkk = entries(model.wkk);
    for (const AeroBox& box : model.boxes)
        s.codes.push_back(box.componentCode);
    for (const Cord2rCard& card : model.cord2rCards)
        s.hingeTags.push_back(card.hingeComponent);
    s.references = model.referenceValues;
    model.selectedComponent = component::Wing;
    model.selectedCase = casecol::Alfa;
    countStrips(model);
    computeSpanClCurve(model);
    computeSpanXcpCurve(model);
    s.dcp = comparisonTableText(model, ComparisonTable::Dcp);
    s.cl = comparisonTableText(model, ComparisonTable::Cl);
    s.xca = comparisonTableText(model, ComparisonTable::Xca);
    return s;
}

}  // namespace

// The family refreshed as the tabs do it (the hinge moments copy the aileron's
// column and tag their axis, "CALCULATE" applies the factors and stores the
// reference values). A family that stops, at a folder that takes no file
// after the first pass or at a wkk that cannot be built, gives back the
// factors of every column, the corrected pressures, wkk, the hinge axis and
// the reference values: the tables read as before. A family that ends leaves
// pressures computed from the factors it leaves.
TEST_F(WkkCommandTest, ParametricFamilyGivesTheModelBackWhenItStops)
{
    addLeftWing();
    model.cord2rCards.push_back({0, 7, 0, {0, 0, 0}, {0, 0, 1}, {1, 0, 0}});
    model.referenceValues[refvalue::AreaRef] = 4.0;
    model.referenceValues[refvalue::XRef] = 0.25;
    applyCorrectionFactors(model);
    resizeZeroed(model.wkk, n, n);
    model.wkk[0][0] = 42.0;
    const fs::path out = folder / "out";
    int calls = 0;
    int blockedAt = 0;  // the call that turns the folder into a file
    const CoefficientRefresh tabs = [&](bool) {
        if (++calls == blockedAt) {
            fs::remove_all(out);
            write("out", "a file where the folder was");
        }
        copyFactorColumn(model, casecol::AileronSym, casecol::AileronAsy);
        applyCorrectionFactors(model);
        computeHingeMoment(model, component::Aileron, casecol::AileronSym, 7, 'l', 1.0, 1.0);
        EXPECT_TRUE(calculateGlobalCoefficients(model, CompatibleChecks{}, {8.0, 1.0, 8.0, 0.5}));
        return AdjustedCoefficients{};
    };
    ParametricScales scales;
    scales[0] = {true, "1.10", "0.90"};
    scales[3] = {true, "1.20", "0.80"};
    const real_2d_array aic = model.aic;
    const std::vector<double> start = alfa();
    const CorrectionShown before = shown(model);

    const struct {
        const char* name;
        int blockedAt;
        bool singularAic;
    } stops[] = {
        {"folder that takes no file after the first pass", 2, false},
        {"wkk that cannot be built", 0, true},
    };
    for (const auto& stop : stops) {
        SCOPED_TRACE(stop.name);
        fs::remove_all(out);
        fs::create_directory(out);
        calls = 0;
        blockedAt = stop.blockedAt;
        if (stop.singularAic)
            resizeZeroed(model.aic, n, n);
        ui.messages.clear();
        MatrixExtremes last;
        EXPECT_FALSE(writeParametricFamily(model, out / "run.dat", scales, tabs, last));
        EXPECT_EQ(ui.messages.size(), 1u);
        EXPECT_GT(calls, 0);
        model.aic = aic;
        expectSame(shown(model), before);
    }

    fs::remove_all(out);
    fs::create_directory(out);
    blockedAt = 0;
    MatrixExtremes last;
    ASSERT_TRUE(writeParametricFamily(model, out / "run.dat", scales, tabs, last));
    for (const MirrorPair& pair : mirrorPairs(model))
        EXPECT_EQ(alfa()[pair.right], start[pair.left]);
    for (ae_int_t i = 0; i < n; ++i)
        for (int c = 0; c < 17; ++c)
            ASSERT_EQ(model.correctedCp[i][c], model.unitCp[i][c] * model.correctionFactors[i][c]) << i << " " << c;
}

// Stopped by the user after any step, the family writes none of its files,
// replaces none that was there, and gives the model back: the tables read
// as before. Let run to its end, it writes them all.
TEST_F(WkkCommandTest, ParametricFamilyStoppedByTheUserLeavesEverythingAsBefore)
{
    addLeftWing();
    model.cord2rCards.push_back({0, 7, 0, {0, 0, 0}, {0, 0, 1}, {1, 0, 0}});
    model.referenceValues[refvalue::AreaRef] = 4.0;
    applyCorrectionFactors(model);
    const CoefficientRefresh tabs = [&](bool) {
        copyFactorColumn(model, casecol::AileronSym, casecol::AileronAsy);
        applyCorrectionFactors(model);
        computeHingeMoment(model, component::Aileron, casecol::AileronSym, 7, 'l', 1.0, 1.0);
        EXPECT_TRUE(calculateGlobalCoefficients(model, CompatibleChecks{}, {8.0, 1.0, 8.0, 0.5}));
        return AdjustedCoefficients{};
    };
    ParametricScales scales;
    scales[0] = {true, "1.10", "0.90"};
    const fs::path base = write("run.dat", "old family");
    const auto written = fs::last_write_time(base);
    const CorrectionShown before = shown(model);
    for (const unsigned steps : {0u, 1u, 60u, 100u, 250u, 1299u, 1300u, 1301u, 1350u, 1400u, 1450u, 1499u, 1500u}) {
        SCOPED_TRACE("stopped after " + std::to_string(steps) + " steps");
        ui.cancelAfterSteps(steps);
        MatrixExtremes last;
        last.maxEntry = 42.0;
        EXPECT_FALSE(writeParametricFamily(model, base, scales, tabs, last));
        EXPECT_TRUE(ui.messages.empty());
        EXPECT_EQ(last.maxEntry, 42.0);
        EXPECT_EQ(read(base), "old family");
        EXPECT_EQ(fs::last_write_time(base), written);
        EXPECT_EQ(std::distance(fs::directory_iterator(folder), {}), 1);
        expectSame(shown(model), before);
    }
    ui.cancelAfterSteps(1501);
    MatrixExtremes last;
    EXPECT_TRUE(writeParametricFamily(model, base, scales, tabs, last));
    EXPECT_EQ(std::distance(fs::directory_iterator(folder), {}), 6);
    EXPECT_GT(ui.asideRuns, 0u);
    EXPECT_EQ(ui.callsFromAside, 0u);
}

// Each listed factor file becomes "<name>_WDOWNJJ": the report, then the
// WDOWNJJ of the wkk of its factors. A file that cannot be read gets none.
TEST_F(WkkCommandTest, ConversionWritesTheWdownjjOfEachFactorFile)
{
    const std::vector<double> start = alfa();
    // Factors of four decimals, which the file holds exactly.
    auto factorFile = [&](const std::string& name, double scale) {
        for (ae_int_t i = 0; i < n; ++i)
            model.correctionFactors[i][0] =
                common::toSingle(std::round(1e4 * scale * start[static_cast<std::size_t>(i)]) / 1e4);
        std::string text;
        appendWkkDiagonalDmi(model, WkkComments::ComponentOnly, text);
        write(name, text);
        EXPECT_TRUE(buildWkkFromFactors(model));
        return model.wkk;
    };
    const real_2d_array first = factorFile("a.dat", 1.0);
    const real_2d_array second = factorFile("b.dat", 1.2);
    write("bad.dat", "DMI          WKK       0       2       1       1               4       4\n");

    RecordingRefresh refresh{{}, {}, &model};
    EXPECT_EQ(convertWkkFolder(model, folder, {"a.dat", "bad.dat", "b.dat"}, refresh.callback()), Conversion::SomeUnread);
    ASSERT_EQ(ui.messages.size(), 1u);  // the reader's
    EXPECT_NE(ui.messages[0].text.find("bad.dat"), std::string::npos) << ui.messages[0].text;
    EXPECT_FALSE(fs::exists(folder / "bad.dat_WDOWNJJ"));
    EXPECT_EQ(refresh.unselect, (std::vector<bool>{false, false}));

    EXPECT_TRUE(startsWith(read(folder / "a.dat_WDOWNJJ"), RecordingRefresh::reportOfCall(1)));
    EXPECT_TRUE(startsWith(read(folder / "b.dat_WDOWNJJ"), RecordingRefresh::reportOfCall(2)));
    expectMatrixFile(folder / "a.dat_WDOWNJJ", first, 1e-5);
    expectMatrixFile(folder / "b.dat_WDOWNJJ", second, 1e-5);
    EXPECT_NEAR(model.correctionFactors[0][16], 1.2 * start[0], 1e-4);
    const auto wkkIs = [&](const real_2d_array& expected) {
        ASSERT_EQ(model.wkk.rows(), expected.rows());
        for (ae_int_t i = 0; i < expected.rows(); ++i)
            for (ae_int_t j = 0; j < expected.cols(); ++j)
                ASSERT_EQ(model.wkk[i][j], expected[i][j]) << i << "," << j;
    };
    wkkIs(second);

    // wkk is that of the last file converted, also when the list ends in one
    // that cannot be read, and the one of the start when none could be.
    EXPECT_EQ(convertWkkFolder(model, folder, {"b.dat", "a.dat", "bad.dat"}, refresh.callback()),
              Conversion::SomeUnread);
    wkkIs(first);
    model.wkk[0][0] = 42.0;
    const real_2d_array marked = model.wkk;
    EXPECT_EQ(convertWkkFolder(model, folder, {"bad.dat"}, refresh.callback()), Conversion::SomeUnread);
    wkkIs(marked);
}

// Stopped by the user, the conversion writes no WDOWNJJ file and gives back
// the factors and wkk it found.
TEST_F(WkkCommandTest, ConversionStoppedByTheUserWritesNothing)
{
    std::string text;
    appendWkkDiagonalDmi(model, WkkComments::ComponentOnly, text);
    write("a.dat", text);
    write("b.dat", text);
    resizeZeroed(model.wkk, n, n);
    model.wkk[0][0] = 42.0;
    randomFactors();
    const std::vector<double> start = alfa();
    RecordingRefresh refresh{{}, {}, &model};
    for (const unsigned steps : {0u, 1u, 99u, 100u, 150u, 200u}) {
        SCOPED_TRACE("stopped after " + std::to_string(steps) + " steps");
        ui.cancelAfterSteps(steps);
        EXPECT_EQ(convertWkkFolder(model, folder, {"a.dat", "b.dat"}, refresh.callback()), Conversion::Stopped);
        EXPECT_TRUE(ui.messages.empty());
        EXPECT_EQ(alfa(), start);
        EXPECT_EQ(model.wkk[0][0], 42.0);
        EXPECT_EQ(std::distance(fs::directory_iterator(folder), {}), 2);
    }
    ui.cancelAfterSteps(201);
    EXPECT_EQ(convertWkkFolder(model, folder, {"a.dat", "b.dat"}, refresh.callback()), Conversion::Done);
    EXPECT_TRUE(fs::exists(folder / "b.dat_WDOWNJJ"));
}
