#pragma once
// Hinge moments of the control surfaces about the hinge axis of a CORD2R card,
// and the matching of a surface's and its tab's factors to two target hinge
// moments.
//
// The axis passes through the card's point A along n = unit((B - A) x (C - A)).
// Each computation tags the card it used with the surface's code and stores n
// as the card's first unit vector, so that the global adjustment can find the
// surface's axis afterwards.

#include <optional>

#include <libalglib/ap.h>

#include "model/aero_box.h"

namespace aero {

struct AeroModelData;

// Hinge-moment coefficient of the boxes of `surface` on one side ('l': centre
// y below the model's position tolerance, model/model_lengths.h; 'r': y above
// minus it, so boxes on the plane count for both) in one
// steady case column of correctedCp. 0, with no card changed, when no card has
// the id (the last one with it is used), the side is neither 'l' nor 'r', or
// the chord or area is 0.
double computeHingeMoment(AeroModelData& model, ComponentCode surface, int caseColumn, int hingeCardId, char side,
                          double chord, double area);

// The same from correctedUnsteadyCp, in the surface's own deflection column of
// the block of currentFrequency: the aileron's SYM column when selectedCase
// (the Non Stationary tab's case) is "4.AILERON SYM" and its ASY column
// otherwise, the elevator's SYM column, the
// rudder's, the elevator tab's SYM column and the rudder tab's. The aileron tab
// has no unsteady case and gets 0.
alglib::complex computeUnsteadyHingeMoment(AeroModelData& model, ComponentCode surface, int hingeCardId, char side,
                                           double chord, double area);

enum class HingeMatch {
    Converged,        // every target given was met (none given: nothing changed)
    PassLimit,        // 100 passes without settling; the factors reached are kept, told to the user
    HeldAtLimit,      // settled with a factor held at the WKK range short of its target; told to the user
    ZeroHingeMoment,  // a hinge moment to divide by was 0; stopped, told to the user
};

// Fixed-point matching on the left side of the surface's and the tab's
// factors to two hinge moments, each that of surface and tab together: in
// surfaceCase (the tab's row B2) and in tabCase (B3). Each pass scales the
// surface factor by surfaceTarget / B2 and the tab factor by tabTarget / B3,
// holds each inside the WKK range, sets columns surfaceCase, surfaceCase + 1,
// tabCase and tabCase + 1 of every surface box to the surface factor and of
// every tab box to the tab factor, and applies the factors. Without a target
// the surface or tab keeps its factors and its boxes are not written. The
// outputs are the factors of the last pass that ran (the given ones when none
// did). A fit that ends away from a target tells where it ended, and how many
// factors the WKK range holds.
HingeMatch matchHingeMoments(AeroModelData& model, ComponentCode surface, ComponentCode tab, int surfaceCase,
                             int tabCase, double surfaceFactor, double tabFactor,
                             std::optional<double> surfaceTarget, std::optional<double> tabTarget,
                             double& surfaceFactorOut, double& tabFactorOut, int hingeCardId, double chord,
                             double area);

}  // namespace aero
