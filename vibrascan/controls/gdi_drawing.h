#pragma once
// The drawing values the plot controls keep as the program's files and hosts
// give them: colours as 0x00BBGGRR numbers, Windows pen styles, lengths in
// points and twips, and text placed by a reference point and an alignment.

#include <cstdint>
#include <memory>

#include <QColor>
#include <QPen>
#include <QPointF>
#include <QString>

class QPainter;
class QTextLayout;
class QWidget;

namespace vibrascan {

// 0x00BBGGRR, red in the lowest byte.
QColor colorFromRef(std::int32_t colorRef);
std::int32_t colorRef(const QColor& color);

// Windows pen styles: 0 solid, 1 dash, 2 dot, 3 dash-dot, 4 dash-dot-dot,
// 5 invisible; others draw solid. Width 0 is the thinnest (one-pixel) pen.
QPen windowsPen(std::int32_t style, int width, std::int32_t colorRef);

// The nearest whole number, halves to the even one; kept within +-2^27 (a
// pixel coordinate), and 0 for what is no number.
int nearest(double value);

// Lengths follow the screen's resolution whatever device is drawn into, so a
// metafile and the screen place text alike.
int screenDpi(const QWidget& widget);
double pointsToPixels(double points, int dpi);
// A font height of `points` in whole pixels, at least one.
int fontPixelSize(double points, int dpi);

// A twip is 1/1440 inch; positions the program stores are in twips.
int twipsToPixels(double twips, int dpi);
double pixelsToTwips(int pixels, int dpi);

// Text placed as Windows places it: the reference point is on the left edge,
// the centre or the right edge horizontally, and on the top or the bottom of
// the character cell vertically.
enum class TextH { Left, Center, Right };
enum class TextV { Top, Bottom };

// Draws `text` with the painter's font and pen at `reference`.
void drawAlignedText(QPainter& painter, QPointF reference, const QString& text, TextH h, TextV v);

// A text laid out once, in the painter's font and text direction of the
// moment, and drawn at many reference points as drawAlignedText would draw it
// there: a marker repeated along a curve is shaped once, as shaping is most
// of a text's cost. Where a reference lies on whole pixels, the pixels and
// metafile records are drawAlignedText's.
class AlignedText {
public:
    AlignedText(const QPainter& painter, const QString& text, TextH h, TextV v);
    ~AlignedText();
    AlignedText(const AlignedText&) = delete;
    AlignedText& operator=(const AlignedText&) = delete;

    void draw(QPainter& painter, QPointF reference) const;

private:
    QString text_;
    QPointF toBaselineStart_;
    // Null where a layout would draw otherwise than drawText (a line separator
    // ends its line): such a text is shaped at each drawing.
    std::unique_ptr<QTextLayout> layout_;
    double lineAscent_ = 0.0;
};

}  // namespace vibrascan
