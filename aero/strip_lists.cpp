#include "aero/strip_lists.h"

#include <string>
#include <vector>

#include "aero/case_cells.h"
#include "aero/strip_box_sets.h"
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

template <class Matrix>
class CaseCells {
public:
    CaseCells(const Matrix& m, std::size_t boxCount, std::int64_t column)
        : m_(m), ready_(coversBoxColumn(m, boxCount, column)), column_(static_cast<alglib::ae_int_t>(column))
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

// Lists the strip's boxes of `set` with the cells `rowOf` gives each, and makes
// them the selection.
template <class RowOf>
void fillList(AeroModelData& model, StripBoxSet set, common::ListRows& rows, RowOf rowOf)
{
    rows.clear();
    model.selectedBoxIds.clear();
    for (std::size_t b : stripBoxes(model, set, stripStation(model, model.selectedStrip))) {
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
    const RealCells factor(model.correctionFactors, n, c), corrected(model.correctedCp, n, c),
        computed(model.unitCp, n, c), tunnel(model.tunnelDcpCentre, n, c);
    fillList(model, StripBoxSet::List, rows, [&](std::size_t b, std::vector<std::string>& row) {
        row.push_back(cell(factor, b));
        row.push_back(cell(corrected, b));
        row.push_back(cell(computed, b));
        row.push_back(cell(tunnel, b));
        row.push_back(tunnel.ready() && computed.ready() ? numberCell((tunnel.at(b) + computed.at(b)) / 2)
                                                         : std::string());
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
    const ComplexCells columns[] = {{model.unsteadyCp, n, c},
                                    {model.correctedUnsteadyCp, n, c},
                                    {model.unsteadyTunnelCp, n, c},
                                    {model.unsteadyDownwash, n, c}};
    fillList(model, StripBoxSet::UnsteadyList, model.unsteadyStripListRows,
             [&](std::size_t b, std::vector<std::string>& row) {
                 for (const ComplexCells& cells : columns) {
                     row.push_back(cells.ready() ? numberCell(cells.at(b).x) : std::string());
                     row.push_back(cells.ready() ? numberCell(cells.at(b).y) : std::string());
                 }
             });
}

}  // namespace aero
