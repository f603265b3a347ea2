#pragma once
// Positions given in dialog units (of an 8-point dialog font), in pixels. A
// panel widened for what it shows stretches its units across by a scale.

#include <QRect>

namespace ponderel_app {

QRect pixelsOfDialogUnits(const QRect& units, double acrossScale = 1.0);
// The scale across at which `units` dialog units are at least `pixels` wide.
double acrossScaleFor(int units, int pixels);

}  // namespace ponderel_app
