#pragma once
// dCP/alpha from pairs of CFD result files at two angles of attack: per
// resampled section and station, the change of the pressure jump per radian,
// and per section its chordwise integral (lift value) and centre of pressure.
//
// A value that cannot be formed is stored as NaN, "not available": a pair that
// addresses a result file not read, and the centre of pressure of a section
// without lift. The user is told about both; the views and the exported files
// leave such values out.

#include <cstddef>
#include <cstdint>

namespace aero {

struct AeroModelData;

// Appends a pair of result-file indices (positions in the result-file list) and
// the angle of the second less that of the first, in degrees. A negative index
// or an angle step that is zero or not finite is refused with a message.
bool addDcpAlphaPair(AeroModelData& model, std::int32_t firstResult, std::int32_t secondResult,
                     float angleStep);

// Removes the pair at `index`; later pairs move up. False for no such pair.
bool removeDcpAlphaPair(AeroModelData& model, std::int32_t index);

// Replaces dcpAlphaSections: the points of resampledSections, each with one
// value per pair, (second - first) * 57.295826 / angle step.
void computeDcpAlpha(AeroModelData& model);

// Replaces both curves of dcpAlphaCurves with one point per non-empty section of
// dcpAlphaSections, at its first station, holding per pair the trapezoidal
// integral over the stations (curve 0) and the centre of pressure in percent of
// the distance from the first to the last station (curve 1).
void buildDcpAlphaCurves(AeroModelData& model);

}  // namespace aero
