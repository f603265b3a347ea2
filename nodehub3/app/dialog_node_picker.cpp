#include "nodehub3/app/dialog_node_picker.h"

#include "nodehub3/app/node_selection_dialog.h"

namespace nodehub3 {

std::optional<std::vector<int>> DialogNodePicker::pickNodes(const NodeChoice& choice)
{
    NodeSelectionDialog dialog(choice, ui_);
    if (dialog.exec() != QDialog::Accepted)
        return std::nullopt;
    return dialog.chosenIds();
}

}  // namespace nodehub3
