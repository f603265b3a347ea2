#include "vibrascan/controls/paste_guarded_text_edit.h"

#include <algorithm>

#include <QLocale>
#include <QMimeData>
#include <QTextCursor>
#include <QTextDocument>
#include <QTextDocumentFragment>

namespace vibrascan {

namespace {

bool holdsAFormat(const QMimeData* source)
{
    return source && !source->formats().isEmpty();
}

// What the edit makes of pasted data, in its order of preference.
QTextDocumentFragment fragmentOf(const QMimeData& source, bool richText, const QTextDocument* document)
{
    const QString markdown = QStringLiteral("text/markdown");
    const QString qtRichText = QStringLiteral("application/x-qrichtext");
    if (source.formats().first() == markdown)
        return QTextDocumentFragment::fromMarkdown(QString::fromUtf8(source.data(markdown)));
    if (richText && source.hasFormat(qtRichText))
        return QTextDocumentFragment::fromHtml(QStringLiteral("<meta name=\"qrichtext\" content=\"1\" />") +
                                                   QString::fromUtf8(source.data(qtRichText)),
                                               document);
    if (richText && source.hasHtml())
        return QTextDocumentFragment::fromHtml(source.html(), document);
    return QTextDocumentFragment::fromPlainText(source.text());
}

qsizetype textLength(const QTextDocument& document)
{
    return document.characterCount() - 1;
}

// A cut never parts the two halves of a character.
qsizetype cutBefore(qsizetype length, QChar last)
{
    return last.isHighSurrogate() ? length - 1 : length;
}

// Cuts `document` after its first `length` characters; the length it had.
qsizetype cutTo(QTextDocument& document, qsizetype length)
{
    const qsizetype given = textLength(document);
    if (given > length) {
        QTextCursor cut(&document);
        cut.setPosition(int(length > 0 ? cutBefore(length, document.characterAt(int(length) - 1)) : 0));
        cut.movePosition(QTextCursor::End, QTextCursor::KeepAnchor);
        cut.removeSelectedText();
    }
    return given;
}

QString counted(qsizetype number)
{
    return QLocale(QLocale::English, QLocale::UnitedStates).toString(number);
}

}  // namespace

QString PasteGuardedTextEdit::fitted(const QString& text, bool whole)
{
    const qsizetype taken = room(whole);
    if (text.size() <= taken)
        return text;
    const qsizetype kept = taken > 0 ? cutBefore(taken, text[taken - 1]) : 0;
    tellLeftOut(text.size(), kept, Given::Set);
    return text.left(kept);
}

void PasteGuardedTextEdit::fitDocument(QTextDocument& document)
{
    const qsizetype given = cutTo(document, longestText);
    if (given > longestText)
        tellLeftOut(given, textLength(document), Given::Set);
}

bool PasteGuardedTextEdit::canInsertFromMimeData(const QMimeData* source) const
{
    return holdsAFormat(source) && QTextEdit::canInsertFromMimeData(source);
}

// The paste is put together and cut in a document of its own, which nothing
// lays out, before the box takes it.
void PasteGuardedTextEdit::insertFromMimeData(const QMimeData* source)
{
    if (!holdsAFormat(source) || isReadOnly())
        return;
    QTextDocument pasted;
    QTextCursor(&pasted).insertFragment(fragmentOf(*source, acceptRichText(), document()));
    const qsizetype taken = room(false);
    const qsizetype given = cutTo(pasted, taken);
    QTextCursor cursor = textCursor();
    cursor.insertFragment(QTextDocumentFragment(&pasted));
    setTextCursor(cursor);
    ensureCursorVisible();
    if (given > taken)
        tellLeftOut(given, textLength(pasted), Given::Pasted);
}

qsizetype PasteGuardedTextEdit::room(bool whole) const
{
    if (whole)
        return longestText;
    const QTextCursor cursor = textCursor();
    const qsizetype kept = textLength(*document()) - (cursor.selectionEnd() - cursor.selectionStart());
    return std::max<qsizetype>(0, longestText - kept);
}

void PasteGuardedTextEdit::tellLeftOut(qsizetype given, qsizetype kept, Given how)
{
    const QString what = how == Given::Pasted ? tr("pasted") : tr("it was given");
    emit textLeftOut(tr("%1 holds at most %2 characters: of the %3 %4, the last %5 were left out.")
                         .arg(textName_, counted(longestText), counted(given), what, counted(given - kept)));
}

}  // namespace vibrascan
