#pragma once
// What the speed axis and the vertical axes share: the values and labels of
// their inner divisions, their text font and their tick length.

#include <vector>

#include <QFont>
#include <QString>

namespace vibrascan {

// The values at the inner division points k = 1 .. n - 1 of an axis divided
// into n equal parts between `min` and `max`: max - k * step when `fromMax`,
// min + k * step otherwise. The step is taken in single precision and each
// k * step at 7 significant digits, so 0.1 in five parts gives 0.08, not
// 0.0799999. Nothing when n <= 1.
std::vector<double> innerTickValues(double min, double max, int n, bool fromMax);

// `value` written with a number pattern ("0", "0.00", "0.0#").
QString tickLabel(double value, const QString& pattern);

// Arial 15.75 points at the screen's resolution.
QFont axisFont(int dpi);

// The tick length, 8 points in pixels.
double tickLength(int dpi);

}  // namespace vibrascan
