#pragma once
// The wind-tunnel pressure points of the selected wing, horizontal tail or
// vertical tail in the Pressure Adjust view: one blue GL_C3F_V3F point per
// point of the surface's tunnelPoints, lifted by its DCP x dcpDisplayScale /
// 75 along z (horizontal surfaces) or / 50 along y (vertical tail).

namespace aero {

struct AeroModelData;

// Refills workingTunnelPoints with the surface's points and tunnelDcpVertices
// with one vertex each. Any other component keeps 8 working points (the first
// eight, padded with zero points) and gets 8 zero vertices.
void buildTunnelDcpPoints(AeroModelData& model);

}  // namespace aero
