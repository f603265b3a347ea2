/*
 * Builds the correction matrix wkk = aic^-1 diag(f) aic from per-box factors, and copies factor
 * columns between compatible cases. factorAic checks the AIC against the box count and factors it
 * once; buildWkkFromFactors and WkkVariants::build then solve with those factors, so factorAic
 * must succeed first. Every solve fills a local matrix that reaches its target only through
 * installed, so a failure leaves the old wkk in place. WkkVariants also reads the model's current
 * wkk as the matrix of the ALFA factors.
 */
#include "aero/wkk_from_factors.h"

#include <algorithm>
#include <iterator>
#include <string>
#include <utility>

#include "aero/case_coefficients.h"
#include "model/aero_model_data.h"
#include "model/dense_linear_algebra.h"
#include "model/matrix_shape.h"

namespace aero {

namespace {

// The text is shown as an error titled "Problema"; the functions here then return false, so
// callers need not tell it again.
void report(AeroModelData& model, const std::string& text)
{
    model.ui->message(text, "Problema", common::MessageIcon::Error);
}

// aic^-1 diag(f) aic into `wkk`, f(i) the factor of box i: solving
// aic wkk = diag(f) aic costs less than the inverse and the product.
template <class Factor>
linalg::Result solveWkk(const AeroModelData& model, linalg::LuFactors& aic, Factor f, alglib::real_2d_array& wkk)
{
    // n comes from the AIC's rows, so the AIC must already be checked square and matching the
    // boxes, as factorAic checks it.
    const alglib::ae_int_t n = model.aic.rows();
    setLengthForWriting(wkk, n, n);
    // On all threads: the fresh matrix's first touch costs more than the products.
#pragma omp parallel for if (n > 256)
    for (alglib::ae_int_t i = 0; i < n; ++i) {
        // Row i of the right-hand side is aic row i scaled by f(i), which is diag(f) aic; the
        // solve then overwrites it with the solution.
        const double factor = f(i);
        const double* from = &model.aic[i][0];
        double* to = &wkk[i][0];
        for (alglib::ae_int_t j = 0; j < n; ++j)
            to[j] = factor * from[j];
    }
    // Example: n = 2, f = (1, 2): the rows are aic row 0 and 2 times aic row 1, and the solve
    // turns them into aic^-1 diag(1, 2) aic.
    return aic.solve(wkk);
}

// `built` in place of `wkk` when it was solved; told otherwise.
bool installed(AeroModelData& model, const linalg::Result& solved, alglib::real_2d_array& built,
               alglib::real_2d_array& wkk)
{
    // The target is left untouched on failure, so the model keeps the wkk it had before the
    // command.
    if (!solved) {
        report(model, "WKK was not computed: " + solved.message);
        return false;
    }
    exchangeStorage(wkk, built);
    return true;
}

}  // namespace

bool buildWkkFromFactors(AeroModelData& model)
{
    linalg::LuFactors aic;
    // The factorisation is local here; a command that builds several sets calls factorAic once and
    // the two-argument overload per set. No solve runs when factoring fails.
    return factorAic(model, aic) && buildWkkFromFactors(model, aic);
}

bool factorAic(AeroModelData& model, linalg::LuFactors& aic)
{
    const auto n = static_cast<alglib::ae_int_t>(model.boxes.size());
    // Zero boxes is refused too. Example: 120 boxes and a 100 x 100 AIC give "...the model's 120
    // boxes; the AIC holds 100 x 100 entries."
    if (n == 0 || model.aic.rows() != n || model.aic.cols() != n) {
        report(model, "WKK needs the AIC of the model's " + std::to_string(n) + " boxes; the AIC holds " +
                          std::to_string(model.aic.rows()) + " x " + std::to_string(model.aic.cols()) +
                          " entries.");
        return false;
    }
    return withMemoryCheck(*model.ui, "the WKK matrix", "Problema", [&] {
        linalg::Result factored;
        // The factorisation runs aside and its result is tested back here, inside withMemoryCheck.
        model.ui->runAside([&] { factored = aic.factor(model.aic); });
        if (!factored) {
            report(model, "WKK was not computed: the AIC is singular. " + factored.message);
            return false;
        }
        return true;
    });
}

bool buildWkkFromFactors(AeroModelData& model, linalg::LuFactors& aic)
{
    const auto n = static_cast<alglib::ae_int_t>(model.boxes.size());
    // Only column 0 (ALFA) is read and rows past the box count are ignored. The AIC is not checked
    // again, so `aic` must come from a successful factorAic on this model.
    if (model.correctionFactors.rows() < n || model.correctionFactors.cols() < 1) {
        report(model, "WKK needs a correction factor for each of the " + std::to_string(n) + " boxes.");
        return false;
    }
    return withMemoryCheck(*model.ui, "the WKK matrix", "Problema", [&] {
        alglib::real_2d_array wkk;
        linalg::Result solved;
        model.ui->runAside([&] {
            solved = solveWkk(model, aic, [&](alglib::ae_int_t i) { return model.correctionFactors[i][0]; }, wkk);
        });
        return installed(model, solved, wkk, model.wkk);
    });
}

WkkVariants::WkkVariants(const AeroModelData& model, std::vector<std::vector<double>> sets)
    : sets_(std::move(sets))
{
    const auto n = static_cast<alglib::ae_int_t>(model.boxes.size());
    alfa_.resize(model.boxes.size());
    // Boxes beyond the factor rows keep the 0 that resize gave them.
    for (alglib::ae_int_t i = 0; i < n && i < model.correctionFactors.rows(); ++i)
        alfa_[static_cast<std::size_t>(i)] = model.correctionFactors[i][0];
    std::size_t productBoxes = 0;
    for (const std::vector<double>& set : sets_) {
        std::vector<alglib::ae_int_t>& changed = changed_.emplace_back();
        // Each set needs a value per box. The comparison is exact, and `changed` comes out
        // ascending because i rises, as set_union needs.
        for (alglib::ae_int_t i = 0; i < n; ++i)
            if (set[static_cast<std::size_t>(i)] != alfa_[static_cast<std::size_t>(i)])
                changed.push_back(i);
        productBoxes += changed.size();
        std::vector<alglib::ae_int_t> all;
        // The union of two sorted lists stays sorted and without repeats, so boxes_ holds each
        // differing box once.
        std::set_union(boxes_.begin(), boxes_.end(), changed.begin(), changed.end(), std::back_inserter(all));
        boxes_.swap(all);
    }
    // Inverse columns plus product rows against a full solve per set. Example: 1000 boxes, 13 sets
    // each differing on the same 50 boxes: 50 + 650 < 13000, so updates. Sets differing on every
    // box: 1000 + 13000 is not less. No sets: 0 < 0, false.
    updates_ = boxes_.size() + productBoxes < sets_.size() * model.boxes.size();
}

bool WkkVariants::build(AeroModelData& model, linalg::LuFactors& aic, std::size_t s, alglib::real_2d_array& wkk)
{
    return withMemoryCheck(*model.ui, "the WKK matrix", "Problema", [&] {
        alglib::real_2d_array built;
        linalg::Result solved;
        model.ui->runAside([&] {
            // The same solve as buildWkkFromFactors, with set s's factors; s must be below the
            // number of sets.
            if (!updates_) {
                solved = solveWkk(model, aic, [&](alglib::ae_int_t i) { return sets_[s][static_cast<std::size_t>(i)]; },
                                  built);
                return;
            }
            // The inverse columns of boxes_ are solved by the first update build and reused by
            // later sets.
            if (!columnsSolved_) {
                solved = aic.inverseColumns(boxes_, inverseColumns_);
                columnsSolved_ = true;
            }
            if (solved)
                solved = update(model, s, built);
        });
        return installed(model, solved, built, wkk);
    });
}

// wkk + x diag(f - alfa) aic over the set's changed boxes, x the columns of
// aic^-1 at those boxes.
linalg::Result WkkVariants::update(const AeroModelData& model, std::size_t s, alglib::real_2d_array& wkk)
{
    // model.wkk must be the wkk of alfa_, since aic^-1 diag(f) aic equals it plus, for each
    // changed box b, column b of aic^-1 times (f_b - alfa_b) times row b of aic.
    const std::vector<alglib::ae_int_t>& changed = changed_[s];
    const auto n = static_cast<alglib::ae_int_t>(alfa_.size());
    const auto k = static_cast<alglib::ae_int_t>(changed.size());
    const linalg::WorkArray<double>* x = &inverseColumns_;
    // A set's changed boxes lie within boxes_, so equal sizes mean the same boxes and the solved
    // columns serve as they are.
    if (changed.size() != boxes_.size()) {
        columns_.resize(static_cast<std::size_t>(n * k));
#pragma omp parallel for if (n * k > 65536)
        for (alglib::ae_int_t c = 0; c < k; ++c) {
            const auto at = std::lower_bound(boxes_.begin(), boxes_.end(), changed[static_cast<std::size_t>(c)]);
            // Example: boxes_ = {3, 7, 9}, changed = {7, 9}: positions 1 and 2, so columns_ takes
            // inverseColumns_ values n to 3n.
            std::copy_n(inverseColumns_.data() + (at - boxes_.begin()) * n, n, columns_.data() + c * n);
        }
        x = &columns_;
    }
    rows_.resize(static_cast<std::size_t>(k * n));
    const std::vector<double>& set = sets_[s];
#pragma omp parallel for if (n * k > 65536)
    for (alglib::ae_int_t c = 0; c < k; ++c) {
        const auto box = static_cast<std::size_t>(changed[static_cast<std::size_t>(c)]);
        const double change = set[box] - alfa_[box];
        const double* from = &model.aic[static_cast<alglib::ae_int_t>(box)][0];
        double* to = rows_.data() + c * n;
        for (alglib::ae_int_t j = 0; j < n; ++j)
            to[j] = change * from[j];
    }
    // wkk starts as a copy of the model's and gains x (n x k) times rows_ (k x n), about k n^2
    // products instead of a full solve.
    setLengthForWriting(wkk, n, n);
#pragma omp parallel for if (n > 256)
    for (alglib::ae_int_t i = 0; i < n; ++i)
        std::copy_n(&model.wkk[i][0], n, &wkk[i][0]);
    return linalg::addProduct(*x, rows_, k, wkk);
}

void linkCheckedCases(AeroModelData& model, std::vector<int> compatibleFlags)
{
    const std::size_t size = compatibleFlags.size();
    // The i + 1 < size bound also makes an empty or single flag list a no-op.
    for (std::size_t i = 0; i + 1 < size; ++i) {
        if (compatibleFlags[i] != 1)
            continue;
        // Only flags exactly 1 count. Example: flags 0,1,0,1,1 visit pairs (1,3), (1,4), (3,4) in
        // that order, each copied both ways.
        for (std::size_t j = i + 1; j < size; ++j) {
            if (compatibleFlags[j] != 1)
                continue;
            copyFactorColumn(model, static_cast<int>(i), static_cast<int>(j));
            copyFactorColumn(model, static_cast<int>(j), static_cast<int>(i));
        }
    }
}

}  // namespace aero
