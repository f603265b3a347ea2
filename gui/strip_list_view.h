#pragma once
// Parts shared by the tabs that list the boxes of one strip (Non Stationary,
// Plot, AeroStatic): the report list with its centred columns, the strip
// choice and the counts beside it.

#include <array>
#include <cstdint>
#include <optional>

#include <QString>
#include <QStringList>

#include "common/core_ui.h"

class QComboBox;
class QLineEdit;
class QTreeWidget;

namespace views {
class GlView;
}

namespace gui {

// Headers of the unsteady lists (Non Stationary, Plot): the box, then the
// real and imaginary parts of the computed, corrected and reference Cp and of
// the downwash.
QStringList unsteadyStripHeaders();
// Headers of the steady lists (Pressure Adjust, AeroStatic): the box, its
// correction factor, the adjusted, computed and tunnel Cp, and the mean of
// the last two.
QStringList steadyStripHeaders();

// The list with `headers`, its id column as wide as the widest id it shows.
QTreeWidget* createStripListView(int id, const QStringList& headers);

// The model's rows of the strip into `list`, every cell centred.
void showStripRows(QTreeWidget* list, const common::ListRows& rows);

// A read-only edit of a box or strip count.
QLineEdit* countField(int id);

// `count` in the C format `format`, such as "%8i".
QString stripTabCountText(const char* format, std::size_t count);

// "%3i" of 1 .. stripCount, the first selected.
void refillStripCombo(QComboBox* combo, std::uint32_t stripCount);

// The view turns about `pivot` when there is one.
void movePivot(views::GlView& view, const std::optional<std::array<double, 3>>& pivot);

}  // namespace gui
