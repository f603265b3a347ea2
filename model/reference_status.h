#pragma once
// Which reference data of a main surface the model holds, as the AeroModel
// tab's status list tells it.

#include <array>

#include "model/aero_model_data.h"

namespace aero {

struct ReferenceDataHeld {
    bool dcp = false;  // wind-tunnel DCP read and carried onto the surface's boxes
    bool cl = false;   // a reference spanwise CL curve
    bool xcp = false;  // a reference spanwise XCP curve
};

// A new box model (model file read again, a division applied) drops the DCP
// from the boxes; the curves, which are read by station, stay.
ReferenceDataHeld referenceDataHeld(const AeroModelData& model, MainSurface surface);

// The status list's texts for the DCP, CL and XCA columns: "OK" for data
// held, "scaled" for a reference CL curve whose points the fits aim at
// scaled (aimedClCurve), nothing for data not held.
std::array<const char*, 3> referenceStatusTexts(const AeroModelData& model, MainSurface surface);

}  // namespace aero
