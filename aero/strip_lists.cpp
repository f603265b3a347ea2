#include "aero/strip_lists.h"

#include <string>
#include <vector>

#include "aero/case_cells.h"
#include "aero/model_readiness.h"
#include "aero/strip_box_sets.h"
#include "aero/unsteady_case_columns.h"
#include "common/text_format.h"
#include "model/aero_model_data.h"
#include "model/strips.h"

namespace aero {

namespace {

// Beyond this the "%8.3f" text would outgrow any cell of the lists.
constexpr std::size_t maxCellText = 23;

std::string numberCell(double value)
{
    std::string text = common::cformat("%8.3f", value);
    if (text.size() > maxCellText)
        text = common::cformat("%8.3E", value);
    return text;
}

// One column of a per-box matrix, shown when the model `holds` its values for
// the present boxes: a zero matrix sized for them must not read as results.
template <class Matrix>
class CaseCells {
public:
    CaseCells(const Matrix& m, std::size_t boxCount, std::int64_t column, bool holds = true)
        : m_(m), ready_(holds && coversBoxColumn(m, boxCount, column)), column_(static_cast<alglib::ae_int_t>(column))
    {
    }
    bool ready() const { return ready_; }
    auto at(std::size_t b) const { return m_[static_cast<alglib::ae_int_t>(b)][column_]; }

private:
    const Matrix& m_;
    bool ready_;
    alglib::ae_int_t column_;
};

using RealCells = CaseCells<alglib::real_2d_array>;
using ComplexCells = CaseCells<alglib::complex_2d_array>;

std::string cell(const RealCells& cells, std::size_t b)
{
    return cells.ready() ? numberCell(cells.at(b)) : std::string();
}

std::vector<std::size_t> listedBoxes(const AeroModelData& model, StripBoxSet set)
{
    return stripBoxes(model, set, stripStation(model, model.selectedStrip));
}

// Lists `boxes` with the cells `rowOf` gives each, and makes them the selection.
template <class RowOf>
void fillList(AeroModelData& model, const std::vector<std::size_t>& boxes, common::ListRows& rows, RowOf rowOf)
{
    rows.clear();
    model.selectedBoxIds.clear();
    for (std::size_t b : boxes) {
        std::vector<std::string> row{common::cformat("%10u", model.boxes[b].id)};
        rowOf(b, row);
        rows.push_back(std::move(row));
        model.selectedBoxIds.push_back(static_cast<std::int32_t>(model.boxes[b].id));
    }
}

void fillSteadyList(AeroModelData& model, common::ListRows& rows)
{
    const std::size_t n = model.boxes.size();
    const std::int64_t c = model.selectedCase;
    const std::vector<std::size_t> boxes = listedBoxes(model, StripBoxSet::List);
    const bool unitPressures = hasUnitPressures(model);
    const RealCells factor(model.correctionFactors, n, c), corrected(model.correctedCp, n, c, unitPressures),
        computed(model.unitCp, n, c, unitPressures);
    fillList(model, boxes, rows, [&](std::size_t b, std::vector<std::string>& row) {
        row.push_back(cell(factor, b));
        row.push_back(cell(corrected, b));
        row.push_back(cell(computed, b));
        const bool tunnel = hasTunnelDcpAt(model, b, c);
        const double tunnelDcp = tunnel ? model.tunnelDcpCentre[static_cast<alglib::ae_int_t>(b)][c] : 0.0;
        row.push_back(tunnel ? numberCell(tunnelDcp) : std::string());
        row.push_back(tunnel && computed.ready() ? numberCell((tunnelDcp + computed.at(b)) / 2) : std::string());
    });
}

}  // namespace

void fillStripList(AeroModelData& model)
{
    fillSteadyList(model, model.stripListRows);
}

void fillAeroStaticStripList(AeroModelData& model)
{
    fillSteadyList(model, model.aeroStaticStripListRows);
}

void fillUnsteadyStripList(AeroModelData& model)
{
    const std::size_t n = model.boxes.size();
    const std::int64_t c = selectedUnsteadyColumn(model);
    // A mode's downwash comes with its mode shapes, a named case's with Compute.
    const bool pressures = hasUnsteadyPressures(model);
    const bool modeColumn = model.selectedCase + model.selectedModeOffset >= std::uint32_t(unsteadycol::NamedCount);
    const bool downwash = modeColumn ? hasModeShapeDownwash(model) : pressures;
    const ComplexCells columns[] = {{model.unsteadyCp, n, c, pressures},
                                    {model.correctedUnsteadyCp, n, c, pressures},
                                    {model.unsteadyTunnelCp, n, c, pressures},
                                    {model.unsteadyDownwash, n, c, downwash}};
    fillList(model, listedBoxes(model, StripBoxSet::UnsteadyList), model.unsteadyStripListRows,
             [&](std::size_t b, std::vector<std::string>& row) {
                 for (const ComplexCells& cells : columns) {
                     row.push_back(cells.ready() ? numberCell(cells.at(b).x) : std::string());
                     row.push_back(cells.ready() ? numberCell(cells.at(b).y) : std::string());
                 }
             });
}

}  // namespace aero
