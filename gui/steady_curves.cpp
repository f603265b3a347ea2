#include "gui/steady_curves.h"

#include <algorithm>
#include <cmath>
#include <string_view>

#include "model/aero_model_data.h"
#include "model/aimed_cl_curve.h"
#include "model/main_surfaces.h"
#include "views/plot_curve.h"

namespace gui {

namespace {

struct SeriesStyle {
    int red, blue;
    int legendX, legendWidth;
};

constexpr SeriesStyle tunnel{200, 0, 50, 105};
// The longer legend of a scaled reference, still clear of the next one.
constexpr SeriesStyle scaledTunnel{200, 0, 50, 145};
constexpr SeriesStyle nastran{0, 200, 200, 105};
constexpr int frameX = 5, frameWidth = 740, frameHeight = 365;
constexpr int legendY = 765;
constexpr std::array<int, 2> frameTops = {5, 375};

const char* const scaledLegend = "Tunnel scaled";

void drawSeries(views::PlotCurve& plot, const SeriesStyle& style, const SteadySeries& series)
{
    plot.dataX.clear();
    plot.dataY.clear();
    for (const aero::StationValue& point : series.points) {
        plot.dataX.push_back(std::fabs(point.station));
        plot.dataY.push_back(point.value);
    }
    plot.pointCount = int(series.points.size());
    plot.red = style.red;
    plot.green = 0;
    plot.blue = style.blue;
    plot.penWidth = 2;
    plot.legendX = style.legendX;
    plot.legendY = legendY;
    plot.legendWidth = style.legendWidth;
    plot.legendText = QString::fromUtf8(series.legend);
    plot.drawCurve();
}

void drawFrame(views::PlotCurve& plot, int top, const std::array<SteadySeries, 2>* series)
{
    plot.xMin = 0.0;
    plot.yMin = 0.0;
    plot.xMax = 0.0;
    plot.yMax = 0.0;
    if (series) {
        for (const SteadySeries& s : *series) {
            for (const aero::StationValue& point : s.points) {
                plot.xMax = std::max(plot.xMax, std::fabs(point.station));
                plot.yMax = std::max(plot.yMax, std::fabs(point.value));
            }
        }
    }
    plot.frameX = frameX;
    plot.frameY = top;
    plot.frameW = frameWidth;
    plot.frameH = frameHeight;
    plot.divisionsX = 4;
    plot.divisionsY = 3;
    plot.drawAxes();
    if (!series)
        return;
    const bool scaled = std::string_view((*series)[0].legend) == scaledLegend;
    drawSeries(plot, scaled ? scaledTunnel : tunnel, (*series)[0]);
    drawSeries(plot, nastran, (*series)[1]);
}

}  // namespace

std::optional<SteadyFrames> steadyCurveSeries(const aero::AeroModelData& model)
{
    const std::optional<aero::MainSurface> surface = aero::mainSurfaceOf(model.selectedComponent);
    if (!surface)
        return std::nullopt;
    const bool scaled = aero::clCurveScaled(model, *surface);
    return SteadyFrames{{
        {{{scaled ? scaledLegend : "Tunnel", aero::aimedClCurve(model, *surface)},
          {"Nastran", model.stripClCurves[*surface]}}},
        {{{"Tunnel", model.refXcpCurves[*surface]}, {"Nastran", model.stripXcpCurves[*surface]}}},
    }};
}

void drawSteadyCurves(views::PlotCurve& plot, const aero::AeroModelData& model)
{
    const std::optional<SteadyFrames> frames = steadyCurveSeries(model);
    // Both frames put their legends in one place: the upper frame goes last,
    // so that the longer legend of a scaled reference CL shows whole.
    for (std::size_t f = frameTops.size(); f-- > 0;)
        drawFrame(plot, frameTops[f], frames ? &(*frames)[f] : nullptr);
}

}  // namespace gui
