#include "ponderel/core/pairwise_step.h"

#include <algorithm>
#include <array>
#include <atomic>
#include <cmath>
#include <cstddef>

#include "ponderel/core/fit_parts.h"

namespace ponderel {

namespace {

// The rounding of single-precision sums of a few hundred terms stays well
// within it, and the deviations a fit meets otherwise well outside.
constexpr float kRoundingNoise = 1e-5f;

// Candidates and records whose sums are worked out together: the partners'
// masses of a block stay in the cache while its candidates take them.
constexpr std::size_t kCandidateBlock = 32;
constexpr std::size_t kRecordBlock = 512;
// The work of a part (fit_parts.h): pairs judged, products of a partner's
// mass summed.
constexpr double kPairsPerPart = 1 << 23;
constexpr double kProductsPerPart = double(std::uint64_t(1) << 33);

// A step's records are summed a band at a time, into a buffer of the band's
// sums for every candidate, which replace the band's masses once every
// candidate has them: the population is held once, not twice. A band spans
// an eighth of the records, but no fewer than kNarrowestBand (all of them
// where there are fewer), so that the buffer stays an eighth of a large
// population and grows with the candidates; the shares of every pair are
// worked out once per band. As kProductsPerPart is at most the cube of
// kNarrowestBand, a part of a band that wide keeps the shares of at most
// kNarrowestBand^2 pairs.
constexpr std::size_t kBandsAtMost = 8;
constexpr std::size_t kNarrowestBand = 2048;
static_assert(double(kNarrowestBand) * kNarrowestBand * kNarrowestBand >= kProductsPerPart);

bool usesTolerance(FitQuantity quantity)
{
    return quantity != FitQuantity::CgX && quantity != FitQuantity::CgY &&
           quantity != FitQuantity::CgZ;
}

// The pair lies on both sides of the shifted target, or one of them on it. Signs
// are compared rather than the product, which can underflow to 0 for tiny
// deviations of one sign.
bool brackets(const PairDeviations& d)
{
    return (d.pairDeviationA <= 0.0f && d.pairDeviationB >= 0.0f) ||
           (d.pairDeviationA >= 0.0f && d.pairDeviationB <= 0.0f);
}

}  // namespace

// Deviations this small are rounding: without their sign, the side it falls on
// (and so the length unit of the model) would decide which pairs bracket.
float roundingFloor(const FitWorkspace& workspace, float target, FitQuantity quantity)
{
    switch (quantity) {
    case FitQuantity::CgX:
        return kRoundingNoise * workspace.coordinateMagnitude[0];
    case FitQuantity::CgY:
        return kRoundingNoise * workspace.coordinateMagnitude[1];
    case FitQuantity::CgZ:
        return kRoundingNoise * workspace.coordinateMagnitude[2];
    default:
        return kRoundingNoise * std::fabs(target);
    }
}

namespace {

void dropRounding(PairDeviations& d, float rounding)
{
    if (std::fabs(d.pairDeviationA) <= rounding)
        d.pairDeviationA = 0.0f;
    if (std::fabs(d.pairDeviationB) <= rounding)
        d.pairDeviationB = 0.0f;
}

// What candidate i takes of its pair with candidate j: the shares of the two
// mass vectors in their interpolation; a negative own share marks a pair that
// does not bracket.
struct PairShares {
    float own = -1.0f;
    float partner = 0.0f;

    bool brackets() const { return !(own < 0.0f); }
};

// How a step judges a pair, from the candidates' values before it. The shares
// of a pair are worked out again wherever they are needed rather than kept
// for every pair: the same operations give the same shares.
class PairRule {
public:
    PairRule(const FitWorkspace& workspace, float target, float tolerance, FitQuantity quantity)
        : target_(target),
          bandTolerance_(usesTolerance(quantity) ? tolerance : 0.0f),
          rounding_(roundingFloor(workspace, target, quantity))
    {
        values_.reserve(workspace.population.size());
        for (const MassCandidate& candidate : workspace.population)
            values_.push_back(quantityValue(candidate, quantity));
    }

    PairShares shares(std::size_t i, std::size_t j) const
    {
        PairDeviations d = pairDeviations(target_, values_[i], values_[j], bandTolerance_);
        dropRounding(d, rounding_);
        if (d.pairDeviationA == 0.0f && d.pairDeviationB == 0.0f)
            d = {1.0f, -1.0f};
        if (!brackets(d))
            return {};
        // The point on the line between the two mass vectors where the
        // quantity reaches the shifted target.
        const double spanAB = std::fabs(static_cast<double>(d.pairDeviationA) - d.pairDeviationB);
        return {static_cast<float>(std::fabs(d.pairDeviationB) / spanAB),
                static_cast<float>(std::fabs(d.pairDeviationA) / spanAB)};
    }

private:
    float target_;
    float bandTolerance_;
    float rounding_;
    std::vector<float> values_;
};

// Up to kPartnersAtOnce partners of one candidate, in their order: their
// masses (from the first record summed) and the shares of the interpolations.
constexpr std::size_t kPartnersAtOnce = 4;

struct PartnerGroup {
    std::array<const float*, kPartnersAtOnce> masses{};
    std::array<float, kPartnersAtOnce> own{};
    std::array<float, kPartnersAtOnce> partner{};
    std::size_t count = 0;
};

// trial[k] += own x massesI[k] + partner x masses of each partner[k], one
// partner after the other, for the `count` records from those pointed at.
template <std::size_t Count>
void addInterpolations(float* trial, const float* massesI, const PartnerGroup& group,
                       std::size_t count)
{
    const std::array<float, kPartnersAtOnce> own = group.own;
    const std::array<float, kPartnersAtOnce> partner = group.partner;
    const std::array<const float*, kPartnersAtOnce> massesJ = group.masses;
#pragma omp simd
    for (std::size_t k = 0; k < count; ++k) {
        float sum = trial[k];
#pragma GCC unroll 4
        for (std::size_t q = 0; q < Count; ++q)
            sum += own[q] * massesI[k] + partner[q] * massesJ[q][k];
        trial[k] = sum;
    }
}

void addInterpolations(float* trial, const float* massesI, const PartnerGroup& group,
                       std::size_t count)
{
    switch (group.count) {
    case 1: addInterpolations<1>(trial, massesI, group, count); break;
    case 2: addInterpolations<2>(trial, massesI, group, count); break;
    case 3: addInterpolations<3>(trial, massesI, group, count); break;
    case 4: addInterpolations<4>(trial, massesI, group, count); break;
    default: break;
    }
}

// Candidates or records [first, end).
struct Range {
    std::size_t first;
    std::size_t end;
};

// How many records a band of a step over candidates of `held` masses spans.
std::size_t bandWidth(std::size_t held)
{
    const std::size_t eighth = (held + kBandsAtMost - 1) / kBandsAtMost;
    return std::max<std::size_t>(1, std::min(held, std::max(eighth, kNarrowestBand)));
}

// The candidates whose sums over a band a part works out: at least a block,
// whole blocks.
std::size_t rowsPerSumPart(std::size_t candidates, std::size_t width)
{
    const auto rows = static_cast<std::size_t>(kProductsPerPart / (double(candidates) * double(width)));
    const std::size_t blocks = std::max<std::size_t>(1, rows / kCandidateBlock);
    return std::min(blocks * kCandidateBlock, (candidates + kCandidateBlock - 1) / kCandidateBlock * kCandidateBlock);
}

// One step, its parts in order: the partners of every candidate counted, then
// the bands of records summed block of candidates by block, then every
// candidate's mass properties.
class SteppedPairs {
public:
    SteppedPairs(FitWorkspace& workspace, const PairRule& rule)
        : workspace_(workspace),
          rule_(rule),
          n_(workspace.population.size()),
          held_(workspace.heldCount()),
          width_(bandWidth(held_)),
          rowsPerPart_(rowsPerSumPart(n_, width_)),
          partners_(n_, 0)
    {
    }

    std::size_t countParts() const { return partsFor(double(n_), double(rowsPerCountPart())); }

    // The partners of every candidate, as far as the user lets it run; the
    // population stays as it is.
    bool countPartners(common::CoreUi& ui)
    {
        std::atomic<bool> lonely = false;
        const bool ran = runParts(ui, countParts(), [&](std::size_t part) {
            const std::size_t first = part * rowsPerCountPart();
            const std::size_t end = std::min(n_, first + rowsPerCountPart());
#pragma omp parallel for schedule(dynamic, 16)
            for (std::ptrdiff_t row = std::ptrdiff_t(first); row < std::ptrdiff_t(end); ++row) {
                if (lonely.load(std::memory_order_relaxed))
                    continue;  // the step fails anyway
                const auto i = std::size_t(row);
                int partners = 0;
                for (std::size_t j = 0; j < n_; ++j)
                    partners += rule_.shares(i, j).brackets();
                partners_[i] = partners;
                if (partners == 0)
                    lonely = true;
            }
        });
        lonely_ = lonely;
        return ran;
    }

    bool lonely() const { return lonely_; }

    std::size_t sumParts() const { return bands() * partsPerBand(); }

    // Part `part` of the sums: a few blocks of candidates over one band; the
    // band's last part puts its means in place of the band's masses.
    void sumPart(std::size_t part)
    {
        // Sized here, out of the threads' reach: running out of memory is
        // told, not a crash.
        trial_.resize(n_ * width_);
        shares_.resize(rowsPerPart_ * n_);
        const std::size_t band = part / partsPerBand();
        const Range records{band * width_, std::min(held_, (band + 1) * width_)};
        const std::size_t first = part % partsPerBand() * rowsPerPart_;
        const std::size_t end = std::min(n_, first + rowsPerPart_);
#pragma omp parallel for schedule(dynamic, 4)
        for (std::ptrdiff_t row = std::ptrdiff_t(first); row < std::ptrdiff_t(end); ++row) {
            const auto i = std::size_t(row);
            for (std::size_t j = 0; j < n_; ++j)
                shares_[(i - first) * n_ + j] = rule_.shares(i, j);
            std::fill_n(&trial_[i * width_], records.end - records.first, 0.0f);
        }
        // Blocks of candidates and of records, each summed by one thread.
        const std::size_t recordBlocks = (records.end - records.first + kRecordBlock - 1) / kRecordBlock;
        const std::size_t candidateBlocks = (end - first + kCandidateBlock - 1) / kCandidateBlock;
#pragma omp parallel for schedule(dynamic, 1)
        for (std::ptrdiff_t item = 0; item < std::ptrdiff_t(candidateBlocks * recordBlocks); ++item) {
            const std::size_t firstCandidate = first + std::size_t(item) / recordBlocks * kCandidateBlock;
            const std::size_t firstRecord = records.first + std::size_t(item) % recordBlocks * kRecordBlock;
            sumBlock({firstCandidate, std::min(end, firstCandidate + kCandidateBlock)},
                     {firstRecord, std::min(records.end, firstRecord + kRecordBlock)}, first,
                     records.first);
        }
        if (part % partsPerBand() + 1 == partsPerBand())
            takeMeans(records);
    }

    std::size_t propertyParts() const
    {
        return partsFor(double(n_) * double(workspace_.records.size()), kMassesPerPart);
    }

    void propertyPart(std::size_t part)
    {
        const std::size_t perPart = (n_ + propertyParts() - 1) / propertyParts();
        const std::size_t first = part * perPart;
        const std::size_t end = std::min(n_, first + perPart);
#pragma omp parallel for schedule(dynamic, 8)
        for (std::ptrdiff_t i = std::ptrdiff_t(first); i < std::ptrdiff_t(end); ++i)
            workspace_.recompute(workspace_.population[std::size_t(i)]);
    }

private:
    std::size_t rowsPerCountPart() const
    {
        return std::max<std::size_t>(1, static_cast<std::size_t>(kPairsPerPart / double(n_)));
    }
    std::size_t bands() const { return (held_ + width_ - 1) / width_; }
    std::size_t partsPerBand() const { return (n_ + rowsPerPart_ - 1) / rowsPerPart_; }

    // The sums of the candidates `candidates` over the records `records`
    // (a block of each): each the sum over its partners, in their order, of
    // the interpolations, one float sum per record, a few partners at a time
    // while the sums stay in registers. The shares start with the part's
    // first candidate, the sums with the band's first record.
    void sumBlock(const Range& candidates, const Range& records, std::size_t firstShared,
                  std::size_t bandStart)
    {
        const std::vector<MassCandidate>& population = workspace_.population;
        const std::size_t count = records.end - records.first;
        for (std::size_t j0 = 0; j0 < n_; j0 += kPartnersAtOnce) {
            const std::size_t endJ = std::min(n_, j0 + kPartnersAtOnce);
            for (std::size_t i = candidates.first; i < candidates.end; ++i) {
                PartnerGroup group;
                for (std::size_t j = j0; j < endJ; ++j) {
                    const PairShares& share = shares_[(i - firstShared) * n_ + j];
                    if (!share.brackets())
                        continue;
                    group.masses[group.count] = population[j].masses.data() + records.first;
                    group.own[group.count] = share.own;
                    group.partner[group.count] = share.partner;
                    ++group.count;
                }
                addInterpolations(&trial_[i * width_ + (records.first - bandStart)],
                                  population[i].masses.data() + records.first, group, count);
            }
        }
    }

    // Each candidate's sums over the band, divided by its number of partners,
    // become its masses there.
    void takeMeans(const Range& records)
    {
        const std::size_t width = records.end - records.first;
#pragma omp parallel for schedule(static)
        for (std::ptrdiff_t row = 0; row < std::ptrdiff_t(n_); ++row) {
            const auto i = std::size_t(row);
            const auto count = static_cast<float>(partners_[i]);
            float* masses = workspace_.population[i].masses.data() + records.first;
            const float* sums = &trial_[i * width_];
            for (std::size_t k = 0; k < width; ++k)
                masses[k] = sums[k] / count;
        }
    }

    FitWorkspace& workspace_;
    const PairRule& rule_;
    std::size_t n_;
    std::size_t held_;
    std::size_t width_;
    std::size_t rowsPerPart_;
    std::vector<int> partners_;
    bool lonely_ = false;
    std::vector<float> trial_;         // the sums of a band, candidate by candidate
    std::vector<PairShares> shares_;  // of a part's candidates with every other
};

}  // namespace

float quantityValue(const MassCandidate& candidate, FitQuantity quantity)
{
    switch (quantity) {
    case FitQuantity::CgX:
        return candidate.cg[0];
    case FitQuantity::CgY:
        return candidate.cg[1];
    case FitQuantity::CgZ:
        return candidate.cg[2];
    case FitQuantity::Ixx:
        return candidate.inertia[0];
    case FitQuantity::Iyy:
        return candidate.inertia[1];
    case FitQuantity::Izz:
        return candidate.inertia[2];
    case FitQuantity::Ihh:
        break;
    }
    return candidate.hingeInertia;
}

FitWorkspace::FitWorkspace(std::vector<GridMass> records_, const HingeLine& hinge_, bool mirrored_)
    : records(std::move(records_)), hinge(hinge_), mirrored(mirrored_)
{
    for (const GridMass& r : records) {
        const float coordinates[3] = {r.x, r.y, r.z};
        for (std::size_t a = 0; a < 3; ++a)
            coordinateMagnitude[a] = std::max(coordinateMagnitude[a], std::fabs(coordinates[a]));
    }
}

void FitWorkspace::wholeMasses(std::span<const float> held, std::vector<float>& whole) const
{
    whole.assign(held.begin(), held.end());
    if (mirrored)
        whole.insert(whole.end(), held.begin(), held.end());
}

void FitWorkspace::recompute(MassCandidate& candidate) const
{
    if (!mirrored) {
        computeMassProperties(records, hinge, candidate);
        return;
    }
    thread_local std::vector<float> whole;
    wholeMasses(candidate.masses, whole);
    computeMassProperties(records, hinge, whole, candidate);
}

std::uint64_t populationMemory(std::size_t candidates)
{
    // The allocator puts a header before a block and rounds it to 16 bytes;
    // from 128 KiB on it maps the block, to whole pages.
    constexpr std::uint64_t kMappedFrom = 128 << 10;
    const std::uint64_t masses = sizeof(float) * std::uint64_t(candidates);
    const std::uint64_t block = masses + 8 < kMappedFrom ? (masses + 8 + 15) / 16 * 16
                                                         : (masses + 16 + 4095) / 4096 * 4096;
    return std::uint64_t(candidates) * (sizeof(MassCandidate) + block);
}

PairDeviations pairDeviations(float target, float valueA, float valueB, float tolerance)
{
    const float errorA = (valueA - target) * 100.0f / target;
    const float errorB = (valueB - target) * 100.0f / target;
    const bool bothInside = std::fabs(errorA) < tolerance && std::fabs(errorB) < tolerance;
    const float mean = (valueA + valueB) / 2.0f;
    if (mean - target == 0.0f)
        return {valueA - target, valueB - target};
    // Both inside the band: the target is shifted by their mean error, which for
    // a positive target puts it on their mean. Taken directly, so that rounding
    // cannot leave two equal values on one side of it.
    if (bothInside && target > 0.0f)
        return {valueA - mean, valueB - mean};
    const float effectiveTolerance = bothInside ? std::fabs(errorA + errorB) / 2.0f : tolerance;
    const double sign = mean - target > 0.0f ? 1.0 : -1.0;
    const double shifted = target * (1.0 + sign * effectiveTolerance / 100.0);
    return {static_cast<float>(valueA - shifted), static_cast<float>(valueB - shifted)};
}

StepOutcome pairwiseMassStep(FitWorkspace& workspace, float target, float tolerance,
                             FitQuantity quantity, common::CoreUi& ui)
{
    if (workspace.population.empty())
        return StepOutcome::Stepped;
    const PairRule rule(workspace, target, tolerance, quantity);
    SteppedPairs step(workspace, rule);
    ui.progressBegin(unsigned(step.countParts() + step.sumParts() + step.propertyParts()));
    if (!step.countPartners(ui))
        return StepOutcome::Stopped;
    if (step.lonely())
        return StepOutcome::Unbracketed;
    if (!runParts(ui, step.sumParts(), [&](std::size_t part) { step.sumPart(part); }) ||
        !runParts(ui, step.propertyParts(), [&](std::size_t part) { step.propertyPart(part); }))
        return StepOutcome::Stopped;
    return StepOutcome::Stepped;
}

std::uint64_t pairwiseStepMemory(std::size_t candidates, std::size_t records, std::size_t threads)
{
    const std::uint64_t n = candidates;
    const std::uint64_t sums = sizeof(float) * n * bandWidth(candidates);
    // A part's shares, its rows by every candidate: up to kNarrowestBand
    // candidates, every candidate's row (a block rounded up); beyond,
    // kNarrowestBand^2 at most, or a block of rows.
    const std::uint64_t spanned = std::min<std::uint64_t>(n, kNarrowestBand);
    const std::uint64_t shares =
        sizeof(PairShares) * std::max(spanned * (spanned + kCandidateBlock - 1), kCandidateBlock * n);
    // A mirrored candidate's masses are laid out whole to be weighed.
    const std::uint64_t weighing = records > n ? threads * sizeof(float) * std::uint64_t(records) : 0;
    return n * (sizeof(float) + sizeof(int)) + sums + shares + weighing;
}

}  // namespace ponderel
