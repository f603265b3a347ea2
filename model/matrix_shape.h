#pragma once
// Sizing of ALGLIB containers. ALGLIB's setlength leaves new storage undefined;
// every sizing here writes it, so no result can depend on what memory held.

#include <new>
#include <string>

#include <libalglib/ap.h>

#include "common/core_ui.h"

namespace aero {

void resizeZeroed(alglib::real_1d_array& v, alglib::ae_int_t n);
void resizeZeroed(alglib::real_2d_array& m, alglib::ae_int_t rows, alglib::ae_int_t cols);
void resizeZeroed(alglib::complex_2d_array& m, alglib::ae_int_t rows, alglib::ae_int_t cols);

// setlength for a matrix about to be written whole (a product, a copy): its
// storage is first touched in huge pages (common/huge_pages.h). Its contents
// are undefined until written, as setlength's.
void setLengthForWriting(alglib::real_2d_array& m, alglib::ae_int_t rows, alglib::ae_int_t cols);

// A matrix of the given shape: kept as it is when it already has that shape,
// zeroed otherwise.
void ensureShape(alglib::real_2d_array& m, alglib::ae_int_t rows, alglib::ae_int_t cols);
void ensureShape(alglib::complex_2d_array& m, alglib::ae_int_t rows, alglib::ae_int_t cols);

// Exchanges the storage of two matrices without copying or allocating (ALGLIB's
// containers have no move, so std::swap would copy each one).
template <class Matrix>
void exchangeStorage(Matrix& a, Matrix& b)
{
    alglib_impl::ae_swap_matrices(a.c_ptr(), b.c_ptr());
}

// Runs `work`, which sizes matrices; running out of memory on the way (in ALGLIB
// or in the C++ allocator) is told to the user as "Not enough memory for
// <what>." and gives false.
template <class Work>
bool withMemoryCheck(common::CoreUi& ui, const std::string& what, const std::string& caption, Work work)
{
    try {
        return work();
    } catch (const alglib::ap_error&) {
    } catch (const std::bad_alloc&) {
    }
    ui.message("Not enough memory for " + what + ".", caption, common::MessageIcon::Error);
    return false;
}

}  // namespace aero
