#pragma once
// The cut planes as the CFD tab edits them by hand: a plane typed in as three
// points is appended, written over the plane picked in the list, or that plane
// is removed. The points are kept in single precision, as the tab's edits hold
// them.

#include <cstddef>
#include <optional>

namespace aero {

struct AeroModelData;
struct CutPlane;

// Appends `plane` and gives its index. Three points on one line (or two at one
// place) define no plane: the user is told and nothing is added.
std::optional<std::size_t> addCutPlane(AeroModelData& model, const CutPlane& plane);

// Writes `plane` over the plane at `index`. Without such a plane, or for points
// that define none, the user is told and nothing changes.
bool modifyCutPlane(AeroModelData& model, int index, const CutPlane& plane);

// Removes the plane at `index`; later planes move up. Without such a plane the
// user is told and nothing changes.
bool removeCutPlane(AeroModelData& model, int index);

}  // namespace aero
