#include "ponderel/app/dialog_units.h"

namespace ponderel_app {

QRect pixelsOfDialogUnits(const QRect& units)
{
    // A dialog unit is a quarter of the 8-point font's average character width
    // (6 pixels) across and an eighth of its height (13 pixels) down.
    const auto across = [](int u) { return u * 6 / 4; };
    const auto down = [](int u) { return u * 13 / 8; };
    return QRect(across(units.x()), down(units.y()), across(units.width()), down(units.height()));
}

}  // namespace ponderel_app
