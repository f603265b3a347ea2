#pragma once
// Numbers in the panel's edits and lists: read whole with the C library's
// conversions (a text that is no number reads as 0), written with the
// printf-style formats of the panel, independent of the locale.

#include <QString>

class QLineEdit;

namespace ponderel_app {

// atoi of the whole text.
int integerOf(const QString& text);
// atof of the whole text, as the single-precision value the model keeps.
float realOf(const QString& text);

int integerIn(const QLineEdit* edit);
float realIn(const QLineEdit* edit);

// "%8i": how GRID ids are listed.
QString gridIdText(int id);
QString formatted(const char* format, double value);
QString formatted(const char* format, int value);

}  // namespace ponderel_app
