#pragma once
// The ten tabs of the main window, in order (tab index = view index), and the
// dialog templates that make up each: a control panel and a 3-D view, placed
// side by side inside the tab area.

#include <array>

#include <QRect>

namespace gui {

inline constexpr int tabCount = 10;

namespace tab {
enum : int {
    AeroModel, HingeMoment, PressureAdjust, GlobalAdjust, Wkk, Cfd, DataBank, NonStationary, Plot,
    AeroStatic
};
}  // namespace tab

struct TabInfo {
    const char* caption;
    bool announcesActivation;  // its panel gets TabActivated on a switch
    int panelTemplate;
    int viewTemplate;
    QRect panelDialogUnits;  // position and size in dialog units
    bool panelBorder;
    bool viewBorder;
};

inline constexpr std::array<TabInfo, tabCount> tabTable = {{
    {"AeroModel", true, 103, 101, QRect(505, 2, 282, 513), true, false},
    {"Hinge Moment", true, 119, 120, QRect(505, 2, 282, 514), true, true},
    {"Pressure Adjust", true, 116, 115, QRect(505, 2, 282, 500), true, false},
    {"Global Adjust", true, 117, 118, QRect(505, 2, 282, 512), true, false},
    {"WKK", false, 122, 121, QRect(505, 2, 282, 512), true, true},
    {"CFD", false, 113, 104, QRect(505, 2, 282, 500), true, false},
    {"Data Bank", true, 114, 125, QRect(505, 2, 282, 513), false, false},
    {"Non Stationary", true, 124, 123, QRect(506, 2, 282, 517), false, false},
    {"Plot", true, 130, 129, QRect(505, 2, 282, 500), true, false},
    {"AeroStatic", true, 161, 162, QRect(505, 2, 282, 500), true, false},
}};

// Every view and curve panel sits at (2, 2), 500 x 500 dialog units.
inline constexpr QRect viewDialogUnits(2, 2, 500, 500);
inline constexpr QRect curvePanelDialogUnits(2, 2, 500, 501);

// Dialog units of the templates' 8-point font in pixels.
QRect pixelsOfDialogUnits(const QRect& units);

}  // namespace gui
