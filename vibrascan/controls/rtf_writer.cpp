#include "vibrascan/controls/rtf_writer.h"

#include <cmath>
#include <cstdint>
#include <optional>
#include <vector>

#include <QTextBlock>
#include <QTextDocument>

#include "common/code_page.h"

namespace vibrascan {

namespace {

// The character properties the rich text carries.
struct RunFormat {
    int font = 0;  // number in the font table
    int halfPoints = 24;
    bool bold = false;
    bool italic = false;
    bool underline = false;
    bool strike = false;
    int color = 0;  // number in the colour table; 0 is the default colour

    bool operator==(const RunFormat&) const = default;
};

class RtfWriter {
public:
    explicit RtfWriter(const QTextDocument& document) : document_(document)
    {
        familyNumber(document.defaultFont().family());
    }

    QString write()
    {
        // The tables come first in the file but fill while the text is written.
        QString body;
        for (QTextBlock block = document_.begin(); block.isValid(); block = block.next()) {
            for (auto fragment = block.begin(); !fragment.atEnd(); ++fragment) {
                const QTextFragment piece = fragment.fragment();
                switchTo(body, runFormat(piece.charFormat()));
                appendEscaped(body, piece.text());
            }
            // The paragraph mark has the format the next paragraph starts with.
            const QTextBlock next = block.next();
            switchTo(body, runFormat(next.isValid() ? next.charFormat() : block.charFormat()));
            body += QStringLiteral("\\par\r\n");
        }

        QString out = QStringLiteral("{\\rtf1\\ansi\\ansicpg1252\\deff0{\\fonttbl");
        for (int i = 0; i < static_cast<int>(families_.size()); ++i)
            out += QStringLiteral("{\\f%1\\fnil\\fcharset0 %2;}")
                       .arg(i)
                       .arg(escapedText(families_[static_cast<std::size_t>(i)]));
        out += QStringLiteral("}\r\n");
        if (!colors_.empty()) {
            out += QStringLiteral("{\\colortbl ;");
            for (const QColor& color : colors_)
                out += QStringLiteral("\\red%1\\green%2\\blue%3;")
                           .arg(color.red())
                           .arg(color.green())
                           .arg(color.blue());
            out += QStringLiteral("}\r\n");
        }
        out += QStringLiteral("\\viewkind4\\uc1\\pard") + body + QStringLiteral("}");
        return out;
    }

private:
    RunFormat runFormat(const QTextCharFormat& format)
    {
        const QFont font = format.font().resolve(document_.defaultFont());
        RunFormat run;
        run.font = familyNumber(font.family());
        const double points = font.pointSizeF() > 0 ? font.pointSizeF() : 12.0;
        run.halfPoints = static_cast<int>(std::lround(points * 2.0));
        run.bold = font.weight() >= QFont::DemiBold;
        run.italic = font.italic();
        run.underline = font.underline();
        run.strike = font.strikeOut();
        if (format.foreground().style() != Qt::NoBrush)
            run.color = colorNumber(format.foreground().color());
        return run;
    }

    int familyNumber(const QString& family)
    {
        for (std::size_t i = 0; i < families_.size(); ++i)
            if (families_[i] == family)
                return static_cast<int>(i);
        families_.push_back(family);
        return static_cast<int>(families_.size()) - 1;
    }

    int colorNumber(const QColor& color)
    {
        for (std::size_t i = 0; i < colors_.size(); ++i)
            if (colors_[i].rgb() == color.rgb())
                return static_cast<int>(i) + 1;
        colors_.push_back(color);
        return static_cast<int>(colors_.size());
    }

    // Writes the control words of what changes; the first run writes them all.
    void switchTo(QString& body, const RunFormat& next)
    {
        if (written_ && *written_ == next)
            return;
        const bool all = !written_;
        const RunFormat previous = written_.value_or(RunFormat{});
        auto flag = [&](bool now, bool before, const char* on, const char* off) {
            if (all ? now : now != before)
                body += QLatin1String(now ? on : off);
        };
        if (all || next.font != previous.font)
            body += QStringLiteral("\\f%1").arg(next.font);
        if (all || next.halfPoints != previous.halfPoints)
            body += QStringLiteral("\\fs%1").arg(next.halfPoints);
        flag(next.bold, previous.bold, "\\b", "\\b0");
        flag(next.italic, previous.italic, "\\i", "\\i0");
        flag(next.underline, previous.underline, "\\ul", "\\ulnone");
        flag(next.strike, previous.strike, "\\strike", "\\strike0");
        if (all ? next.color != 0 : next.color != previous.color)
            body += QStringLiteral("\\cf%1").arg(next.color);
        body += QLatin1Char(' ');
        written_ = next;
    }

    static QString escapedText(const QString& text)
    {
        QString out;
        appendEscaped(out, text);
        return out;
    }

    static void appendEscaped(QString& out, const QString& text)
    {
        for (QChar c : text) {
            const char16_t code = c.unicode();
            if (code == '\\' || code == '{' || code == '}') {
                out += QLatin1Char('\\');
                out += c;
            } else if (code == '\t') {
                out += QStringLiteral("\\tab ");
            } else if (code >= 0x20 && code < 0x80) {
                out += c;
            } else if (code < 0x20) {
                continue;
            } else if (const auto byte = common::codePageByte(code)) {
                out += QStringLiteral("\\'%1").arg(*byte, 2, 16, QLatin1Char('0'));
            } else {
                // \uN takes a signed 16-bit number; "?" stands in for readers without Unicode.
                out += QStringLiteral("\\u%1?").arg(static_cast<int>(static_cast<std::int16_t>(code)));
            }
        }
    }

    const QTextDocument& document_;
    std::vector<QString> families_;
    std::vector<QColor> colors_;
    std::optional<RunFormat> written_;
};

}  // namespace

QString writeRtf(const QTextDocument& document)
{
    return RtfWriter(document).write();
}

}  // namespace vibrascan
