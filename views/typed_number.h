#pragma once
// Numbers typed into the edits of every Qt program: read whole (a decimal comma
// counts as a point) or refused with a message that names the field, so that
// no command ever runs on a value the user did not type.

#include <cstdint>
#include <optional>

#include <QString>

class QLineEdit;
class QWidget;

namespace gui {

class UiServices;

// The real number in `edit`, or nullopt after telling the user that the field
// `field` holds none.
std::optional<double> typedRealOf(const QLineEdit& edit, const QString& field, UiServices& ui,
                                  QWidget* owner);

// The whole number in `edit`, or nullopt after telling the user.
std::optional<std::int64_t> typedIntOf(const QLineEdit& edit, const QString& field,
                                       UiServices& ui, QWidget* owner);

// Tells the user that the field `field` holds the text of `edit`, which
// `why` ("is not a number"): every refusal of a typed value reads alike.
void refuseTypedText(const QLineEdit& edit, const QString& field, const QString& why, UiServices& ui,
                     QWidget* owner);

}  // namespace gui
