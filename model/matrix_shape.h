#pragma once
// Sizing of ALGLIB containers. ALGLIB's setlength leaves new storage undefined;
// every sizing here writes it, so no result can depend on what memory held.

#include <libalglib/ap.h>

namespace aero {

void resizeZeroed(alglib::real_1d_array& v, alglib::ae_int_t n);
void resizeZeroed(alglib::real_2d_array& m, alglib::ae_int_t rows, alglib::ae_int_t cols);
void resizeZeroed(alglib::complex_2d_array& m, alglib::ae_int_t rows, alglib::ae_int_t cols);

// A matrix of the given shape: kept as it is when it already has that shape,
// zeroed otherwise.
void ensureShape(alglib::real_2d_array& m, alglib::ae_int_t rows, alglib::ae_int_t cols);
void ensureShape(alglib::complex_2d_array& m, alglib::ae_int_t rows, alglib::ae_int_t cols);

}  // namespace aero
