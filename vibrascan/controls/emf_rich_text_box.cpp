/*
 * Wraps a PasteGuardedTextEdit in a widget whose text positions follow Text, where each paragraph
 * break is CR and LF, and converts them to and from the editor's document, where a break counts
 * one. Plain and rich text pass through the editor's fitting (fitted, fitDocument) before they
 * reach the document. Rich text is read with readRtf and written with writeRtf. setupDocument must
 * run again whenever the document is replaced, because the margin and the default font belong to
 * the document. drawEMF walks the same document one character at a time, and the filter on the
 * editor's viewport turns mouse presses into MouseDown and MouseUp.
 */
#include "vibrascan/controls/emf_rich_text_box.h"

#include <algorithm>
#include <vector>

#include <QMouseEvent>
#include <QPainter>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>
#include <QTextEdit>

#include "vibrascan/controls/gdi_drawing.h"
#include "vibrascan/controls/mouse_buttons.h"
#include "vibrascan/controls/paste_guarded_text_edit.h"
#include "vibrascan/controls/rtf_reader.h"
#include "vibrascan/controls/rtf_writer.h"

namespace vibrascan {

namespace {

// Text and SelText both use this, so a break counts two positions in each of them, as
// documentPosition and textPosition assume.
const QString crLf = QStringLiteral("\r\n");

// A text position, where a paragraph break counts two (CR LF), as a position
// of the document, where it counts one. A position between CR and LF is the
// end of the paragraph.
int documentPosition(const QTextDocument& document, int textPosition)
{
    int blockStart = 0;  // text position of the block's first character
    // A worked case, the text "ab\r\ncd" with the document blocks "ab" and "cd". Text 1 maps to 1.
    // Text 3, between CR and LF, fails the first test (3 > 2), blockStart becomes 4, and 3 < 4
    // returns 2, the end of "ab". Text 5 maps to 3 + 1 = 4.
    for (QTextBlock block = document.begin(); block.isValid(); block = block.next()) {
        // The length leaves out the block's closing separator. A negative text position clamps to
        // the start of the first block.
        const int length = block.length() - 1;
        if (textPosition <= blockStart + length)
            return block.position() + std::max(0, textPosition - blockStart);
        blockStart += length + 2;
        if (textPosition < blockStart)
            return block.position() + length;
    }
    // A position past the whole text lands at the document's end. characterCount includes the
    // final separator, hence the minus one.
    return document.characterCount() - 1;
}

int textPosition(const QTextDocument& document, int documentPosition)
{
    // Each block before the position's own adds one position for its LF. Document position 4, in
    // the second block of "ab" and "cd", gives 4 + 1 = 5.
    return documentPosition + document.findBlock(documentPosition).blockNumber();
}

// Paragraph breaks of a text written with CR LF, CR or LF.
QString withParagraphBreaks(QString text)
{
    // CR LF must become LF before lone CRs are replaced, or each CR LF would make two breaks.
    text.replace(crLf, QStringLiteral("\n"));
    text.replace(QLatin1Char('\r'), QLatin1Char('\n'));
    return text;
}

// The format of the character at a document position; the break that ends a
// paragraph has the format the next paragraph starts with.
QTextCharFormat formatAt(const QTextDocument& document, int position)
{
    const QTextBlock block = document.findBlock(position);
    // Each fragment holds one format. A position on the block's separator lies in no fragment and
    // falls through to the next block.
    for (auto it = block.begin(); !it.atEnd(); ++it) {
        const QTextFragment fragment = it.fragment();
        if (position >= fragment.position() && position < fragment.position() + fragment.length())
            return fragment.charFormat();
    }
    const QTextBlock next = block.next();
    // The last block has no next block, so its own block format serves.
    return next.isValid() ? next.charFormat() : block.charFormat();
}

}  // namespace

// font_ is read from box_ in the initializer list. This works only because box_ is declared before
// font_ and so is built first.
emfRichTextBox::emfRichTextBox(QWidget* parent)
    : QWidget(parent), box_(new PasteGuardedTextEdit(this)), font_(box_->font())
{
    box_->setObjectName(QStringLiteral("ucRichTextBox"));
    box_->setFrameShape(QFrame::NoFrame);
    box_->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    box_->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    // The right button drags the box on the plot; it opens no menu.
    box_->setContextMenuPolicy(Qt::PreventContextMenu);
    // No background, so the box shows on screen as in an exported picture.
    QPalette transparent = box_->palette();
    transparent.setColor(QPalette::Base, Qt::transparent);
    box_->setPalette(transparent);
    box_->viewport()->setAutoFillBackground(false);
    // The viewport is where the editor receives its mouse events. Filtering it lets eventFilter
    // report presses while the editor still handles them.
    box_->viewport()->installEventFilter(this);
    connect(box_, &PasteGuardedTextEdit::textLeftOut, this, &emfRichTextBox::textLeftOut);
    setupDocument();
}

void emfRichTextBox::setupDocument()
{
    // The editor makes its widget font the document's default font.
    box_->setFont(font_);
    QTextDocument* document = box_->document();
    document->setDocumentMargin(0);
    // setupDocument runs again after setTextRTF swaps in a new document; otherwise that document's
    // own margin and default font would apply.
    document->setDefaultFont(font_);
}

int emfRichTextBox::dpi() const
{
    return screenDpi(*this);
}

void emfRichTextBox::SetFont(const QFont& font)
{
    font_ = font;
    box_->setFont(font);
    box_->document()->setDefaultFont(font);
    QTextCharFormat format;
    format.setFont(font);
    // Merging sets only the font's properties across the whole text, so colours from setForeColor
    // or setSelColor stay. Merging into the current format does the same for text typed next.
    QTextCursor all(box_->document());
    all.select(QTextCursor::Document);
    all.mergeCharFormat(format);
    box_->mergeCurrentCharFormat(format);
}

void emfRichTextBox::setForeColor(std::int32_t colorRef)
{
    foreColor_ = colorRef;
    // foreColor_ keeps only the last value set; the text itself may carry other colours, which
    // SelColor reports.
    box_->setTextColor(colorFromRef(colorRef));
}

QString emfRichTextBox::Text() const
{
    QStringList lines;
    // An empty document still has one empty block, so Text is then empty. No CR LF follows the
    // last line.
    for (QTextBlock block = box_->document()->begin(); block.isValid(); block = block.next())
        lines << block.text();
    return lines.join(crLf);
}

void emfRichTextBox::setTextName(const QString& name)
{
    box_->setTextName(name);
}

void emfRichTextBox::setText(const QString& text)
{
    // setPlainText replaces the whole document, so any earlier per-character formatting is
    // dropped.
    box_->document()->setPlainText(box_->fitted(withParagraphBreaks(text), true));
}

QString emfRichTextBox::TextRTF() const
{
    return writeRtf(*box_->document());
}

Status emfRichTextBox::setTextRTF(const QString& rtf)
{
    // Input not recognised as RTF is taken as plain text, so this setter accepts both forms.
    if (!looksLikeRtf(rtf)) {
        setText(rtf);
        return std::nullopt;
    }
    RtfReading reading = readRtf(rtf, font_);
    // Nothing has changed yet, so a failed read leaves the old document in place.
    if (!reading.document)
        return makeError(errnum::InvalidArgument,
                         "the text box's rich text cannot be read: " + reading.error.toStdString());
    // The editor deletes a document it made itself; one set here is the box's.
    QTextDocument* previous = box_->document();
    // This is tested before setDocument. Only a document parented to box_, one that an earlier
    // call set, is deleted here; the editor's own first document is left to the editor.
    const bool previousIsOurs = previous->parent() == box_;
    // The new document is cut before the editor shows it.
    box_->fitDocument(*reading.document);
    QTextDocument* document = reading.document.release();
    // Parenting the document to box_ makes the editor own it and marks it for deletion by the next
    // call.
    document->setParent(box_);
    box_->setDocument(document);
    if (previousIsOurs)
        delete previous;
    setupDocument();
    return std::nullopt;
}

QString emfRichTextBox::SelText() const
{
    QString text = box_->textCursor().selectedText();
    // selectedText marks paragraph breaks with U+2029. Replacing each one with CR LF keeps SelText
    // counting the same positions as Text and SelStart.
    text.replace(QChar::ParagraphSeparator, crLf);
    return text;
}

void emfRichTextBox::setSelText(const QString& text)
{
    QTextCursor cursor = box_->textCursor();
    // insertText replaces any selection. The moved cursor is set back so the caret follows the
    // inserted text.
    cursor.insertText(box_->fitted(withParagraphBreaks(text), false));
    box_->setTextCursor(cursor);
}

std::int32_t emfRichTextBox::SelStart() const
{
    return textPosition(*box_->document(), box_->textCursor().selectionStart());
}

void emfRichTextBox::setSelStart(std::int32_t start)
{
    QTextCursor cursor = box_->textCursor();
    // A negative start clamps to 0. setPosition with the default move mode drops the anchor, which
    // is what empties the selection.
    cursor.setPosition(documentPosition(*box_->document(), std::max(0, start)));
    box_->setTextCursor(cursor);
}

std::int32_t emfRichTextBox::SelLength() const
{
    const QTextCursor cursor = box_->textCursor();
    const QTextDocument& document = *box_->document();
    // Both ends are converted, so a selected break adds two to the length.
    return textPosition(document, cursor.selectionEnd()) -
           textPosition(document, cursor.selectionStart());
}

void emfRichTextBox::setSelLength(std::int32_t length)
{
    const QTextDocument& document = *box_->document();
    QTextCursor cursor = box_->textCursor();
    // The anchor goes to the selection's lower end, whichever way the selection was made, and the
    // end then extends forward; a negative length clamps to 0. With "ab\r\ncd", start 1 and length
    // 3 select document positions 1 to 3, "b" and the break, and SelLength reads that back as 4 −
    // 1 = 3.
    const int start = SelStart();
    cursor.setPosition(documentPosition(document, start));
    cursor.setPosition(documentPosition(document, start + std::max(0, length)),
                       QTextCursor::KeepAnchor);
    box_->setTextCursor(cursor);
}

std::optional<std::int32_t> emfRichTextBox::SelColor() const
{
    const QTextCursor cursor = box_->textCursor();
    // A character without a foreground brush uses the palette's text colour, as drawEMF does.
    const QColor standard = box_->palette().color(QPalette::Text);
    auto colorOf = [&](const QTextCharFormat& format) {
        return colorRef(format.foreground().style() != Qt::NoBrush ? format.foreground().color()
                                                                   : standard);
    };
    // With nothing selected, the colour is that of the text typed next.
    if (!cursor.hasSelection())
        return colorOf(box_->currentCharFormat());
    const std::int32_t first = colorOf(formatAt(*box_->document(), cursor.selectionStart()));
    // Every position of the selection is checked, paragraph breaks included, which take the next
    // paragraph's format from formatAt. The first colour that differs ends the scan.
    for (int position = cursor.selectionStart() + 1; position < cursor.selectionEnd(); ++position)
        if (colorOf(formatAt(*box_->document(), position)) != first)
            return std::nullopt;
    return first;
}

void emfRichTextBox::setSelColor(std::int32_t colorRef)
{
    // Unlike setForeColor, this leaves foreColor_ unchanged.
    box_->setTextColor(colorFromRef(colorRef));
}

double emfRichTextBox::Left() const
{
    // x() and y() are in the parent's pixels, so these twips are the parent's too, converted at
    // the box's own screen dpi.
    return pixelsToTwips(x(), dpi());
}

void emfRichTextBox::setLeft(double twips)
{
    move(twipsToPixels(twips, dpi()), y());
}

double emfRichTextBox::Top() const
{
    return pixelsToTwips(y(), dpi());
}

void emfRichTextBox::setTop(double twips)
{
    move(x(), twipsToPixels(twips, dpi()));
}

double emfRichTextBox::Width() const
{
    return pixelsToTwips(width(), dpi());
}

void emfRichTextBox::setWidth(double twips)
{
    resize(twipsToPixels(twips, dpi()), height());
}

double emfRichTextBox::Height() const
{
    return pixelsToTwips(height(), dpi());
}

void emfRichTextBox::setHeight(double twips)
{
    resize(width(), twipsToPixels(twips, dpi()));
}

void emfRichTextBox::Clone(const emfRichTextBox& clonedObj)
{
    // Our own rich text always reads back.
    setTextRTF(clonedObj.TextRTF());
}

void emfRichTextBox::drawEMF(QPainter& target) const
{
    const QTextDocument& document = *box_->document();
    // An empty document draws nothing and leaves the painter untouched.
    if (document.isEmpty())
        return;
    // Clamped to at least one pixel because the tab step divides by it.
    const int tabStop = std::max(1, static_cast<int>(document.defaultTextOption().tabStopDistance()));
    const QColor standard = box_->palette().color(QPalette::Text);
    // Every attribute is set explicitly, so a painter takes none from its device.
    auto deviceFont = [&](const QTextCharFormat& format) {
        // resolve fills in any property the format leaves unset from the document's default font.
        const QFont resolved = format.font().resolve(document.defaultFont());
        QFont font(resolved.family());
        // A font given in pixels reports no point size (Qt returns -1), so its pixel size is
        // copied unchanged. A point size is turned into pixels at the box's screen dpi.
        if (resolved.pointSizeF() > 0)
            font.setPixelSize(fontPixelSize(resolved.pointSizeF(), dpi()));
        else
            font.setPixelSize(resolved.pixelSize());
        font.setWeight(resolved.weight());
        font.setItalic(resolved.italic());
        font.setUnderline(resolved.underline());
        font.setStrikeOut(resolved.strikeOut());
        return font;
    };
    // The font of each character of a line, then of the break that ends it.
    auto lineFonts = [&](const QTextBlock& block) {
        std::vector<QFont> fonts;
        // There is one entry per UTF-16 unit of the line, so the indexes match the line's
        // characters. The last line has no break, so it gets no extra font.
        for (int j = 0; j < block.length() - 1; ++j)
            fonts.push_back(deviceFont(formatAt(document, block.position() + j)));
        if (block.next().isValid())
            fonts.push_back(deviceFont(block.next().charFormat()));
        return fonts;
    };

    // The first line's top, not its baseline, lies on the box's top edge, so
    // that the whole text stays inside the picture.
    int baseline = 0;
    // Only the first line's fonts set the first baseline; each later line adds a height instead.
    for (const QFont& font : lineFonts(document.begin()))
        baseline = std::max(baseline, QFontMetrics(font).ascent());

    target.save();
    // pos() is in the parent's pixels, so the text lands where the box sits within its parent.
    target.translate(pos());
    for (QTextBlock block = document.begin(); block.isValid(); block = block.next()) {
        const QString line = block.text();
        const std::vector<QFont> fonts = lineFonts(block);
        int x = 0;
        int lineHeight = 0;
        for (std::size_t j = 0; j < fonts.size(); ++j) {
            const QFontMetrics metrics(fonts[j]);
            // The height counts before the break is skipped, so an empty line that is not the last
            // still takes the height of its break's font.
            lineHeight = std::max(lineHeight, metrics.height());
            if (j >= static_cast<std::size_t>(line.size()))
                continue;  // the line break: its height counts, nothing is drawn
            const auto at = static_cast<qsizetype>(j);
            // A surrogate pair is drawn as one character, and j skips its low half further down.
            const int units = line[at].isHighSurrogate() && at + 1 < line.size() ? 2 : 1;
            const QString character = line.mid(at, units);
            if (character == QLatin1String("\t")) {
                // A tab moves to the next multiple of tabStop, always forward. With a step of 80,
                // x = 100 goes to 160, and x = 160 goes to 240.
                x = (x / tabStop + 1) * tabStop;
                continue;
            }
            const QTextCharFormat format = formatAt(document, block.position() + int(j));
            target.setFont(fonts[j]);
            target.setPen(format.foreground().style() != Qt::NoBrush ? format.foreground().color()
                                                                      : standard);
            target.drawText(QPoint(x, baseline), character);
            // x advances by the character's width in its own font, so mixed fonts on one line stay
            // apart.
            x += metrics.horizontalAdvance(character);
            j += static_cast<std::size_t>(units - 1);
        }
        // The next baseline drops by the tallest height on this line, not on the next one.
        baseline += lineHeight;
    }
    // restore undoes the translation, font and pen, so the caller's painter is left as it was.
    target.restore();
}

bool emfRichTextBox::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == box_->viewport()) {
        const QEvent::Type type = event->type();
        // A double click is reported as another MouseDown.
        if (type == QEvent::MouseButtonPress || type == QEvent::MouseButtonDblClick ||
            type == QEvent::MouseButtonRelease) {
            const auto* mouse = static_cast<QMouseEvent*>(event);
            // The position is mapped from the viewport into the box, so X and Y are in the box's
            // pixels.
            const QPointF at = box_->viewport()->mapTo(this, mouse->position());
            const int button = buttonNumber(mouse->button());
            const int shift = shiftNumber(mouse->modifiers());
            if (type == QEvent::MouseButtonRelease)
                emit MouseUp(button, shift, float(at.x()), float(at.y()));
            else
                emit MouseDown(button, shift, float(at.x()), float(at.y()));
        }
    }
    // The base filter does not stop the event, so the editor still places the caret and makes
    // selections.
    return QWidget::eventFilter(watched, event);
}

void emfRichTextBox::resizeEvent(QResizeEvent*)
{
    // The inner editor always covers the whole box.
    box_->setGeometry(rect());
}

void emfRichTextBox::mousePressEvent(QMouseEvent* event)
{
    // Accepting the press keeps it from propagating to the parent widget.
    event->accept();
}

void emfRichTextBox::mouseReleaseEvent(QMouseEvent* event)
{
    event->accept();
}

}  // namespace vibrascan
