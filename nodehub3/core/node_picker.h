#pragma once
// How the bulk-data model asks the user for nodes: the GUI shows them in a
// dialog, tests answer from a script.

#include <optional>
#include <string>
#include <vector>

namespace nodehub3 {

struct NodeRow {
    int id = 0;
    double x = 0.0;
    double y = 0.0;
    double z = 0.0;
};

class NodePicker {
public:
    virtual ~NodePicker() = default;
    // The ids chosen among `nodes` (possibly none); nothing when the user cancelled.
    virtual std::optional<std::vector<int>> pickNodes(const std::string& title,
                                                      const std::vector<NodeRow>& nodes) = 0;
};

}  // namespace nodehub3
