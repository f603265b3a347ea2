#pragma once
// How the bulk-data model asks the user for nodes: the GUI shows them in a
// dialog, tests answer from a script.

#include <optional>
#include <string>
#include <vector>

#include "nodehub3/core/basic_positions.h"

namespace nodehub3 {

struct NodeRow {
    int id = 0;
    double x = 0.0;
    double y = 0.0;
    double z = 0.0;
};

// What the user picks from.
struct NodeChoice {
    std::string title;
    std::vector<NodeRow> nodes;          // the nodes offered, by increasing id
    std::vector<UnplacedNode> unplaced;  // GRIDs not offered, by id: asked for, they are told why
    std::vector<int> chosen;             // the ids chosen when the picker opens
    std::string written;                 // what the selection before wrote; empty: nothing
};

class NodePicker {
public:
    virtual ~NodePicker() = default;
    // The ids chosen among the nodes offered (possibly none); nothing when the
    // user cancelled.
    virtual std::optional<std::vector<int>> pickNodes(const NodeChoice& choice) = 0;
};

}  // namespace nodehub3
