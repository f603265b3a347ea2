#pragma once
// Flat panels of constant source or doublet density: their local frames, the
// potential of unit densities (for the influence matrices) and the velocity of a
// source panel. All points and velocities are in scaled coordinates unless an
// operation says otherwise. Within five equivalent diameters the exact edge
// formulas apply, beyond them a point singularity of the panel's area.
//
// Frames are plain values computed once per geometry update; the kernels keep
// no state and may run on any number of threads at once.

#include <array>
#include <vector>

#include <libalglib/ap.h>

#include "panel/panel_records.h"

namespace aero {

struct AeroModelData;

// Origin and axes of a panel (the columns L, M, N of its frame matrix), the
// inverse of that matrix by cofactors, and the corners in local coordinates.
struct PanelFrame {
    Vector3 origin{};
    Vector3 axisL{}, axisM{}, axisN{};
    std::array<Vector3, 3> inverse{};  // rows
    std::array<Vector3, 4> corners{};
    double area = 0.0;
    double diameter = 0.0;

    Vector3 toLocal(const Vector3& point) const;  // inverse * (point - origin)
    Vector3 toGlobal(const Vector3& local) const;  // frame matrix * local
};

PanelFrame bodyPanelFrame(const BodyPanel& panel, const std::vector<PanelNode>& nodes);
PanelFrame wakePanelFrame(const WakePanel& panel, const std::vector<PanelNode>& nodes);
std::vector<PanelFrame> bodyPanelFrames(const AeroModelData& model);

// Potentials at `point` of a unit doublet and a unit source density on a body
// panel (the doublet's own value at its collocation point is the caller's).
struct UnitPotentials {
    double doublet = 0.0;
    double source = 0.0;
};
UnitPotentials bodyPanelPotentials(const PanelFrame& frame, const Vector3& point);
// Potential at `point` of a unit doublet density on a wake-row panel.
double wakePanelPotential(const PanelFrame& frame, const Vector3& point);

// Velocity at `point` of the source panel of the frame with strength sigma:
// sigma / 2 along the normal on the panel itself.
Vector3 sourcePanelVelocity(const PanelFrame& frame, const Vector3& point, double sigma);

// Velocity, in scaled coordinates, of body panel j with source strength sigma
// at the physical point (x, y, z).
void sourcePanelVelocity(const AeroModelData& model, int j, double x, double y, double z, double& u, double& v,
                         double& w, double sigma);

// Velocity at the scaled point (x, y, z) of the sources of all body panels.
void sourcePanelsVelocity(const AeroModelData& model, double x, double y, double z, double& u, double& v,
                          double& w);
// The same with the frames computed beforehand, for many points.
Vector3 sourcePanelsVelocity(const std::vector<PanelFrame>& frames, const alglib::real_1d_array& sources,
                             const Vector3& point);

}  // namespace aero
