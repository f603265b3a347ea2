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
    shown << QString() << QObject::tr("(The whole message is under \"Show Details...\".)");
    box.setText(shown.join(QLatin1Char('\n')));
    box.setDetailedText(text.size() > longestDetails ? text.left(longestDetails) + QStringLiteral("\n...")
                                                     : text);
}

}  // namespace gui
