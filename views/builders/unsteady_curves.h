#pragma once
// The curves of the unsteady curve panel as plain data: for the boxes of the
// shown strip (selectedBoxIds), the computed, corrected and reference unsteady
// Cp of the shown column over the chord, or the spanwise unsteady CL. The panel
// hands each frame to the plot.

#include <string>
#include <vector>

namespace aero {

struct AeroModelData;

enum class UnsteadyCurveChoice {
    StripMagnitudePhase,
    StripRealImaginary,
    SpanMagnitudePhase,  // offered, but draws nothing
    SpanRealImaginary,
};

struct CurveSeries {
    std::string legend;
    int red = 0, green = 0, blue = 0;
    int legendX = 0;
    std::vector<double> x, y;
};

// One frame of the panel, its ranges rounded to single precision.
struct CurveFrame {
    int top = 0;  // pixels from the panel's top
    double xMin = 0, xMax = 0, yMin = 0, yMax = 0;
    std::vector<CurveSeries> series;
};

inline constexpr int curveFrameLeft = 5, curveFrameWidth = 740, curveFrameHeight = 365;
inline constexpr int curveLegendTop = 765, curveLegendWidth = 105;

// The upper frame, then the lower one; none when no box is listed. Each strip
// series runs along the chord (by centre x), whatever the list order. Listed ids
// that name no box, and a column that a matrix lacks, give no point.
std::vector<CurveFrame> unsteadyCurveFrames(const AeroModelData& model, UnsteadyCurveChoice choice);

}  // namespace aero
