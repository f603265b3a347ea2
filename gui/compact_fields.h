#pragma once
// Building blocks of the tabs whose many small fields fill the panel:
// fixed-size edits, tight group boxes and C-formatted field texts.

#include <string>

#include <QFont>
#include <QGroupBox>
#include <QLayout>
#include <QLineEdit>
#include <QString>

#include "common/text_format.h"
#include "gui/panel_controls.h"

namespace gui {

// The smaller font of the tabs whose fields would not fit the panel otherwise.
inline void useCompactFont(QWidget& panel)
{
    QFont small = panel.font();
    small.setPointSizeF(small.pointSizeF() * 0.85);
    panel.setFont(small);
}

inline QLineEdit* compactEdit(int id, bool readOnly, int width)
{
    auto* widget = named(new QLineEdit, id);
    widget->setReadOnly(readOnly);
    widget->setMinimumWidth(0);
    widget->setFixedSize(width, 18);
    widget->setTextMargins(0, 0, 0, 0);
    return widget;
}

inline QGroupBox* compactGroup(const QString& caption, QLayout* layout)
{
    auto* box = new QGroupBox(caption);
    box->setLayout(layout);
    layout->setContentsMargins(2, 1, 2, 1);
    layout->setSpacing(1);
    return box;
}

// `value` written with a C format such as "%8.3f"; a value that shows as zero
// is written unsigned (" 0.00000", never "-0.00000").
inline QString fieldText(const char* format, double value)
{
    std::string text = common::cformat(format, value);
    const bool digits = text.find_first_of("0123456789") != std::string::npos;
    if (digits && text.find('-') != std::string::npos && text.find_first_of("123456789") == std::string::npos)
        text = common::cformat(format, 0.0);
    return QString::fromStdString(text);
}

}  // namespace gui
