// The unsteady road of the example set (examples/vavivozavev/unsteady) without
// the panels: Compute with the PITCH reference files under WING, "Comp" "Real"
// and "Imag", and the Giesing-corrected AJJ of each reduced frequency. The
// corrected AJJ must give, on every box a reference file holds a line for, the
// pressure of that line: the wing's, the aileron's and the aileron tab's.

#include <map>

#include <gtest/gtest.h>

#include "aero/corrected_ajj.h"
#include "aero/unsteady_compute.h"
#include "aero/unsteady_edits.h"
#include "aero/unsteady_mode_shapes.h"
#include "common/fixed_fields.h"
#include "common/numbers.h"
#include "common/text_lines.h"
#include "model/aero_model_data.h"
#include "model/aero_model_file.h"
#include "model/components.h"
#include "model/output4_readers.h"
#include "tests/support/recording_ui.h"
#include "tests/support/temp_folder.h"

using namespace aero;

namespace {

// FIXTURES_DIR is a string literal set by the build; the example set lies two levels above it.
const std::filesystem::path examples = FIXTURES_DIR "/../../examples/vavivozavev";

// The complex value of each "TUNEL" line, by the box id it names in its
// running-number field (the set puts each line at a box centre).
std::map<std::uint32_t, alglib::complex> referenceLines(const std::filesystem::path& path)
{
    std::vector<std::string> lines;
    std::string error;
    EXPECT_TRUE(common::readTextLines(path, lines, error)) << error;
    std::map<std::uint32_t, alglib::complex> values;
    for (const std::string& line : lines) {
        // Only reference lines are taken; any other line in the file is skipped.
        if (!line.starts_with("TUNEL"))
            continue;
        // Field 2 holds the box id, and fields 6 and 7 hold the real and imaginary pressure.
        const auto id = common::strictInt(common::smallField(line, 2));
        const auto real = common::strictReal(common::smallField(line, 6));
        const auto imag = common::strictReal(common::smallField(line, 7));
        EXPECT_TRUE(id && real && imag) << line;
        // A line that fails to parse has already failed the test above, and it is kept out of the
        // map.
        if (id && real && imag)
            values[static_cast<std::uint32_t>(*id)] = alglib::complex(*real, *imag);
    }
    return values;
}

using UnsteadyExampleRoad = testing_support::TempFolderTest;

TEST_F(UnsteadyExampleRoad, CorrectedAjjGivesEveryReferenceLineOfTheWingAileronAndTab)
{
    testing_support::RecordingUi ui;
    AeroModelData model;
    model.ui = &ui;
    ASSERT_TRUE(readAeroModelFile(model, examples / "aero_model.dat"));
    // The AJJ files are copied so that the corrected files derived from their paths are written in
    // the temporary folder.
    std::filesystem::copy(examples / "unsteady/AJJ", folder / "AJJ");
    UnsteadyComputeInput input;
    input.reducedFrequencies = {0.1, 0.3};
    input.ajjFolder = folder / "AJJ";
    input.ajjFiles = {"ajj_k0100.op4", "ajj_k0300.op4"};
    // Three modes make blocks of 15 + 3 = 18 columns, so PITCH of block f is column f·18.
    input.modeTexts = {"  1", "  2", "  3"};
    input.format = AjjFormat::Ascii;
    const std::filesystem::path references[] = {examples / "unsteady/PITCH_k0100.dat",
                                                examples / "unsteady/PITCH_k0300.dat"};
    for (std::size_t f = 0; f < 2; ++f)
        input.trimTree.push_back({f == 0 ? "0.1" : "0.3",
                                  {{"WING", {{"PITCH", {{references[f].string(), {}}}}}}, {"HTAIL", {}}, {"VTAIL", {}}}});
    std::vector<int> modeNumbers;
    ASSERT_TRUE(readUnsteadyModeShapes(model, examples / "unsteady/modes.pch", input.reducedFrequencies, modeNumbers));
    UnsteadyHingeMoments hinge;
    ASSERT_TRUE(runUnsteadyCompute(model, input, hinge));
    model.selectedComponent = component::Wing;
    // With no factor, both parts of the wing's pressures come from the reference files in every
    // column, which is what the Giesing correction then matches.
    for (ComplexPart part : {ComplexPart::Real, ComplexPart::Imaginary})
        ASSERT_TRUE(editCorrectedUnsteadyCp(
            model, {part, EditBoxes::Component, EditBlocks::All, EditColumns::WholeBlock, std::nullopt, {}}));

    const auto n = static_cast<alglib::ae_int_t>(model.boxes.size());
    for (std::uint32_t f = 0; f < 2; ++f) {
        SCOPED_TRACE(references[f].string());
        const std::filesystem::path ajjPath = folder / "AJJ" / input.ajjFiles[f];
        model.currentFrequency = f;
        // Only case 0, PITCH, is flagged for the correction.
        ModeFlags pitchOnly{};
        pitchOnly[0] = 1;
        ASSERT_TRUE(readAjjOp4Ascii(model, ajjPath));
        ASSERT_TRUE(correctAjjGiesing(model, ajjPath, pitchOnly));
        // The corrected matrix is read into a second model that shares only the boxes, so
        // model.ajj is left as it was.
        AeroModelData corrected;
        corrected.boxes = model.boxes;
        ASSERT_TRUE(readAjjOp4Ascii(corrected, correctedAjjPath(ajjPath, "_giesing")));

        std::map<ComponentCode, int> checked;
        const alglib::ae_int_t pitch = f * 18;
        for (const auto& [id, reference] : referenceLines(references[f])) {
            const std::size_t b = findBoxIndex(model, id);
            ASSERT_LT(b, model.boxes.size()) << id;
            alglib::complex cp(0.0);
            // The box's pressure is its row of the corrected AJJ times the PITCH downwash column
            // of this block.
            for (alglib::ae_int_t j = 0; j < n; ++j)
                cp += corrected.ajj[alglib::ae_int_t(b)][j] * model.unsteadyDownwash[j][pitch];
            // A relative tolerance of 1e-6 is allowed against the reference value.
            EXPECT_LT(alglib::abscomplex(cp - reference), 1e-6 * alglib::abscomplex(reference)) << id;
            ++checked[model.boxes[b].componentCode];
        }
        // The count of checked lines per component confirms that every reference line was found,
        // for the wing, aileron and tab boxes alike.
        EXPECT_EQ(checked, (std::map<ComponentCode, int>{
                               {component::Wing, 84}, {component::Aileron, 12}, {component::AileronTab, 6}}));
    }
}

}  // namespace
