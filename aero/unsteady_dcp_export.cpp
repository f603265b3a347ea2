#include "aero/unsteady_dcp_export.h"

#include "aero/case_cells.h"
#include "aero/model_readiness.h"
#include "common/atomic_file.h"
#include "common/text_format.h"
#include "model/aero_model_data.h"

namespace aero {

namespace {

// The file is read by white space: a number that fills its column stands
// apart from the one before it.
void appendField(std::string& line, double value)
{
    common::appendTableNumber(line, "%8.4f", value);
}

}  // namespace

std::optional<std::string> unsteadyDcpExportRefusal(const AeroModelData& model)
{
    if (model.boxes.empty())
        return std::string("Read an aerodynamic model first.");
    if (!hasUnsteadyPressures(model) ||
        !coversBoxColumn(model.unsteadyCp, model.boxes.size(), selectedUnsteadyColumn(model)))
        return std::string("There are no unsteady pressures to export: press \"Compute\" first.");
    return std::nullopt;
}

bool writeUnsteadyDcpExport(const AeroModelData& model, const std::filesystem::path& path, std::string& error)
{
    if (const auto refusal = unsteadyDcpExportRefusal(model)) {
        error = *refusal;
        return false;
    }
    const std::size_t n = model.boxes.size();
    const std::int64_t c = selectedUnsteadyColumn(model);
    const alglib::complex_2d_array* matrices[] = {&model.unsteadyCp, &model.correctedUnsteadyCp,
                                                  &model.unsteadyTunnelCp, &model.unsteadyDownwash};
    common::AtomicFile file(path);
    file.write("     EID       X       Y       Z  CPIn-R  CPIn-I CPout-R CPout-I   CFD-R   CFD-I    DW-R    DW-I    AREA \n");
    std::string line;
    for (std::size_t b = 0; b < n; ++b) {
        const AeroBox& box = model.boxes[b];
        line = common::cformat("%8i", static_cast<int>(box.id));
        for (double coordinate : box.centre)
            appendField(line, coordinate);
        for (const alglib::complex_2d_array* m : matrices) {
            alglib::complex value(0.0);
            if (coversBoxColumn(*m, n, c))
                value = (*m)[static_cast<alglib::ae_int_t>(b)][static_cast<alglib::ae_int_t>(c)];
            appendField(line, value.x);
            appendField(line, value.y);
        }
        appendField(line, box.area);
        line += '\n';
        file.write(line);
    }
    if (!file.commit()) {
        error = file.error();
        return false;
    }
    return true;
}

}  // namespace aero
