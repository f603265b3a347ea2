#include "aero/unsteady_compute.h"

#include <algorithm>
#include <utility>

#include "aero/case_columns.h"
#include "aero/hinge_moment_rows.h"
#include "aero/hinge_moments.h"
#include "aero/unsteady_case_columns.h"
#include "common/numbers.h"
#include "common/staged_progress.h"
#include "model/aero_model_data.h"
#include "model/matrix_shape.h"

namespace aero {

namespace {

const char* const caption = "Attention!!!";

// Everything a failed run must give back.
struct UnsteadyState {
    alglib::complex_2d_array downwash, cp, correctedCp, tunnelCp;
    std::uint32_t modeCount = 0, frequencyCount = 0;
    ComponentCode selectedComponent = 0;
    std::uint32_t stripCount = 0;
    std::vector<std::string> caseList;
    std::vector<double> frequencies;
    std::vector<std::filesystem::path> ajjFiles;

    static UnsteadyState of(const AeroModelData& m)
    {
        return {m.unsteadyDownwash, m.unsteadyCp, m.correctedUnsteadyCp, m.unsteadyTunnelCp, m.modeCount,
                m.frequencyCount, m.selectedComponent, m.stripCount, m.unsteadyCaseList, m.unsteadyFrequencies,
                m.unsteadyAjjFiles};
    }
    void restore(AeroModelData& m)
    {
        m.unsteadyDownwash = std::move(downwash);
        m.unsteadyCp = std::move(cp);
        m.correctedUnsteadyCp = std::move(correctedCp);
        m.unsteadyTunnelCp = std::move(tunnelCp);
        m.modeCount = modeCount;
        m.frequencyCount = frequencyCount;
        m.selectedComponent = selectedComponent;
        m.stripCount = stripCount;
        m.unsteadyCaseList = std::move(caseList);
        m.unsteadyFrequencies = std::move(frequencies);
        m.unsteadyAjjFiles = std::move(ajjFiles);
    }
};

bool checksPass(common::CoreUi& ui, const UnsteadyComputeInput& input)
{
    const auto warn = [&](const std::string& text) {
        ui.message(text, caption, common::MessageIcon::Warning);
        return false;
    };
    if (input.reducedFrequencies.empty())
        return warn("Reduced Frequency List (Kr)\n\n         is EMPTY.         ");
    if (input.ajjFiles.size() != input.reducedFrequencies.size())
        return warn("Number of Reduced Frequency List (Kr)\n\n           is DIFERENTE of           \n\n"
                    "           number AIC files          ");
    if (input.modeTexts.empty() &&
        ui.ask("Mode Selection List is EMPTY.", caption, common::Buttons::OkCancel) != common::Answer::Ok)
        return false;
    if (input.format == AjjFormat::Unchosen)
        return warn(chooseAjjFormatText);
    // An entry without its file would leave its reference pressures computed.
    if (const auto entry = firstEntryWithoutFile(input.trimTree, input.reducedFrequencies.size()))
        return warn("The trim tree gives no file for \"" + *entry +
                    "\": give it one (right click, \"File\") or remove it (\"Remove TRIM\").");
    return true;
}

// The modes listed take their downwash from the mode-shape file read for these
// boxes and frequencies. A box model read since has dropped it, and the modes
// would be computed from zeros.
bool listedModesHeld(AeroModelData& model, const UnsteadyComputeInput& input)
{
    if (input.modeTexts.empty())
        return true;
    const alglib::complex_2d_array& read = model.initialUnsteadyDownwash;
    const std::size_t columns = (input.modeTexts.size() + unsteadycol::NamedCount) * input.reducedFrequencies.size();
    if (static_cast<std::size_t>(read.rows()) == model.boxes.size() && static_cast<std::size_t>(read.cols()) == columns)
        return true;
    model.ui->message("The modes listed have no downwash on the boxes of the aerodynamic model: it was read after "
                      "the mode shapes. Read the mode shapes again (\"...\" of \"Unsteady DCP\"). Nothing was "
                      "computed.",
                      caption, common::MessageIcon::Warning);
    return false;
}

bool sizeResults(AeroModelData& model, std::uint32_t modeCount, std::uint32_t frequencyCount)
{
    const auto n = static_cast<alglib::ae_int_t>(model.boxes.size());
    const auto columns = static_cast<alglib::ae_int_t>((modeCount + 15) * frequencyCount);
    return withMemoryCheck(*model.ui, "the unsteady pressures", caption, [&] {
        if (model.unsteadyDownwash.rows() != n || model.unsteadyDownwash.cols() != columns)
            resizeZeroed(model.unsteadyDownwash, n, columns);
        for (alglib::complex_2d_array* m : {&model.unsteadyCp, &model.correctedUnsteadyCp, &model.unsteadyTunnelCp})
            resizeZeroed(*m, n, columns);
        model.modeCount = modeCount;
        model.frequencyCount = frequencyCount;
        return true;
    });
}

std::filesystem::path ajjPath(const UnsteadyComputeInput& input, std::size_t f)
{
    return input.ajjFolder / input.ajjFiles[f];
}

std::vector<std::string> caseList(const std::vector<std::string>& modeTexts)
{
    std::vector<std::string> list(unsteadyCaseNames.begin(), unsteadyCaseNames.end());
    for (const std::string& mode : modeTexts)
        list.push_back("Mode " + mode);
    return list;
}

// About the hinge cards and with the areas and chords of the Hinge Moment
// tab's fields, so that the steady and unsteady hinge moments use the same
// geometry; the model's own values stand in before that tab has shown them.
UnsteadyHingeMoments hingeMomentsOf(AeroModelData& model)
{
    struct Row {
        ComponentCode surface;
        std::size_t cardSlot;
        char side;
        std::size_t sizeSlot;  // of HingeFieldValues
        int chord, area;
    };
    static constexpr Row rows[] = {
        {component::Aileron, 0, 'l', 0, refvalue::AileronChord, refvalue::AileronArea},
        {component::Aileron, 1, 'r', 0, refvalue::AileronChord, refvalue::AileronArea},
        {component::Elevator, 4, 'l', 1, refvalue::ElevatorChord, refvalue::ElevatorArea},
        {component::Elevator, 5, 'r', 1, refvalue::ElevatorChord, refvalue::ElevatorArea},
    };
    const HingeFieldValues& fields = model.hingeFields;
    UnsteadyHingeMoments moments;
    for (std::size_t r = 0; r < moments.size(); ++r) {
        const Row& row = rows[r];
        const std::int32_t card = fields.cord2rIds[row.cardSlot].value_or(model.hingeCord2rIds[row.cardSlot]);
        const double chord =
            fields.chords[row.sizeSlot].value_or(model.referenceValues[static_cast<std::size_t>(row.chord)]);
        const double area =
            fields.areas[row.sizeSlot].value_or(model.referenceValues[static_cast<std::size_t>(row.area)]);
        const alglib::complex value = computeUnsteadyHingeMoment(model, row.surface, card, row.side,
                                                                 common::toSingle(chord), common::toSingle(area));
        moments[r] = alglib::complex(common::toSingle(value.x), common::toSingle(value.y));
    }
    return moments;
}

}  // namespace

bool runUnsteadyCompute(AeroModelData& model, const UnsteadyComputeInput& input, UnsteadyHingeMoments& hingeMoments)
{
    if (!checksPass(*model.ui, input) || !listedModesHeld(model, input) || !unsteadyHingeFieldsUsable(model))
        return false;
    const auto frequencyCount = static_cast<std::uint32_t>(input.ajjFiles.size());
    const auto modeCount = static_cast<std::uint32_t>(input.modeTexts.size());

    UnsteadyState before = UnsteadyState::of(model);
    // The AJJ held waits aside, not copied, while the command reads its own.
    alglib::complex_2d_array ajjBefore;
    exchangeStorage(ajjBefore, model.ajj);
    const std::filesystem::path ajjFileBefore = model.ajjFile;
    common::StagedProgress progress(*model.ui, 2 * frequencyCount + 1);
    common::BoundUi bound(model.ui, progress);
    const auto fail = [&] {
        before.restore(model);
        exchangeStorage(model.ajj, ajjBefore);
        model.ajjFile = ajjFileBefore;
        return false;
    };
    if (!sizeResults(model, modeCount, frequencyCount))
        return fail();
    for (std::uint32_t f = 0; f < frequencyCount; ++f) {
        if (!readAjjOp4(model, ajjPath(input, f), input.format))
            return fail();
        progress.nextStage();
        if (!buildControlSurfaceModes(model, static_cast<int>(modeCount), f, input.reducedFrequencies[f]))
            return fail();
        progress.nextStage();
        if (progress.cancelRequested())
            return fail();
    }
    model.unsteadyCaseList = caseList(input.modeTexts);
    model.unsteadyFrequencies.assign(input.reducedFrequencies.begin(),
                                     input.reducedFrequencies.begin() + frequencyCount);
    model.unsteadyAjjFiles.clear();
    for (std::uint32_t f = 0; f < frequencyCount; ++f)
        model.unsteadyAjjFiles.push_back(ajjPath(input, f));
    hingeMoments = hingeMomentsOf(model);
    if (!readTrimTreeFiles(model, input.trimTree, frequencyCount))
        return fail();
    // The case columns pass over every surface; the tab's selection stays.
    model.selectedComponent = before.selectedComponent;
    model.stripCount = before.stripCount;
    progress.nextStage();
    return true;
}

}  // namespace aero
