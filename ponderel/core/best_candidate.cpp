#include "ponderel/core/best_candidate.h"

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <limits>
#include <tuple>
#include <utility>
#include <vector>

#include "model/dense_linear_algebra.h"
#include "ponderel/core/fit_parts.h"
#include "ponderel/core/fit_request.h"

namespace ponderel {

namespace {

// The pairs are searched a tile of the Gram matrix at a time: a block of
// first candidates against a block of second ones, each product a part of
// the search (fit_parts.h). Masses go into the product a chunk of records at
// a time, so that none of it is held for the whole population.
constexpr double kProductsPerTile = double(std::uint64_t(1) << 33);
constexpr std::size_t kNarrowestTile = 64;
constexpr std::size_t kRecordChunk = 512;
// A tile spans every candidate up to this many of them (the cube root of
// kProductsPerTile), and fewer beyond: its side is never larger.
constexpr std::size_t kWidestTile = 2048;
static_assert(double(kWidestTile) * kWidestTile * kWidestTile >= kProductsPerTile);
// Pairs whose means are weighed together: work for every thread, records of
// a few tens of kilobytes.
constexpr std::size_t kPairsTriedAtOnce = 4096;

// A candidate alone, or the mean of candidates k and l > k, with the spread
// of its masses in single precision.
struct Choice {
    float spread = 0.0f;
    bool pair = false;
    std::size_t k = 0;
    std::size_t l = 0;
};

// `a` is spread more evenly than `b`, or as evenly and met first.
bool better(const Choice& a, const Choice& b)
{
    if (a.spread < b.spread)
        return true;
    if (!(a.spread == b.spread))
        return false;
    return std::tie(a.pair, a.k, a.l) < std::tie(b.pair, b.k, b.l);
}

// The spread of the mean of `a` and `b` in single precision, as it decides;
// the mean, with a mass for every record, is left in `mean`.
float meanSpread(const FitWorkspace& workspace, const std::vector<float>& a,
                 const std::vector<float>& b, std::vector<float>& mean)
{
    const std::size_t held = workspace.heldCount();
    mean.resize(workspace.records.size());
    for (std::size_t r = 0; r < held; ++r)
        mean[r] = (a[r] + b[r]) / 2.0f;
    if (workspace.mirrored)
        std::copy(mean.begin(), mean.begin() + std::ptrdiff_t(held), mean.begin() + std::ptrdiff_t(held));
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

// The side of a tile: its product takes about kProductsPerTile.
std::size_t tileSide(std::size_t candidates, std::size_t held)
{
    const auto side = static_cast<std::size_t>(std::sqrt(kProductsPerTile / double(std::max<std::size_t>(held, 1))));
    return std::clamp(side, kNarrowestTile, std::max<std::size_t>(candidates, kNarrowestTile));
}

// The search for the most even candidate or pair mean. Only the spread
// decides, so a mean's other properties are worked out only for the winner.
// The exact spreads of all pair means, from the Gram matrix of the
// candidates' masses (in double, about a common level so that nothing
// cancels), leave out the pairs whose mean cannot show a spread in single
// precision below that of one met already; the Gram matrix's own rounding lies
// far below single precision's. Whatever order the pairs are met in, the
// winner is the one `better` puts first: what trying every pair in turn gives.
class MostEvenSearch {
public:
    explicit MostEvenSearch(const FitWorkspace& workspace)
        : workspace_(workspace),
          population_(workspace.population),
          n_(population_.size()),
          held_(workspace.heldCount()),
          count_(workspace.records.size()),
          side_(tileSide(n_, held_)),
          copies_(workspace.mirrored ? 2.0 : 1.0)
    {
        const std::size_t blocks = n_ < 2 || count_ == 0 ? 0 : (n_ + side_ - 1) / side_;
        for (std::size_t a = 0; a < blocks; ++a) {
            for (std::size_t b = a; b < blocks; ++b)
                tiles_.emplace_back(a, b);
        }
    }

    std::size_t parts() const { return 1 + tiles_.size(); }

    void part(std::size_t p)
    {
        if (p == 0)
            takeSingles();
        else
            searchTile(tiles_[p - 1]);
    }

    MassCandidate winner() const
    {
        MassCandidate winner;
        if (best_.pair) {
            std::vector<float> mean;
            meanSpread(workspace_, population_[best_.k].masses, population_[best_.l].masses, mean);
            winner.masses = std::move(mean);
        } else {
            workspace_.wholeMasses(population_[best_.k].masses, winner.masses);
        }
        computeMassProperties(workspace_.records, workspace_.hinge, winner);
        return winner;
    }

private:
    // The most even candidate, and the sums and sums of squares of every
    // candidate's masses about the level.
    void takeSingles()
    {
        best_ = {population_[0].massSpread, false, 0, 0};
        for (std::size_t i = 0; i < n_; ++i) {
            const Choice single{population_[i].massSpread, false, i, i};
            if (better(single, best_))
                best_ = single;
        }
        if (tiles_.empty())
            return;
        level_ = population_[0].mass / static_cast<double>(count_);
        sums_.assign(n_, 0.0);
        squares_.assign(n_, 0.0);
#pragma omp parallel for schedule(static)
        for (std::ptrdiff_t row = 0; row < std::ptrdiff_t(n_); ++row) {
            const auto i = std::size_t(row);
            double sum = 0.0;
            double squares = 0.0;
            for (std::size_t r = 0; r < held_; ++r) {
                const double centred = population_[i].masses[r] - level_;
                sum += centred;
                squares += centred * centred;
            }
            sums_[i] = copies_ * sum;
            squares_[i] = copies_ * squares;
        }
    }

    void searchTile(const std::pair<std::size_t, std::size_t>& tile)
    {
        const std::size_t firstK = tile.first * side_;
        const std::size_t firstL = tile.second * side_;
        formGram(firstK, firstL);
        const std::size_t endK = std::min(n_, firstK + side_);
        const std::size_t endL = std::min(n_, firstL + side_);

        const auto exactAt = [&](std::size_t k, std::size_t l) {
            return exactSpread(k, l, gram_[alglib::ae_int_t(k - firstK)][alglib::ae_int_t(l - firstL)]);
        };
        // The pair most even in exact arithmetic bounds the winner too.
        Choice mostEven{0.0f, true, 0, 0};
        double smallest = std::numeric_limits<double>::infinity();
        for (std::size_t k = firstK; k < endK; ++k) {
            for (std::size_t l = std::max(k + 1, firstL); l < endL; ++l) {
                if (const double spread = exactAt(k, l); spread < smallest) {
                    smallest = spread;
                    mostEven.k = k;
                    mostEven.l = l;
                }
            }
        }
        if (smallest == std::numeric_limits<double>::infinity())
            return;  // no pair, or none with a spread
        std::vector<float> mean;
        mostEven.spread = meanSpread(workspace_, population_[mostEven.k].masses,
                                     population_[mostEven.l].masses, mean);
        if (better(mostEven, best_))
            best_ = mostEven;

        // A pair that can beat the best so far cannot be left out by a best
        // met later, so the pairs are tried a batch at a time.
        std::vector<Choice> tried;
        tried.reserve(kPairsTriedAtOnce);
        for (std::size_t k = firstK; k < endK; ++k) {
            for (std::size_t l = std::max(k + 1, firstL); l < endL; ++l) {
                const double spread = exactAt(k, l);
                const double meanMass = level_ + (sums_[k] + sums_[l]) / 2.0 / double(count_);
                if (spread - singlePrecisionSlack(meanMass, spread, count_) > best_.spread)
                    continue;
                tried.push_back({0.0f, true, k, l});
                if (tried.size() == kPairsTriedAtOnce)
                    tryPairs(tried);
            }
        }
        tryPairs(tried);
    }

    // The spreads of the pair means `tried` in single precision: the best of
    // them replaces best_ if better. `tried` is emptied.
    void tryPairs(std::vector<Choice>& tried)
    {
#pragma omp parallel
        {
            std::vector<float> threadMean;
#pragma omp for schedule(dynamic, 8)
            for (std::ptrdiff_t p = 0; p < std::ptrdiff_t(tried.size()); ++p) {
                Choice& choice = tried[std::size_t(p)];
                choice.spread = meanSpread(workspace_, population_[choice.k].masses,
                                           population_[choice.l].masses, threadMean);
            }
        }
        for (const Choice& choice : tried) {
            if (better(choice, best_))
                best_ = choice;
        }
        tried.clear();
    }

    // gram_ := the products of the centred masses of the candidates from
    // firstK and from firstL, a tile's side of each (rows past the last
    // candidate zero).
    void formGram(std::size_t firstK, std::size_t firstL)
    {
        const auto side = alglib::ae_int_t(side_);
        const auto chunk = alglib::ae_int_t(kRecordChunk);
        gram_.setlength(side, side);
        rowsK_.setlength(side, chunk);
        rowsL_.setlength(side, chunk);
        for (std::size_t first = 0; first < held_; first += kRecordChunk) {
            centre(firstK, first, rowsK_);
            if (firstL != firstK)
                centre(firstL, first, rowsL_);
            aero::linalg::multiply(copies_, rowsK_, aero::linalg::Op::None,
                                   firstL != firstK ? rowsL_ : rowsK_, aero::linalg::Op::Transpose,
                                   first == 0 ? 0.0 : 1.0, gram_);
        }
    }

    // rows := the masses of the candidates from `firstCandidate` at the
    // records of the chunk from `firstRecord`, less the level; zero past the
    // last candidate and record.
    void centre(std::size_t firstCandidate, std::size_t firstRecord, alglib::real_2d_array& rows) const
    {
        const std::size_t records = std::min(kRecordChunk, held_ - firstRecord);
#pragma omp parallel for schedule(static)
        for (std::ptrdiff_t row = 0; row < std::ptrdiff_t(side_); ++row) {
            double* out = &rows[row][0];
            const std::size_t i = firstCandidate + std::size_t(row);
            std::size_t r = 0;
            if (i < n_) {
                const float* masses = population_[i].masses.data() + firstRecord;
                for (; r < records; ++r)
                    out[r] = masses[r] - level_;
            }
            std::fill(out + r, out + kRecordChunk, 0.0);
        }
    }

    double exactSpread(std::size_t k, std::size_t l, double crossed) const
    {
        const double squares = (squares_[k] + 2.0 * crossed + squares_[l]) / 4.0;
        const double sum = (sums_[k] + sums_[l]) / 2.0;
        return std::sqrt(std::max(squares - sum * sum / double(count_), 0.0) / double(count_));
    }

    const FitWorkspace& workspace_;
    const std::vector<MassCandidate>& population_;
    std::size_t n_;
    std::size_t held_;
    std::size_t count_;  // records, mirror images included
    std::size_t side_;
    double copies_;  // of each held mass among the records
    std::vector<std::pair<std::size_t, std::size_t>> tiles_;  // blocks of first and second candidates
    Choice best_;
    double level_ = 0.0;
    std::vector<double> sums_;
    std::vector<double> squares_;
    alglib::real_2d_array gram_;
    alglib::real_2d_array rowsK_;
    alglib::real_2d_array rowsL_;
};

}  // namespace

std::optional<MassCandidate> selectBestCandidate(const FitWorkspace& workspace, Bay& bay,
                                                 common::CoreUi& ui)
{
    MostEvenSearch search(workspace);
    ui.progressBegin(unsigned(search.parts()));
    if (!runParts(ui, search.parts(), [&](std::size_t p) { search.part(p); }))
        return std::nullopt;
    MassCandidate winner = search.winner();
    keepFitResult(bay, winner);
    return winner;
}

std::uint64_t selectionMemory(std::size_t candidates, std::size_t records, std::size_t threads)
{
    const std::uint64_t side = std::max(kNarrowestTile, std::min(candidates, kWidestTile));
    const std::uint64_t gram = side * side * sizeof(double);
    const std::uint64_t chunks = 2 * side * kRecordChunk * sizeof(double);
    const std::uint64_t pairs = kPairsTriedAtOnce * sizeof(Choice);
    // A mean on each thread, the winner's and its mean.
    const std::uint64_t masses = (threads + 2) * std::uint64_t(records) * sizeof(float);
    return 2 * std::uint64_t(candidates) * sizeof(double) + gram + chunks + pairs + masses;
}

}  // namespace ponderel
