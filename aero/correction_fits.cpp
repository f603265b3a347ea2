#include "aero/correction_fits.h"

#include <algorithm>
#include <array>
#include <cfloat>
#include <functional>
#include <string>

#include "aero/case_columns.h"
#include "common/staged_progress.h"
#include "model/aero_model_data.h"
#include "model/dense_linear_algebra.h"
#include "model/matrix_shape.h"

namespace aero {

namespace {

using alglib::ae_int_t;
using alglib::real_2d_array;

constexpr std::size_t fitCaseCount = 13;

// Unit-case columns of each case flag; -1 ends a one-column case.
constexpr std::array<std::array<int, 2>, fitCaseCount> columnsOfCase = {{
    {casecol::Alfa, -1},
    {casecol::Beta, -1},
    {casecol::AileronSym, casecol::AileronAsy},
    {casecol::ElevatorSym, casecol::ElevatorAsy},
    {casecol::Rudder, -1},
    {casecol::HtailLocal, -1},
    {casecol::VtailLocal, -1},
    {casecol::AileronTabSym, casecol::AileronTabAsy},
    {casecol::ElevatorTabSym, casecol::ElevatorTabAsy},
    {casecol::RudderTab, -1},
    {casecol::Pitch, -1},
    {casecol::Yaw, -1},
    {casecol::Roll, -1},
}};

// The selected columns of the downwash (W) and of the factors (Phi).
struct FitColumns {
    ae_int_t n = 0;
    std::vector<int> columns;
    real_2d_array w;
    real_2d_array phi;
};

void report(AeroModelData& model, const std::string& fit, const std::string& why)
{
    model.ui->message(fit + " was not computed: " + why, "Problema", common::MessageIcon::Error);
}

std::string columnNames(const std::vector<int>& columns)
{
    std::string names;
    for (int c : columns)
        names += (names.empty() ? "" : ", ") + std::string(caseColumnNames[static_cast<std::size_t>(c)]);
    return names;
}

bool columnIsZero(const real_2d_array& x, ae_int_t c)
{
    for (ae_int_t i = 0; i < x.rows(); ++i)
        if (x[i][c] != 0.0)
            return false;
    return true;
}

// Full column rank to working precision, judged by the singular values: the
// LU pivots of the Gram matrix cannot tell exact dependence from rounding.
bool hasFullColumnRank(const real_2d_array& x)
{
    alglib::real_1d_array s;
    real_2d_array u, vt;
    if (!linalg::svd(x, s, u, vt))
        return false;
    const double tolerance = static_cast<double>(std::max(x.rows(), x.cols())) * DBL_EPSILON * s[0];
    return s[s.length() - 1] > tolerance;
}

bool independentColumns(AeroModelData& model, const std::string& fit, const real_2d_array& x,
                        const std::vector<int>& columns, const std::string& what)
{
    std::vector<int> zero;
    for (std::size_t c = 0; c < columns.size(); ++c)
        if (columnIsZero(x, static_cast<ae_int_t>(c)))
            zero.push_back(columns[c]);
    if (!zero.empty()) {
        report(model, fit, "case column(s) " + columnNames(zero) + " have zero " + what + " on every box.");
        return false;
    }
    if (!hasFullColumnRank(x)) {
        report(model, fit, "the " + what + " of the selected case columns (" + columnNames(columns) +
                               ") are linearly dependent.");
        return false;
    }
    return true;
}

bool gatherFitColumns(AeroModelData& model, const std::string& fit, const std::vector<int>& caseFlags,
                      FitColumns& in)
{
    in.n = static_cast<ae_int_t>(model.boxes.size());
    const ae_int_t n = in.n;
    if (n == 0 || model.aic.rows() != n || model.aic.cols() != n) {
        report(model, fit, "it needs the AIC of the model's " + std::to_string(n) + " boxes; the AIC holds " +
                               std::to_string(model.aic.rows()) + " x " + std::to_string(model.aic.cols()) +
                               " entries.");
        return false;
    }
    for (const real_2d_array* m : {&model.unitDownwash, &model.correctionFactors}) {
        if (m->rows() != n || m->cols() < steadyCaseCount) {
            report(model, fit, "the unit cases and correction factors must have one row per box.");
            return false;
        }
    }
    in.columns = selectedFitColumns(caseFlags);
    const auto m = static_cast<ae_int_t>(in.columns.size());
    if (m == 0) {
        report(model, fit, "no case is selected.");
        return false;
    }
    if (m > n) {
        report(model, fit, "the selected cases give " + std::to_string(m) + " columns, more than the " +
                               std::to_string(n) + " boxes.");
        return false;
    }
    in.w.setlength(n, m);
    in.phi.setlength(n, m);
    for (ae_int_t i = 0; i < n; ++i)
        for (ae_int_t c = 0; c < m; ++c) {
            in.w[i][c] = model.unitDownwash[i][in.columns[static_cast<std::size_t>(c)]];
            in.phi[i][c] = model.correctionFactors[i][in.columns[static_cast<std::size_t>(c)]];
        }
    return independentColumns(model, fit, in.w, in.columns, "downwash");
}

// c := op(a) op(b), written where c lies: an ALGLIB matrix assigned is
// copied whole (hundreds of megabytes here).
void product(const real_2d_array& a, linalg::Op opA, const real_2d_array& b, linalg::Op opB, real_2d_array& c)
{
    setLengthForWriting(c, opA == linalg::Op::None ? a.rows() : a.cols(), opB == linalg::Op::None ? b.cols() : b.rows());
    linalg::multiply(1.0, a, opA, b, opB, 0.0, c);
}

void product(const real_2d_array& a, const real_2d_array& b, real_2d_array& c)
{
    product(a, linalg::Op::None, b, linalg::Op::None, c);
}

void scaleRowsByArea(const AeroModelData& model, real_2d_array& x)
{
    for (ae_int_t i = 0; i < x.rows(); ++i) {
        const double area = model.boxes[static_cast<std::size_t>(i)].area;
        for (ae_int_t j = 0; j < x.cols(); ++j)
            x[i][j] *= area;
    }
}

// The fit's steps on one bar. The library's long calls run aside, so that the
// windows keep painting, and after each step the fit stops if the user asked.
class FitSteps {
public:
    FitSteps(AeroModelData& model, unsigned steps) : progress_(*model.ui, steps), bound_(model.ui, progress_) {}

    // Runs `work` aside; false when the fit is to stop after it.
    bool aside(const std::function<void()>& work)
    {
        progress_.runAside(work);
        return done();
    }
    // The step done here; false when the fit is to stop.
    bool done()
    {
        progress_.nextStage();
        return !progress_.cancelRequested();
    }

private:
    common::StagedProgress progress_;
    common::BoundUi bound_;
};

enum class JadicLoads { Forces, PressureCoefficients };

// B = [W | the complement of W's column space] and the loads P = aic B of its
// vectors (times the box areas for forces). The complement is in single
// precision, as the correction matrices always had it.
bool completedBasisLoads(AeroModelData& model, const std::string& fit, const FitColumns& in, JadicLoads kind,
                         FitSteps& steps, real_2d_array& basis, real_2d_array& loads)
{
    const ae_int_t n = in.n;
    const auto m = static_cast<ae_int_t>(in.columns.size());
    linalg::Result status;
    const bool go = steps.aside([&] {
        status = linalg::completeBasis(in.w, basis);
        if (!status)
            return;
#pragma omp parallel for
        for (ae_int_t i = 0; i < n; ++i)
            for (ae_int_t c = m; c < n; ++c)
                basis[i][c] = static_cast<double>(static_cast<float>(basis[i][c]));
    });
    if (!status) {
        report(model, fit, status.message);
        return false;
    }
    return go && steps.aside([&] {
        product(model.aic, basis, loads);
        if (kind == JadicLoads::Forces)
            scaleRowsByArea(model, loads);
    });
}

void reportSingularLoads(AeroModelData& model, const std::string& fit)
{
    report(model, fit, "the loads of the completed downwash basis are singular: the AIC is singular or a box has no "
                       "area.");
}

// The Jadic map of the box loads through the rank of its correction: as
// K = Pc P^-1 = I + [D 0] P^-1, D = Pc - P on the m selected columns, K - I
// is D R with R the first m rows of P^-1 (one LU factorisation and a solve of
// m columns in place of the inverse and an n x n product). `difference`
// receives D and `inverseRows` R transposed; false when P is singular.
bool correctionOfRankM(const FitColumns& in, const real_2d_array& loads, real_2d_array& difference,
                       real_2d_array& inverseRows)
{
    const ae_int_t n = in.n;
    const auto m = static_cast<ae_int_t>(in.columns.size());
    difference.setlength(n, m);
    resizeZeroed(inverseRows, n, m);
    for (ae_int_t i = 0; i < n; ++i)
        for (ae_int_t c = 0; c < m; ++c)
            difference[i][c] = loads[i][c] * in.phi[i][c] - loads[i][c];
    for (ae_int_t c = 0; c < m; ++c)
        inverseRows[c][c] = 1.0;
    return static_cast<bool>(linalg::solveTransposed(loads, inverseRows));
}

// K P = Pc, P the loads of the completed basis and Pc those loads with the
// selected columns corrected: WKK (forces) and WJJ (pressure coefficients).
bool fitJadic(AeroModelData& model, const std::string& fit, const FitColumns& in, JadicLoads kind,
              real_2d_array& result)
{
    const ae_int_t n = in.n;
    FitSteps steps(model, 4);
    real_2d_array basis, loads;
    if (!completedBasisLoads(model, fit, in, kind, steps, basis, loads))
        return false;
    basis.setlength(0, 0);
    real_2d_array difference, inverseRows;
    bool solved = false;
    if (!steps.aside([&] { solved = correctionOfRankM(in, loads, difference, inverseRows); }))
        return false;
    if (!solved) {
        reportSingularLoads(model, fit);
        return false;
    }
    loads.setlength(0, 0);
    real_2d_array k;
    if (!steps.aside([&] {
            product(difference, linalg::Op::None, inverseRows, linalg::Op::Transpose, k);
            for (ae_int_t i = 0; i < n; ++i)
                k[i][i] += 1.0;
        }))
        return false;
    exchangeStorage(result, k);
    return true;
}

// WDOWNJJ = aic^-1 K aic of the forces' K = I + D R: I + (aic^-1 D)(R aic),
// products of rank m and a solve of m columns.
bool downwashJadic(AeroModelData& model, const std::string& fit, const FitColumns& in, real_2d_array& result)
{
    const ae_int_t n = in.n;
    FitSteps steps(model, 5);
    real_2d_array basis, loads;
    if (!completedBasisLoads(model, fit, in, JadicLoads::Forces, steps, basis, loads))
        return false;
    basis.setlength(0, 0);
    real_2d_array difference, inverseRows;  // D, and R transposed
    bool solved = false;
    if (!steps.aside([&] { solved = correctionOfRankM(in, loads, difference, inverseRows); }))
        return false;
    if (!solved) {
        reportSingularLoads(model, fit);
        return false;
    }
    loads.setlength(0, 0);
    linalg::Result aicSolved;
    if (!steps.aside([&] { aicSolved = linalg::solve(model.aic, difference); }))
        return false;
    if (!aicSolved) {
        report(model, fit, "the AIC is singular.");
        return false;
    }
    real_2d_array downwash;
    if (!steps.aside([&] {
            real_2d_array rowsTimesAic;
            product(inverseRows, linalg::Op::Transpose, model.aic, linalg::Op::None, rowsTimesAic);
            product(difference, rowsTimesAic, downwash);
            for (ae_int_t i = 0; i < n; ++i)
                downwash[i][i] += 1.0;
        }))
        return false;
    exchangeStorage(result, downwash);
    return true;
}

// (D G^-1) with G = X^T X; false when G cannot be inverted.
bool correctionOverGram(const real_2d_array& d, const real_2d_array& x, real_2d_array& dg)
{
    real_2d_array gram;
    product(x, linalg::Op::Transpose, x, linalg::Op::None, gram);
    if (!linalg::invert(gram))
        return false;
    product(d, gram, dg);
    return true;
}

// wkkGiesing: I + the diagonal of E = (D G^-1) P^T, E P = D the change of the
// selected cases' box forces.
bool fitWkkGiesingMatrix(AeroModelData& model, const std::string& fit, const FitColumns& in, real_2d_array& result)
{
    FitSteps steps(model, 2);
    real_2d_array loads;
    if (!steps.aside([&] {
            product(model.aic, in.w, loads);
            scaleRowsByArea(model, loads);
        }))
        return false;
    if (!independentColumns(model, fit, loads, in.columns, "box forces"))
        return false;
    real_2d_array difference = loads;
    for (ae_int_t i = 0; i < in.n; ++i)
        for (ae_int_t c = 0; c < loads.cols(); ++c)
            difference[i][c] = loads[i][c] * in.phi[i][c] - loads[i][c];
    real_2d_array dg;
    if (!correctionOverGram(difference, loads, dg)) {
        report(model, fit, "the box forces of the selected cases cannot be fitted (singular normal equations).");
        return false;
    }
    real_2d_array diagonal;
    resizeZeroed(diagonal, in.n, in.n);
    for (ae_int_t i = 0; i < in.n; ++i) {
        double e = 0.0;
        for (ae_int_t c = 0; c < loads.cols(); ++c)
            e += dg[i][c] * loads[i][c];
        diagonal[i][i] = 1.0 + e;
    }
    if (!steps.done())
        return false;
    exchangeStorage(result, diagonal);
    return true;
}

// wdownjjGiesing: I + (D G^-1) W^T, D the downwash that gives the selected
// cases' corrected pressures less their downwash.
bool fitDownwashGiesingMatrix(AeroModelData& model, const std::string& fit, const FitColumns& in,
                              real_2d_array& result)
{
    FitSteps steps(model, 2);
    real_2d_array difference;
    linalg::Result solved;
    if (!steps.aside([&] {
            product(model.aic, in.w, difference);
            for (ae_int_t i = 0; i < in.n; ++i)
                for (ae_int_t c = 0; c < difference.cols(); ++c)
                    difference[i][c] *= in.phi[i][c];
            solved = linalg::solve(model.aic, difference);
        }))
        return false;
    if (!solved) {
        report(model, fit, "the AIC is singular.");
        return false;
    }
    for (ae_int_t i = 0; i < in.n; ++i)
        for (ae_int_t c = 0; c < difference.cols(); ++c)
            difference[i][c] -= in.w[i][c];
    real_2d_array dg;
    if (!correctionOverGram(difference, in.w, dg)) {
        report(model, fit, "the downwash of the selected cases cannot be fitted (singular normal equations).");
        return false;
    }
    real_2d_array correction;
    if (!steps.aside([&] {
            product(dg, linalg::Op::None, in.w, linalg::Op::Transpose, correction);
            for (ae_int_t i = 0; i < in.n; ++i)
                correction[i][i] += 1.0;
        }))
        return false;
    exchangeStorage(result, correction);
    return true;
}

const char* fitName(CorrectionFit fit)
{
    switch (fit) {
    case CorrectionFit::WkkJadic: return "The Jadic WKK";
    case CorrectionFit::WjjJadic: return "The Jadic WJJ";
    case CorrectionFit::DownwashJadic: return "The Jadic WDOWNJJ";
    case CorrectionFit::WkkGiesing: return "The Giesing WKK";
    case CorrectionFit::DownwashGiesing: break;
    }
    return "The Giesing WDOWNJJ";
}

// The fit of `fit` kept in its member of the model when it succeeds.
bool fitIntoModel(AeroModelData& model, CorrectionFit fit, const std::vector<int>& caseFlags)
{
    real_2d_array result;
    if (!fitCorrection(model, fit, caseFlags, result))
        return false;
    exchangeStorage(model.*fittedMatrix(fit), result);
    return true;
}

}  // namespace

std::vector<int> selectedFitColumns(const std::vector<int>& caseFlags)
{
    std::vector<int> columns;
    for (std::size_t flag = 0; flag < caseFlags.size() && flag < fitCaseCount; ++flag) {
        if (caseFlags[flag] != 1)
            continue;
        for (int column : columnsOfCase[flag])
            if (column >= 0)
                columns.push_back(column);
    }
    return columns;
}

bool fitCorrection(AeroModelData& model, CorrectionFit fit, const std::vector<int>& caseFlags, real_2d_array& result)
{
    const std::string name = fitName(fit);
    return withMemoryCheck(*model.ui, name, "Problema", [&] {
        FitColumns in;
        if (!gatherFitColumns(model, name, caseFlags, in))
            return false;
        switch (fit) {
        case CorrectionFit::WkkJadic: return fitJadic(model, name, in, JadicLoads::Forces, result);
        case CorrectionFit::WjjJadic: return fitJadic(model, name, in, JadicLoads::PressureCoefficients, result);
        case CorrectionFit::DownwashJadic: return downwashJadic(model, name, in, result);
        case CorrectionFit::WkkGiesing: return fitWkkGiesingMatrix(model, name, in, result);
        case CorrectionFit::DownwashGiesing: break;
        }
        return fitDownwashGiesingMatrix(model, name, in, result);
    });
}

real_2d_array AeroModelData::*fittedMatrix(CorrectionFit fit)
{
    switch (fit) {
    case CorrectionFit::WkkJadic: return &AeroModelData::wkkJadic;
    case CorrectionFit::WjjJadic: return &AeroModelData::wjjJadic;
    case CorrectionFit::DownwashJadic: return &AeroModelData::wdownjjJadic;
    case CorrectionFit::WkkGiesing: return &AeroModelData::wkkGiesing;
    case CorrectionFit::DownwashGiesing: break;
    }
    return &AeroModelData::wdownjjGiesing;
}

bool fitDownwashJadic(AeroModelData& model, std::vector<int> caseFlags)
{
    return fitIntoModel(model, CorrectionFit::DownwashJadic, caseFlags);
}

bool fitWkkJadic(AeroModelData& model, std::vector<int> caseFlags)
{
    return fitIntoModel(model, CorrectionFit::WkkJadic, caseFlags);
}

bool fitWjjJadic(AeroModelData& model, std::vector<int> caseFlags)
{
    return fitIntoModel(model, CorrectionFit::WjjJadic, caseFlags);
}

bool fitWkkGiesing(AeroModelData& model, std::vector<int> caseFlags)
{
    return fitIntoModel(model, CorrectionFit::WkkGiesing, caseFlags);
}

bool fitDownwashGiesing(AeroModelData& model, std::vector<int> caseFlags)
{
    return fitIntoModel(model, CorrectionFit::DownwashGiesing, caseFlags);
}

}  // namespace aero
