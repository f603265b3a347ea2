#include "views/builders/unsteady_curves.h"

#include <algorithm>
#include <cmath>
#include <functional>

#include "aero/case_cells.h"
#include "common/numbers.h"
#include "model/aero_model_data.h"
#include "model/components.h"

namespace aero {

namespace {

constexpr int upperFrameTop = 5, lowerFrameTop = 375;
constexpr double degreesPerRadian = 57.29577319531843;

using Quantity = std::function<double(const alglib::complex&)>;

struct StripSource {
    const char* legend;
    int red, green, blue, legendX;
    const alglib::complex_2d_array AeroModelData::*matrix;
};

constexpr StripSource stripSources[] = {
    {"CPin", 200, 0, 0, 520, &AeroModelData::unsteadyCp},
    {"CPout", 0, 0, 200, 640, &AeroModelData::correctedUnsteadyCp},
    {"CFD", 0, 200, 0, 400, &AeroModelData::unsteadyTunnelCp},
};

void roundRanges(CurveFrame& frame)
{
    for (double* limit : {&frame.xMin, &frame.xMax, &frame.yMin, &frame.yMax})
        *limit = common::toSingle(*limit);
}

// The listed boxes from the leading edge aft: the list holds a strip's control
// surface boxes apart from its main boxes, and a curve in list order would run
// back across the chord.
std::vector<std::size_t> chordwiseBoxes(const AeroModelData& model)
{
    std::vector<std::size_t> boxes;
    for (std::int32_t id : model.selectedBoxIds) {
        const std::size_t b = findBoxIndex(model, static_cast<std::uint32_t>(id));
        if (b < model.boxes.size())
            boxes.push_back(b);
    }
    std::stable_sort(boxes.begin(), boxes.end(), [&](std::size_t a, std::size_t b) {
        return model.boxes[a].centre[0] < model.boxes[b].centre[0];
    });
    return boxes;
}

CurveFrame stripFrame(const AeroModelData& model, const std::vector<std::size_t>& boxes, int top,
                      const Quantity& quantity)
{
    CurveFrame frame;
    frame.top = top;
    const std::int64_t c = selectedUnsteadyColumn(model);
    bool first = true;
    for (const StripSource& source : stripSources) {
        CurveSeries series{source.legend, source.red, source.green, source.blue, source.legendX, {}, {}};
        const alglib::complex_2d_array& m = model.*source.matrix;
        if (coversBoxColumn(m, model.boxes.size(), c)) {
            for (std::size_t b : boxes) {
                const double x = model.boxes[b].centre[0];
                const double y = common::toSingle(quantity(m[static_cast<alglib::ae_int_t>(b)][static_cast<alglib::ae_int_t>(c)]));
                series.x.push_back(x);
                series.y.push_back(y);
                if (first) {
                    frame.xMin = frame.xMax = x;
                    frame.yMin = frame.yMax = y;
                    first = false;
                }
                frame.xMin = std::min(frame.xMin, x);
                frame.xMax = std::max(frame.xMax, x);
                frame.yMin = std::min(frame.yMin, y);
                frame.yMax = std::max(frame.yMax, y);
            }
        }
        frame.series.push_back(std::move(series));
    }
    roundRanges(frame);
    return frame;
}

CurveFrame spanFrame(const std::vector<StationValue>& values, int top, bool fromZero, const char* legend, int red,
                     int green)
{
    CurveFrame frame;
    frame.top = top;
    CurveSeries series{legend, red, green, 0, 400, {}, {}};
    for (const StationValue& point : values) {
        const double x = std::fabs(point.station);
        series.x.push_back(x);
        series.y.push_back(point.value);
        frame.xMax = std::max(frame.xMax, x);
        if (fromZero) {
            frame.yMax = std::max(frame.yMax, std::fabs(point.value));
        } else {
            frame.yMin = std::min(frame.yMin, point.value);
            frame.yMax = std::max(frame.yMax, point.value);
        }
    }
    frame.series.push_back(std::move(series));
    roundRanges(frame);
    return frame;
}

}  // namespace

std::vector<CurveFrame> unsteadyCurveFrames(const AeroModelData& model, UnsteadyCurveChoice choice)
{
    if (model.selectedBoxIds.empty())
        return {};
    const std::vector<std::size_t> boxes = chordwiseBoxes(model);
    switch (choice) {
    case UnsteadyCurveChoice::StripRealImaginary:
        return {stripFrame(model, boxes, upperFrameTop, [](const alglib::complex& v) { return v.x; }),
                stripFrame(model, boxes, lowerFrameTop, [](const alglib::complex& v) { return v.y; })};
    case UnsteadyCurveChoice::StripMagnitudePhase:
        return {stripFrame(model, boxes, upperFrameTop, [](const alglib::complex& v) { return std::hypot(v.x, v.y); }),
                stripFrame(model, boxes, lowerFrameTop,
                           [](const alglib::complex& v) { return degreesPerRadian * std::atan2(v.y, v.x); })};
    case UnsteadyCurveChoice::SpanRealImaginary:
        return {spanFrame(model.unsteadySpanClReal, upperFrameTop, true, "CL - REAL", 200, 0),
                spanFrame(model.unsteadySpanClImag, lowerFrameTop, false, "CL - IMAG", 0, 200)};
    case UnsteadyCurveChoice::SpanMagnitudePhase:
        break;
    }
    return {};
}

}  // namespace aero
