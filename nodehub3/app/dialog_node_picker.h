#pragma once
// Asks for nodes with the node selection dialog, modally.

#include "nodehub3/core/node_picker.h"

namespace nodehub3 {

class DialogNodePicker : public NodePicker {
public:
    std::optional<std::vector<int>> pickNodes(const NodeChoice& choice) override;
};

}  // namespace nodehub3
