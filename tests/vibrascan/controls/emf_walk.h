#pragma once
// Reads an enhanced metafile back, record by record, over libUEMF's record
// layouts: the header, and what was drawn with which pen, font, text colour
// and clip. Enough to check what the plot controls wrote, not a general player.

#include <cstdint>
#include <cstring>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include <QPoint>
#include <QRect>
#include <QString>
#include <QStringList>

#include <uemf.h>

namespace emf_walk {

struct Pen {
    std::uint32_t style = U_PS_SOLID;
    int width = 0;
    std::uint32_t color = 0;  // 0x00BBGGRR
};

struct Font {
    QString face;
    int height = 0;  // negative: character height in pixels
    int weight = 400;
    bool italic = false;
};

struct Text {
    QString text;
    QPoint reference;  // baseline, left end
    int width = 0;     // sum of the character advances
    Font font;
    std::uint32_t color = 0;
    std::optional<QRect> clip;
};

struct Line {
    std::vector<QPoint> points;
    Pen pen;
    std::optional<QRect> clip;
};

struct Picture {
    bool valid = false;
    QRect bounds;  // inclusive, device pixels
    QRect frame;   // 0.01 mm
    QString description;
    std::vector<std::uint32_t> types;
    std::vector<Text> texts;
    std::vector<Line> lines;
    std::vector<QRect> rectangles;  // boxes of rectangle records
    std::vector<QRect> clips;       // every clip rectangle set
    int clipResets = 0;

    QStringList strings() const
    {
        QStringList list;
        for (const Text& text : texts)
            list << text.text;
        return list;
    }
    // The characters of all texts in drawing order.
    QString allText() const { return strings().join(QString()); }
    int count(std::uint32_t type) const
    {
        int n = 0;
        for (std::uint32_t t : types)
            n += t == type;
        return n;
    }
};

// Bounds and frames include their right and bottom edges.
inline QRect rectOf(const U_RECTL& r)
{
    return QRect(QPoint(r.left, r.top), QPoint(r.right, r.bottom));
}

// Clip rectangles and boxes leave them out.
inline QRect boxOf(const U_RECTL& r)
{
    return QRect(r.left, r.top, r.right - r.left, r.bottom - r.top);
}

inline Picture read(const std::string& bytes)
{
    Picture picture;
    std::map<std::uint32_t, Pen> pens;
    std::map<std::uint32_t, Font> fonts;
    Pen pen;
    Font font;
    std::uint32_t textColor = 0;
    std::optional<QRect> clip;

    std::size_t offset = 0;
    while (offset + sizeof(U_EMR) <= bytes.size()) {
        const char* record = bytes.data() + offset;
        U_EMR head;
        std::memcpy(&head, record, sizeof head);
        if (head.nSize < sizeof(U_EMR) || offset + head.nSize > bytes.size())
            return picture;
        picture.types.push_back(head.iType);
        switch (head.iType) {
        case U_EMR_HEADER: {
            const auto* header = reinterpret_cast<const U_EMRHEADER*>(record);
            picture.bounds = rectOf(header->rclBounds);
            picture.frame = rectOf(header->rclFrame);
            const auto* chars = reinterpret_cast<const char16_t*>(record + header->offDescription);
            picture.description = QString::fromUtf16(chars, header->nDescription);
            break;
        }
        case U_EMR_CREATEPEN: {
            const auto* create = reinterpret_cast<const U_EMRCREATEPEN*>(record);
            const U_COLORREF c = create->lopn.lopnColor;
            pens[create->ihPen] = Pen{create->lopn.lopnStyle, create->lopn.lopnWidth.x,
                                      std::uint32_t(c.Red) | (std::uint32_t(c.Green) << 8) |
                                          (std::uint32_t(c.Blue) << 16)};
            break;
        }
        case U_EMR_EXTCREATEFONTINDIRECTW: {
            const auto* create = reinterpret_cast<const U_EMREXTCREATEFONTINDIRECTW*>(record);
            const U_LOGFONT& lf = create->elfw.elfLogFont;
            std::u16string face;
            for (int i = 0; i < U_LF_FACESIZE && lf.lfFaceName[i]; ++i)
                face.push_back(char16_t(lf.lfFaceName[i]));
            fonts[create->ihFont] =
                Font{QString::fromStdU16String(face), lf.lfHeight, lf.lfWeight, lf.lfItalic != 0};
            break;
        }
        case U_EMR_SELECTOBJECT: {
            const auto* select = reinterpret_cast<const U_EMRSELECTOBJECT*>(record);
            if (pens.count(select->ihObject))
                pen = pens[select->ihObject];
            if (fonts.count(select->ihObject))
                font = fonts[select->ihObject];
            break;
        }
        case U_EMR_SETTEXTCOLOR: {
            const U_COLORREF c = reinterpret_cast<const U_EMRSETTEXTCOLOR*>(record)->crColor;
            textColor = std::uint32_t(c.Red) | (std::uint32_t(c.Green) << 8) |
                        (std::uint32_t(c.Blue) << 16);
            break;
        }
        case U_EMR_INTERSECTCLIPRECT: {
            const QRect r = boxOf(reinterpret_cast<const U_EMRINTERSECTCLIPRECT*>(record)->rclClip);
            clip = clip ? clip->intersected(r) : r;
            picture.clips.push_back(r);
            break;
        }
        case U_EMR_EXTSELECTCLIPRGN:
            clip.reset();
            ++picture.clipResets;
            break;
        case U_EMR_POLYLINE: {
            const auto* poly = reinterpret_cast<const U_EMRPOLYLINE*>(record);
            Line line{{}, pen, clip};
            for (std::uint32_t i = 0; i < poly->cptl; ++i)
                line.points.emplace_back(poly->aptl[i].x, poly->aptl[i].y);
            picture.lines.push_back(line);
            break;
        }
        case U_EMR_RECTANGLE: {
            picture.rectangles.push_back(
                boxOf(reinterpret_cast<const U_EMRRECTANGLE*>(record)->rclBox));
            break;
        }
        case U_EMR_EXTTEXTOUTW: {
            const auto* out = reinterpret_cast<const U_EMREXTTEXTOUTW*>(record);
            const U_EMRTEXT& emrText = out->emrtext;
            const auto* chars = reinterpret_cast<const char16_t*>(record + emrText.offString);
            Text text;
            text.text = QString::fromUtf16(chars, emrText.nChars);
            text.reference = QPoint(emrText.ptlReference.x, emrText.ptlReference.y);
            // offDx follows the optional rectangle.
            const char* after = reinterpret_cast<const char*>(&emrText) + sizeof(U_EMRTEXT);
            if (!(emrText.fOptions & U_ETO_NO_RECT))
                after += sizeof(U_RECTL);
            std::uint32_t offDx = 0;
            std::memcpy(&offDx, after, sizeof offDx);
            for (std::uint32_t i = 0; i < emrText.nChars; ++i) {
                std::uint32_t dx = 0;
                std::memcpy(&dx, record + offDx + 4 * i, sizeof dx);
                text.width += int(dx);
            }
            text.font = font;
            text.color = textColor;
            text.clip = clip;
            picture.texts.push_back(text);
            break;
        }
        default:
            break;
        }
        offset += head.nSize;
        if (head.iType == U_EMR_EOF) {
            picture.valid = offset == bytes.size();
            break;
        }
    }
    return picture;
}

}  // namespace emf_walk
