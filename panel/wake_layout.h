#pragma once
// The wake of a freshly read surface mesh: every wake-row element attached to
// the trailing-edge panels it meets, oriented with them and linked to its side
// neighbours, and the shed wake and wake nodes laid out for all steps of the
// march.

#include <cstdint>
#include <string>
#include <vector>

#include "panel/panel_records.h"

namespace aero {

// The record arrays of a panel mesh, before they go into the model.
struct PanelMesh {
    std::vector<BodyPanel> panels;
    std::vector<WakePanel> wakeRow;
    std::vector<WakePanel> shedWake;
    std::vector<PanelNode> nodes;
    std::vector<PanelNode> wakeNodes;
};

// Which trailing edges a run can take.
enum class TrailingEdges {
    Any,
    Thick,  // 3-D: every wake-row element between an upper and a lower panel
    Thin,   // 2-D vortex-ring surface: one panel in front of every wake-row element
};

// Sets upperPanel, lowerPanel (panels.size() = none) and the side neighbours of
// every wake-row panel, turns its corners so that corners 1-2 lie on the
// trailing edge and reverses those whose corner order runs against their upper
// (or only) trailing-edge panel, then sizes and numbers the shed wake and the
// wake nodes for `steps` time steps (the panels need their geometry). False,
// with `error` set, when the wake row does not fit the panels or the layout.
// `reoriented` receives the element ids of the reversed wake-row panels.
// Throws std::bad_alloc when the wake of that many steps does not fit in memory.
bool layOutWake(PanelMesh& mesh, std::uint64_t steps, float beta, TrailingEdges edges, std::string& error,
                std::vector<std::uint32_t>& reoriented);

}  // namespace aero
