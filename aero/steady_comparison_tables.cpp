#include "aero/steady_comparison_tables.h"

#include <array>
#include <cmath>
#include <optional>
#include <vector>

#include "aero/case_cells.h"
#include "aero/model_readiness.h"
#include "common/atomic_file.h"
#include "common/numbers.h"
#include "common/text_format.h"
#include "model/aero_model_data.h"
#include "model/aimed_cl_curve.h"
#include "model/model_lengths.h"
#include "model/selection_guard.h"
#include "model/strips.h"

namespace aero {

namespace {

struct Surface {
    ComponentCode code;
    const char* name;
    const char* boxBanner;
    char stationAxis;  // column name of the curves' station
};

const std::array<Surface, 3> surfaces = {{
    {component::Wing, "WING",
     "$ **************************** WING **************************** $", 'Y'},
    {component::HorizontalTail, "HTAIL",
     "$ **************************** HTAIL ************************* $", 'Y'},
    {component::VerticalTail, "VTAIL",
     "$ **************************** VTAIL ************************* $", 'Z'},
}};

// The tables are read by white space: a number that fills its column stands
// apart from the one before it.
void appendField(std::string& text, double value)
{
    common::appendTableNumber(text, "%8.4f", value);
}

// The ALFA entry of a case matrix in single precision, where the model holds
// one (`held`) as the strip lists show it: none without an AIC or before the
// tunnel DCP is read or reaches the box.
std::optional<double> alfaCell(const AeroModelData& model, const alglib::real_2d_array& m, std::size_t box,
                               bool held = true)
{
    if (!held || !coversBoxColumn(m, model.boxes.size(), 0))
        return std::nullopt;
    return common::toSingle(m[alglib::ae_int_t(box)][0]);
}

// A field of the dCP table: a tab, then the value, or nothing where the lists
// show none; a spreadsheet reads an empty cell there, never a measured zero.
void appendDcpField(std::string& text, std::optional<double> value)
{
    text += '\t';
    if (!value)
        return;
    const std::string printed = common::cformat("%.4f", *value);
    text += printed == "-0.0000" ? printed.substr(1) : printed;
}

void appendDcpBlock(std::string& text, AeroModelData& model, const Surface& surface)
{
    text += surface.boxBanner;
    text += "\nCAERO\tWKK\tADJUST\tNASTRAN\tTUNNEL\tX\tY\tZ\n";
    const bool unitPressures = hasUnitPressures(model);
    model.selectedComponent = surface.code;
    countStrips(model);
    const bool vertical = surface.code == component::VerticalTail;
    const double stationTolerance = positionTolerance(model);
    for (std::uint32_t s = 0; s < model.stripCount; ++s) {
        const double station = stripStation(model, s);
        for (std::size_t b = 0; b < model.boxes.size(); ++b) {
            const AeroBox& box = model.boxes[b];
            const double position = vertical ? box.centre[2] : box.centre[1];
            if (box.componentCode != surface.code ||
                !(std::fabs(station - position) < stationTolerance))
                continue;
            common::appendFormat(text, "%d", int(box.id));
            appendDcpField(text, alfaCell(model, model.correctionFactors, b));
            appendDcpField(text, alfaCell(model, model.correctedCp, b, unitPressures));
            appendDcpField(text, alfaCell(model, model.unitCp, b, unitPressures));
            appendDcpField(text, alfaCell(model, model.tunnelDcpCentre, b, hasTunnelDcpAt(model, b, 0)));
            for (double coordinate : box.centre)
                appendDcpField(text, coordinate);
            text += '\n';
        }
    }
}

void appendCurveBlock(std::string& text, const Surface& surface, const char* source,
                      const char* valueHeader, const std::vector<StationValue>& curve, bool scaled = false)
{
    const std::string name = std::string(surface.name) + " - " + source + (scaled ? " SCALED" : "");
    text += "$ ************************ " + name + " ************************ $\n";
    text += common::cformat("%8s%8c%8s \n", source, surface.stationAxis, valueHeader);
    for (std::size_t k = 0; k < curve.size(); ++k) {
        common::appendTableNumber(text, "%8d", int(k));
        appendField(text, common::toSingle(curve[k].station));
        appendField(text, common::toSingle(curve[k].value));
        text += '\n';
    }
}

// The computed and the reference curve of each surface.
std::array<std::array<std::vector<StationValue>, 2>, 3> curvesOf(const AeroModelData& model, ComparisonTable table)
{
    const bool cl = table == ComparisonTable::Cl;
    std::array<std::array<std::vector<StationValue>, 2>, 3> curves;
    for (std::size_t k = 0; k < surfaces.size(); ++k) {
        const auto surface = MainSurface(k);
        curves[k] = {cl ? model.stripClCurves[k] : model.stripXcpCurves[k],
                     cl ? aimedClCurve(model, surface) : model.refXcpCurves[k]};
    }
    return curves;
}

std::string curveTable(const AeroModelData& model, ComparisonTable table)
{
    const bool cl = table == ComparisonTable::Cl;
    const char* valueHeader = cl ? "CL/SPAN" : " XCA[%]";
    const auto curves = curvesOf(model, table);
    std::string text;
    for (std::size_t k = 0; k < surfaces.size(); ++k) {
        appendCurveBlock(text, surfaces[k], "NASTRAN", valueHeader, curves[k][0]);
        appendCurveBlock(text, surfaces[k], "TUNNEL", valueHeader, curves[k][1],
                         cl && clCurveScaled(model, MainSurface(k)));
    }
    return text;
}

}  // namespace

std::string comparisonTableText(AeroModelData& model, ComparisonTable table)
{
    if (table != ComparisonTable::Dcp)
        return curveTable(model, table);
    const SelectionGuard keep(model);
    std::string text;
    for (const Surface& surface : surfaces)
        appendDcpBlock(text, model, surface);
    return text;
}

bool comparisonTableHasRows(AeroModelData& model, ComparisonTable table)
{
    if (table == ComparisonTable::Dcp) {
        for (const AeroBox& box : model.boxes)
            for (const Surface& surface : surfaces)
                if (box.componentCode == surface.code)
                    return true;
        model.ui->message("Nothing to export: the model has no box of the wing or the tails.", "Export",
                          common::MessageIcon::Warning);
        return false;
    }
    for (const auto& pair : curvesOf(model, table))
        for (const std::vector<StationValue>& curve : pair)
            if (!curve.empty())
                return true;
    model.ui->message(std::string("Nothing to export: neither the wing nor the tails have a computed or reference "
                                  "spanwise ") +
                          (table == ComparisonTable::Cl ? "CL" : "XCP") + " curve.",
                      "Export", common::MessageIcon::Warning);
    return false;
}

bool writeComparisonTable(AeroModelData& model, ComparisonTable table,
                          const std::filesystem::path& path)
{
    if (!comparisonTableHasRows(model, table))
        return false;
    std::string error;
    if (common::writeFileAtomically(path, comparisonTableText(model, table), error))
        return true;
    model.ui->message("The table was not written to " + path.string() + ":\n" + error,
                      "Export", common::MessageIcon::Error);
    return false;
}

}  // namespace aero
