#include "ponderel/app/panel_text.h"

#include <QLineEdit>

#include "common/numbers.h"
#include "common/text_format.h"

namespace ponderel_app {

int integerOf(const QString& text)
{
    return common::leadingInt(text.toStdString());
}

float realOf(const QString& text)
{
    return float(common::leadingReal(text.toStdString()));
}

int integerIn(const QLineEdit* edit)
{
    return integerOf(edit->text());
}

float realIn(const QLineEdit* edit)
{
    return realOf(edit->text());
}

QString gridIdText(int id)
{
    return formatted("%8i", id);
}

QString formatted(const char* format, double value)
{
    return QString::fromStdString(common::cformat(format, value));
}

QString formatted(const char* format, int value)
{
    return QString::fromStdString(common::cformat(format, value));
}

}  // namespace ponderel_app
