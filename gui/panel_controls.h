#pragma once
// Helpers with which the tab panels make their controls and read their paths.

#include <filesystem>

#include <QPushButton>
#include <QString>

#include "gui/control_panel.h"

namespace gui {

// `widget` named "c<id>", so that tests and other tabs find it.
template <class Widget>
Widget* named(Widget* widget, int id)
{
    widget->setObjectName(controlName(id));
    return widget;
}

inline QPushButton* button(int id, const QString& text, bool enabled = true)
{
    auto* widget = named(new QPushButton(text), id);
    widget->setEnabled(enabled);
    return widget;
}

inline std::filesystem::path toPath(const QString& text)
{
    return std::filesystem::path(text.toStdString());
}

}  // namespace gui
