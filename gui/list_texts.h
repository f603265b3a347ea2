#pragma once
// The entries of a panel's list widget as texts, for the core commands.

#include <string>
#include <vector>

#include <QListWidget>
#include <QString>
#include <QStringList>

namespace gui {

// The texts of a list's entries, top to bottom.
inline QStringList itemTexts(const QListWidget* list)
{
    QStringList texts;
    for (int row = 0; row < list->count(); ++row)
        texts.push_back(list->item(row)->text());
    return texts;
}

inline std::vector<std::string> toStdStrings(const QStringList& texts)
{
    std::vector<std::string> strings;
    for (const QString& text : texts)
        strings.push_back(text.toStdString());
    return strings;
}

}  // namespace gui
