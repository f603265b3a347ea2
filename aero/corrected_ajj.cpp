#include "aero/corrected_ajj.h"

#include <algorithm>
#include <cfloat>
#include <string>
#include <vector>

#include "aero/case_columns.h"
#include "common/atomic_file_set.h"
#include "model/aero_model_data.h"
#include "model/dense_linear_algebra.h"
#include "model/matrix_shape.h"
#include "model/output4_file.h"

namespace aero {

namespace {

using alglib::ae_int_t;
using alglib::complex;
using alglib::complex_2d_array;

// The selected entries of the current block and their model columns.
struct BlockSelection {
    ae_int_t n = 0;
    std::vector<int> entries;
    std::vector<ae_int_t> columns;
};

void report(AeroModelData& model, const std::string& method, const std::string& why)
{
    model.ui->message("No " + method + " AJJS for reduced frequency " + std::to_string(model.currentFrequency + 1) +
                          ": " + why,
                      "Problema", common::MessageIcon::Error);
}

std::string entryName(int entry)
{
    return entry < 15 ? unsteadyCaseNames[static_cast<std::size_t>(entry)] : "Mode " + std::to_string(entry - 14);
}

std::string entryNames(const std::vector<int>& entries)
{
    std::string names;
    for (int e : entries)
        names += (names.empty() ? "" : ", ") + entryName(e);
    return names;
}

bool selectBlockColumns(AeroModelData& model, const std::string& method, const ModeFlags& modeFlags,
                        BlockSelection& in)
{
    in.n = static_cast<ae_int_t>(model.boxes.size());
    const ae_int_t n = in.n;
    if (n == 0 || model.ajj.rows() != n || model.ajj.cols() != n) {
        report(model, method, "the AJJ holds " + std::to_string(model.ajj.rows()) + " x " +
                                  std::to_string(model.ajj.cols()) + " entries for " + std::to_string(n) +
                                  " boxes.");
        return false;
    }
    for (std::size_t k = 0; k < modeFlags.size(); ++k) {
        if (modeFlags[k] != 1)
            continue;
        in.entries.push_back(static_cast<int>(k));
        in.columns.push_back(static_cast<ae_int_t>(unsteadyColumnIndex(model.modeCount, model.currentFrequency,
                                                                       static_cast<std::uint32_t>(k))));
    }
    if (in.entries.empty()) {
        report(model, method, "no case or mode is selected.");
        return false;
    }
    const ae_int_t needed = *std::max_element(in.columns.begin(), in.columns.end()) + 1;
    for (const complex_2d_array* m : {&model.unsteadyDownwash, &model.unsteadyCp, &model.correctedUnsteadyCp}) {
        if (m->rows() != n || m->cols() < needed) {
            report(model, method, "the unsteady cases do not hold the selected columns of this frequency ("
                                      + entryNames(in.entries) + ").");
            return false;
        }
    }
    return true;
}

complex_2d_array selectedColumns(const complex_2d_array& source, const BlockSelection& in)
{
    complex_2d_array x;
    x.setlength(in.n, static_cast<ae_int_t>(in.columns.size()));
    for (ae_int_t i = 0; i < in.n; ++i)
        for (std::size_t c = 0; c < in.columns.size(); ++c)
            x[i][static_cast<ae_int_t>(c)] = source[i][in.columns[c]];
    return x;
}

// c := op(a) op(b), written where c lies: an ALGLIB matrix assigned is
// copied whole (hundreds of megabytes for an AJJ).
void product(const complex_2d_array& a, linalg::Op opA, const complex_2d_array& b, linalg::Op opB,
             complex_2d_array& c)
{
    c.setlength(opA == linalg::Op::None ? a.rows() : a.cols(), opB == linalg::Op::None ? b.cols() : b.rows());
    linalg::multiply(complex(1.0), a, opA, b, opB, complex(0.0), c);
}

// Rank of a complex matrix from its real form [[Re, -Im], [Im, Re]], whose
// singular values are those of the matrix, each twice.
bool hasFullColumnRank(const complex_2d_array& x)
{
    const ae_int_t n = x.rows();
    const ae_int_t m = x.cols();
    alglib::real_2d_array real;
    real.setlength(2 * n, 2 * m);
    for (ae_int_t i = 0; i < n; ++i)
        for (ae_int_t c = 0; c < m; ++c) {
            real[i][c] = real[n + i][m + c] = x[i][c].x;
            real[i][m + c] = -x[i][c].y;
            real[n + i][c] = x[i][c].y;
        }
    alglib::real_1d_array s;
    alglib::real_2d_array u, vt;
    if (!linalg::svd(real, s, u, vt))
        return false;
    return s[s.length() - 1] > static_cast<double>(2 * std::max(n, m)) * DBL_EPSILON * s[0];
}

bool fittableDownwash(AeroModelData& model, const std::string& method, const complex_2d_array& w,
                      const BlockSelection& in)
{
    std::vector<int> zero;
    for (std::size_t c = 0; c < in.entries.size(); ++c) {
        bool allZero = true;
        for (ae_int_t i = 0; i < in.n && allZero; ++i)
            allZero = w[i][static_cast<ae_int_t>(c)] == complex(0.0);
        if (allZero)
            zero.push_back(in.entries[c]);
    }
    if (!zero.empty()) {
        report(model, method, "the downwash of " + entryNames(zero) + " is zero on every box.");
        return false;
    }
    if (!hasFullColumnRank(w)) {
        report(model, method, "the downwash columns of " + entryNames(in.entries) + " are linearly dependent.");
        return false;
    }
    return true;
}

// True when no selected column's corrected pressure differs from the computed one.
bool selectedColumnsUnchanged(const AeroModelData& model, const BlockSelection& in)
{
    for (const ae_int_t column : in.columns)
        for (ae_int_t i = 0; i < in.n; ++i)
            if (model.correctedUnsteadyCp[i][column] != model.unsteadyCp[i][column])
                return false;
    return true;
}

// Ratio of corrected to uncorrected pressure in the first selected column on
// the boxes of the given components, 1 elsewhere; false when a ratio is 0 / 0
// or x / 0. `unchanged` tells whether every scaled box keeps its pressure.
bool pressureRatios(AeroModelData& model, const std::string& method, const BlockSelection& in,
                    std::initializer_list<ComponentCode> scaled, std::vector<complex>& ratio, bool& unchanged)
{
    ratio.assign(static_cast<std::size_t>(in.n), complex(1.0));
    unchanged = true;
    const ae_int_t column = in.columns.front();
    for (ae_int_t i = 0; i < in.n; ++i) {
        const AeroBox& box = model.boxes[static_cast<std::size_t>(i)];
        if (std::find(scaled.begin(), scaled.end(), box.componentCode) == scaled.end())
            continue;
        const complex q = model.unsteadyCp[i][column];
        if (q == complex(0.0)) {
            report(model, method, "the uncorrected pressure of box " + std::to_string(box.id) + " in " +
                                      entryName(in.entries.front()) + " is zero, so its correction is undefined.");
            return false;
        }
        const complex corrected = model.correctedUnsteadyCp[i][column];
        unchanged = unchanged && corrected == q;
        ratio[static_cast<std::size_t>(i)] = corrected / q;
    }
    return true;
}

// x := diag(ratio) a, on all threads.
void scaleRows(const complex_2d_array& a, const std::vector<complex>& ratio, complex_2d_array& x)
{
    x.setlength(a.rows(), a.cols());
#pragma omp parallel for if (a.rows() > 256)
    for (ae_int_t i = 0; i < a.rows(); ++i)
        for (ae_int_t j = 0; j < a.cols(); ++j)
            x[i][j] = a[i][j] * ratio[static_cast<std::size_t>(i)];
}

// Into the caller's set of files, or at once.
bool writeCorrected(AeroModelData& model, const std::string& method, const std::filesystem::path& ajjPath,
                    const char* suffix, const complex_2d_array& ajjs, common::AtomicFileSet* files)
{
    const std::filesystem::path target = correctedAjjPath(ajjPath, suffix);
    common::AtomicFileSet own;
    common::AtomicFile& file = (files ? *files : own).file(target);
    std::string error = file.error();
    bool written = file.isOpen();
    if (written) {
        model.ui->runAside([&] { writeComplexOutput4Ascii(file, ajjs, "AJJS"); });
        if (!files) {
            written = own.commit(*model.ui);
            error = own.error();
        }
    }
    if (!written)
        report(model, method, "\"" + target.string() + "\" could not be written. " + error);
    return written;
}

// The user asked the command to stop.
bool stopped(AeroModelData& model)
{
    return model.ui->cancelRequested();
}

}  // namespace

std::filesystem::path correctedAjjPath(const std::filesystem::path& ajjPath, const char* suffix)
{
    return std::filesystem::path(ajjPath.native() + suffix);
}

bool correctAjjGiesing(AeroModelData& model, const std::filesystem::path& ajjPath, const ModeFlags& modeFlags,
                       AjjCorrectionOutcome* outcome, common::AtomicFileSet* files)
{
    const std::string method = "Giesing";
    return withMemoryCheck(*model.ui, "the Giesing AJJS", "Problema", [&] {
        BlockSelection in;
        if (!selectBlockColumns(model, method, modeFlags, in))
            return false;
        if (static_cast<ae_int_t>(in.entries.size()) > in.n) {
            report(model, method, std::to_string(in.entries.size()) + " columns are selected, more than the " +
                                      std::to_string(in.n) + " boxes.");
            return false;
        }
        const complex_2d_array w = selectedColumns(model.unsteadyDownwash, in);
        if (!fittableDownwash(model, method, w, in))
            return false;
        // D = AJJ^-1 P - W: the downwash change that gives the corrected pressures.
        complex_2d_array difference = selectedColumns(model.correctedUnsteadyCp, in);
        linalg::Result solved;
        model.ui->runAside([&] { solved = linalg::solve(model.ajj, difference); });
        if (!solved) {
            report(model, method, "the AJJ is singular.");
            return false;
        }
        if (stopped(model))
            return false;
        for (ae_int_t i = 0; i < difference.rows(); ++i)
            for (ae_int_t c = 0; c < difference.cols(); ++c)
                difference[i][c] -= w[i][c];
        // T = (W^T W)^-1 W^T, plain transposes: T W = I.
        complex_2d_array gram;
        product(w, linalg::Op::Transpose, w, linalg::Op::None, gram);
        if (!linalg::invert(gram)) {
            report(model, method, "W^T W of the downwash columns of " + entryNames(in.entries) + " is singular.");
            return false;
        }
        complex_2d_array map;
        product(gram, linalg::Op::None, w, linalg::Op::Transpose, map);
        // AJJS = AJJ (I + D T) = AJJ + (AJJ D) T, without an n^3 product.
        complex_2d_array ajjs;
        model.ui->runAside([&] {
            complex_2d_array ajjD;
            product(model.ajj, linalg::Op::None, difference, linalg::Op::None, ajjD);
            ajjs = model.ajj;
            linalg::multiply(complex(1.0), ajjD, linalg::Op::None, map, linalg::Op::None, complex(1.0), ajjs);
        });
        if (stopped(model) || !writeCorrected(model, method, ajjPath, "_giesing", ajjs, files))
            return false;
        if (outcome) {
            outcome->unchanged = selectedColumnsUnchanged(model, in);
            // M = I + D T, entry by entry: no n x n matrix more.
            outcome->correction = extremesOf(in.n, in.n, [&](ae_int_t i, ae_int_t j) {
                double m = i == j ? 1.0 : 0.0;
                for (ae_int_t c = 0; c < difference.cols(); ++c)
                    m += (difference[i][c] * map[c][j]).x;
                return m;
            });
        }
        return true;
    });
}

bool correctAjjDirect(AeroModelData& model, const std::filesystem::path& ajjPath, const ModeFlags& modeFlags,
                      AjjCorrectionOutcome* outcome, common::AtomicFileSet* files)
{
    const std::string method = "Direct";
    return withMemoryCheck(*model.ui, "the Direct AJJS", "Problema", [&] {
        BlockSelection in;
        std::vector<complex> ratio;
        bool unchanged = false;
        if (!selectBlockColumns(model, method, modeFlags, in) ||
            !pressureRatios(model, method, in,
                            {component::Wing, component::Aileron, component::HorizontalTail, component::Elevator},
                            ratio, unchanged))
            return false;
        complex_2d_array ajjs;
        model.ui->runAside([&] { scaleRows(model.ajj, ratio, ajjs); });
        if (!writeCorrected(model, method, ajjPath, "_direct", ajjs, files))
            return false;
        if (outcome) {
            outcome->unchanged = unchanged;
            outcome->correction = extremesOf(in.n, in.n, [&](ae_int_t i, ae_int_t j) {
                return i == j ? ratio[static_cast<std::size_t>(i)].x : 0.0;
            });
        }
        return true;
    });
}

bool correctAjjDownWash(AeroModelData& model, const std::filesystem::path& ajjPath, const ModeFlags& modeFlags,
                        AjjCorrectionOutcome* outcome, common::AtomicFileSet* files)
{
    const std::string method = "DownWash";
    return withMemoryCheck(*model.ui, "the DownWash AJJS", "Problema", [&] {
        BlockSelection in;
        std::vector<complex> ratio;
        bool unchanged = false;
        if (!selectBlockColumns(model, method, modeFlags, in) ||
            !pressureRatios(model, method, in, {component::Wing, component::Aileron}, ratio, unchanged))
            return false;
        // The downwash correction M = AJJ^-1 F AJJ, equivalent to scaling the
        // pressures by F; AJJS = AJJ M.
        complex_2d_array correction;
        linalg::Result solved;
        model.ui->runAside([&] {
            scaleRows(model.ajj, ratio, correction);
            solved = linalg::solve(model.ajj, correction);
        });
        if (!solved) {
            report(model, method, "the AJJ is singular.");
            return false;
        }
        if (stopped(model))
            return false;
        complex_2d_array ajjs;
        model.ui->runAside([&] { product(model.ajj, linalg::Op::None, correction, linalg::Op::None, ajjs); });
        if (stopped(model) || !writeCorrected(model, method, ajjPath, "_DW", ajjs, files))
            return false;
        if (outcome) {
            outcome->unchanged = unchanged;
            outcome->correction =
                extremesOf(in.n, in.n, [&](ae_int_t i, ae_int_t j) { return correction[i][j].x; });
        }
        return true;
    });
}

}  // namespace aero
