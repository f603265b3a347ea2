#include "aero/strip_coefficients.h"

#include <algorithm>
#include <array>
#include <limits>
#include <optional>
#include <vector>

#include "aero/case_cells.h"
#include "aero/strip_box_sets.h"
#include "model/aero_model_data.h"
#include "model/main_surfaces.h"
#include "model/strips.h"

namespace aero {

namespace {

bool verticalTailSelected(const AeroModelData& model)
{
    return model.selectedComponent == component::VerticalTail;
}

// Sum of area x value(box row) over the set, divided by the width of the last
// box of the set; 0 without width.
template <class Value>
double loadPerWidth(const AeroModelData& model, StripBoxSet set, std::uint32_t strip, Value value)
{
    double sum = 0.0, width = 0.0;
    for (std::size_t b : stripBoxes(model, set, stripStation(model, strip))) {
        sum += model.boxes[b].area * value(static_cast<alglib::ae_int_t>(b));
        width = stripWidth(model.boxes[b], verticalTailSelected(model));
    }
    return width > 0.0 ? sum / width : 0.0;
}

double unsteadyStripCl(const AeroModelData& model, std::uint32_t strip, bool imaginary)
{
    const std::int64_t column = selectedUnsteadyColumn(model);
    if (!mainSurfaceOf(model.selectedComponent) || !coversBoxColumn(model.unsteadyCp, model.boxes.size(), column))
        return 0.0;
    return loadPerWidth(model, StripBoxSet::UnsteadyCl, strip, [&](alglib::ae_int_t b) {
        const alglib::complex cp = model.unsteadyCp[b][static_cast<alglib::ae_int_t>(column)];
        return imaginary ? cp.y : cp.x;
    });
}

template <class Coefficient>
void computeSpanCurve(AeroModelData& model, std::array<std::vector<StationValue>, 3>& curves,
                      Coefficient coefficient)
{
    model.ui->progressBegin(model.stripCount);
    const std::optional<MainSurface> surface = mainSurfaceOf(model.selectedComponent);
    if (!surface)
        return;
    std::vector<StationValue>& curve = curves[*surface];
    curve.clear();
    for (std::uint32_t i = 0; i < model.stripCount; ++i) {
        curve.push_back({stripStation(model, i), coefficient(model, i)});
        model.ui->progressStep();
    }
}

}  // namespace

std::uint32_t countStripBoxes(const AeroModelData& model, std::uint32_t strip)
{
    return static_cast<std::uint32_t>(stripBoxes(model, StripBoxSet::Count, stripStation(model, strip)).size());
}

double stripCl(const AeroModelData& model, std::uint32_t strip)
{
    const auto column = static_cast<alglib::ae_int_t>(model.selectedCase);
    if (!mainSurfaceOf(model.selectedComponent) || !coversBoxColumn(model.correctedCp, model.boxes.size(), column))
        return 0.0;
    return loadPerWidth(model, StripBoxSet::Coefficient, strip,
                        [&](alglib::ae_int_t b) { return model.correctedCp[b][column]; });
}

double stripXcp(const AeroModelData& model, std::uint32_t strip)
{
    const auto column = static_cast<alglib::ae_int_t>(model.selectedCase);
    if (!mainSurfaceOf(model.selectedComponent) || !coversBoxColumn(model.correctedCp, model.boxes.size(), column))
        return 0.0;
    const std::vector<std::size_t> boxes = stripBoxes(model, StripBoxSet::Coefficient, stripStation(model, strip));
    double leadingEdge = std::numeric_limits<double>::infinity();
    double trailingEdge = -std::numeric_limits<double>::infinity();
    for (std::size_t b : boxes) {
        leadingEdge = std::min(leadingEdge, model.boxes[b].leadingEdgeMid[0]);
        trailingEdge = std::max(trailingEdge, model.boxes[b].trailingEdgeMid[0]);
    }
    double force = 0.0, moment = 0.0;
    for (std::size_t b : boxes) {
        const double load = model.boxes[b].area * model.correctedCp[static_cast<alglib::ae_int_t>(b)][column];
        force += load;
        moment += load * (model.boxes[b].quarterChordPoint[0] - leadingEdge);
    }
    const double chord = trailingEdge - leadingEdge;
    if (force == 0.0 || chord == 0.0)
        return 0.0;
    return 100.0 * (moment / force) / chord;
}

double unsteadyStripClReal(const AeroModelData& model, std::uint32_t strip)
{
    return unsteadyStripCl(model, strip, false);
}

double unsteadyStripClImag(const AeroModelData& model, std::uint32_t strip)
{
    return unsteadyStripCl(model, strip, true);
}

void computeSpanClCurve(AeroModelData& model)
{
    computeSpanCurve(model, model.stripClCurves, stripCl);
}

void computeSpanXcpCurve(AeroModelData& model)
{
    computeSpanCurve(model, model.stripXcpCurves, stripXcp);
}

void computeUnsteadySpanCurves(AeroModelData& model)
{
    model.ui->progressBegin(model.stripCount);
    model.unsteadySpanClReal.clear();
    model.unsteadySpanClImag.clear();
    for (std::uint32_t i = 0; i < model.stripCount; ++i) {
        const double station = stripStation(model, i);
        model.unsteadySpanClReal.push_back({station, unsteadyStripClReal(model, i)});
        model.unsteadySpanClImag.push_back({station, unsteadyStripClImag(model, i)});
        model.ui->progressStep();
    }
}

}  // namespace aero
