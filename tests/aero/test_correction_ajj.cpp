// Corrected unsteady AJJ matrices, written as AJJS OUTPUT4 files and read back.

#include <algorithm>
#include <complex>
#include <filesystem>
#include <functional>
#include <random>
#include <vector>

#include <unistd.h>

#include <gtest/gtest.h>

#include "aero/case_columns.h"
#include "aero/corrected_ajj.h"
#include "model/aero_model_data.h"
#include "model/matrix_shape.h"
#include "model/output4_readers.h"
#include "tests/aero/box_test_models.h"
#include "tests/support/recording_ui.h"

using namespace aero;
using alglib::ae_int_t;
using alglib::complex_2d_array;
using cplx = std::complex<double>;
namespace fs = std::filesystem;

namespace {

cplx toStd(const alglib::complex& z)
{
    return {z.x, z.y};
}

using Method = std::function<bool(AeroModelData&, const fs::path&, const ModeFlags&, AjjCorrectionOutcome*,
                                  common::AtomicFileSet*)>;

// Six boxes: wing, aileron, horizontal tail, elevator, vertical tail, wing.
// Two modes and two reduced frequencies; the current one is the second, so its
// block is columns 17 to 33. Downwash, AJJ and factors are random; unsteadyCp
// is AJJ times the downwash and the corrected pressures are factor-scaled.
class CorrectedAjjTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        model.ui = &ui;
        testing_support::flatWing(model, 6.0, 1.0, 6, 1);
        const ComponentCode codes[] = {component::Wing,     component::Aileron,      component::HorizontalTail,
                                       component::Elevator, component::VerticalTail, component::Wing};
        for (std::size_t i = 0; i < 6; ++i)
            model.boxes[i].componentCode = codes[i];
        n = 6;
        model.modeCount = 2;
        model.frequencyCount = 2;
        model.currentFrequency = 1;
        const ae_int_t columns = 2 * 17;
        std::mt19937 random(21);
        std::uniform_real_distribution<double> value(-1.0, 1.0);
        auto next = [&] { return alglib::complex(value(random), value(random)); };
        model.ajj.setlength(n, n);
        for (ae_int_t i = 0; i < n; ++i)
            for (ae_int_t j = 0; j < n; ++j)
                model.ajj[i][j] = next() + (i == j ? alglib::complex(3.0, 1.0) : alglib::complex(0.0));
        model.unsteadyDownwash.setlength(n, columns);
        for (ae_int_t i = 0; i < n; ++i)
            for (ae_int_t c = 0; c < columns; ++c)
                model.unsteadyDownwash[i][c] = next();
        model.unsteadyCp.setlength(n, columns);
        model.correctedUnsteadyCp.setlength(n, columns);
        for (ae_int_t i = 0; i < n; ++i)
            for (ae_int_t c = 0; c < columns; ++c) {
                alglib::complex sum = 0.0;
                for (ae_int_t k = 0; k < n; ++k)
                    sum += model.ajj[i][k] * model.unsteadyDownwash[k][c];
                model.unsteadyCp[i][c] = sum;
                model.correctedUnsteadyCp[i][c] = sum * (alglib::complex(1.0) + 0.3 * next());
            }
        folder = fs::temp_directory_path() / ("corrected_ajj_" + std::to_string(::getpid()));
        fs::create_directories(folder);
        ajjPath = folder / "k1.op4";
        flags.fill(0);
    }
    void TearDown() override { fs::remove_all(folder); }

    void useUncorrectedPressures()
    {
        model.correctedUnsteadyCp = model.unsteadyCp;
    }

    // The AJJS file read back into a model of the same boxes.
    complex_2d_array readBack(const fs::path& path)
    {
        AeroModelData reader;
        reader.boxes = model.boxes;
        EXPECT_TRUE(readAjjOp4Ascii(reader, path)) << path;
        return reader.ajj;
    }

    testing_support::RecordingUi ui;
    AeroModelData model;
    ae_int_t n = 0;
    fs::path folder;
    fs::path ajjPath;
    ModeFlags flags{};
};

void expectNear(cplx actual, cplx expected, double tolerance, const std::string& where)
{
    EXPECT_LE(std::abs(actual - expected), tolerance * std::max(1.0, std::abs(expected))) << where;
}

// "1.PITCH" and mode 2 select block entries 0 and 16: model columns 17 and 33.
TEST_F(CorrectedAjjTest, GiesingTurnsEachSelectedDownwashIntoItsCorrectedPressure)
{
    flags[0] = 1;
    flags[16] = 1;
    ASSERT_TRUE(correctAjjGiesing(model, ajjPath, flags)) << (ui.messages.empty() ? "" : ui.messages[0].text);
    const fs::path written = folder / "k1.op4_giesing";
    ASSERT_TRUE(fs::exists(written));
    const complex_2d_array ajjs = readBack(written);
    ASSERT_EQ(ajjs.rows(), n);
    for (ae_int_t column : {17, 33})
        for (ae_int_t i = 0; i < n; ++i) {
            cplx sum = 0.0;
            for (ae_int_t k = 0; k < n; ++k)
                sum += toStd(ajjs[i][k]) * toStd(model.unsteadyDownwash[k][column]);
            expectNear(sum, toStd(model.correctedUnsteadyCp[i][column]), 1e-8,
                       "column " + std::to_string(column) + " box " + std::to_string(i));
        }
    EXPECT_TRUE(ui.messages.empty());
}

// With one column w and its corrected pressure p, AJJS = AJJ + (p - AJJ w) w^T / (w^T w):
// other downwash is mapped through the plain (not conjugated) transpose.
TEST_F(CorrectedAjjTest, GiesingMapsOtherDownwashThroughThePlainTranspose)
{
    flags[1] = 1;  // column 18
    ASSERT_TRUE(correctAjjGiesing(model, ajjPath, flags));
    const complex_2d_array ajjs = readBack(correctedAjjPath(ajjPath, "_giesing"));
    ASSERT_EQ(ajjs.rows(), n);
    cplx wtw = 0.0;
    for (ae_int_t k = 0; k < n; ++k)
        wtw += toStd(model.unsteadyDownwash[k][18]) * toStd(model.unsteadyDownwash[k][18]);
    for (ae_int_t i = 0; i < n; ++i) {
        cplx ajjW = 0.0;
        for (ae_int_t k = 0; k < n; ++k)
            ajjW += toStd(model.ajj[i][k]) * toStd(model.unsteadyDownwash[k][18]);
        const cplx residual = toStd(model.correctedUnsteadyCp[i][18]) - ajjW;
        for (ae_int_t j = 0; j < n; ++j)
            expectNear(toStd(ajjs[i][j]),
                       toStd(model.ajj[i][j]) + residual * toStd(model.unsteadyDownwash[j][18]) / wtw, 1e-8,
                       std::to_string(i) + "," + std::to_string(j));
    }
}

TEST_F(CorrectedAjjTest, UncorrectedPressuresReproduceAjj)
{
    useUncorrectedPressures();
    flags[2] = flags[3] = flags[15] = 1;
    const std::pair<Method, const char*> methods[] = {
        {correctAjjGiesing, "_giesing"}, {correctAjjDirect, "_direct"}, {correctAjjDownWash, "_DW"}};
    for (const auto& [method, suffix] : methods) {
        AjjCorrectionOutcome outcome;
        ASSERT_TRUE(method(model, ajjPath, flags, &outcome, nullptr)) << suffix;
        const complex_2d_array ajjs = readBack(correctedAjjPath(ajjPath, suffix));
        ASSERT_EQ(ajjs.rows(), n);
        for (ae_int_t i = 0; i < n; ++i)
            for (ae_int_t j = 0; j < n; ++j)
                expectNear(toStd(ajjs[i][j]), toStd(model.ajj[i][j]), 1e-9,
                           std::string(suffix) + " " + std::to_string(i) + "," + std::to_string(j));
        // Told so, and the correction is the identity.
        EXPECT_TRUE(outcome.unchanged) << suffix;
        EXPECT_NEAR(outcome.correction.maxDiagonal, 1.0, 1e-9) << suffix;
        EXPECT_NEAR(outcome.correction.minDiagonal, 1.0, 1e-9) << suffix;
        EXPECT_NEAR(outcome.correction.maxEntry, 1.0, 1e-9) << suffix;
        EXPECT_NEAR(outcome.correction.minEntry, 0.0, 1e-9) << suffix;
    }
}

// Whether the pressures a method reads were changed: every selected column
// for Giesing, the first one on the boxes it scales for Direct and DownWash.
TEST_F(CorrectedAjjTest, EachMethodTellsWhetherItsPressuresAreStillTheComputedOnes)
{
    const struct {
        const char* name;
        std::vector<std::pair<ae_int_t, ae_int_t>> corrected;  // (box, column) changed from the computed
        bool giesing, direct, downWash;                        // unchanged for each
    } cases[] = {
        {"none", {}, true, true, true},
        {"second column only", {{0, 33}}, false, true, true},
        {"first column, tail box", {{2, 17}}, false, false, true},
        {"first column, fin box", {{4, 17}}, false, true, true},
        {"first column, wing box", {{5, 17}}, false, false, false},
    };
    const Method methods[] = {correctAjjGiesing, correctAjjDirect, correctAjjDownWash};
    for (const auto& c : cases) {
        useUncorrectedPressures();
        for (const auto& [box, column] : c.corrected)
            model.correctedUnsteadyCp[box][column] *= alglib::complex(1.1, 0.0);
        flags.fill(0);
        flags[0] = flags[16] = 1;  // columns 17 and 33
        const bool unchanged[] = {c.giesing, c.direct, c.downWash};
        for (std::size_t k = 0; k < 3; ++k) {
            AjjCorrectionOutcome outcome;
            ASSERT_TRUE(methods[k](model, ajjPath, flags, &outcome, nullptr)) << c.name << " " << k;
            EXPECT_EQ(outcome.unchanged, unchanged[k]) << c.name << " " << k;
        }
    }
}

// Direct scales the AJJ rows of wing, aileron, horizontal tail and elevator
// boxes by corrected over uncorrected pressure of the first selected column;
// DownWash those of wing and aileron only.
TEST_F(CorrectedAjjTest, DirectAndDownWashScaleTheRowsOfTheirComponents)
{
    flags[4] = flags[7] = 1;  // the ratio comes from entry 4, model column 21
    struct Case {
        Method method;
        const char* suffix;
        std::array<bool, 6> scaled;
    };
    const Case cases[] = {
        {correctAjjDirect, "_direct", {true, true, true, true, false, true}},
        {correctAjjDownWash, "_DW", {true, true, false, false, false, true}},
    };
    for (const Case& c : cases) {
        AjjCorrectionOutcome outcome;
        ASSERT_TRUE(c.method(model, ajjPath, flags, &outcome, nullptr)) << c.suffix;
        EXPECT_FALSE(outcome.unchanged) << c.suffix;
        double largestRatio = 1.0;
        const complex_2d_array ajjs = readBack(correctedAjjPath(ajjPath, c.suffix));
        ASSERT_EQ(ajjs.rows(), n);
        for (ae_int_t i = 0; i < n; ++i) {
            const cplx ratio = c.scaled[static_cast<std::size_t>(i)]
                                   ? toStd(model.correctedUnsteadyCp[i][21]) / toStd(model.unsteadyCp[i][21])
                                   : 1.0;
            for (ae_int_t j = 0; j < n; ++j)
                expectNear(toStd(ajjs[i][j]), ratio * toStd(model.ajj[i][j]), 1e-9,
                           std::string(c.suffix) + " " + std::to_string(i) + "," + std::to_string(j));
            largestRatio = std::max(largestRatio, ratio.real());
        }
        // Direct's correction is the diagonal of the ratios.
        if (c.suffix == std::string("_direct")) {
            EXPECT_NEAR(outcome.correction.maxDiagonal, largestRatio, 1e-12);
        }
        EXPECT_NE(outcome.correction.maxDiagonal, 1.0) << c.suffix;
    }
}

TEST_F(CorrectedAjjTest, UncorrectableCasesAreReportedAndWriteNothing)
{
    struct Case {
        const char* name;
        std::function<void(AeroModelData&, ModeFlags&)> prepare;
        const char* message;
        bool giesing, direct, downWash;
    };
    const Case cases[] = {
        {"nothing selected", [](AeroModelData&, ModeFlags& f) { f.fill(0); }, "no case or mode is selected",
         true, true, true},
        {"singular AJJ",
         [](AeroModelData& m, ModeFlags&) {
             for (ae_int_t j = 0; j < m.ajj.cols(); ++j)
                 m.ajj[1][j] = m.ajj[0][j] * alglib::complex(0.0, 2.0);
         },
         "the AJJ is singular", true, false, true},
        {"zero downwash column",
         [](AeroModelData& m, ModeFlags& f) {
             f[16] = 1;
             for (ae_int_t i = 0; i < m.unsteadyDownwash.rows(); ++i)
                 m.unsteadyDownwash[i][33] = 0.0;
         },
         "the downwash of Mode 2 is zero on every box", true, false, false},
        {"dependent downwash columns",
         [](AeroModelData& m, ModeFlags& f) {
             f[5] = 1;  // column 22 = (1 + i) times column 17
             for (ae_int_t i = 0; i < m.unsteadyDownwash.rows(); ++i)
                 m.unsteadyDownwash[i][22] = m.unsteadyDownwash[i][17] * alglib::complex(1.0, 1.0);
         },
         "1.PITCH, 6.ELEVATOR SYM are linearly dependent", true, false, false},
        {"zero uncorrected pressure on a scaled box",
         [](AeroModelData& m, ModeFlags&) { m.unsteadyCp[1][17] = 0.0; },
         "uncorrected pressure of box 1010002 in 1.PITCH is zero", false, true, true},
        {"missing block", [](AeroModelData& m, ModeFlags&) { m.currentFrequency = 2; },
         "do not hold the selected columns", true, true, true},
    };
    const std::pair<Method, const char*> methods[] = {
        {correctAjjGiesing, "_giesing"}, {correctAjjDirect, "_direct"}, {correctAjjDownWash, "_DW"}};
    for (const Case& c : cases) {
        const bool applies[] = {c.giesing, c.direct, c.downWash};
        for (std::size_t k = 0; k < 3; ++k) {
            if (!applies[k])
                continue;
            SetUp();
            flags[0] = 1;
            c.prepare(model, flags);
            const complex_2d_array before = model.ajj;
            ui.messages.clear();
            EXPECT_FALSE(methods[k].first(model, ajjPath, flags, nullptr, nullptr)) << c.name << methods[k].second;
            ASSERT_EQ(ui.messages.size(), 1u) << c.name << methods[k].second;
            EXPECT_NE(ui.messages[0].text.find(c.message), std::string::npos)
                << c.name << methods[k].second << ": " << ui.messages[0].text;
            EXPECT_FALSE(fs::exists(correctedAjjPath(ajjPath, methods[k].second))) << c.name;
            EXPECT_EQ(model.ajj[1][1].x, before[1][1].x);
            TearDown();
        }
    }
}

TEST_F(CorrectedAjjTest, UnwritableFileIsReportedForItsFrequency)
{
    flags[0] = 1;
    const fs::path missingFolder = folder / "missing" / "k1.op4";
    EXPECT_FALSE(correctAjjDirect(model, missingFolder, flags));
    ASSERT_EQ(ui.messages.size(), 1u);
    EXPECT_NE(ui.messages[0].text.find("reduced frequency 2"), std::string::npos) << ui.messages[0].text;
    EXPECT_NE(ui.messages[0].text.find("k1.op4_direct"), std::string::npos) << ui.messages[0].text;
}

}  // namespace
