#include "views/message_box_text.h"

#include <QMessageBox>
#include <QStringList>

namespace gui {

namespace {

// What a box shows before its text is cut: about as many lines, wrapped, as
// half of a laptop's screen holds.
constexpr int shownLines = 18;
constexpr int charactersPerLine = 60;
// A line longer than this (no word to wrap at) would widen the box.
constexpr int longestShownLine = 400;
// The details' text stays quick to lay out.
constexpr int longestDetails = 100000;

int wrappedLines(const QString& line)
{
    return 1 + int(line.size()) / charactersPerLine;
}

QString cutLine(const QString& line)
{
    return line.size() > longestShownLine ? line.left(longestShownLine) + QStringLiteral("...") : line;
}

// `text` cut after `length` characters, never between the two halves of one.
QString leftCharacters(const QString& text, qsizetype length)
{
    if (length < text.size() && length > 0 && text[length - 1].isHighSurrogate())
        --length;
    return text.left(length);
}

// The details of a message too long for them hold its first whole lines and
// tell how many more there are; the box's sentence says which part they hold.
struct Details {
    QString text;
    QString sentence;
};

Details detailsOf(const QString& text, const QStringList& lines)
{
    if (text.size() <= longestDetails)
        return {text, QObject::tr("(The whole message is under \"Show Details...\".)")};
    qsizetype used = 0;
    qsizetype kept = 0;
    while (kept < lines.size() && used + lines[kept].size() <= longestDetails) {
        used += lines[kept].size() + 1;
        ++kept;
    }
    QStringList held = lines.mid(0, kept);
    QString sentence = QObject::tr("(The first %1 of its %2 lines are under \"Show Details...\".)")
                           .arg(kept)
                           .arg(lines.size());
    if (kept == 0) {
        held << leftCharacters(lines.front(), longestDetails) + QStringLiteral("...");
        kept = 1;
        sentence = QObject::tr("(The beginning of the message is under \"Show Details...\".)");
    }
    const qsizetype more = lines.size() - kept;
    if (more > 0)
        held << (more == 1 ? QObject::tr("... and 1 more line.") : QObject::tr("... and %1 more lines.").arg(more));
    return {held.join(QLatin1Char('\n')), sentence};
}

}  // namespace

void setFittedText(QMessageBox& box, const QString& text)
{
    const QStringList lines = text.split(QLatin1Char('\n'));
    QStringList shown;
    int used = 0;
    for (const QString& line : lines) {
        used += wrappedLines(cutLine(line));
        if (used > shownLines)
            break;
        shown << cutLine(line);
    }
    const bool whole = shown.size() == lines.size() && shown.join(QLatin1Char('\n')) == text;
    if (whole) {
        box.setText(text);
        return;
    }
    const Details details = detailsOf(text, lines);
    shown << QString() << details.sentence;
    box.setText(shown.join(QLatin1Char('\n')));
    box.setDetailedText(details.text);
}

}  // namespace gui
