#include "gui/steady_curves.h"

#include <algorithm>
#include <cmath>
#include <optional>
#include <vector>

#include "model/aero_model_data.h"
#include "model/main_surfaces.h"
#include "views/plot_curve.h"

namespace gui {

namespace {

struct Frame {
    int y;
    const std::array<std::vector<aero::StationValue>, 3>& reference;
    const std::array<std::vector<aero::StationValue>, 3>& computed;
};

struct Series {
    const char* legend;
    int red, blue;
    int legendX;
};

constexpr Series tunnel{"Tunnel", 200, 0, 50};
constexpr Series nastran{"Nastran", 0, 200, 200};
constexpr int frameX = 5, frameWidth = 740, frameHeight = 365;
constexpr int legendY = 765, legendWidth = 105;

void drawSeries(views::PlotCurve& plot, const Series& series,
                const std::vector<aero::StationValue>& curve)
{
    plot.dataX.clear();
    plot.dataY.clear();
    for (const aero::StationValue& point : curve) {
        plot.dataX.push_back(std::fabs(point.station));
        plot.dataY.push_back(point.value);
    }
    plot.pointCount = int(curve.size());
    plot.red = series.red;
    plot.green = 0;
    plot.blue = series.blue;
    plot.penWidth = 2;
    plot.legendX = series.legendX;
    plot.legendY = legendY;
    plot.legendWidth = legendWidth;
    plot.legendText = QString::fromUtf8(series.legend);
    plot.drawCurve();
}

void drawFrame(views::PlotCurve& plot, const Frame& frame, std::optional<aero::MainSurface> surface)
{
    plot.xMin = 0.0;
    plot.yMin = 0.0;
    plot.xMax = 0.0;
    plot.yMax = 0.0;
    if (surface) {
        for (const auto* curve : {&frame.reference[*surface], &frame.computed[*surface]}) {
            for (const aero::StationValue& point : *curve) {
                plot.xMax = std::max(plot.xMax, std::fabs(point.station));
                plot.yMax = std::max(plot.yMax, std::fabs(point.value));
            }
        }
    }
    plot.frameX = frameX;
    plot.frameY = frame.y;
    plot.frameW = frameWidth;
    plot.frameH = frameHeight;
    plot.divisionsX = 4;
    plot.divisionsY = 3;
    plot.drawAxes();
    if (!surface)
        return;
    drawSeries(plot, tunnel, frame.reference[*surface]);
    drawSeries(plot, nastran, frame.computed[*surface]);
}

}  // namespace

void drawSteadyCurves(views::PlotCurve& plot, const aero::AeroModelData& model)
{
    const std::optional<aero::MainSurface> surface = aero::mainSurfaceOf(model.selectedComponent);
    drawFrame(plot, {5, model.refClCurves, model.stripClCurves}, surface);
    drawFrame(plot, {375, model.refXcpCurves, model.stripXcpCurves}, surface);
}

}  // namespace gui
