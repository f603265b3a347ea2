#pragma once
// Rows of the tabs' strip lists: one row per box of the selected strip
// (selectedStrip of selectedComponent), in box order. Each fill also makes the
// listed boxes the model's box selection (selectedBoxIds, in row order).
//
// Steady rows (Pressure Adjust, and the first six columns of AeroStatic), case
// column selectedCase: box id ("%10d"), correction factor, corrected Cp,
// unit-case Cp, tunnel DCP at the centre, mean of tunnel DCP and unit-case Cp
// ("%8.3f"). The two Cp are empty while the model has no unit-case pressures
// (hasUnitPressures), the tunnel DCP on a box that holds none in the case
// (hasTunnelDcpAt: a control surface's box on a strip the DCP reaches, too),
// and the mean without either.
//
// Unsteady rows (Non Stationary and Plot), in the unsteady column of the
// selected case, mode and reduced frequency: box id, then the real and
// imaginary parts of the unsteady Cp, the corrected unsteady Cp, the unsteady
// tunnel Cp and the unsteady downwash. The pressures are empty until Compute
// formed them for the present boxes (hasUnsteadyPressures); so is the downwash
// of a named case, while a mode's shows once mode shapes were read for these
// boxes (hasModeShapeDownwash).
//
// A cell whose matrix has no such row or column is left empty too.

namespace aero {

struct AeroModelData;

// Into stripListRows.
void fillStripList(AeroModelData& model);

// Into aeroStaticStripListRows.
void fillAeroStaticStripList(AeroModelData& model);

// Into unsteadyStripListRows: the boxes of the strip that the unsteady edits
// take for the component (the wing and the tails with their control surfaces
// and tabs).
void fillUnsteadyStripList(AeroModelData& model);

}  // namespace aero
