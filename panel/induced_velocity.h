#pragma once
// Velocity at one point of the scaled coordinate space induced by any of the
// three singularity sets of the panel model.

#include "panel/panel_records.h"

namespace aero {

struct AeroModelData;

// The parts to sum; combine with |.
enum InducedBy : unsigned {
    BodyPanels = 1u,      // sources and doublets of the body panels, and the free stream
    WakeRowPanels = 2u,   // the wake row at the trailing edge
    ShedWakePanels = 4u,  // the shed-wake rows of the steps before the current one
};

// Doublets of the wake and the body act as vortex rings through their corners;
// the body sources as constant source panels. Only reads the model, so any
// number of threads may call it at once.
Vector3 inducedVelocity(const AeroModelData& model, const Vector3& point, unsigned parts);

}  // namespace aero
