#pragma once
// Rich text (RTF), the stored form of the plot's text boxes, read into a
// document. Read: the font and colour tables; font, size, bold, italic,
// underline, strike-through and colour of the text; paragraphs (\par, \line);
// tabs; escaped (\\ \{ \}), hexadecimal (\'hh, code page 1252) and Unicode (\uN)
// characters. Other control words are ignored and other destinations skipped.
// As in the files rich-text editors write, a \par at the very end closes the
// last paragraph instead of opening an empty one.

#include <memory>

#include <QFont>
#include <QString>
#include <QTextDocument>

namespace vibrascan {

struct RtfReading {
    std::unique_ptr<QTextDocument> document;  // null when the text cannot be read
    QString error;                            // why, when it cannot
};

// `defaultFont` stands for the text's font where the rich text names none.
RtfReading readRtf(const QString& rtf, const QFont& defaultFont);

// Whether `text` is rich text at all (it opens with "{\rtf").
bool looksLikeRtf(const QString& text);

}  // namespace vibrascan
