#include "ponderel/core/best_candidate.h"

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <limits>

#include "model/dense_linear_algebra.h"
#include "ponderel/core/fit_request.h"

namespace ponderel {

namespace {

void copyCandidateMasses(const FitWorkspace& workspace, std::span<const float> from,
                         MassCandidate& to)
{
    to.masses.assign(from.begin(), from.end());
    workspace.recompute(to);
}

// Candidates k < l of the population, whose mean is tried.
struct CandidatePair {
    std::size_t k;
    std::size_t l;
};

// The spread of the mean of `a` and `b` in single precision, as it decides.
float meanSpread(const std::vector<float>& a, const std::vector<float>& b, std::vector<float>& mean)
{
    for (std::size_t r = 0; r < mean.size(); ++r)
        mean[r] = (a[r] + b[r]) / 2.0f;
    return massSpread(mean, totalMass(mean));
}

// How far the spread of `count` masses averaging `meanMass`, as massSpread
// works it out in single precision from their rounded mean, can lie from their
// exact spread `spread`: the roundings of the masses, of their total and of
// the sum of squares, twice over.
double singlePrecisionSlack(double meanMass, double spread, std::size_t count)
{
    const double unitRoundoff = std::numeric_limits<float>::epsilon() / 2.0;
    const double n = static_cast<double>(count);
    return 2.0 * unitRoundoff * ((n + 1.0) * std::fabs(meanMass) + (n / 2.0 + 3.0) * spread);
}

// The exact spreads of all pair means, from the Gram matrix of the candidates'
// masses (in double, about a common level so that nothing cancels), and the
// pairs whose mean may show a spread in single precision of at most `bound`,
// the smallest of the candidates' own, in the order they are tried. The Gram
// matrix's own rounding lies far below single precision's.
std::vector<CandidatePair> pairsThatMayWin(const FitWorkspace& workspace, float bound)
{
    const std::vector<MassCandidate>& population = workspace.population;
    const std::size_t n = population.size();
    const std::size_t count = workspace.records.size();
    if (n < 2 || count == 0)
        return {};
    const double level = population[0].mass / static_cast<double>(count);
    alglib::real_2d_array centred;
    centred.setlength(alglib::ae_int_t(n), alglib::ae_int_t(count));
    std::vector<double> sums(n, 0.0);
    for (std::size_t i = 0; i < n; ++i) {
        double* row = &centred[alglib::ae_int_t(i)][0];
        for (std::size_t r = 0; r < count; ++r) {
            row[r] = population[i].masses[r] - level;
            sums[i] += row[r];
        }
    }
    alglib::real_2d_array gram;
    gram.setlength(alglib::ae_int_t(n), alglib::ae_int_t(n));
    aero::linalg::multiply(1.0, centred, aero::linalg::Op::None, centred,
                           aero::linalg::Op::Transpose, 0.0, gram);

    const auto exactSpread = [&](std::size_t k, std::size_t l) {
        const double squares = (gram[k][k] + 2.0 * gram[k][l] + gram[l][l]) / 4.0;
        const double sum = (sums[k] + sums[l]) / 2.0;
        return std::sqrt(std::max(squares - sum * sum / double(count), 0.0) / double(count));
    };
    const auto meanMass = [&](std::size_t k, std::size_t l) {
        return level + (sums[k] + sums[l]) / 2.0 / double(count);
    };
    // The pair that is most even in exact arithmetic bounds the winner too.
    CandidatePair mostEven{0, 1};
    double smallest = exactSpread(0, 1);
    for (std::size_t k = 0; k < n; ++k) {
        for (std::size_t l = k + 1; l < n; ++l) {
            const double spread = exactSpread(k, l);
            if (spread < smallest) {
                smallest = spread;
                mostEven = {k, l};
            }
        }
    }
    std::vector<float> mean(count);
    bound = std::min(bound, meanSpread(population[mostEven.k].masses,
                                       population[mostEven.l].masses, mean));

    std::vector<CandidatePair> pairs;
    for (std::size_t k = 0; k < n; ++k) {
        for (std::size_t l = k + 1; l < n; ++l) {
            const double spread = exactSpread(k, l);
            if (spread - singlePrecisionSlack(meanMass(k, l), spread, count) <= bound)
                pairs.push_back({k, l});
        }
    }
    return pairs;
}

}  // namespace

const MassCandidate& selectBestCandidate(FitWorkspace& workspace, Bay& bay)
{
    const std::vector<MassCandidate>& population = workspace.population;
    MassCandidate& best = workspace.trialPopulation[0];
    copyCandidateMasses(workspace, population[0].masses, best);
    for (const MassCandidate& candidate : population) {
        if (candidate.massSpread < best.massSpread)
            copyCandidateMasses(workspace, candidate.masses, best);
    }

    // Only the spread decides, so a pair's other properties are computed only
    // when it wins. The mean of (k, l) equals that of (l, k), and the mean of
    // (k, k) is candidate k: neither can be strictly better than what was met
    // before it, so only k < l is tried, and of these only the pairs that may
    // beat the best candidate.
    const std::vector<CandidatePair> pairs = pairsThatMayWin(workspace, best.massSpread);
    std::vector<float> spreads(pairs.size());
#pragma omp parallel
    {
        std::vector<float> mean(workspace.records.size());
#pragma omp for schedule(dynamic, 8)
        for (std::ptrdiff_t p = 0; p < std::ptrdiff_t(pairs.size()); ++p) {
            const CandidatePair& pair = pairs[std::size_t(p)];
            spreads[std::size_t(p)] =
                meanSpread(population[pair.k].masses, population[pair.l].masses, mean);
        }
    }
    std::vector<float> mean(workspace.records.size());
    for (std::size_t p = 0; p < pairs.size(); ++p) {
        if (spreads[p] < best.massSpread) {
            meanSpread(population[pairs[p].k].masses, population[pairs[p].l].masses, mean);
            copyCandidateMasses(workspace, mean, best);
        }
    }

    keepFitResult(bay, best);
    return best;
}

}  // namespace ponderel
