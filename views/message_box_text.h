#pragma once
// A message box stays within the screen whatever it tells: a reader's refusal
// of a file with a megabyte line, or a list of thirty files' faults, shows its
// beginning in the box and the whole of it in the box's details, which scroll.

#include <QString>

class QMessageBox;

namespace gui {

// Puts `text` into `box`: whole when it is short, else its first lines with
// the whole text under "Show Details..."; of a text longer than the details
// hold (100,000 characters), its first whole lines and "... and N more
// lines.", the box saying which part the details hold.
void setFittedText(QMessageBox& box, const QString& text);

}  // namespace gui
