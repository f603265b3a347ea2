/*
 * Turns QPainter calls into EMF records appended to an EmfRecords. updateState keeps the painter's
 * transform, pen, brush and clip, and each draw call maps its own points to device pixels through
 * that transform. Before a record is written, selectPen, selectBrush, selectFont and
 * selectTextColor compare a key of the wanted GDI object with the last one selected, and they
 * write create, select and delete records only when it differs. A rectangular clip is kept both as
 * clip records and as clipBox_; lines are cut against clipBox_, and texts are dropped or flagged
 * against it. end selects the stock objects back, deletes the created objects and lifts the clip.
 */
#include "vibrascan/controls/emf_paint_engine.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>

#include <QFontMetricsF>
#include <QPainterPath>
#include <QTextItem>

#include <uemf.h>

#include "vibrascan/controls/emf_records.h"

namespace vibrascan {

namespace {

// Rounds to the nearest device pixel, halves away from zero, so (2.5, -2.5) becomes (3, -3).
U_POINTL toPointl(QPointF p)
{
    return U_POINTL{static_cast<int32_t>(std::lround(p.x())),
                    static_cast<int32_t>(std::lround(p.y()))};
}

U_COLORREF toColorref(const QColor& color)
{
    return U_RGB(static_cast<uint8_t>(color.red()), static_cast<uint8_t>(color.green()),
                 static_cast<uint8_t>(color.blue()));
}

// Packs red, green and blue as 0x00BBGGRR, the byte order of a COLORREF, into a plain integer for
// the object keys; alpha is dropped.
std::uint32_t colorValue(const QColor& color)
{
    return static_cast<std::uint32_t>(color.red()) | (std::uint32_t(color.green()) << 8) |
           (std::uint32_t(color.blue()) << 16);
}

// Any other style, a custom dash pattern included, is written solid.
std::uint32_t gdiPenStyle(Qt::PenStyle style)
{
    switch (style) {
    case Qt::DashLine:
        return U_PS_DASH;
    case Qt::DotLine:
        return U_PS_DOT;
    case Qt::DashDotLine:
        return U_PS_DASHDOT;
    case Qt::DashDotDotLine:
        return U_PS_DASHDOTDOT;
    case Qt::NoPen:
        return U_PS_NULL;
    default:
        return U_PS_SOLID;
    }
}

// Needs at least one point; every caller passes two or more.
U_RECTL boundsOf(const std::vector<U_POINTL>& points)
{
    U_RECTL bounds{points.front().x, points.front().y, points.front().x, points.front().y};
    for (const U_POINTL& p : points) {
        bounds.left = std::min(bounds.left, p.x);
        bounds.top = std::min(bounds.top, p.y);
        bounds.right = std::max(bounds.right, p.x);
        bounds.bottom = std::max(bounds.bottom, p.y);
    }
    return bounds;
}

// EMR_EXTSELECTCLIPRGN without region data: the clip becomes the whole
// picture again. libUEMF builds this record only with a region. The record on
// file is shorter than the struct, which ends in a region: the allocation
// holds the whole struct, and append() takes nSize bytes of it.
char* clipResetRecord()
{
    // calloc leaves the region fields zero. On failure the null result goes on to append, which
    // then marks the records incomplete.
    auto* record = static_cast<U_EMREXTSELECTCLIPRGN*>(std::calloc(1, sizeof(U_EMREXTSELECTCLIPRGN)));
    if (!record)
        return nullptr;
    record->emr.iType = U_EMR_EXTSELECTCLIPRGN;
    record->emr.nSize = U_SIZE_EMREXTSELECTCLIPRGN;
    record->iMode = U_RGN_COPY;
    return reinterpret_cast<char*>(record);
}

// The part of the segment a-b that lies in `box` (Liang and Barsky), or none.
std::optional<std::pair<QPointF, QPointF>> clippedSegment(QPointF a, QPointF b, const QRectF& box)
{
    const QPointF d = b - a;
    double enter = 0.0;
    double leave = 1.0;
    // Each edge as p * t <= q along the segment.
    const double p[] = {-d.x(), d.x(), -d.y(), d.y()};
    const double q[] = {a.x() - box.left(), box.right() - a.x(), a.y() - box.top(), box.bottom() - a.y()};
    for (int edge = 0; edge < 4; ++edge) {
        // A segment parallel to this edge is wholly outside when it starts outside; otherwise this
        // edge does not limit it.
        if (p[edge] == 0.0) {
            if (q[edge] < 0.0)
                return std::nullopt;
            continue;
        }
        // A negative p means the segment enters across this edge, so t raises the entry; a
        // positive p means it leaves, so t lowers the exit. For a = (0, 0), b = (10, 0) and a box
        // from x 2 to 5, y -1 to 1, the left edge gives enter 0.2, the right edge leave 0.5, and
        // the result is (2, 0) to (5, 0).
        const double t = q[edge] / p[edge];
        if (p[edge] < 0.0)
            enter = std::max(enter, t);
        else
            leave = std::min(leave, t);
    }
    if (enter > leave)
        return std::nullopt;
    return std::pair(a + enter * d, a + leave * d);
}

// The part two boxes share; its corners cross when they share none.
QRectF overlap(const QRectF& a, const QRectF& b)
{
    return QRectF(QPointF(std::max(a.left(), b.left()), std::max(a.top(), b.top())),
                  QPointF(std::min(a.right(), b.right()), std::min(a.bottom(), b.bottom())));
}

// Clips that share no pixel leave crossed corners.
bool keepsNothing(const QRectF& clip)
{
    return clip.right() < clip.left() || clip.bottom() < clip.top();
}

// GDI's Rectangle and Ellipse leave out the right and bottom edges of their box.
U_RECTL gdiBox(const QRectF& deviceRect)
{
    // A device rectangle from (10, 10) to (20, 20) becomes the box 10, 10, 21, 21, so the pixels
    // at 20 are still drawn.
    const U_POINTL topLeft = toPointl(deviceRect.topLeft());
    const U_POINTL bottomRight = toPointl(deviceRect.bottomRight());
    return U_RECTL{topLeft.x, topLeft.y, bottomRight.x + 1, bottomRight.y + 1};
}

}  // namespace

// These features tell QPainter that this engine applies transforms and draws painter paths itself,
// so it receives untransformed coordinates and whole paths.
EmfPaintEngine::EmfPaintEngine(EmfRecords& records, int dpi)
    : QPaintEngine(QPaintEngine::PrimitiveTransform | QPaintEngine::PainterPaths),
      records_(records),
      dpi_(dpi)
{
}

// The device is ignored; records go to the EmfRecords given at construction.
bool EmfPaintEngine::begin(QPaintDevice*)
{
    // Text is placed by its baseline's left end, over whatever is below it.
    records_.append(U_EMRSETBKMODE_set(U_TRANSPARENT));
    records_.append(U_EMRSETTEXTALIGN_set(U_TA_BASELINE | U_TA_LEFT));
    return true;
}

bool EmfPaintEngine::end()
{
    // Lifting the clip and selecting stock objects before the deletes leaves no created object
    // selected at the end. Clearing the keys makes a later drawing create its objects anew.
    resetClip();
    releaseObject(penHandle_, U_BLACK_PEN);
    releaseObject(brushHandle_, U_WHITE_BRUSH);
    releaseObject(fontHandle_, U_SYSTEM_FONT);
    selectedPen_.reset();
    selectedBrush_.reset();
    selectedFont_.reset();
    return true;
}

void EmfPaintEngine::updateState(const QPaintEngineState& state)
{
    // The transform is taken before the clip because updateClip maps the clip through transform_.
    const DirtyFlags dirty = state.state();
    if (dirty & DirtyTransform)
        transform_ = state.transform();
    if (dirty & DirtyPen)
        pen_ = state.pen();
    if (dirty & DirtyBrush)
        brush_ = state.brush();
    if (dirty & (DirtyClipRegion | DirtyClipPath | DirtyClipEnabled))
        updateClip(state);
}

void EmfPaintEngine::updateClip(const QPaintEngineState& state)
{
    const DirtyFlags dirty = state.state();
    // Turning the clip off, or NoClip, lifts any clip in force.
    if (!state.isClipEnabled() || state.clipOperation() == Qt::NoClip) {
        resetClip();
        return;
    }
    QRectF area;
    // Only the bounding rectangle of a region or path is kept, so every clip shape is written as a
    // rectangle. A state that enables the clip without a new region or path leaves the clip as it
    // was.
    if (dirty & DirtyClipRegion)
        area = state.clipRegion().boundingRect();
    else if (dirty & DirtyClipPath)
        area = state.clipPath().boundingRect();
    else
        return;
    // The clip was given in the coordinates of the transform in force with it.
    const QRectF device = transform_.mapRect(area);
    // ReplaceClip starts again from the whole picture; any other operation narrows the current
    // clip, both in the records and in clipBox_.
    if (state.clipOperation() == Qt::ReplaceClip)
        resetClip();
    // A device clip from (10, 10) to (110, 60) writes IntersectClipRect 10, 10, 110, 60 and keeps
    // pixels 10 to 109 across and 10 to 59 down.
    const U_POINTL topLeft = toPointl(device.topLeft());
    const U_POINTL bottomRight = toPointl(device.bottomRight());
    records_.append(
        U_EMRINTERSECTCLIPRECT_set(U_RECTL{topLeft.x, topLeft.y, bottomRight.x, bottomRight.y}));
    // The pixels the clip keeps leave out its right and bottom edges.
    const QRectF kept(QPointF(topLeft.x, topLeft.y), QPointF(bottomRight.x - 1, bottomRight.y - 1));
    clipBox_ = clipBox_ ? overlap(*clipBox_, kept) : kept;
}

void EmfPaintEngine::resetClip()
{
    // Nothing is written without a clip in force, so repeated resets add no records.
    if (!clipBox_)
        return;
    clipBox_.reset();
    records_.append(clipResetRecord());
}

template <typename Create>
void EmfPaintEngine::replaceObject(std::uint32_t& current, Create create)
{
    // The old object is deleted only after the new one is selected in its place, and its slot goes
    // back for createHandle to reuse. 0 in `current` means no object was created yet.
    const std::uint32_t handle = records_.createHandle();
    records_.append(create(handle));
    records_.append(U_EMRSELECTOBJECT_set(handle));
    if (current != 0) {
        records_.append(U_EMRDELETEOBJECT_set(current));
        records_.deleteHandle(current);
    }
    current = handle;
}

void EmfPaintEngine::releaseObject(std::uint32_t& current, std::uint32_t stockObject)
{
    if (current == 0)
        return;
    // The stock object is selected first so that the deleted object is no longer in use.
    records_.append(U_EMRSELECTOBJECT_set(stockObject));
    records_.append(U_EMRDELETEOBJECT_set(current));
    records_.deleteHandle(current);
    current = 0;
}

void EmfPaintEngine::selectPen()
{
    // Widths are rounded to whole pixels, so 1.4 gives 1 and 1.5 gives 2. Pens that differ below a
    // pixel or only in alpha share one object.
    const std::uint32_t style = gdiPenStyle(pen_.style());
    // Width 0 is GDI's one-pixel pen, as it is Qt's cosmetic one.
    const auto width = static_cast<std::int32_t>(std::lround(pen_.widthF()));
    const PenKey key{style, width, colorValue(pen_.color())};
    if (selectedPen_ == key)
        return;
    selectedPen_ = key;
    const U_LOGPEN pen = logpen_set(style, U_POINT{width, 0}, toColorref(pen_.color()));
    replaceObject(penHandle_, [&](std::uint32_t handle) { return U_EMRCREATEPEN_set(handle, pen); });
}

void EmfPaintEngine::selectBrush()
{
    // Every style except NoBrush, gradients and patterns included, becomes a solid brush in the
    // brush colour. NoBrush keeps colour 0 in its key, so colour changes made without a brush
    // write nothing.
    const bool solid = brush_.style() != Qt::NoBrush;
    const BrushKey key{solid ? U_BS_SOLID : U_BS_NULL, solid ? colorValue(brush_.color()) : 0u};
    if (selectedBrush_ == key)
        return;
    selectedBrush_ = key;
    const U_LOGBRUSH brush = logbrush_set(std::get<0>(key), toColorref(brush_.color()), 0);
    replaceObject(brushHandle_,
                  [&](std::uint32_t handle) { return U_EMRCREATEBRUSHINDIRECT_set(handle, brush); });
}

int EmfPaintEngine::fontPixelHeight(const QFont& font) const
{
    // An explicit pixel size wins. Otherwise points are scaled to the picture's dpi, with at least
    // 1: 15.75 points at 96 dpi give 21 pixels.
    if (font.pixelSize() > 0)
        return font.pixelSize();
    return std::max(1, static_cast<int>(std::lround(font.pointSizeF() * dpi_ / 72.0)));
}

void EmfPaintEngine::selectFont(const QFont& font)
{
    const FontKey key{font.family(), fontPixelHeight(font), static_cast<int>(font.weight()),
                      font.italic(), font.underline(), font.strikeOut()};
    if (selectedFont_ == key)
        return;
    selectedFont_ = key;

    // The face is cut to U_LF_FACESIZE - 1 units, so the zeroed array always ends in a terminator.
    uint16_t face[U_LF_FACESIZE] = {};
    const std::u16string family = font.family().toStdU16String();
    std::copy_n(family.begin(), std::min<std::size_t>(family.size(), U_LF_FACESIZE - 1), face);
    // A negative height is the character (em) height, which is what Qt's pixel
    // size means.
    const U_LOGFONT logFont =
        logfont_set(-std::get<1>(key), 0, 0, 0, std::get<2>(key), font.italic(), font.underline(),
                    font.strikeOut(), U_ANSI_CHARSET, U_OUT_DEFAULT_PRECIS, U_CLIP_DEFAULT_PRECIS,
                    U_DEFAULT_QUALITY, U_DEFAULT_PITCH | U_FF_DONTCARE, face);
    replaceObject(fontHandle_, [&](std::uint32_t handle) {
        return U_EMREXTCREATEFONTINDIRECTW_set(handle, reinterpret_cast<const char*>(&logFont),
                                               nullptr);
    });
}

void EmfPaintEngine::selectTextColor(const QColor& color)
{
    const std::uint32_t value = colorValue(color);
    // textColor_ starts empty, so the first text always writes its colour.
    if (textColor_ == value)
        return;
    textColor_ = value;
    records_.append(U_EMRSETTEXTCOLOR_set(toColorref(color)));
}

// Under a clip the line is cut at its edges here too, so that a reader that
// ignores clip records still shows nothing outside.
void EmfPaintEngine::emitPolyline(const std::vector<QPointF>& points)
{
    if (points.size() < 2)
        return;
    // Points are mapped to device pixels first, so clipping uses the same units as clipBox_.
    std::vector<QPointF> device;
    device.reserve(points.size());
    for (const QPointF& p : points)
        device.push_back(transform_.map(p));
    if (!clipBox_) {
        emitDevicePolyline(device);
        return;
    }
    // Clipped pieces that join exactly are chained into one polyline. Where the line leaves the
    // clip and comes back, the run so far is written and a new one starts, so one curve can become
    // several polylines.
    std::vector<QPointF> run;
    for (std::size_t i = 1; i < device.size(); ++i) {
        const auto inside = clippedSegment(device[i - 1], device[i], *clipBox_);
        if (!inside)
            continue;
        if (run.empty() || run.back() != inside->first) {
            emitDevicePolyline(run);
            run = {inside->first};
        }
        run.push_back(inside->second);
    }
    // The last run is written here; an empty run or a one-point run writes nothing.
    emitDevicePolyline(run);
}

void EmfPaintEngine::emitDevicePolyline(const std::vector<QPointF>& device)
{
    if (device.size() < 2)
        return;
    // The pen is selected only after the size check, so a line cut away entirely writes no pen
    // records.
    selectPen();
    std::vector<U_POINTL> rounded;
    rounded.reserve(device.size());
    for (const QPointF& p : device)
        rounded.push_back(toPointl(p));
    records_.append(U_EMRPOLYLINE_set(boundsOf(rounded), static_cast<uint32_t>(rounded.size()),
                                      rounded.data()));
}

// Polygons are mapped and rounded but not cut to clipBox_; only the clip records limit them.
void EmfPaintEngine::emitPolygon(const std::vector<QPointF>& points)
{
    if (points.size() < 2)
        return;
    selectPen();
    selectBrush();
    std::vector<U_POINTL> device;
    device.reserve(points.size());
    for (const QPointF& p : points)
        device.push_back(toPointl(transform_.map(p)));
    records_.append(U_EMRPOLYGON_set(boundsOf(device), static_cast<uint32_t>(device.size()),
                                     device.data()));
}

bool EmfPaintEngine::keepsRectangles() const
{
    // TxNone, TxTranslate and TxScale come before rotation and shear in QTransform's type order,
    // and only these keep edges upright.
    return transform_.type() <= QTransform::TxScale;
}

void EmfPaintEngine::drawLines(const QLineF* lines, int lineCount)
{
    // Each line becomes its own polyline and is clipped on its own.
    for (int i = 0; i < lineCount; ++i)
        emitPolyline({lines[i].p1(), lines[i].p2()});
}

void EmfPaintEngine::drawRects(const QRectF* rects, int rectCount)
{
    for (int i = 0; i < rectCount; ++i) {
        const QRectF& rect = rects[i];
        // Under rotation or shear, a rectangle is written as a four-corner polygon with the same
        // pen and brush.
        if (!keepsRectangles()) {
            emitPolygon({rect.topLeft(), rect.topRight(), rect.bottomRight(), rect.bottomLeft()});
            continue;
        }
        selectPen();
        selectBrush();
        records_.append(U_EMRRECTANGLE_set(gdiBox(transform_.mapRect(rect))));
    }
}

void EmfPaintEngine::drawEllipse(const QRectF& rect)
{
    // Under rotation or shear, the ellipse goes through drawPath, which flattens it into a
    // polygon, or into a polyline when there is no brush.
    if (!keepsRectangles()) {
        QPainterPath path;
        path.addEllipse(rect);
        drawPath(path);
        return;
    }
    selectPen();
    selectBrush();
    records_.append(U_EMRELLIPSE_set(gdiBox(transform_.mapRect(rect))));
}

void EmfPaintEngine::drawPath(const QPainterPath& path)
{
    const bool filled = brush_.style() != Qt::NoBrush;
    // toSubpathPolygons flattens curves into straight segments. Each subpath is filled on its own,
    // so the path's fill rule is not carried over.
    for (const QPolygonF& polygon : path.toSubpathPolygons()) {
        const std::vector<QPointF> points(polygon.begin(), polygon.end());
        if (filled)
            emitPolygon(points);
        else
            emitPolyline(points);
    }
}

void EmfPaintEngine::drawPolygon(const QPointF* points, int pointCount, PolygonDrawMode mode)
{
    const std::vector<QPointF> list(points, points + pointCount);
    // Only PolylineMode stays open; every other mode becomes the same polygon record.
    if (mode == PolylineMode)
        emitPolyline(list);
    else
        emitPolygon(list);
}

void EmfPaintEngine::drawTextItem(const QPointF& p, const QTextItem& textItem)
{
    const QString text = textItem.text();
    if (text.isEmpty())
        return;
    const QFont font = textItem.font();
    selectFont(font);
    // The text colour is taken from the pen.
    selectTextColor(pen_.color());

    TextCells& cells = cellsOf(font, text);
    const U_POINTL origin = toPointl(transform_.map(p));
    // The bounds are the measured line box around the baseline origin, with the ascent above it
    // and the descent below.
    const U_RECTL bounds{origin.x, origin.y - cells.ascent, origin.x + cells.width, origin.y + cells.descent};
    // Under a clip, a text wholly outside is left out and one across an edge
    // carries the clip itself.
    U_RECTL clip{0, 0, -1, -1};
    uint32_t options = U_ETO_NONE;
    if (clipBox_) {
        // A clip whose boxes share no pixel drops every text.
        if (keepsNothing(*clipBox_))
            return;
        // clipBox_ holds the kept pixels, inclusive; adding 1 gives the GDI rectangle, which
        // leaves out its right and bottom edges.
        clip = U_RECTL{int32_t(clipBox_->left()), int32_t(clipBox_->top()), int32_t(clipBox_->right()) + 1,
                       int32_t(clipBox_->bottom()) + 1};
        if (bounds.right <= clip.left || bounds.left >= clip.right || bounds.bottom <= clip.top ||
            bounds.top >= clip.bottom)
            return;
        // A text wholly inside keeps the empty clip rectangle and no clipping option.
        if (bounds.left < clip.left || bounds.right > clip.right || bounds.top < clip.top ||
            bounds.bottom > clip.bottom)
            options = U_ETO_CLIPPED;
    }
    // These UTF-16 units, two bytes each, match cells.advances one for one, because both count
    // text.size() units.
    std::u16string characters = text.toStdU16String();
    char* emrText = emrtext_set(origin, static_cast<U_NUM_STR>(characters.size()), 2,
                                characters.data(), options, clip, cells.advances.data());
    // Scale from pixels to 0.01 mm, as GDI writes it for compatible mode.
    const auto scale = static_cast<U_FLOAT>(2540.0 / dpi_);
    // At 96 dpi the scale is 2540 / 96, about 26.46. A text record that could not be built reaches
    // append as null, which marks the records incomplete.
    records_.append(emrText ? U_EMREXTTEXTOUTW_set(bounds, U_GM_COMPATIBLE, scale, scale,
                                                   reinterpret_cast<PU_EMRTEXT>(emrText))
                            : nullptr);
    std::free(emrText);
}

EmfPaintEngine::TextCells& EmfPaintEngine::cellsOf(const QFont& font, const QString& text)
{
    // The cache holds texts of one font only: a new font, or 1024 kept texts, empties it. A
    // returned reference stays valid until a later call empties the cache.
    if (font != cellsFont_ || textCells_.size() >= maxKeptTexts) {
        textCells_.clear();
        cellsFont_ = font;
    }
    const auto known = textCells_.find(text);
    if (known != textCells_.end())
        return known->second;

    QFont measured = font;
    // The text is measured at the same pixel height the font record gets, so the advances fit the
    // written font.
    measured.setPixelSize(fontPixelHeight(font));
    const QFontMetricsF metrics(measured);
    TextCells cells;
    // Each character's advance, rounded so that the rounding never accumulates;
    // the second half of a surrogate pair advances nothing.
    cells.advances.assign(static_cast<std::size_t>(text.size()), 0);
    // Each advance is the rounded running total minus what was placed so far. Three characters of
    // 5.4 pixels reach 5, 11 and 16, which gives advances 5, 6 and 5 and a width of 16, where
    // rounding each alone would give 15.
    double reached = 0.0;
    long placed = 0;
    for (qsizetype i = 0; i < text.size(); ++i) {
        // A surrogate pair is measured as one character; its low half keeps the 0 it was given.
        const bool pair = text[i].isHighSurrogate() && i + 1 < text.size();
        reached += metrics.horizontalAdvance(text.mid(i, pair ? 2 : 1));
        const long next = std::lround(reached);
        cells.advances[static_cast<std::size_t>(i)] = static_cast<uint32_t>(std::max(0L, next - placed));
        placed = next;
        if (pair)
            ++i;
    }
    cells.width = static_cast<int32_t>(placed);
    cells.ascent = static_cast<int32_t>(std::lround(metrics.ascent()));
    cells.descent = static_cast<int32_t>(std::lround(metrics.descent()));
    return textCells_.emplace(text, std::move(cells)).first->second;
}

// Images are not written, so a drawn pixmap leaves nothing in the file.
void EmfPaintEngine::drawPixmap(const QRectF&, const QPixmap&, const QRectF&)
{
}

}  // namespace vibrascan
