/*
 * Tests runUnsteadyCompute on a wing with two reduced frequencies, each paired with an ASCII AJJ
 * file whose entries are scaled by 1 or by 2, and optionally with two mode shapes read from a
 * punch file. Input checks, a failed file read and a cancel must each stop the run and leave the
 * results of an earlier run in the model. A successful run must fill each block of 17 columns (15
 * cases and 2 modes) with the scaled AJJ times its downwash, and must fill the corrected and
 * reference copies with the same values. The tests share the fixture's model and recording ui, so
 * readModes has to run before any check that expects mode columns.
 */
#include <functional>

#include <gtest/gtest.h>

#include "aero/hinge_moments.h"
#include "aero/unsteady_compute.h"
#include "common/numbers.h"
#include "aero/unsteady_mode_shapes.h"
#include "model/box_model_build.h"
#include "model/matrix_shape.h"
#include "tests/aero/strip_test_models.h"
#include "tests/aero/unsteady_tab_files.h"
#include "tests/support/recording_ui.h"
#include "tests/support/temp_folder.h"

using namespace aero;

namespace {

// The fixture sets up the input: frequencies 0.1 and 0.4 go with AJJ files written with scales 1
// and 2. Each test then runs the compute several times on the same model and recording ui.
class UnsteadyCompute : public testing_support::UnsteadyWingTest {
protected:
    void SetUp() override
    {
        UnsteadyWingTest::SetUp();
        model.referenceValues[refvalue::XRef] = 1.0;
        input.reducedFrequencies = {0.1, 0.4};
        input.ajjFolder = folder;
        // The file order must follow reducedFrequencies: the block check expects scale 1.0 in
        // block 0 and 2.0 in block 1.
        input.ajjFiles = {writeAjj("k01.op4", 1.0), writeAjj("k04.op4", 2.0)};
        input.format = AjjFormat::Ascii;
    }

    // Both modes get the same 12-point shape, with x running 0.1 to 1.2 and a second value cycling
    // 0, 0.01, 0.02. They are read for both frequencies, and the texts "  1" and "  2" then select
    // both modes for the run.
    void readModes()
    {
        std::vector<testing_support::ModeShapePoint> shape;
        // There is one point for each of the 12 box rows that the result matrices hold.
        for (int i = 0; i < 12; ++i)
            shape.push_back({0.1 * (i + 1), 0.01 * (i % 3)});
        std::vector<int> numbers;
        ASSERT_TRUE(readUnsteadyModeShapes(
            model, write("modes.pch", testing_support::modeShapePunch({1, 2}, {shape, shape})),
            input.reducedFrequencies, numbers));
        input.modeTexts = {"  1", "  2"};
    }

    UnsteadyComputeInput input;
    UnsteadyHingeMoments hinge;
};

// Each refusal is tried on a fresh copy of the input, so one case's change never carries into the
// next. The value planted in unsteadyCp[0][0] shows that no refusal reached the results.
TEST_F(UnsteadyCompute, ChecksStopBeforeAnythingChanges)
{
    const struct {
        const char* what;
        std::function<void(UnsteadyComputeInput&)> change;
        const char* message;
    } cases[] = {
        {"no frequency", [](UnsteadyComputeInput& in) { in.reducedFrequencies.clear(); },
         "Reduced Frequency List (Kr)\n\n         is EMPTY.         "},
        {"one file short", [](UnsteadyComputeInput& in) { in.ajjFiles.pop_back(); },
         "Number of Reduced Frequency List (Kr)\n\n           is DIFERENTE of           \n\n"
         "           number AIC files          "},
        {"no format", [](UnsteadyComputeInput& in) { in.format = AjjFormat::Unchosen; },
         "Select type of matrix to read\n\n       ASCII or Binary        \n\n"},
    };
    readModes();
    model.unsteadyCp[0][0] = alglib::complex(5.0, 5.0);  // what a former run left
    for (const auto& c : cases) {
        UnsteadyComputeInput changed = input;
        c.change(changed);
        ui.messages.clear();
        EXPECT_FALSE(runUnsteadyCompute(model, changed, hinge)) << c.what;
        ASSERT_EQ(ui.messages.size(), 1u) << c.what;
        EXPECT_EQ(ui.messages[0].text, c.message);
        EXPECT_EQ(ui.messages[0].caption, "Attention!!!");
        EXPECT_EQ(model.unsteadyCp[0][0], alglib::complex(5.0, 5.0)) << c.what;
    }

    // A trim that names no file.
    UnsteadyComputeInput withoutFile = input;
    // Under frequency 0.1, WING's PITCH entry has an empty file list. The message names the entry
    // by its path, "0.1 / WING / PITCH".
    withoutFile.trimTree = {{"0.1", {{"WING", {{"PITCH", {}}}}, {"HTAIL", {}}, {"VTAIL", {}}}}};
    ui.messages.clear();
    EXPECT_FALSE(runUnsteadyCompute(model, withoutFile, hinge));
    ASSERT_EQ(ui.messages.size(), 1u);
    EXPECT_EQ(ui.messages[0].text, "The trim tree gives no file for \"0.1 / WING / PITCH\": give it one (right "
                                   "click, \"File\") or remove it (\"Remove TRIM\").");
    EXPECT_EQ(model.unsteadyCp[0][0], alglib::complex(5.0, 5.0));

    // With no mode selected the run asks a question instead of showing a message. Answering Cancel
    // stops it, while an OK answer lets it go on with the 15 cases alone, as the next test shows.
    input.modeTexts.clear();
    ui.scriptAnswers({common::Answer::Cancel});
    EXPECT_FALSE(runUnsteadyCompute(model, input, hinge));
    ASSERT_EQ(ui.questions.size(), 1u);
    EXPECT_EQ(ui.questions[0].text, "Mode Selection List is EMPTY.");
    EXPECT_EQ(ui.questions[0].buttons, common::Buttons::OkCancel);
    EXPECT_EQ(model.unsteadyCp[0][0], alglib::complex(5.0, 5.0));
}

// A box model read after the mode shapes drops their downwash: the modes still
// listed would be computed from zeros.
TEST_F(UnsteadyCompute, ModesReadBeforeANewBoxModelAreRefused)
{
    readModes();
    ASSERT_TRUE(runUnsteadyCompute(model, input, hinge));
    const alglib::complex_2d_array computed = model.unsteadyCp;
    // The box results are dropped as a new model read drops them, so the modes still listed have
    // no downwash.
    discardBoxResults(model);
    ui.messages.clear();
    EXPECT_FALSE(runUnsteadyCompute(model, input, hinge));
    ASSERT_EQ(ui.messages.size(), 1u);
    EXPECT_EQ(ui.messages[0].text, "The modes listed have no downwash on the boxes of the aerodynamic model: it was "
                                   "read after the mode shapes. Read the mode shapes again (\"...\" of \"Unsteady "
                                   "DCP\"). Nothing was computed.");
    // Row 0 of every column is compared with the copy taken after the successful run.
    for (alglib::ae_int_t c = 0; c < computed.cols(); ++c)
        EXPECT_EQ(model.unsteadyCp[0][c], computed[0][c]);
}

// The AJJ of block f has the entry scale·(4 on the diagonal, else 0.1·(i−j)) + i·scale·0.05·(i+j).
// For example, in block 1 the entry i=2, j=0 is 0.4 + 0.2i. Each pressure column must equal this
// matrix times the downwash column.
TEST_F(UnsteadyCompute, EveryBlockIsAjjTimesItsDownwashAndARerunGivesTheSame)
{
    readModes();
    ASSERT_TRUE(runUnsteadyCompute(model, input, hinge));

    // There are 2 blocks of 17 columns: the 15 cases "1.PITCH" … "15.RUDDER TAB", then "Mode   1"
    // and "Mode   2".
    ASSERT_EQ(model.unsteadyCp.cols(), 2 * 17);
    for (int f = 0; f < 2; ++f) {
        const double scale = f == 0 ? 1.0 : 2.0;
        for (alglib::ae_int_t c = 17 * f; c < 17 * (f + 1); ++c) {
            for (alglib::ae_int_t i = 0; i < 12; ++i) {
                alglib::complex sum(0.0);
                for (alglib::ae_int_t j = 0; j < 12; ++j)
                    sum += alglib::complex(scale * (i == j ? 4.0 : 0.1 * (i - j)), scale * 0.05 * (i + j)) *
                           model.unsteadyDownwash[j][c];
                EXPECT_NEAR(model.unsteadyCp[i][c].x, sum.x, 1e-9);
                EXPECT_NEAR(model.unsteadyCp[i][c].y, sum.y, 1e-9);
                // With no reference files in the trim tree, the corrected and reference copies
                // hold the computed pressures unchanged.
                EXPECT_EQ(model.correctedUnsteadyCp[i][c], model.unsteadyCp[i][c]);
                EXPECT_EQ(model.unsteadyTunnelCp[i][c], model.unsteadyCp[i][c]);
            }
        }
    }
    // Column 17 is PITCH of the second block; its downwash must be filled too, not only that of
    // block 0.
    EXPECT_NE(model.unsteadyDownwash[0][17 + 0], alglib::complex(0.0)) << "PITCH of block 1";
    ASSERT_EQ(model.unsteadyCaseList.size(), 17u);
    EXPECT_EQ(model.unsteadyCaseList[0], "1.PITCH");
    EXPECT_EQ(model.unsteadyCaseList[14], "15.RUDDER TAB");
    EXPECT_EQ(model.unsteadyCaseList[16], "Mode   2");
    ASSERT_FALSE(ui.progressTotals.empty());
    EXPECT_EQ(ui.progressSteps, ui.progressTotals.back()) << "the bar runs to its end";

    const alglib::complex_2d_array first = model.unsteadyCp;
    // A hand edit of the corrected copy must be overwritten by the rerun, which gives the same
    // pressures as the first run.
    model.correctedUnsteadyCp[3][5] = alglib::complex(99.0);
    ASSERT_TRUE(runUnsteadyCompute(model, input, hinge));
    for (alglib::ae_int_t i = 0; i < 12; ++i)
        for (alglib::ae_int_t c = 0; c < 34; ++c) {
            EXPECT_EQ(model.unsteadyCp[i][c], first[i][c]);
            EXPECT_EQ(model.correctedUnsteadyCp[i][c], first[i][c]);
        }
}

TEST_F(UnsteadyCompute, WithoutModesTheMatricesHoldTheFifteenCasesOfEveryBlock)
{
    // A 3×7 downwash left from another model must be resized: 12 boxes by 2 blocks of 15 cases
    // gives 30 columns.
    resizeZeroed(model.unsteadyDownwash, 3, 7);  // left from another model
    ASSERT_TRUE(runUnsteadyCompute(model, input, hinge));  // the question is answered OK
    EXPECT_EQ(model.modeCount, 0u);
    EXPECT_EQ(model.frequencyCount, 2u);
    for (const alglib::complex_2d_array* m : {&model.unsteadyDownwash, &model.unsteadyCp}) {
        EXPECT_EQ(m->rows(), 12);
        EXPECT_EQ(m->cols(), 30);
    }
    EXPECT_EQ(model.unsteadyCaseList.size(), 15u);
}

// The left aileron about the field's card 8 with the field's area and chord;
// the right one about the model's card 7, its field holding no number.
TEST_F(UnsteadyCompute, HingeMomentsTakeTheHingeMomentTabsFields)
{
    // This builds a card with origin (x, 0, 0), its z axis toward (x, 0, 1) and its x axis toward
    // (x+1, 0, 0). Cards 7 and 8 differ only by an origin at x 0 or x 2, so moments taken about
    // them differ.
    const auto yAxisCard = [](std::int32_t cid, double x) {
        Cord2rCard card;
        card.cid = cid;
        card.a = {x, 0, 0};
        card.b = {x, 0, 1};
        card.c = {x + 1, 0, 0};
        return card;
    };
    model.cord2rCards = {yAxisCard(7, 0.0), yAxisCard(8, 2.0)};
    // Every hinge uses card 7, and the aileron and elevator chords and areas are all 1, so the
    // first run's moments can be matched by a direct call.
    model.hingeCord2rIds.fill(7);
    for (int slot : {refvalue::AileronChord, refvalue::AileronArea, refvalue::ElevatorChord, refvalue::ElevatorArea})
        model.referenceValues[std::size_t(slot)] = 1.0;
    readModes();
    ASSERT_TRUE(runUnsteadyCompute(model, input, hinge));
    const UnsteadyHingeMoments fromModel = hinge;
    // Both parts are rounded to single precision, because the stored moments are compared exactly.
    const auto single = [](alglib::complex v) { return alglib::complex(common::toSingle(v.x), common::toSingle(v.y)); };
    EXPECT_EQ(fromModel[0], single(computeUnsteadyHingeMoment(model, component::Aileron, 7, 'l', 1.0, 1.0)));
    ASSERT_NE(fromModel[0], alglib::complex(0.0));

    // Only the left aileron's field names card 8. Its area 2.5 and chord 0.75 are also expected on
    // the right aileron, which keeps card 7.
    model.hingeFields.cord2rIds[0] = 8;
    model.hingeFields.areas[0] = 2.5;
    model.hingeFields.chords[0] = 0.75;
    ASSERT_TRUE(runUnsteadyCompute(model, input, hinge));
    EXPECT_EQ(hinge[0], single(computeUnsteadyHingeMoment(model, component::Aileron, 8, 'l', 0.75, 2.5)));
    EXPECT_EQ(hinge[1], single(computeUnsteadyHingeMoment(model, component::Aileron, 7, 'r', 0.75, 2.5)));
    EXPECT_NE(hinge[0], fromModel[0]);
    EXPECT_NE(hinge[1], fromModel[1]);
}

// An AJJ file or a reference file of the trim tree that cannot be read stops
// the run: the results of the run before stay, the reference ones included.
TEST_F(UnsteadyCompute, AFileThatCannotBeReadStopsAndLeavesThePreviousResults)
{
    // The file has no TUNEL line, so as a reference file it cannot be read.
    const std::string notReference = write("notes.dat", "no reference lines\n").string();
    const struct {
        const char* what;
        std::function<void(UnsteadyComputeInput&)> change;
    } cases[] = {
        {"a missing AJJ file", [](UnsteadyComputeInput& in) { in.ajjFiles[1] = "missing.op4"; }},
        {"a trim file without TUNEL lines",
         [&](UnsteadyComputeInput& in) {
             // The file is named under WING's PITCH for frequency 0.1.
             in.trimTree = {{"0.1", {{"WING", {{"PITCH", {{notReference, {}}}}}}, {"HTAIL", {}}, {"VTAIL", {}}}}};
         }},
    };
    readModes();
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        UnsteadyComputeInput first = input;
        // Each case starts from a successful run with both modes: 34 columns, modeCount 2 and 17
        // names in the case list.
        ASSERT_TRUE(runUnsteadyCompute(model, first, hinge));
        model.unsteadyTunnelCp[0][0] = alglib::complex(5.0, 5.0);  // as a reference file gave it
        const alglib::complex_2d_array before = model.unsteadyCp;
        const auto caseList = model.unsteadyCaseList;
        UnsteadyComputeInput changed = input;
        c.change(changed);
        changed.modeTexts.clear();  // the results are sized anew, for the 15 cases alone
        ui.messages.clear();

        // The failure must come before the new 15-case sizing reaches the model. The columns, the
        // mode count and the case list are checked for that.
        EXPECT_FALSE(runUnsteadyCompute(model, changed, hinge));

        ASSERT_EQ(ui.messages.size(), 1u);
        // Read failures use the caption "Problema", while the input checks use "Attention!!!".
        EXPECT_EQ(ui.messages[0].caption, "Problema");
        EXPECT_EQ(model.modeCount, 2u);
        EXPECT_EQ(model.unsteadyCaseList, caseList);
        EXPECT_EQ(model.unsteadyTunnelCp[0][0], alglib::complex(5.0, 5.0));
        ASSERT_EQ(model.unsteadyCp.cols(), before.cols());
        for (alglib::ae_int_t i = 0; i < 12; ++i)
            for (alglib::ae_int_t j = 0; j < 34; ++j)
                EXPECT_EQ(model.unsteadyCp[i][j], before[i][j]);
    }
}

// Stopped while the first AJJ is read, between the blocks or while the second
// is read, "Compute" keeps the unsteady results, the case list and the AJJ
// held, and tells nothing. The bar is five stages of 100 steps.
TEST_F(UnsteadyCompute, CancelKeepsResultsAndTheAjjHeld)
{
    // The step counts 0 and 5 fall in the first stage of 100, 200 lies on the boundary after two
    // stages, and 205 is just past it.
    readModes();
    ASSERT_TRUE(runUnsteadyCompute(model, input, hinge));
    const alglib::complex_2d_array cp = model.unsteadyCp, ajj = model.ajj;
    const auto caseList = model.unsteadyCaseList;
    const std::filesystem::path ajjFile = model.ajjFile;
    UnsteadyComputeInput changed = input;
    // The new files are scaled 3 and 4, so any pressure or AJJ that leaked from a cancelled run
    // would differ from the saved copies.
    changed.ajjFiles = {writeAjj("k01b.op4", 3.0), writeAjj("k04b.op4", 4.0)};
    changed.modeTexts.clear();
    for (const unsigned steps : {0u, 5u, 200u, 205u}) {
        SCOPED_TRACE(steps);
        testing_support::RecordingUi cancelling;
        cancelling.cancelAfterSteps(steps);
        // Each count gets a fresh ui, so every cancel starts from zero steps.
        model.ui = &cancelling;
        EXPECT_FALSE(runUnsteadyCompute(model, changed, hinge));
        EXPECT_TRUE(cancelling.messages.empty());
        EXPECT_EQ(model.modeCount, 2u);
        EXPECT_EQ(model.unsteadyCaseList, caseList);
        // The held AJJ file name and its 12×12 matrix must stay those of the first run.
        EXPECT_EQ(model.ajjFile, ajjFile);
        ASSERT_EQ(model.unsteadyCp.cols(), cp.cols());
        for (alglib::ae_int_t i = 0; i < 12; ++i) {
            for (alglib::ae_int_t j = 0; j < cp.cols(); ++j)
                ASSERT_EQ(model.unsteadyCp[i][j], cp[i][j]);
            for (alglib::ae_int_t j = 0; j < 12; ++j)
                ASSERT_EQ(model.ajj[i][j], ajj[i][j]);
        }
    }
}

}  // namespace
