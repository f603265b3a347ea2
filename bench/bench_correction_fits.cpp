// The correction matrices at whole-aircraft sizes: WKK from factors, the five
// least-squares fits and one corrected AJJ of a reduced frequency, each through
// the LAPACK facade against the same steps on ALGLIB's own serial routines
// (baseline) in the same run. The AJJ timings include writing the AJJS file.
//
// The WKK tab's commands up to 4,000 boxes, their card files written: each
// row shows beside its time the bare LAPACK work of the same run (dgetrf,
// dgetri and one n x n x n dgemm on the model's AIC, measured just before it)
// and the ratio of the two. The card writer's bytes per second (the WJJ of
// the model's boxes) stand beside the OUTPUT4 writer's (its complex AJJ); the
// small-field WDOWNJJ cards are timed on one thread, per entry.

#include <chrono>
#include <filesystem>
#include <map>
#include <memory>
#include <span>
#include <string>
#include <vector>
#include <unistd.h>

#include <cblas.h>
#include <lapacke.h>

#include <libalglib/linalg.h>

#include "aero/box_vlm_aic.h"
#include "aero/case_columns.h"
#include "aero/case_coefficients.h"
#include "aero/corrected_ajj.h"
#include "aero/correction_fits.h"
#include "aero/wkk_commands.h"
#include "aero/wkk_from_factors.h"
#include "common/atomic_file.h"
#include "bench/bench_sizes.h"
#include "bench/downwash_values.h"
#include "model/aero_model_data.h"
#include "model/aero_model_file.h"
#include "model/correction_dmi_cards.h"
#include "model/dmi_cards.h"
#include "model/dense_linear_algebra.h"
#include "model/matrix_shape.h"
#include "model/output4_file.h"
#include "tests/support/aero_deck_generator.h"

namespace {

using alglib::ae_int_t;
using alglib::complex;
using alglib::complex_2d_array;
using alglib::real_2d_array;

// Three of the thirteen flags are set. The ALGLIB baselines (through selectedFitColumns) and the
// facade fits all receive this one vector, so both sides fit the same columns.
const std::vector<int> fitFlags = {1, 0, 0, 0, 0, 0, 0, 0, 0, 0, 1, 0, 1};  // ALFA, PITCH, ROLL
constexpr int unsteadyModes = 10;

// The process id in the name keeps two runs sharing the temp directory from overwriting each
// other's deck, fit, card and AJJ files.
std::filesystem::path benchPath(const std::string& name)
{
    return std::filesystem::temp_directory_path() / ("bench_corr_" + std::to_string(::getpid()) + "_" + name);
}

// The generated aircraft with its AIC, unit cases, factors between 0.6 and 1.4
// and one reduced frequency of synthetic unsteady data (AJJ a complex multiple
// of the AIC, random downwash of 25 columns, pressures from AJJ).
void makeModel(aero::AeroModelData& model, std::int64_t boxes)
{
    // The deck is written, read into the model and deleted straight away, so only the model's own
    // data outlives this call.
    const auto deck = benchPath("deck.dat");
    std::string error;
    testing_support::writeAeroDeck(deck, testing_support::makeAeroDeck(static_cast<std::size_t>(boxes)), error);
    aero::readAeroModelFile(model, deck);
    std::filesystem::remove(deck);
    aero::computeBoxVlmAic(model);
    aero::buildUnitCaseCp(model);
    const auto n = static_cast<ae_int_t>(model.boxes.size());
    // Twenty factor columns per box. selectedColumns later indexes them with the columns chosen by
    // fitFlags.
    aero::resizeZeroed(model.correctionFactors, n, 20);
    // Each factor is 1 + 0.4·sin(0.37·(20i + c)), so it stays within 0.6 to 1.4. For example, box
    // 0, column 0 gets exactly 1.0, and box 0, column 1 gets 1 + 0.4·sin(0.37) ≈ 1.145.
    for (ae_int_t i = 0; i < n; ++i)
        for (int c = 0; c < 20; ++c)
            model.correctionFactors[i][c] = 1.0 + 0.4 * std::sin(0.37 * static_cast<double>(i * 20 + c));

    // One frequency at index 0. The unsteady arrays below hold data for that frequency only.
    model.modeCount = unsteadyModes;
    model.frequencyCount = 1;
    model.currentFrequency = 0;
    // 10 modes plus 15 gives the 25 downwash columns. The columns chosen by modeFlags (0, 2, 15
    // and 16) all lie inside this width.
    const ae_int_t columns = unsteadyModes + 15;
    model.ajj.setlength(n, n);
    // Each AJJ entry is the AIC entry plus 0.2·AIC·cos(0.1(i − j)) as its imaginary part. On the
    // diagonal, cos(0) = 1, so the imaginary part there is exactly 0.2 times the real part.
    for (ae_int_t i = 0; i < n; ++i)
        for (ae_int_t j = 0; j < n; ++j)
            model.ajj[i][j] = complex(model.aic[i][j], 0.2 * model.aic[i][j] * std::cos(0.1 * static_cast<double>(i - j)));
    model.unsteadyDownwash.setlength(n, columns);
    for (ae_int_t i = 0; i < n; ++i)
        for (ae_int_t c = 0; c < columns; ++c)
            model.unsteadyDownwash[i][c] = complex(std::sin(0.01 * static_cast<double>(i * (c + 1))),
                                                   std::cos(0.013 * static_cast<double>(i + 7 * c)));
    // unsteadyCp must have its n × 25 shape before the product is written into it with a zero
    // beta.
    model.unsteadyCp.setlength(n, columns);
    // The pressures are AJJ times the downwash, so the pressures, AJJ and downwash are consistent
    // with each other for the fits that invert AJJ.
    aero::linalg::multiply(complex(1.0), model.ajj, aero::linalg::Op::None, model.unsteadyDownwash,
                           aero::linalg::Op::None, complex(0.0), model.unsteadyCp);
    // Copy the pressures, then scale every column of row i by the complex number (factor[i][0],
    // 0.05). ajjDownWashAlglib recovers that number as the ratio corrected/uncorrected in column
    // 0.
    model.correctedUnsteadyCp = model.unsteadyCp;
    for (ae_int_t i = 0; i < n; ++i)
        for (ae_int_t c = 0; c < columns; ++c)
            model.correctedUnsteadyCp[i][c] *= complex(model.correctionFactors[i][0], 0.05);
}

// One model per size for the whole run: the vortex-lattice AIC of 4,000 boxes
// takes longer than most of the work measured on it.
aero::AeroModelData& modelOfSize(std::int64_t boxes)
{
    // models[boxes] creates an empty pointer on the first request, which triggers the build. Later
    // requests for that size return the same model, so every benchmark of that size works on, and
    // may leave results in, one shared object.
    static std::map<std::int64_t, std::unique_ptr<aero::AeroModelData>> models;
    auto& model = models[boxes];
    if (!model) {
        model = std::make_unique<aero::AeroModelData>();
        makeModel(*model, boxes);
    }
    return *model;
}

aero::ModeFlags modeFlags()
{
    // Value-initialised, so every flag except the four set below is 0. ajjGiesingAlglib turns the
    // set indices into four columns.
    aero::ModeFlags flags{};
    flags[0] = flags[2] = flags[15] = flags[16] = 1;  // 1.PITCH, 3.ROLL, modes 1 and 2
    return flags;
}

// --- ALGLIB baselines: the same steps with rmatrix/cmatrix routines ----------

real_2d_array rGemm(const real_2d_array& a, int opA, const real_2d_array& b, int opB)
{
    // Op 0 uses the operand as stored and any other op uses its transpose, so the result's shape
    // follows the ops. For example, rGemm(p, 1, p, 0) with p of n × m gives m = p.cols(), k =
    // p.rows(), n = p.cols(): an m × m result.
    const ae_int_t m = opA == 0 ? a.rows() : a.cols();
    const ae_int_t k = opA == 0 ? a.cols() : a.rows();
    const ae_int_t n = opB == 0 ? b.cols() : b.rows();
    real_2d_array c;
    c.setlength(m, n);
    alglib::rmatrixgemm(m, n, k, 1.0, a, 0, 0, opA, b, 0, 0, opB, 0.0, c, 0, 0);
    return c;
}

complex_2d_array cGemm(const complex_2d_array& a, int opA, const complex_2d_array& b, int opB)
{
    const ae_int_t m = opA == 0 ? a.rows() : a.cols();
    const ae_int_t k = opA == 0 ? a.cols() : a.rows();
    const ae_int_t n = opB == 0 ? b.cols() : b.rows();
    complex_2d_array c;
    c.setlength(m, n);
    alglib::cmatrixgemm(m, n, k, complex(1.0), a, 0, 0, opA, b, 0, 0, opB, complex(0.0), c, 0, 0);
    return c;
}

void rInvert(real_2d_array& a)
{
    // Inverts in place. info and report are filled but not read.
    ae_int_t info = 0;
    alglib::matinvreport report;
    alglib::rmatrixinverse(a, info, report);
}

void cInvert(complex_2d_array& a)
{
    ae_int_t info = 0;
    alglib::matinvreport report;
    alglib::cmatrixinverse(a, info, report);
}

void selectedColumns(const aero::AeroModelData& model, real_2d_array& w, real_2d_array& phi)
{
    // Both w (unit downwash) and phi (factors) take the same chosen columns, so column c of w
    // lines up with column c of phi. Each is n × m.
    const std::vector<int> columns = aero::selectedFitColumns(fitFlags);
    const auto n = static_cast<ae_int_t>(model.boxes.size());
    const auto m = static_cast<ae_int_t>(columns.size());
    w.setlength(n, m);
    phi.setlength(n, m);
    for (ae_int_t i = 0; i < n; ++i)
        for (ae_int_t c = 0; c < m; ++c) {
            w[i][c] = model.unitDownwash[i][columns[static_cast<std::size_t>(c)]];
            phi[i][c] = model.correctionFactors[i][columns[static_cast<std::size_t>(c)]];
        }
}

real_2d_array wkkAlglib(const aero::AeroModelData& model)
{
    const ae_int_t n = model.aic.rows();
    // Row i of the AIC is scaled by box i's first factor, forming diag(f)·AIC.
    real_2d_array scaled = model.aic;
    for (ae_int_t i = 0; i < n; ++i)
        for (ae_int_t j = 0; j < n; ++j)
            scaled[i][j] *= model.correctionFactors[i][0];
    // A separate copy is needed because rInvert overwrites its argument and the result is
    // AIC⁻¹·diag(f)·AIC.
    real_2d_array inverse = model.aic;
    rInvert(inverse);
    return rGemm(inverse, 0, scaled, 0);
}

enum class Jadic { Wkk, Wjj, Downwash };

real_2d_array jadicAlglib(const aero::AeroModelData& model, Jadic kind)
{
    real_2d_array w, phi;
    selectedColumns(model, w, phi);
    const ae_int_t n = w.rows();
    const ae_int_t m = w.cols();
    alglib::real_1d_array s;
    real_2d_array u, vt;
    // With U wanted in full (n × n), the columns of U beyond the first m can fill out a square
    // basis whose first m columns are w itself.
    alglib::rmatrixsvd(w, n, m, 2, 2, 2, s, u, vt);
    real_2d_array basis;
    basis.setlength(n, n);
    for (ae_int_t i = 0; i < n; ++i)
        for (ae_int_t c = 0; c < n; ++c)
            basis[i][c] = c < m ? w[i][c] : static_cast<double>(static_cast<float>(u[i][c]));
    // loads = AIC·basis. Rows are scaled by box area for WKK and Downwash but not for WJJ, because
    // the loop condition stops the Wjj case before its first row.
    real_2d_array loads = rGemm(model.aic, 0, basis, 0);
    for (ae_int_t i = 0; i < n && kind != Jadic::Wjj; ++i)
        for (ae_int_t c = 0; c < n; ++c)
            loads[i][c] *= model.boxes[static_cast<std::size_t>(i)].area;
    // Only the first m columns, those of the fitted cases, are multiplied by the factors. The
    // columns taken from U stay as they are.
    real_2d_array corrected = loads;
    for (ae_int_t i = 0; i < n; ++i)
        for (ae_int_t c = 0; c < m; ++c)
            corrected[i][c] *= phi[i][c];
    rInvert(loads);
    // k = corrected·loads⁻¹, so k·loads gives corrected: the matrix that maps each basis load to
    // its corrected load.
    real_2d_array k = rGemm(corrected, 0, loads, 0);
    if (kind != Jadic::Downwash)
        return k;
    // The Downwash variant carries k over as AIC⁻¹·k·AIC, which needs a second full inverse and
    // two more n × n × n products.
    real_2d_array inverse = model.aic;
    rInvert(inverse);
    return rGemm(rGemm(inverse, 0, k, 0), 0, model.aic, 0);
}

real_2d_array giesingWkkAlglib(const aero::AeroModelData& model)
{
    real_2d_array w, phi;
    selectedColumns(model, w, phi);
    const ae_int_t n = w.rows();
    // p holds the area-weighted loads of the m chosen cases (n × m). d is then each load times its
    // factor minus the load, that is, the correction alone.
    real_2d_array p = rGemm(model.aic, 0, w, 0);
    for (ae_int_t i = 0; i < n; ++i)
        for (ae_int_t c = 0; c < p.cols(); ++c)
            p[i][c] *= model.boxes[static_cast<std::size_t>(i)].area;
    real_2d_array d = p;
    for (ae_int_t i = 0; i < n; ++i)
        for (ae_int_t c = 0; c < p.cols(); ++c)
            d[i][c] = p[i][c] * phi[i][c] - p[i][c];
    // g = (pᵀp)⁻¹ is only m × m, so this inverse is cheap next to the n × n products.
    real_2d_array g = rGemm(p, 1, p, 0);
    rInvert(g);
    // e = d·g·pᵀ is n × n, but only its diagonal is kept: the result is zero off the diagonal and
    // 1 + e[i][i] on it.
    const real_2d_array e = rGemm(rGemm(d, 0, g, 0), 0, p, 1);
    real_2d_array result;
    aero::resizeZeroed(result, n, n);
    for (ae_int_t i = 0; i < n; ++i)
        result[i][i] = 1.0 + e[i][i];
    return result;
}

real_2d_array giesingDownwashAlglib(const aero::AeroModelData& model)
{
    real_2d_array w, phi;
    selectedColumns(model, w, phi);
    const ae_int_t n = w.rows();
    // cc is the factored pressure of each case. d = AIC⁻¹·cc − w is the change in downwash those
    // pressures need.
    real_2d_array cc = rGemm(model.aic, 0, w, 0);
    for (ae_int_t i = 0; i < n; ++i)
        for (ae_int_t c = 0; c < cc.cols(); ++c)
            cc[i][c] *= phi[i][c];
    real_2d_array inverse = model.aic;
    rInvert(inverse);
    real_2d_array d = rGemm(inverse, 0, cc, 0);
    for (ae_int_t i = 0; i < n; ++i)
        for (ae_int_t c = 0; c < d.cols(); ++c)
            d[i][c] -= w[i][c];
    // As in the WKK variant, (wᵀw)⁻¹ is m × m. This time the whole matrix I + d·(wᵀw)⁻¹·wᵀ is
    // returned.
    real_2d_array g = rGemm(w, 1, w, 0);
    rInvert(g);
    real_2d_array e = rGemm(rGemm(d, 0, g, 0), 0, w, 1);
    for (ae_int_t i = 0; i < n; ++i)
        e[i][i] += 1.0;
    return e;
}

void ajjGiesingAlglib(const aero::AeroModelData& model, const std::filesystem::path& path)
{
    const aero::ModeFlags flags = modeFlags();
    const ae_int_t n = model.ajj.rows();
    std::vector<ae_int_t> columns;
    // The columns are the indices set in modeFlags (0, 2, 15 and 16), so m is 4 and w and p are n
    // × 4.
    for (std::size_t k = 0; k < flags.size(); ++k)
        if (flags[k] == 1)
            columns.push_back(static_cast<ae_int_t>(k));
    const auto m = static_cast<ae_int_t>(columns.size());
    complex_2d_array w, p;
    w.setlength(n, m);
    p.setlength(n, m);
    for (ae_int_t i = 0; i < n; ++i)
        for (ae_int_t c = 0; c < m; ++c) {
            w[i][c] = model.unsteadyDownwash[i][columns[static_cast<std::size_t>(c)]];
            p[i][c] = model.correctedUnsteadyCp[i][columns[static_cast<std::size_t>(c)]];
        }
    complex_2d_array x = model.ajj;
    cInvert(x);
    // d = AJJ⁻¹·p − w is the downwash change that gives the corrected pressures. Op 1 transposes
    // without conjugating.
    complex_2d_array d = cGemm(x, 0, p, 0);
    for (ae_int_t i = 0; i < n; ++i)
        for (ae_int_t c = 0; c < m; ++c)
            d[i][c] -= w[i][c];
    complex_2d_array g = cGemm(w, 1, w, 0);
    cInvert(g);
    // c = I + d·(wᵀw)⁻¹·wᵀ. The AJJS written is AJJ·c, which keeps the file write inside the timed
    // work.
    complex_2d_array c = cGemm(d, 0, cGemm(g, 0, w, 1), 0);
    for (ae_int_t i = 0; i < n; ++i)
        c[i][i] += 1.0;
    std::string error;
    aero::writeComplexOutput4Ascii(path, cGemm(model.ajj, 0, c, 0), "AJJS", error);
}

void ajjDownWashAlglib(const aero::AeroModelData& model, const std::filesystem::path& path)
{
    const ae_int_t n = model.ajj.rows();
    complex_2d_array x = model.ajj;
    cInvert(x);
    // Only wing and aileron boxes are scaled. Other columns of AJJ⁻¹ keep a factor of 1.
    for (ae_int_t i = 0; i < n; ++i) {
        const aero::ComponentCode code = model.boxes[static_cast<std::size_t>(i)].componentCode;
        if (code != aero::component::Wing && code != aero::component::Aileron)
            continue;
        // f recovers the complex factor set in makeModel, (factor[i][0], 0.05), since column 0 of
        // the corrected pressures is column 0 of the pressures times it.
        const complex f = model.correctedUnsteadyCp[i][0] / model.unsteadyCp[i][0];
        for (ae_int_t r = 0; r < n; ++r)
            x[r][i] *= f;  // X F: column i of X times f_i
    }
    std::string error;
    // The AJJS written is AJJ·(AJJ⁻¹·F)·AJJ, which costs two complex n × n × n products on top of
    // the inverse.
    aero::writeComplexOutput4Ascii(path, cGemm(model.ajj, 0, cGemm(x, 0, model.ajj, 0), 0), "AJJS", error);
}

// --- Benchmarks ----------------------------------------------------------------

template <class Work>
void run(benchmark::State& state, Work work)
{
    // The model comes from the shared cache, so the first benchmark of a size also pays for
    // building it, outside the timed loop.
    aero::AeroModelData& model = modelOfSize(state.range(0));
    for (auto _ : state)
        work(model);
    state.counters["boxes"] = static_cast<double>(model.boxes.size());
}

template <class Work>
void runAjj(benchmark::State& state, const char* suffix, Work work)
{
    // Each iteration overwrites the same file. It is removed once at the end, under the name
    // correctedAjjPath gives for the suffix, which is also the name the baselines write to.
    const auto ajjPath = benchPath("k.op4");
    run(state, [&](aero::AeroModelData& model) { work(model, ajjPath); });
    std::filesystem::remove(aero::correctedAjjPath(ajjPath, suffix));
}

// The baselines return their matrix, so DoNotOptimize keeps it from being discarded. The facade
// calls leave their results in the model.
void BM_WkkFromFactorsAlglibBaseline(benchmark::State& s) { run(s, [](auto& m) { benchmark::DoNotOptimize(wkkAlglib(m)); }); }
void BM_WkkFromFactorsFacade(benchmark::State& s) { run(s, [](auto& m) { aero::buildWkkFromFactors(m); }); }
void BM_JadicWkkAlglibBaseline(benchmark::State& s) { run(s, [](auto& m) { benchmark::DoNotOptimize(jadicAlglib(m, Jadic::Wkk)); }); }
void BM_JadicWkkFacade(benchmark::State& s) { run(s, [](auto& m) { aero::fitWkkJadic(m, fitFlags); }); }
void BM_JadicWjjAlglibBaseline(benchmark::State& s) { run(s, [](auto& m) { benchmark::DoNotOptimize(jadicAlglib(m, Jadic::Wjj)); }); }
void BM_JadicWjjFacade(benchmark::State& s) { run(s, [](auto& m) { aero::fitWjjJadic(m, fitFlags); }); }
void BM_JadicDownwashAlglibBaseline(benchmark::State& s) { run(s, [](auto& m) { benchmark::DoNotOptimize(jadicAlglib(m, Jadic::Downwash)); }); }
void BM_JadicDownwashFacade(benchmark::State& s) { run(s, [](auto& m) { aero::fitDownwashJadic(m, fitFlags); }); }
void BM_GiesingWkkAlglibBaseline(benchmark::State& s) { run(s, [](auto& m) { benchmark::DoNotOptimize(giesingWkkAlglib(m)); }); }
void BM_GiesingWkkFacade(benchmark::State& s) { run(s, [](auto& m) { aero::fitWkkGiesing(m, fitFlags); }); }
void BM_GiesingDownwashAlglibBaseline(benchmark::State& s) { run(s, [](auto& m) { benchmark::DoNotOptimize(giesingDownwashAlglib(m)); }); }
void BM_GiesingDownwashFacade(benchmark::State& s) { run(s, [](auto& m) { aero::fitDownwashGiesing(m, fitFlags); }); }

void BM_AjjGiesingAlglibBaseline(benchmark::State& s)
{
    runAjj(s, "_giesing", [](auto& m, const auto& path) { ajjGiesingAlglib(m, aero::correctedAjjPath(path, "_giesing")); });
}
void BM_AjjGiesingFacade(benchmark::State& s)
{
    runAjj(s, "_giesing", [](auto& m, const auto& path) { aero::correctAjjGiesing(m, path, modeFlags()); });
}
void BM_AjjDownWashAlglibBaseline(benchmark::State& s)
{
    runAjj(s, "_DW", [](auto& m, const auto& path) { ajjDownWashAlglib(m, aero::correctedAjjPath(path, "_DW")); });
}
void BM_AjjDownWashFacade(benchmark::State& s)
{
    runAjj(s, "_DW", [](auto& m, const auto& path) { aero::correctAjjDownWash(m, path, modeFlags()); });
}
// No inverse or product: the file write alone, for the share it takes above.
void BM_AjjDirect(benchmark::State& s)
{
    runAjj(s, "_direct", [](auto& m, const auto& path) { aero::correctAjjDirect(m, path, modeFlags()); });
}

// --- The WKK tab's commands beside the bare LAPACK work --------------------------

double seconds(const std::chrono::steady_clock::time_point& since)
{
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - since).count();
}

// dgetrf and dgetri of a copy of the AIC and one n x n x n dgemm, as LAPACK
// and BLAS do them without anything around them.
double bareInverseAndProductSeconds(const aero::AeroModelData& model)
{
    // The copy into contiguous storage is made before the clock starts. Only the factorisation,
    // inversion and product are timed.
    const auto n = static_cast<lapack_int>(model.aic.rows());
    std::vector<double> a(static_cast<std::size_t>(n) * static_cast<std::size_t>(n));
    std::vector<double> c(a.size());
    for (lapack_int i = 0; i < n; ++i)
        std::copy_n(&model.aic[i][0], n, a.data() + static_cast<std::size_t>(i) * static_cast<std::size_t>(n));
    std::vector<lapack_int> pivots(static_cast<std::size_t>(n));
    const auto start = std::chrono::steady_clock::now();
    LAPACKE_dgetrf(LAPACK_COL_MAJOR, n, n, a.data(), n, pivots.data());
    LAPACKE_dgetri(LAPACK_COL_MAJOR, n, a.data(), n, pivots.data());
    // The AIC's own rows are passed with its stride as the leading dimension, read in place
    // without a copy.
    cblas_dgemm(CblasColMajor, CblasNoTrans, CblasNoTrans, n, n, n, 1.0, a.data(), n, &model.aic[0][0],
                static_cast<int>(model.aic.getstride()), 0.0, c.data(), n);
    benchmark::DoNotOptimize(c.data());
    return seconds(start);
}

void BM_BareInverseAndProduct(benchmark::State& state)
{
    aero::AeroModelData& model = modelOfSize(state.range(0));
    for (auto _ : state) {
        // The iteration's time is the bare seconds alone, reported by hand because commandSizes
        // sets UseManualTime.
        const double bare = bareInverseAndProductSeconds(model);
        state.SetIterationTime(bare);
    }
    state.counters["boxes"] = static_cast<double>(model.boxes.size());
}

// One command, timed as a whole with its files, beside the bare work measured
// right before it; `tidy` removes the files after the timing.
template <class Command, class Tidy>
void runCommand(benchmark::State& state, Command command, Tidy tidy)
{
    aero::AeroModelData& model = modelOfSize(state.range(0));
    // Measured once, before the loop and on the same model, so it lines up with the command's row.
    const double bare = bareInverseAndProductSeconds(model);
    double total = 0.0;
    for (auto _ : state) {
        const auto start = std::chrono::steady_clock::now();
        command(model);
        // Time is taken before tidy runs, so reading and removing the files are not counted.
        const double elapsed = seconds(start);
        state.SetIterationTime(elapsed);
        total += elapsed;
        tidy();
    }
    state.counters["boxes"] = static_cast<double>(model.boxes.size());
    state.counters["bare_s"] = bare;
    // x_bare is the mean command time over the bare time. For example, 3.0 s against 1.5 s bare
    // gives 2.0.
    state.counters["x_bare"] = total / static_cast<double>(state.iterations()) / bare;
}

// The fit's file, of whatever size, is written and then dropped.
void fitCommand(benchmark::State& state, aero::CorrectionFit fit)
{
    const auto path = benchPath("fit.dat");
    runCommand(
        state,
        [&](aero::AeroModelData& model) {
            if (!aero::fitAndWriteCorrection(model, fit, fitFlags, path, nullptr))
                state.SkipWithError("the fit failed");
        },
        [&] {
            // The size is read in tidy, after the timing, so the counter shows the last
            // iteration's file.
            state.counters["file_MB"] = static_cast<double>(std::filesystem::file_size(path)) / 1e6;
            std::filesystem::remove(path);
        });
}

void BM_CommandJadicWjj(benchmark::State& s) { fitCommand(s, aero::CorrectionFit::WjjJadic); }
void BM_CommandJadicWkk(benchmark::State& s) { fitCommand(s, aero::CorrectionFit::WkkJadic); }
void BM_CommandDownwashJadic(benchmark::State& s) { fitCommand(s, aero::CorrectionFit::DownwashJadic); }
void BM_CommandGiesing(benchmark::State& s) { fitCommand(s, aero::CorrectionFit::WkkGiesing); }
void BM_CommandDownwashGiesing(benchmark::State& s) { fitCommand(s, aero::CorrectionFit::DownwashGiesing); }

// "DownWash - Force" with the wing at 1.10 and 0.90: six files. The refresh
// forms the corrected pressures of the factors, as the tabs' compute buttons
// begin by doing.
void BM_CommandDownwashForce(benchmark::State& state)
{
    const auto folder = benchPath("family");
    // The family's files go in a folder of their own, so tidy can sum and remove everything in it.
    std::filesystem::create_directories(folder);
    aero::ParametricScales scales;
    scales[0] = {true, "1.10", "0.90"};
    runCommand(
        state,
        [&](aero::AeroModelData& model) {
            aero::MatrixExtremes last;
            // The refresh only applies the factors and returns default coefficients, so the timing
            // holds the refresh and the writes, not a coefficient computation.
            const aero::CoefficientRefresh refresh = [&](bool) {
                aero::applyCorrectionFactors(model);
                return aero::AdjustedCoefficients{};
            };
            if (!aero::writeParametricFamily(model, folder / "run.dat", scales, refresh, last))
                state.SkipWithError("the family failed");
        },
        [&] {
            // Sizes are summed before the entries are removed. The folder itself stays until
            // remove_all after the loop.
            std::uintmax_t bytes = 0;
            for (const auto& entry : std::filesystem::directory_iterator(folder))
                bytes += entry.file_size();
            state.counters["file_MB"] = static_cast<double>(bytes) / 1e6;
            for (const auto& entry : std::filesystem::directory_iterator(folder))
                std::filesystem::remove(entry.path());
        });
    std::filesystem::remove_all(folder);
}

// A WJJ card file of n x n entries from matrix to disk, and an OUTPUT4 file of
// the complex n x n AJJ: bytes per second of each.
void BM_WjjCardFileBytes(benchmark::State& state)
{
    aero::AeroModelData& model = modelOfSize(state.range(0));
    // The fit runs only when wjjJadic does not already have the AIC's row count, so a result left
    // on the shared model by an earlier benchmark is reused.
    if (model.wjjJadic.rows() != model.aic.rows())
        aero::fitWjjJadic(model, fitFlags);
    const auto path = benchPath("wjj.dat");
    std::int64_t bytes = 0;
    for (auto _ : state) {
        // The size is read after commit, so it is measured on the committed file.
        common::AtomicFile file(path);
        aero::writeCards(aero::wjjLargeCards(model.wjjJadic), file, nullptr);
        file.commit();
        bytes = static_cast<std::int64_t>(std::filesystem::file_size(path));
    }
    state.SetBytesProcessed(state.iterations() * bytes);
    std::filesystem::remove(path);
}

// The small-field WDOWNJJ cards of an n x n matrix of downwash-like entries,
// formatted on one thread: the formatting's own cost, per entry of the matrix.
void BM_WdownjjCardFileBytes(benchmark::State& state)
{
    const std::int64_t n = state.range(0);
    // Column j takes entries j·n to j·n + n − 1. For example, with n = 1000, column 3 uses entries
    // 3000 to 3999.
    const std::vector<double> entries = downwashValues(n * n);
    real_2d_array matrix;
    matrix.setlength(n, n);
    // The cards are built from the matrix once, outside the timing. Each column's values come from
    // entries, not from the matrix.
    const aero::DmiMatrixCards cards = aero::dmiWdownjjCards(matrix);
    std::string text;
    // Reserving one column's bytes and clearing per column keeps a single column in memory and
    // keeps growth of the string out of the timing.
    text.reserve(cards.columnBytes);
    std::int64_t bytes = 0;
    for (auto _ : state) {
        bytes = 0;
        for (std::int64_t j = 0; j < n; ++j) {
            text.clear();
            cards.appendColumn(j, std::span<const double>(entries).subspan(static_cast<std::size_t>(j * n),
                                                                          static_cast<std::size_t>(n)),
                               text);
            bytes += static_cast<std::int64_t>(text.size());
        }
    }
    state.SetBytesProcessed(state.iterations() * bytes);
    // n² items per iteration, so the per-item rate is the formatting cost per matrix entry.
    state.SetItemsProcessed(state.iterations() * n * n);
}

void BM_Output4WriterBytes(benchmark::State& state)
{
    aero::AeroModelData& model = modelOfSize(state.range(0));
    const auto path = benchPath("ajj.op4");
    std::int64_t bytes = 0;
    for (auto _ : state) {
        std::string error;
        // Each write replaces the previous file. The size after the write gives the bytes for the
        // rate.
        aero::writeComplexOutput4Ascii(path, model.ajj, "AJJS", error);
        bytes = static_cast<std::int64_t>(std::filesystem::file_size(path));
    }
    state.SetBytesProcessed(state.iterations() * bytes);
    std::filesystem::remove(path);
}

void sizes(benchmark::internal::Benchmark* b)
{
    // The ALGLIB baselines and the AJJ benchmarks use these sizes, without 4000.
    applySizes(b, {1000, 2500}, 150);
    b->Unit(benchmark::kMillisecond);
}

// The facade and the commands also at 4,000 boxes, where ALGLIB's serial
// routines would take minutes.
void fullSizes(benchmark::internal::Benchmark* b)
{
    applySizes(b, {1000, 2500, 4000}, 150);
    b->Unit(benchmark::kMillisecond);
}

// Each command once, timed by hand: they write files of hundreds of megabytes.
void commandSizes(benchmark::internal::Benchmark* b)
{
    fullSizes(b);
    // With manual time, each row's time is what its code passes to SetIterationTime. One iteration
    // is run per size.
    b->UseManualTime()->Iterations(1);
}

void fileSizes(benchmark::internal::Benchmark* b)
{
    fullSizes(b);
    // Real time, since the writes wait on the disk, and one iteration per size.
    b->UseRealTime()->Iterations(1);
}

}  // namespace

BENCHMARK(BM_WkkFromFactorsAlglibBaseline)->Apply(sizes);
BENCHMARK(BM_WkkFromFactorsFacade)->Apply(fullSizes);
BENCHMARK(BM_JadicWkkAlglibBaseline)->Apply(sizes);
BENCHMARK(BM_JadicWkkFacade)->Apply(fullSizes);
BENCHMARK(BM_JadicWjjAlglibBaseline)->Apply(sizes);
BENCHMARK(BM_JadicWjjFacade)->Apply(fullSizes);
BENCHMARK(BM_JadicDownwashAlglibBaseline)->Apply(sizes);
BENCHMARK(BM_JadicDownwashFacade)->Apply(fullSizes);
BENCHMARK(BM_GiesingWkkAlglibBaseline)->Apply(sizes);
BENCHMARK(BM_GiesingWkkFacade)->Apply(fullSizes);
BENCHMARK(BM_GiesingDownwashAlglibBaseline)->Apply(sizes);
BENCHMARK(BM_GiesingDownwashFacade)->Apply(fullSizes);
BENCHMARK(BM_AjjGiesingAlglibBaseline)->Apply(sizes);
BENCHMARK(BM_AjjGiesingFacade)->Apply(sizes);
BENCHMARK(BM_AjjDownWashAlglibBaseline)->Apply(sizes);
BENCHMARK(BM_AjjDownWashFacade)->Apply(sizes);
BENCHMARK(BM_AjjDirect)->Apply(sizes);
// The bare work is run on the same sizes as the commands, so its rows stand beside the commands'
// bare_s counters.
BENCHMARK(BM_BareInverseAndProduct)->Apply(commandSizes);
BENCHMARK(BM_CommandJadicWjj)->Apply(commandSizes);
BENCHMARK(BM_CommandJadicWkk)->Apply(commandSizes);
BENCHMARK(BM_CommandDownwashJadic)->Apply(commandSizes);
BENCHMARK(BM_CommandGiesing)->Apply(commandSizes);
BENCHMARK(BM_CommandDownwashGiesing)->Apply(commandSizes);
BENCHMARK(BM_CommandDownwashForce)->Apply(commandSizes);
BENCHMARK(BM_WjjCardFileBytes)->Apply(fileSizes);
BENCHMARK(BM_WdownjjCardFileBytes)->Apply(fileSizes);
BENCHMARK(BM_Output4WriterBytes)->Apply(fileSizes);
BENCHMARK_MAIN();
