#pragma once
// Numbers in the panel's edits and lists: typed numbers read whole or refused
// with the field named, list items read as the C library reads them, and the
// printf-style formats of the panel, independent of the locale.

#include <optional>

#include <QString>

namespace gui {
class UiServices;
}

namespace ponderel_app {

class ControlPanel;

// atoi of the whole text: how the panel's own list items are read back.
int integerOf(const QString& text);

// The number typed into the panel's edit `id` (a decimal comma counts as a
// point), as the single-precision value the model keeps; nullopt after telling
// the user that the field holds none, so that nothing is computed with it.
std::optional<float> typedRealIn(ControlPanel& panel, int id, gui::UiServices& ui);
// The whole number typed into the panel's edit `id`; nullopt after telling the user.
std::optional<int> typedIntIn(ControlPanel& panel, int id, gui::UiServices& ui);

// "%8i": how GRID ids are listed.
QString gridIdText(int id);
QString formatted(const char* format, double value);
QString formatted(const char* format, int value);

}  // namespace ponderel_app
