#pragma once
// The ALFA correction factors as a downwash-side matrix, and the linking of
// factor columns of unit cases that the user marked as compatible.

#include <vector>

namespace aero {

struct AeroModelData;

namespace linalg {
class LuFactors;
}

// wkk := aic^-1 diag(f) aic, f the ALFA factors (column 0), so that aic (wkk w)
// equals the factor-scaled pressures diag(f) (aic w). False, told to the user,
// when aic does not match the boxes, the factors have too few rows or aic is
// singular; wkk is then unchanged.
bool buildWkkFromFactors(AeroModelData& model);

// The same in two parts, for a command that builds wkk for several factor
// sets: the AIC factored once (false, told, as above), then wkk of the
// factors as they are at each call. The factorisation and the solve run
// aside (common::CoreUi::runAside).
bool factorAic(AeroModelData& model, linalg::LuFactors& aic);
bool buildWkkFromFactors(AeroModelData& model, linalg::LuFactors& aic);

// For every pair i < j of flags that are both 1, copies factor column i into j
// and then j into i (copyFactorColumn), pairs in ascending order.
void linkCheckedCases(AeroModelData& model, std::vector<int> compatibleFlags);

}  // namespace aero
