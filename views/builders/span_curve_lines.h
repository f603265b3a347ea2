#pragma once
// Spanwise CL and XCP curves of the selected wing, horizontal tail or vertical
// tail, drawn on the model in the Pressure Adjust view so that computed and
// reference values can be compared where they belong. Lines, GL_C3F_V3F.
//
// CL curves stand in the plane x = the area-weighted centre x of the surface:
// at (xc, -station, zc + CL scale / 25) on a horizontal surface, at
// (xc, CL scale / 25, station) on the vertical tail (scale:
// spanCurveDisplayScale). XCP curves lie on the surface, one point per strip at
// the given percentage of the strip's chord (the strip's boxes of the surface,
// its control surface and its tab), mirrored to the right side at y = -station
// on a horizontal surface. A strip without such boxes has no chord and no
// point.
//
// Any other component, and a reference XCP curve that cannot be splined, give
// four zero vertices.

namespace aero {

struct AeroModelData;

// The reference curve the strip fits aim at (aimedClCurve), white, into
// refSpanClVertices.
void buildReferenceSpanClLines(AeroModelData& model);

// stripClCurves, green, into spanClVertices; the surface's centre takes its
// control surface in as well.
void buildComputedSpanClLines(AeroModelData& model);

// refXcpCurves read at the strip stations by a cubic spline, (0.6, 0.6, 1.0),
// into refSpanXcpVertices. Starts a progress of stripCount steps.
void buildReferenceSpanXcpLines(AeroModelData& model);

// stripXcpCurves, one value per strip, green, into spanXcpVertices. Starts a
// progress of stripCount steps.
void buildComputedSpanXcpLines(AeroModelData& model);

}  // namespace aero
