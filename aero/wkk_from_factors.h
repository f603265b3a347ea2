#pragma once
// The ALFA correction factors as a downwash-side matrix, and the linking of
// factor columns of unit cases that the user marked as compatible.

#include <cstddef>
#include <vector>

#include <libalglib/ap.h>

#include "model/dense_linear_algebra.h"

namespace aero {

struct AeroModelData;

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

// The wkk of factor sets that differ from the model's ALFA factors, whose
// wkk the model holds, on some boxes only: wkk + aic^-1 diag(f - alfa) aic,
// through the columns of aic^-1 of the boxes where any set differs, solved
// once for all sets. Where those boxes, counted once for the columns and once
// per set for its product, are not fewer than a full solve's per set, each
// set's wkk is solved as buildWkkFromFactors solves it.
class WkkVariants {
public:
    WkkVariants(const AeroModelData& model, std::vector<std::vector<double>> sets);

    // The wkk of set `s` into `wkk`, the model's kept as it is; the work runs
    // aside. False, told, as buildWkkFromFactors and when memory runs out.
    bool build(AeroModelData& model, linalg::LuFactors& aic, std::size_t s, alglib::real_2d_array& wkk);

private:
    linalg::Result update(const AeroModelData& model, std::size_t s, alglib::real_2d_array& wkk);

    std::vector<double> alfa_;
    std::vector<std::vector<double>> sets_;
    std::vector<std::vector<alglib::ae_int_t>> changed_;  // per set, ascending
    std::vector<alglib::ae_int_t> boxes_;                 // all sets' changed boxes, ascending
    bool updates_ = false;
    bool columnsSolved_ = false;
    linalg::WorkArray<double> inverseColumns_;  // of boxes_
    linalg::WorkArray<double> columns_, rows_;  // of a set's changed boxes
};

// For every pair i < j of flags that are both 1, copies factor column i into j
// and then j into i (copyFactorColumn), pairs in ascending order.
void linkCheckedCases(AeroModelData& model, std::vector<int> compatibleFlags);

}  // namespace aero
