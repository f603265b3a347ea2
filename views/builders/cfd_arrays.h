#pragma once
// Vertex arrays of the CFD view: the CFD surface, the cut planes, the foil
// sections and three distributions drawn over them. A distribution is a line
// over the section's base (its first resampled station, or first dCP/alpha
// station): x follows the points, and one of the other two coordinates is
// offset by the point's value, y on vertical components and z on the others.
//
// A value that a point does not have, or that is not available (not finite),
// leaves out the segments that need it, so each distribution array may hold
// fewer vertices than its section lines; its count says how many.

#include <cstdint>
#include <vector>

#include "model/cfd_records.h"
#include "model/vertex_arrays.h"

namespace aero {

struct AeroModelData;

// Blue triangles p1, p2, p3 and white edges p1-p2, p2-p3, p3-p1, per element
// of `surface`.
void buildCfdSurfaceMesh(const std::vector<CfdTriangle>& surface, ColourVertexArray& faces,
                         ColourVertexArray& edges);

// One translucent quad per plane: p1, p2, (x of p2, y and z of p3), p3; red for
// the plane at `selectedPlane`, green for the others.
void buildCutPlaneQuads(AeroModelData& model, std::uint64_t selectedPlane);

// Lines along every section of cutSectionsA (red), then of cutSectionsB (blue).
void buildFoilSectionLines(AeroModelData& model);

// The CP of result file cfdShownCut along cutSectionsA (red) and cutSectionsB
// (blue), in the order of the section lines; offset along y only on the
// vertical tail.
void buildCpLines(AeroModelData& model);

// The DCP of result file cfdShownCut along resampledSections, green; offset
// along y on the vertical tail, engine, pylon and fuselage and on the rudder.
void buildDcpLines(AeroModelData& model);

// The dCP/alpha of pair cfdShownPair along dcpAlphaSections, white, scaled by
// 1/15 on the vertical tail (offset along y) and by 1/30 elsewhere.
void buildDcpAlphaLines(AeroModelData& model);

}  // namespace aero
