#pragma once
// The steady comparison tables of case ALFA, which the Pressure Adjust curve
// panel and the WKK tab export for reading beside the reference data:
//
//   Dcp  box by box along each strip of the wing, horizontal tail and
//        vertical tail: id, correction factor, corrected Cp, unit-case Cp,
//        tunnel DCP at the centre, centre x, y, z;
//   Cl   the computed ("NASTRAN") and reference ("TUNNEL") spanwise CL curves
//        of the three surfaces: index, station, value. The reference is the
//        curve the strip fits aim at (aimedClCurve); its banner says
//        "TUNNEL SCALED" while a scale differs from 1;
//   Xca  the same for the spanwise centre of pressure.
//
// "$" lines are banners, not comments. Values from the case matrices and the
// curves are written in single precision, the centres as they are, each in
// its printf form. The Dcp table separates its fields by a tab and leaves a
// field empty where the strip lists show nothing (no AIC, no tunnel DCP on
// the box), so that a spreadsheet keeps every column in place and never reads
// a zero that was not measured; in the curve tables a number that fills its
// column gets a blank in front, so that a split on white space reads every value.

#include <filesystem>
#include <string>

namespace aero {

struct AeroModelData;

enum class ComparisonTable { Dcp, Cl, Xca };

// The table's text. The strips are counted for each surface in turn; the
// model's selected component and strip count are left as they were.
std::string comparisonTableText(AeroModelData& model, ComparisonTable table);

// Whether the table has a row to write: a box of the wing or a tail (Dcp), a
// point of one of its six curves (Cl, Xca). False after telling the user that
// there is nothing to export.
bool comparisonTableHasRows(AeroModelData& model, ComparisonTable table);

// Writes the table to `path` whole, or tells the user why not (nothing to
// export, a failed write) and leaves any file there as it was.
bool writeComparisonTable(AeroModelData& model, ComparisonTable table,
                          const std::filesystem::path& path);

}  // namespace aero
