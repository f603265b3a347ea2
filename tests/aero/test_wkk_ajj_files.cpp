// "AIC" of the WKK tab: the corrected AJJ of every reduced frequency, written
// beside its AJJ file, and the requests it refuses before writing anything.

#include <complex>
#include <filesystem>
#include <random>

#include <gtest/gtest.h>

#include "aero/wkk_commands.h"
#include "model/aero_model_data.h"
#include "model/output4_file.h"
#include "model/output4_readers.h"
#include "tests/aero/box_test_models.h"
#include "tests/support/recording_ui.h"
#include "tests/support/temp_folder.h"

using namespace aero;
using alglib::ae_int_t;
using alglib::complex_2d_array;
namespace fs = std::filesystem;

namespace {

constexpr ae_int_t boxes = 6;
constexpr ae_int_t blockColumns = 17;  // 15 cases and 2 modes

// Six wing boxes, two modes, two reduced frequencies with an AJJ file each;
// random downwash, uncorrected pressures AJJ times downwash and corrected
// ones scaled from them.
class WkkAjjFilesTest : public testing_support::TempFolderTest {
protected:
    void SetUp() override
    {
        TempFolderTest::SetUp();
        model.ui = &ui;
        testing_support::flatWing(model, 6.0, 1.0, 6, 1);
        std::mt19937 random(11);
        std::uniform_real_distribution<double> value(-1.0, 1.0);
        auto next = [&] { return alglib::complex(value(random), value(random)); };
        const ae_int_t columns = 2 * blockColumns;
        for (complex_2d_array* m :
             {&model.unsteadyDownwash, &model.unsteadyCp, &model.correctedUnsteadyCp, &model.unsteadyTunnelCp})
            m->setlength(boxes, columns);
        model.unsteadyFrequencies = {0.1, 0.3};
        model.frequencyCount = 2;
        model.modeCount = 2;
        for (ae_int_t i = 0; i < boxes; ++i)
            for (ae_int_t c = 0; c < columns; ++c)
                model.unsteadyDownwash[i][c] = next();
        for (int f = 0; f < 2; ++f) {
            complex_2d_array ajj;
            ajj.setlength(boxes, boxes);
            for (ae_int_t i = 0; i < boxes; ++i)
                for (ae_int_t j = 0; j < boxes; ++j)
                    ajj[i][j] = next() + (i == j ? alglib::complex(3.0, 1.0) : alglib::complex(0.0));
            std::string error;
            ASSERT_TRUE(writeComplexOutput4Ascii(folder / files[f], ajj, "AJJ", error)) << error;
            for (ae_int_t i = 0; i < boxes; ++i)
                for (ae_int_t c = f * blockColumns; c < (f + 1) * blockColumns; ++c) {
                    alglib::complex sum = 0.0;
                    for (ae_int_t k = 0; k < boxes; ++k)
                        sum += ajj[i][k] * model.unsteadyDownwash[k][c];
                    model.unsteadyCp[i][c] = sum;
                    model.correctedUnsteadyCp[i][c] = sum * (alglib::complex(1.0) + 0.3 * next());
                }
        }
        request.method = AjjMethod::Giesing;
        request.format = AjjFormat::Ascii;
        request.folder = folder;
        request.files = {files[0], files[1]};
        request.frequencyCount = 2;
        request.modeCount = 2;
        request.modeFlags = ajjModeFlags({"1.PITCH", "Mode 2"});
    }

    int correctedFiles() const
    {
        int count = 0;
        for (const auto& entry : fs::directory_iterator(folder))
            count += entry.path().filename().string().find("op4_") != std::string::npos;
        return count;
    }

    const char* files[2] = {"k1.op4", "k2.op4"};
    testing_support::RecordingUi ui;
    AeroModelData model;
    AjjCorrectionRequest request;
};

}  // namespace

// Each frequency's corrected AJJ turns that frequency's selected downwash
// columns into its corrected pressures.
TEST_F(WkkAjjFilesTest, GiesingWritesOneFilePerFrequency)
{
    ASSERT_TRUE(correctAjjFiles(model, request)) << ui.messages.at(0).text;
    EXPECT_TRUE(ui.messages.empty());
    EXPECT_EQ(model.frequencyCount, 2u);
    EXPECT_EQ(model.modeCount, 2u);
    EXPECT_EQ(model.currentFrequency, 1u);
    // One bar over the frequencies, each reader filling its share.
    EXPECT_EQ(ui.progressTotals, std::vector<unsigned>{200});
    EXPECT_EQ(ui.progressSteps, 200u);
    for (int f = 0; f < 2; ++f) {
        AeroModelData reader;
        reader.boxes = model.boxes;
        ASSERT_TRUE(readAjjOp4Ascii(reader, folder / (std::string(files[f]) + "_giesing")));
        for (const ae_int_t entry : {0, 16}) {
            const ae_int_t c = f * blockColumns + entry;
            for (ae_int_t i = 0; i < boxes; ++i) {
                std::complex<double> sum = 0.0;
                for (ae_int_t k = 0; k < boxes; ++k)
                    sum += std::complex<double>(reader.ajj[i][k].x, reader.ajj[i][k].y) *
                           std::complex<double>(model.unsteadyDownwash[k][c].x, model.unsteadyDownwash[k][c].y);
                const std::complex<double> p(model.correctedUnsteadyCp[i][c].x, model.correctedUnsteadyCp[i][c].y);
                EXPECT_LT(std::abs(sum - p), 1e-6 * std::max(1.0, std::abs(p))) << "frequency " << f << " column " << c;
            }
        }
    }
}

// With no method chosen, no model read or nothing computed for its boxes,
// "AIC" says what to do first and changes nothing, not even the counts.
TEST_F(WkkAjjFilesTest, WithoutMethodOrModelNothingChangesAndItIsSaid)
{
    const struct {
        const char* what;
        void (*change)(AeroModelData&, AjjCorrectionRequest&);
        const char* message;
    } cases[] = {
        {"no method", [](AeroModelData&, AjjCorrectionRequest& r) { r.method = AjjMethod::None; },
         "Choose the correction method in the \"Method\" group"},
        {"no model, no format",
         [](AeroModelData& m, AjjCorrectionRequest& r) {
             m.boxes.clear();
             r.format = AjjFormat::Unchosen;
         },
         "Read an aerodynamic model first."},
        {"nothing computed for its boxes",
         [](AeroModelData& m, AjjCorrectionRequest&) { m.unsteadyFrequencies.clear(); },
         "No unsteady pressures are computed"},
    };
    for (const auto& c : cases) {
        ui.messages.clear();
        AeroModelData m = model;
        m.frequencyCount = 7;
        m.modeCount = 5;
        AjjCorrectionRequest r = request;
        c.change(m, r);
        EXPECT_FALSE(correctAjjFiles(m, r)) << c.what;
        ASSERT_EQ(ui.messages.size(), 1u) << c.what;
        EXPECT_EQ(ui.messages[0].text.find(c.message), 0u) << ui.messages[0].text;
        EXPECT_EQ(m.frequencyCount, 7u) << c.what;
        EXPECT_EQ(m.modeCount, 5u) << c.what;
        EXPECT_EQ(correctedFiles(), 0) << c.what;
    }
}

// Requests that would write wrong matrices under valid names are refused
// with one message before any file is read.
TEST_F(WkkAjjFilesTest, RequestsThatCannotBeRightAreRefused)
{
    const struct {
        const char* what;
        void (*change)(AjjCorrectionRequest&);
        const char* message;
    } cases[] = {
        {"no format", [](AjjCorrectionRequest& r) { r.format = AjjFormat::Unchosen; }, "ASC II or Binary"},
        {"no column", [](AjjCorrectionRequest& r) { r.modeFlags = ajjModeFlags({}); }, "cases or modes"},
        {"fewer files", [](AjjCorrectionRequest& r) { r.files.pop_back(); }, "2 reduced frequencies but 1 AJJ files"},
        {"mode beyond the modes", [](AjjCorrectionRequest& r) { r.modeFlags = ajjModeFlags({"Mode 3"}); },
         "Mode 3 is selected"},
        {"frequency beyond the cases",
         [](AjjCorrectionRequest& r) {
             r.frequencyCount = 3;
             r.files.push_back(r.files[0]);
         },
         "Compute them again"},
    };
    for (const auto& c : cases) {
        ui.messages.clear();
        AjjCorrectionRequest r = request;
        c.change(r);
        EXPECT_FALSE(correctAjjFiles(model, r)) << c.what;
        ASSERT_EQ(ui.messages.size(), 1u) << c.what;
        EXPECT_NE(ui.messages[0].text.find(c.message), std::string::npos) << ui.messages[0].text;
        EXPECT_EQ(model.frequencyCount, static_cast<std::uint32_t>(r.frequencyCount)) << c.what;
        EXPECT_EQ(correctedFiles(), 0) << c.what;
    }
}

// A frequency that fails stops the command: no corrected AJJ is written, not
// even those of the frequencies before it, and the model holds its AJJ, file
// and counts of before.
TEST_F(WkkAjjFilesTest, StopsAtTheFirstFrequencyThatFailsAndWritesNone)
{
    model.ajj.setlength(1, 1);
    model.ajj[0][0] = alglib::complex(42.0);
    model.ajjFile = "before.op4";
    model.currentFrequency = 5;
    request.method = AjjMethod::Direct;
    request.files[1] = "missing.op4";
    EXPECT_FALSE(correctAjjFiles(model, request));
    EXPECT_FALSE(fs::exists(folder / "k1.op4_direct"));
    EXPECT_EQ(correctedFiles(), 0);
    ASSERT_EQ(ui.messages.size(), 2u);  // the reader's, then where the run stopped
    EXPECT_NE(ui.messages[1].text.find("reduced frequency 2 of 2"), std::string::npos) << ui.messages[1].text;
    EXPECT_NE(ui.messages[1].text.find("missing.op4"), std::string::npos) << ui.messages[1].text;
    EXPECT_NE(ui.messages[1].text.find("no corrected AJJ was written"), std::string::npos) << ui.messages[1].text;
    ASSERT_EQ(model.ajj.rows(), 1);
    EXPECT_EQ(model.ajj[0][0].x, 42.0);
    EXPECT_EQ(model.ajjFile, "before.op4");
    EXPECT_EQ(model.currentFrequency, 5u);
    EXPECT_EQ(model.frequencyCount, 2u);
}

// Stopped by the user at any step, "AIC" writes no corrected AJJ and leaves
// the model's AJJ, its file and the frequency as they were.
TEST_F(WkkAjjFilesTest, StoppedByTheUserWritesNoneAndKeepsTheModel)
{
    model.ajj.setlength(1, 1);
    model.ajj[0][0] = alglib::complex(42.0);
    model.ajjFile = "before.op4";
    model.currentFrequency = 5;
    for (const AjjMethod method : {AjjMethod::Giesing, AjjMethod::Direct, AjjMethod::DownWash}) {
        request.method = method;
        for (const unsigned steps : {0u, 1u, 99u, 100u, 150u, 200u}) {
            SCOPED_TRACE("method " + std::to_string(static_cast<int>(method)) + ", stopped after " +
                         std::to_string(steps) + " steps");
            ui.cancelAfterSteps(steps);
            EXPECT_FALSE(correctAjjFiles(model, request));
            EXPECT_TRUE(ui.messages.empty());
            EXPECT_EQ(correctedFiles(), 0);
            ASSERT_EQ(model.ajj.rows(), 1);
            EXPECT_EQ(model.ajj[0][0].x, 42.0);
            EXPECT_EQ(model.ajjFile, "before.op4");
            EXPECT_EQ(model.currentFrequency, 5u);
        }
    }
    ui.cancelAfterSteps(201);
    EXPECT_TRUE(correctAjjFiles(model, request));
    EXPECT_EQ(correctedFiles(), 2);
    // The library calls ran aside, and none of them spoke to the user from there.
    EXPECT_GT(ui.asideRuns, 0u);
    EXPECT_EQ(ui.callsFromAside, 0u);
}

// Corrected pressures that are still the computed ones give corrected files
// equal to the AJJ read: the files are written and the frequencies named.
TEST_F(WkkAjjFilesTest, PressuresNeverCorrectedAreTold)
{
    const struct {
        const char* what;
        std::vector<int> unchangedBlocks;
        const char* message;  // empty: no message
    } cases[] = {
        {"every frequency", {0, 1}, "At every reduced frequency the corrected pressures"},
        {"the second", {1}, "At reduced frequency 2 the corrected pressures"},
        {"none", {}, ""},
    };
    const complex_2d_array corrected = model.correctedUnsteadyCp;
    for (const auto& c : cases) {
        ui.messages.clear();
        model.correctedUnsteadyCp = corrected;
        for (const int f : c.unchangedBlocks)
            for (ae_int_t i = 0; i < boxes; ++i)
                for (ae_int_t col = f * blockColumns; col < (f + 1) * blockColumns; ++col)
                    model.correctedUnsteadyCp[i][col] = model.unsteadyCp[i][col];
        MatrixExtremes last;
        ASSERT_TRUE(correctAjjFiles(model, request, &last)) << c.what;
        EXPECT_EQ(correctedFiles(), 2) << c.what;
        if (*c.message == '\0') {
            EXPECT_TRUE(ui.messages.empty()) << c.what;
        } else {
            ASSERT_EQ(ui.messages.size(), 1u) << c.what;
            EXPECT_EQ(ui.messages[0].text.rfind(c.message, 0), 0u) << ui.messages[0].text;
            EXPECT_NE(ui.messages[0].text.find("\"Comp\" \"Real\" and \"Imag\""), std::string::npos);
            EXPECT_EQ(ui.messages[0].icon, common::MessageIcon::Warning);
        }
        // The last frequency's correction: the identity when it corrects nothing.
        const bool identity = !c.unchangedBlocks.empty();
        EXPECT_EQ(std::abs(last.maxDiagonal - 1.0) < 1e-9 && std::abs(last.minDiagonal - 1.0) < 1e-9, identity)
            << c.what;
    }
}
