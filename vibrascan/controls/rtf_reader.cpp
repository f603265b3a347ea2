#include "vibrascan/controls/rtf_reader.h"

#include <algorithm>
#include <map>
#include <optional>
#include <vector>

#include <QTextBlockFormat>
#include <QTextCharFormat>
#include <QTextCursor>

#include "common/code_page.h"

namespace vibrascan {

namespace {

enum class Destination { Text, FontTable, ColorTable, Skip };

// What a group inherits from the one around it.
struct GroupState {
    Destination destination = Destination::Text;
    int font = -1;  // number in the font table; -1: the default font
    int halfPoints = 24;
    bool bold = false;
    bool italic = false;
    bool underline = false;
    bool strike = false;
    int color = 0;  // index in the colour table; 0: the default colour
    int unicodeSkip = 1;
};

class RtfParser {
public:
    RtfParser(const QString& rtf, const QFont& defaultFont)
        : rtf_(rtf), defaultFont_(defaultFont), document_(std::make_unique<QTextDocument>()),
          cursor_(document_.get())
    {
        document_->setDefaultFont(defaultFont);
    }

    // Reads up to the group that closes the first; what follows it is ignored.
    RtfReading read()
    {
        if (!looksLikeRtf(rtf_))
            return fail(QStringLiteral("the text is not rich text (it does not start with \"{\\rtf\")"));
        qsizetype i = rtf_.indexOf(QLatin1Char('{'));
        bool closed = false;
        while (i < rtf_.size() && !closed && error_.isEmpty()) {
            const QChar c = rtf_[i];
            if (c == QLatin1Char('{')) {
                flushText();
                stack_.push_back(state_);
                skipChars_ = 0;
                ++i;
            } else if (c == QLatin1Char('}')) {
                flushText();
                closeGroupEntry();
                state_ = stack_.back();
                stack_.pop_back();
                skipChars_ = 0;
                closed = stack_.empty();
                ++i;
            } else if (c == QLatin1Char('\\')) {
                i = controlAt(i);
            } else {
                if (c != QLatin1Char('\r') && c != QLatin1Char('\n'))
                    character(c);
                ++i;
            }
        }
        if (!error_.isEmpty())
            return fail(error_);
        if (!closed)
            return fail(QStringLiteral("the rich text ends inside a group (a \"}\" is missing)"));
        flushText();
        return RtfReading{std::move(document_), {}};
    }

private:
    RtfReading fail(const QString& why) { return RtfReading{nullptr, why}; }

    // A control word, symbol or escape starting at the backslash at i; returns
    // the position after it.
    qsizetype controlAt(qsizetype i)
    {
        ++i;
        if (i >= rtf_.size()) {
            error_ = QStringLiteral("the rich text ends with a lone \"\\\"");
            return i;
        }
        const QChar c = rtf_[i];
        if (c.isLetter() && c.unicode() < 0x80)
            return controlWordAt(i);
        ++i;
        switch (c.unicode()) {
        case '\\':
        case '{':
        case '}':
            character(c);
            break;
        case '~':
            character(QChar(0x00A0));
            break;
        case '_':
            character(QLatin1Char('-'));
            break;
        case '*':
            // Marks a destination that a reader may skip; none of them is read here.
            state_.destination = Destination::Skip;
            break;
        case '\'':
            return hexCharacterAt(i);
        case '\r':
        case '\n':
            control(QStringLiteral("par"), std::nullopt);
            break;
        default:
            break;  // \- (optional hyphen) and symbols without meaning here
        }
        return i;
    }

    qsizetype hexCharacterAt(qsizetype i)
    {
        bool ok = false;
        const int value = rtf_.mid(i, 2).toInt(&ok, 16);
        if (!ok || rtf_.mid(i, 2).size() != 2) {
            error_ = QStringLiteral("\"\\'\" is not followed by two hexadecimal digits");
            return i;
        }
        if (skipChars_ > 0)
            --skipChars_;
        else
            literal(QChar(char16_t(common::codePageCharacter(static_cast<unsigned char>(value)))));
        return i + 2;
    }

    qsizetype controlWordAt(qsizetype i)
    {
        const qsizetype start = i;
        while (i < rtf_.size() && rtf_[i].isLetter() && rtf_[i].unicode() < 0x80)
            ++i;
        const QString word = rtf_.mid(start, i - start);
        std::optional<int> parameter;
        const qsizetype numberStart = i;
        if (i < rtf_.size() && rtf_[i] == QLatin1Char('-'))
            ++i;
        const qsizetype digitsStart = i;
        while (i < rtf_.size() && rtf_[i].isDigit() && rtf_[i].unicode() < 0x80)
            ++i;
        if (i > digitsStart) {
            const qint64 value = rtf_.mid(numberStart, i - numberStart).left(11).toLongLong();
            parameter = static_cast<int>(std::clamp<qint64>(value, -2147483647 - 1, 2147483647));
        } else {
            i = numberStart;
        }
        if (i < rtf_.size() && rtf_[i] == QLatin1Char(' '))
            ++i;
        if (skipChars_ > 0 && word != QLatin1String("u")) {
            --skipChars_;
            return i;
        }
        control(word, parameter);
        return i;
    }

    void control(const QString& word, std::optional<int> parameter)
    {
        const int value = parameter.value_or(1);
        const bool on = value != 0;
        if (word == QLatin1String("fonttbl"))
            state_.destination = Destination::FontTable;
        else if (word == QLatin1String("colortbl"))
            state_.destination = Destination::ColorTable;
        else if (isSkippedDestination(word))
            state_.destination = Destination::Skip;
        else if (state_.destination == Destination::FontTable)
            fontTableWord(word, value);
        else if (state_.destination == Destination::ColorTable)
            colorTableWord(word, value);
        else if (state_.destination == Destination::Text)
            textWord(word, value, on);
    }

    static bool isSkippedDestination(const QString& word)
    {
        static const QStringList skipped = {
            QStringLiteral("stylesheet"), QStringLiteral("info"),   QStringLiteral("pict"),
            QStringLiteral("object"),     QStringLiteral("header"), QStringLiteral("footer"),
            QStringLiteral("footnote"),   QStringLiteral("listtable"), QStringLiteral("rsidtbl"),
            QStringLiteral("generator")};
        return skipped.contains(word);
    }

    void fontTableWord(const QString& word, int value)
    {
        if (word == QLatin1String("f")) {
            definedFont_ = value;
            fontName_.clear();
        }
    }

    void colorTableWord(const QString& word, int value)
    {
        const int component = std::clamp(value, 0, 255);
        if (word == QLatin1String("red"))
            red_ = component;
        else if (word == QLatin1String("green"))
            green_ = component;
        else if (word == QLatin1String("blue"))
            blue_ = component;
        else
            return;
        colorGiven_ = true;
    }

    void textWord(const QString& word, int value, bool on)
    {
        if (word == QLatin1String("par") || word == QLatin1String("line")) {
            flushText();
            startParagraph();
        } else if (word == QLatin1String("tab")) {
            literal(QLatin1Char('\t'));
        } else if (word == QLatin1String("u")) {
            literal(QChar(static_cast<char16_t>(value < 0 ? value + 65536 : value)));
            skipChars_ = state_.unicodeSkip;
        } else if (word == QLatin1String("uc")) {
            state_.unicodeSkip = std::max(0, value);
        } else if (word == QLatin1String("deff")) {
            defaultFontNumber_ = value;
        } else if (word == QLatin1String("plain")) {
            flushText();
            const GroupState kept = state_;
            state_ = GroupState{};
            state_.destination = kept.destination;
            state_.unicodeSkip = kept.unicodeSkip;
        } else {
            formatWord(word, value, on);
        }
    }

    void formatWord(const QString& word, int value, bool on)
    {
        GroupState next = state_;
        if (word == QLatin1String("f"))
            next.font = value;
        else if (word == QLatin1String("fs"))
            next.halfPoints = value > 0 ? value : 24;
        else if (word == QLatin1String("b"))
            next.bold = on;
        else if (word == QLatin1String("i"))
            next.italic = on;
        else if (word == QLatin1String("ul"))
            next.underline = on;
        else if (word == QLatin1String("ulnone"))
            next.underline = false;
        else if (word == QLatin1String("strike"))
            next.strike = on;
        else if (word == QLatin1String("cf"))
            next.color = value;
        else if (word == QLatin1String("lquote"))
            return literal(QChar(0x2018));
        else if (word == QLatin1String("rquote"))
            return literal(QChar(0x2019));
        else if (word == QLatin1String("ldblquote"))
            return literal(QChar(0x201C));
        else if (word == QLatin1String("rdblquote"))
            return literal(QChar(0x201D));
        else if (word == QLatin1String("bullet"))
            return literal(QChar(0x2022));
        else if (word == QLatin1String("endash"))
            return literal(QChar(0x2013));
        else if (word == QLatin1String("emdash"))
            return literal(QChar(0x2014));
        else
            return;
        flushText();
        state_ = next;
    }

    // A plain character of the input.
    void character(QChar c)
    {
        if (skipChars_ > 0) {
            --skipChars_;
            return;
        }
        literal(c);
    }

    void literal(QChar c)
    {
        switch (state_.destination) {
        case Destination::Text:
            text_.append(c);
            break;
        case Destination::FontTable:
            if (c == QLatin1Char(';'))
                closeFontEntry();
            else
                fontName_.append(c);
            break;
        case Destination::ColorTable:
            if (c == QLatin1Char(';'))
                closeColorEntry();
            break;
        case Destination::Skip:
            break;
        }
    }

    // A font entry may end with its group instead of a ";".
    void closeGroupEntry()
    {
        if (state_.destination == Destination::FontTable && !fontName_.trimmed().isEmpty())
            closeFontEntry();
    }

    void closeFontEntry()
    {
        fonts_[definedFont_] = fontName_.trimmed();
        fontName_.clear();
    }

    void closeColorEntry()
    {
        if (colorGiven_)
            colors_.push_back(QColor(red_, green_, blue_));
        else
            colors_.push_back(std::nullopt);
        red_ = green_ = blue_ = 0;
        colorGiven_ = false;
    }

    QTextCharFormat format() const
    {
        QTextCharFormat format;
        QString family = defaultFont_.family();
        auto font = fonts_.find(state_.font >= 0 ? state_.font : defaultFontNumber_);
        if (font == fonts_.end())
            font = fonts_.find(defaultFontNumber_);
        if (font != fonts_.end() && !font->second.isEmpty())
            family = font->second;
        format.setFontFamilies(QStringList{family});
        format.setFontPointSize(state_.halfPoints / 2.0);
        format.setFontWeight(state_.bold ? QFont::Bold : QFont::Normal);
        format.setFontItalic(state_.italic);
        format.setFontUnderline(state_.underline);
        format.setFontStrikeOut(state_.strike);
        const auto index = static_cast<std::size_t>(state_.color);
        if (state_.color > 0 && index < colors_.size() && colors_[index])
            format.setForeground(*colors_[index]);
        return format;
    }

    // A paragraph break waits until more text comes, so that a last \par
    // opens no empty paragraph.
    void startParagraph()
    {
        openPendingParagraph();
        pendingParagraph_ = format();
    }

    void openPendingParagraph()
    {
        if (pendingParagraph_) {
            cursor_.insertBlock(QTextBlockFormat(), *pendingParagraph_);
            pendingParagraph_.reset();
        }
    }

    void flushText()
    {
        if (text_.isEmpty())
            return;
        openPendingParagraph();
        cursor_.insertText(text_, format());
        text_.clear();
    }

    const QString& rtf_;
    const QFont& defaultFont_;
    std::unique_ptr<QTextDocument> document_;
    QTextCursor cursor_;
    GroupState state_;
    std::vector<GroupState> stack_;
    QString error_;
    QString text_;
    int skipChars_ = 0;
    std::optional<QTextCharFormat> pendingParagraph_;

    std::map<int, QString> fonts_;
    int defaultFontNumber_ = 0;
    int definedFont_ = 0;
    QString fontName_;
    std::vector<std::optional<QColor>> colors_;
    int red_ = 0;
    int green_ = 0;
    int blue_ = 0;
    bool colorGiven_ = false;
};

}  // namespace

bool looksLikeRtf(const QString& text)
{
    return text.trimmed().startsWith(QLatin1String("{\\rtf"));
}

RtfReading readRtf(const QString& rtf, const QFont& defaultFont)
{
    return RtfParser(rtf, defaultFont).read();
}

}  // namespace vibrascan
