#pragma once
// The commands of the Pressure Adjust tab that change correction factors, all
// in the selected case column of the selected component: values and
// multipliers for listed boxes or a whole component, the fits of one strip or
// of every strip to the reference DCP, spanwise CL and spanwise XCP, the CL and
// XCP fit repeated until the factors settle, and the clamp to the WKK range.
//
// Each command that changes factors ends the same way: the factors are clamped
// to [wkkRangeMin, wkkRangeMax], correctedCp is formed again from them, and the
// strip list, the computed span curves and the overlays are rebuilt
// (refreshAdjustViews). It returns true then, so that the tab links the
// compatible case columns and redraws its curves. A command that refuses
// returns false after telling the user, and has changed nothing: every
// command refuses a model without boxes, the fits one without unit-case
// pressures as well.

#include <cstdint>
#include <span>
#include <string_view>

namespace aero {

struct AeroModelData;

// A number typed into one of the tab's value or scale edits, with the caption
// of its field. A command refuses, naming the field, a number of 0 or less
// (factors of 0 or less would wipe out or flip the pressures) or one beyond
// single precision, and keeps it in single precision.
struct TypedValue {
    double value;
    std::string_view field;
};

// Boxes named by the rows of the strip list (the first box of each id; an id
// of no box is passed over): factor := value, or factor := factor x value.
// Refused when no id names a box. The hand commands tell how many factors the
// WKK range holds at its limits.
bool setListedFactors(AeroModelData& model, std::span<const std::int32_t> ids, TypedValue typed);
bool scaleListedFactors(AeroModelData& model, std::span<const std::int32_t> ids, TypedValue typed);

// Every box whose code is selectedComponent ("ALL AIRCRAFT": the boxes of no
// component).
bool setComponentFactors(AeroModelData& model, TypedValue typed);
bool scaleComponentFactors(AeroModelData& model, TypedValue typed);

enum class StripFitKind { Dcp, Cl, Xcp, ClThenXcp };

enum class StripFitScope { SelectedStrip, EveryStrip };

// The checks the fit of `scope` makes before it changes anything, each
// refusal told: true when the fit would run.
bool stripFitReady(AeroModelData& model, StripFitKind kind, StripFitScope scope);

// The fit of strip selectedStrip. ClThenXcp fits XCP, then CL on the corrected
// pressures of before. On a main surface, the DCP fit needs wind-tunnel DCP on
// the surface's boxes in the selected case, the CL and XCP fits a reference
// curve of two or more distinct stations.
bool fitSelectedStrip(AeroModelData& model, StripFitKind kind);

// The fit of every strip, one progress step each. Xcp and ClThenXcp take only
// the wing and the tails ("Selecionar ASA, HTAIL, VTAIL" otherwise);
// ClThenXcp repeats XCP and CL on each strip until the factors of the strip
// settle (at most 20 passes) and tells how the strips ended: those that did
// not settle with how far the farthest ends from the reference curve it aims
// at (aimedClCurve) and how many of their factors sit at the WKK range limits.
// Cl and ClThenXcp tell the other strips whose CL ends more than 1 % (of the
// curve's largest value) from that curve, as where the WKK range holds the
// factors back. A cancel is looked for between strips: false, without a
// word, and the factors and pressures as they were.
bool fitEveryStrip(AeroModelData& model, StripFitKind kind);

// The main surface's reference CL weight of the point numbered as the
// selected strip := value; then the CL fit of every strip. Another component
// only has the CL fit run (which leaves it as it is). A fit that does not run
// or is cancelled gives the weight back.
bool scaleStripReference(AeroModelData& model, TypedValue typed);

// The factors of the selected case clamped to the WKK range; selectedStrip is
// the strip the tab shows.
bool applyWkkRange(AeroModelData& model, std::uint32_t shownStrip);

// The "Scale" group's display scales of the DCP bars and tunnel points and of
// the spanwise CL curves; the overlays are built again with them.
bool setDisplayScales(AeroModelData& model, double dcpScale, double spanCurveScale);

// Passes at most of the settling fit, and the change of a watched factor
// below which a strip counts as settled.
inline constexpr int settlingPassLimit = 20;
inline constexpr double settlingTolerance = 0.001;
// Share of the reference CL curve's largest value by which a fitted strip
// may end from it unnoted.
inline constexpr double clShortfallTolerance = 0.01;

}  // namespace aero
