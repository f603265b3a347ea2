#pragma once
// Asks for nodes with the node selection dialog, modally.

#include "common/core_ui.h"
#include "nodehub3/core/node_picker.h"

namespace nodehub3 {

class DialogNodePicker : public NodePicker {
public:
    // `ui` shows the dialog's own questions.
    explicit DialogNodePicker(common::CoreUi& ui) : ui_(ui) {}

    std::optional<std::vector<int>> pickNodes(const NodeChoice& choice) override;

private:
    common::CoreUi& ui_;
};

}  // namespace nodehub3
