#pragma once
// Positions given in dialog units (of an 8-point dialog font), in pixels.

#include <QRect>

namespace ponderel_app {

QRect pixelsOfDialogUnits(const QRect& units);

}  // namespace ponderel_app
