#include "aero/unsteady_edits.h"

#include "aero/case_cells.h"
#include "aero/model_readiness.h"
#include "aero/strip_lists.h"
#include "common/numbers.h"
#include "common/text_format.h"
#include "model/aero_model_data.h"
#include "model/components.h"

namespace aero {

namespace {

const char* const caption = "Attention!!!";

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

// Computed pressures in every column the edit reaches.
bool computed(const AeroModelData& model, const std::vector<std::int64_t>& columns)
{
    if (!hasUnsteadyPressures(model) || columns.empty())
        return false;
    for (std::int64_t c : columns)
        if (!coversBoxColumn(model.correctedUnsteadyCp, model.boxes.size(), c))
            return false;
    return true;
}

std::string emptySetText(const AeroModelData& model, EditBoxes set)
{
    switch (set) {
    case EditBoxes::Component:
        return "The component " + std::string(model.selectedComponent < component::names.size()
                                                  ? component::names[model.selectedComponent]
                                                  : "chosen") +
               " has no box.";
    case EditBoxes::Strip:
        return "The strip shown lists no box: choose a strip whose list holds boxes.";
    case EditBoxes::Rows:
        break;
    }
    return "Select the boxes to scale in the list first.";
}

// Why the edit cannot run; nullopt when it can.
std::optional<std::string> refusal(const AeroModelData& model, const UnsteadyEdit& edit,
                                   const std::vector<std::int64_t>& columns, const std::vector<std::size_t>& boxes)
{
    if (!computed(model, columns))
        return std::string("There are no unsteady pressures to edit: press \"Compute\" first.");
    if (edit.factor) {
        const std::string field = "\"" + edit.factorField + "\" holds " + common::cformat("%g", *edit.factor);
        if (common::toSingle(*edit.factor) == 0.0)
            return field + (*edit.factor == 0.0 ? ", which" : ", which is 0 in single precision and") +
                   " would delete the pressures it scales: type a factor other than 0.";
        if (const char* fault = common::realFault(*edit.factor, true))
            return field + ", which " + fault + ".";
    }
    if (boxes.empty())
        return emptySetText(model, edit.boxes);
    return std::nullopt;
}

}  // namespace

bool editCorrectedUnsteadyCp(AeroModelData& model, const UnsteadyEdit& edit, const std::vector<std::uint32_t>& rowIds)
{
    const std::vector<std::size_t> boxes = boxesOf(model, edit.boxes, rowIds);
    const std::vector<std::int64_t> columns = columnsOf(model, edit);
    if (const auto why = refusal(model, edit, columns, boxes)) {
        model.ui->message(*why, caption, common::MessageIcon::Warning);
        return false;
    }
    const double factor = edit.factor ? common::toSingle(*edit.factor) : 0.0;
    for (std::int64_t c : columns) {
        const auto column = static_cast<alglib::ae_int_t>(c);
        for (std::size_t b : boxes) {
            const auto row = static_cast<alglib::ae_int_t>(b);
            alglib::complex& value = model.correctedUnsteadyCp[row][column];
            double& part = edit.part == ComplexPart::Real ? value.x : value.y;
            if (edit.factor) {
                part *= factor;
            } else {
                const alglib::complex reference = model.unsteadyTunnelCp[row][column];
                part = edit.part == ComplexPart::Real ? reference.x : reference.y;
            }
        }
    }
    mirrorUnsteadyCp(model);
    fillUnsteadyStripList(model);
    return true;
}

}  // namespace aero
