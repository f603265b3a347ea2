/*
 * Computes what the axes share: inner tick values through single-precision steps, labels through
 * formatNumber, and a font and tick length sized for the given dpi.
 */
#include "vibrascan/controls/axis_common.h"

#include <charconv>

#include "vibrascan/app/data/number_text.h"
#include "vibrascan/controls/gdi_drawing.h"

namespace vibrascan {

namespace {

constexpr double axisFontPoints = 15.75;

// Writes the float with 7 significant digits and reads that text back as a double, so the float
// nearest 0.08 (0.0799999982) becomes exactly the double 0.08.
double atSevenDigits(float value)
{
    char text[32];
    const auto end =
        std::to_chars(text, text + sizeof text, value, std::chars_format::general, 7).ptr;
    double result = 0.0;
    std::from_chars(text, end, result);
    return result;
}

}  // namespace

std::vector<double> innerTickValues(double min, double max, int n, bool fromMax)
{
    std::vector<double> values;
    if (n <= 1)
        return values;
    // Each k * step is a float product, cut to 7 digits, then added to or taken from the bound in
    // double precision.
    const auto step = static_cast<float>((max - min) / n);
    for (int k = 1; k < n; ++k) {
        const double offset = atSevenDigits(static_cast<float>(k) * step);
        values.push_back(fromMax ? max - offset : min + offset);
    }
    return values;
}

QString tickLabel(double value, const QString& pattern)
{
    return QString::fromStdString(formatNumber(value, pattern.toStdString()));
}

QFont axisFont(int dpi)
{
    QFont font(QStringLiteral("Arial"));
    font.setPixelSize(fontPixelSize(axisFontPoints, dpi));
    return font;
}

double tickLength(int dpi)
{
    return pointsToPixels(8.0, dpi);
}

}  // namespace vibrascan
