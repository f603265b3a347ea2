#pragma once
// The paint engine of an enhanced metafile: what a QPainter draws becomes EMF
// records, so the plot's drawing routines write a metafile exactly as they draw
// on screen. Lines, polygons, rectangles and ellipses become the matching
// records with GDI pens and brushes; text becomes text records with its font
// and colour (never glyph outlines); rectangular clips become clip records,
// and lines and texts are also cut to them, for readers that ignore those.
// Images are not part of the plot and are not written.

#include <cstdint>
#include <optional>
#include <tuple>
#include <unordered_map>
#include <vector>

#include <QBrush>
#include <QFont>
#include <QPaintEngine>
#include <QPen>
#include <QTransform>

namespace vibrascan {

class EmfRecords;

class EmfPaintEngine : public QPaintEngine {
public:
    EmfPaintEngine(EmfRecords& records, int dpi);

    bool begin(QPaintDevice* device) override;
    bool end() override;
    void updateState(const QPaintEngineState& state) override;

    void drawLines(const QLineF* lines, int lineCount) override;
    void drawRects(const QRectF* rects, int rectCount) override;
    void drawEllipse(const QRectF& rect) override;
    void drawPath(const QPainterPath& path) override;
    void drawPolygon(const QPointF* points, int pointCount, PolygonDrawMode mode) override;
    void drawTextItem(const QPointF& p, const QTextItem& textItem) override;
    void drawPixmap(const QRectF& r, const QPixmap& pm, const QRectF& sr) override;
    Type type() const override { return QPaintEngine::User; }

private:
    // What a GDI object is made of; a new object is created only when it changes.
    using PenKey = std::tuple<std::uint32_t, std::int32_t, std::uint32_t>;  // style, width, colour
    using BrushKey = std::tuple<std::uint32_t, std::uint32_t>;              // style, colour
    using FontKey = std::tuple<QString, int, int, bool, bool, bool>;  // face, height, weight, ...

    void updateClip(const QPaintEngineState& state);
    // Back to no clip (the whole picture).
    void resetClip();
    void selectPen();
    void selectBrush();
    void selectFont(const QFont& font);
    void selectTextColor(const QColor& color);
    // Creates an object in a new slot with `create`, selects it and deletes the
    // one it replaces.
    template <typename Create>
    void replaceObject(std::uint32_t& current, Create create);
    // Selects the stock object back and deletes the current one.
    void releaseObject(std::uint32_t& current, std::uint32_t stockObject);

    void emitPolyline(const std::vector<QPointF>& points);
    void emitDevicePolyline(const std::vector<QPointF>& device);
    void emitPolygon(const std::vector<QPointF>& points);
    // Rectangles and ellipses stay upright under the transform.
    bool keepsRectangles() const;
    int fontPixelHeight(const QFont& font) const;

    // Where a text's characters go in its font: measured once for a text that
    // is drawn again (a curve's markers), as measuring shapes the text.
    struct TextCells {
        std::vector<std::uint32_t> advances;  // one a character, rounded without drift
        std::int32_t width = 0;
        std::int32_t ascent = 0;
        std::int32_t descent = 0;
    };
    TextCells& cellsOf(const QFont& font, const QString& text);
    static constexpr std::size_t maxKeptTexts = 1024;

    EmfRecords& records_;
    int dpi_;
    QTransform transform_;
    QPen pen_;
    QBrush brush_;

    std::optional<PenKey> selectedPen_;
    std::optional<BrushKey> selectedBrush_;
    std::optional<FontKey> selectedFont_;
    std::optional<std::uint32_t> textColor_;
    std::uint32_t penHandle_ = 0;
    std::uint32_t brushHandle_ = 0;
    std::uint32_t fontHandle_ = 0;
    std::optional<QRectF> clipBox_;  // the pixels the clip keeps, in device units; none without a clip
    QFont cellsFont_;  // the font of the kept cells
    std::unordered_map<QString, TextCells> textCells_;
};

}  // namespace vibrascan
