#pragma once
// Least-squares correction matrices that replace the per-box correction factors
// of the selected unit cases by one boxes x boxes matrix acting on the box loads
// (WKK), the box pressure coefficients (WJJ) or the downwash (WDOWNJJ).
//
// Jadic: the selected downwash columns are completed to a basis of the whole
// downwash space; the matrix maps the uncorrected loads of that basis to the
// corrected ones, so it reproduces the selected cases' corrected loads and
// leaves the loads of the complementary shapes unchanged.
// Giesing: the identity plus the minimum-norm correction that turns the
// selected cases' uncorrected loads (or downwash) into the corrected ones.
//
// `caseFlags` holds one entry per case of the WKK tab (ALFA, BETA, AILERON,
// ELEVATOR, RUDDER, HTAIL LOCAL, VTAIL LOCAL, AILERON TAB, ELEVATOR TAB,
// RUDDER TAB, PITCH, YAW, ROLL); 1 selects the case. Each fit needs between one
// and as many independent, non-zero selected columns as there are boxes and a
// regular AIC; otherwise it tells the user why, returns false and leaves its
// result member unchanged.
//
// A fit reports its progress over its steps, runs each long library call
// aside (common::CoreUi::runAside) and stops after a step when the user asks
// it to: false then, without a message, and nothing changed.

#include <vector>

#include <libalglib/ap.h>

namespace aero {

struct AeroModelData;

enum class CorrectionFit { DownwashJadic, WkkJadic, WkkGiesing, DownwashGiesing, WjjJadic };

// The unit-case columns that the flags select, in fit order (the two-column
// cases give their symmetric column first).
std::vector<int> selectedFitColumns(const std::vector<int>& caseFlags);

// The fitted matrix into `result`, the model unchanged: for a caller that
// keeps it only once its file is written.
bool fitCorrection(AeroModelData& model, CorrectionFit fit, const std::vector<int>& caseFlags,
                   alglib::real_2d_array& result);

// The member of the model that keeps each fit's matrix.
alglib::real_2d_array AeroModelData::*fittedMatrix(CorrectionFit fit);

// wdownjjJadic := aic^-1 K aic, K the Jadic map of the box forces.
bool fitDownwashJadic(AeroModelData& model, std::vector<int> caseFlags);
// wkkJadic := K on the box forces (Cp times box area).
bool fitWkkJadic(AeroModelData& model, std::vector<int> caseFlags);
// wjjJadic := K on the box pressure coefficients.
bool fitWjjJadic(AeroModelData& model, std::vector<int> caseFlags);
// wkkGiesing := I + the diagonal of the Giesing correction of the box forces.
bool fitWkkGiesing(AeroModelData& model, std::vector<int> caseFlags);
// wdownjjGiesing := I + the Giesing correction of the downwash.
bool fitDownwashGiesing(AeroModelData& model, std::vector<int> caseFlags);

}  // namespace aero
