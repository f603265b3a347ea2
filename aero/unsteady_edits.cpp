#include "aero/unsteady_edits.h"

#include "aero/case_cells.h"
#include "aero/strip_lists.h"
#include "common/numbers.h"
#include "model/aero_model_data.h"
#include "model/components.h"

namespace aero {

namespace {

std::vector<std::size_t> boxesOf(const AeroModelData& model, EditBoxes set, const std::vector<std::uint32_t>& rowIds)
{
    std::vector<std::size_t> boxes;
    if (set == EditBoxes::Component) {
        for (std::size_t b = 0; b < model.boxes.size(); ++b)
            if (inUnsteadyComponent(model.boxes[b].componentCode, model.selectedComponent))
                boxes.push_back(b);
        return boxes;
    }
    const auto add = [&](std::uint32_t id) {
        const std::size_t b = findBoxIndex(model, id);
        if (b < model.boxes.size())
            boxes.push_back(b);
    };
    if (set == EditBoxes::Strip)
        for (std::int32_t id : model.selectedBoxIds)
            add(static_cast<std::uint32_t>(id));
    else
        for (std::uint32_t id : rowIds)
            add(id);
    return boxes;
}

std::vector<std::int64_t> columnsOf(const AeroModelData& model, const UnsteadyEdit& edit)
{
    const std::uint32_t width = model.modeCount + 15;
    const std::uint32_t firstBlock = edit.blocks == EditBlocks::Current ? model.currentFrequency : 0;
    const std::uint32_t endBlock = edit.blocks == EditBlocks::Current ? model.currentFrequency + 1
                                                                      : model.frequencyCount;
    std::vector<std::int64_t> columns;
    for (std::uint32_t f = firstBlock; f < endBlock; ++f) {
        if (edit.columns == EditColumns::WholeBlock) {
            for (std::uint32_t j = 0; j < width; ++j)
                columns.push_back(unsteadyColumnIndex(model.modeCount, f, j));
        } else {
            columns.push_back(static_cast<std::int32_t>(
                unsteadyColumnIndex(model.modeCount, f, model.selectedCase + model.selectedModeOffset)));
        }
    }
    return columns;
}

}  // namespace

void editCorrectedUnsteadyCp(AeroModelData& model, const UnsteadyEdit& edit, const std::vector<std::uint32_t>& rowIds)
{
    const std::size_t n = model.boxes.size();
    const bool scales = edit.factor.has_value();
    const double factor = scales ? common::toSingle(*edit.factor) : 0.0;
    const std::vector<std::size_t> boxes = boxesOf(model, edit.boxes, rowIds);
    for (std::int64_t c : columnsOf(model, edit)) {
        if (!coversBoxColumn(model.correctedUnsteadyCp, n, c) ||
            (!scales && !coversBoxColumn(model.unsteadyTunnelCp, n, c)))
            continue;
        const auto column = static_cast<alglib::ae_int_t>(c);
        for (std::size_t b : boxes) {
            const auto row = static_cast<alglib::ae_int_t>(b);
            alglib::complex& value = model.correctedUnsteadyCp[row][column];
            double& part = edit.part == ComplexPart::Real ? value.x : value.y;
            if (scales) {
                part *= factor;
            } else {
                const alglib::complex reference = model.unsteadyTunnelCp[row][column];
                part = edit.part == ComplexPart::Real ? reference.x : reference.y;
            }
        }
    }
    mirrorUnsteadyCp(model);
    fillUnsteadyStripList(model);
}

}  // namespace aero
