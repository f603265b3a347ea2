#pragma once
// The area-weighted centroid of a set of boxes, which the tabs take as the
// pivot of the 3-D view when they show a strip.

namespace aero {

struct AeroModelData;

enum class CentroidOf {
    Selection,  // the boxes listed in selectedBoxIds (an id listed twice counts twice)
    Component,  // the boxes of selectedComponent
};

// Writes selectionCentroid. A set without area (empty, or ids that match no
// box) keeps the previous centroid and gives false, so that a view keeps its
// pivot rather than taking one that belongs to another selection.
bool computeSelectionCentroid(AeroModelData& model, CentroidOf which);

}  // namespace aero
