#pragma once
// What the plot controls draw besides the axes: a plotted curve (Series), a
// straight reference line of a pane (RefLine) and a mark of the speed axis
// (RefThick). Plain values; nothing is checked when they are set.

#include <cstdint>
#include <memory>
#include <vector>

#include <QString>

#include "vibrascan/app/data/ae_mode.h"

namespace vibrascan {

// One curve: which mode it draws and how. A series shares its mode with the
// evolution that read it and with every clone of the series.
struct Series {
    std::shared_ptr<::vibrascan::AeMode> AeMode;
    QString MarkerTag;   // the marker text for MarkerStyle 2
    QString LegendText;  // the name in legends and tables; not drawn by the panes
    std::int16_t LineWidth = 0;          // pixels; 0 is the one-pixel pen
    std::int32_t LineStyle = 0;          // Windows pen style
    std::int32_t ColorIndex = 0;         // the colour itself, 0x00BBGGRR
    std::int32_t MarkerSpacing = 0;      // a marker at every point i with i mod spacing = 0; 0: none
    std::int32_t IthMpf = 0;             // 1-based marker label of each point for MarkerStyle 3
    std::int32_t MarkerBackgroundColor = 0;  // kept and copied only
    std::int32_t MarkerForegroundColor = 0;  // colour of the marker text
    std::int32_t MarkerSize = 0;             // marker text height in points
    // 0 no marker, 1 the mode's Id, 2 MarkerTag, 3 the point's marker label IthMpf.
    std::int32_t MarkerStyle = 0;

    // A copy with every value, still referring to the same mode.
    std::shared_ptr<Series> Clone() const;
};

// The curves of one V-g-f plot, in drawing order; shared by its two panes.
using SeriesList = std::vector<std::shared_ptr<Series>>;

// A straight line in the world coordinates of the pane that owns it.
struct RefLine {
    std::int16_t LineWidth = 0;
    std::int32_t LineStyle = 0;
    std::int32_t ColorIndex = 0;
    QString Caption;  // written near the second end point
    float Y2 = 0.0f;
    float X2 = 0.0f;
    float Y1 = 0.0f;
    float X1 = 0.0f;
};

// A captioned mark of the speed axis, at a speed in the axis' own units.
struct RefThick {
    float Position = 0.0f;
    QString Caption;
};

}  // namespace vibrascan
