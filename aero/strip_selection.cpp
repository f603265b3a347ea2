#include "aero/strip_selection.h"

#include <algorithm>

#include "aero/case_columns.h"
#include "aero/selection_centroid.h"
#include "aero/strip_lists.h"
#include "model/aero_model_data.h"
#include "model/strips.h"
#include "views/builders/box_arrays.h"

namespace aero {

void chooseStripComponent(AeroModelData& model, ComponentCode code)
{
    model.selectedComponent = code;
    model.selectedCase = caseColumnOfComponent(code);
    buildBoxQuads(model);
    countStrips(model);
    model.selectedStrip = 0;
}

std::optional<std::array<double, 3>> showSelectedStrip(AeroModelData& model, StripRows rows)
{
    if (rows == StripRows::Unsteady)
        fillUnsteadyStripList(model);
    else
        fillAeroStaticStripList(model);
    highlightSelectedBoxes(model);
    if (!computeSelectionCentroid(model, CentroidOf::Selection))
        return std::nullopt;
    return model.selectionCentroid;
}

std::size_t countComponentBoxes(const AeroModelData& model, ComponentCode code)
{
    return static_cast<std::size_t>(std::count_if(model.boxes.begin(), model.boxes.end(),
                                                  [code](const AeroBox& box) { return box.componentCode == code; }));
}

}  // namespace aero
