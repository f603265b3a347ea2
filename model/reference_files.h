#pragma once
// Readers of the reference data of one main surface (the selected wing,
// horizontal tail or vertical tail), in the formats the CFD tab writes:
//
//   keyword (8 columns), running number, x, y, z, value: 8-column fields.
//
// Spanwise CL ("CL" lines) and XCP ("XCP" lines) take their station from y
// (columns 25-32), on the vertical tail from z (columns 33-40), and their value
// from columns 41-48. Wind-tunnel pressures ("TUNEL" lines) take x, y, z and the
// DCP from columns 17-48. Every number is kept in single precision.
//
// Each reader either replaces the surface's data with the whole file or, telling
// the user why, leaves the model as it was and returns false: a file that
// cannot be read, a record whose field is not a number, a file without records,
// or a selected component that is no main surface.

#include <filesystem>

namespace aero {

struct AeroModelData;

// Replaces the surface's refClCurves list, with a weight of 1.0 per point.
bool readSpanClFile(AeroModelData& model, const std::filesystem::path& path);

// Replaces the surface's refXcpCurves list (percent of chord).
bool readSpanXcpFile(AeroModelData& model, const std::filesystem::path& path);

// Replaces the surface's tunnelPoints, sorts them along the span, sets
// tunnelBlockCount (one block of the spline per 500 points, at least one) and
// splines them onto the boxes. Starts a progress of as many steps as points.
bool readTunnelPressures(AeroModelData& model, const std::filesystem::path& path);

// Orders the selected surface's tunnel points from the left tip inwards
// (ascending y) or, on the vertical tail, from the top down (descending z).
// Equal keys do not keep their order: position after position takes the first
// strictly better point of the rest in exchange for the one it holds.
void sortTunnelPoints(AeroModelData& model);

}  // namespace aero
