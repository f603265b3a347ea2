#include "ponderel/app/dialog_units.h"

#include <cmath>

namespace ponderel_app {

namespace {

// A dialog unit is a quarter of the 8-point font's average character width
// (6 pixels) across and an eighth of its height (13 pixels) down.
constexpr double pixelsAcross = 6.0 / 4.0;
constexpr int pixelsDown = 13;
constexpr int unitsDown = 8;

}  // namespace

QRect pixelsOfDialogUnits(const QRect& units, double acrossScale)
{
    const auto across = [acrossScale](int u) { return int(std::floor(u * pixelsAcross * acrossScale)); };
    const auto down = [](int u) { return u * pixelsDown / unitsDown; };
    return QRect(across(units.x()), down(units.y()), across(units.width()), down(units.height()));
}

double acrossScaleFor(int units, int pixels)
{
    // Half a pixel more, so that rounding down still gives `pixels`.
    return (pixels + 0.5) / (units * pixelsAcross);
}

}  // namespace ponderel_app
