#pragma once
// A document written as rich text (RTF) in the form rich-text editors on
// Windows write it: one font table, one colour table, then the paragraphs, each
// ended by \par and a line break, with font, size, bold, italic, underline,
// strike-through and colour switched where they change. Characters beyond
// ASCII are escaped (\'hh in code page 1252, \uN otherwise), so the text is
// plain ASCII.

#include <QString>

class QTextDocument;

namespace vibrascan {

QString writeRtf(const QTextDocument& document);

}  // namespace vibrascan
