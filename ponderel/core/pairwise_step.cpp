#include "ponderel/core/pairwise_step.h"

#include <algorithm>
#include <array>
#include <atomic>
#include <cmath>
#include <cstddef>
#include <cstring>
#include <optional>

namespace ponderel {

namespace {

// The rounding of single-precision sums of a few hundred terms stays well
// within it, and the deviations a fit meets otherwise well outside.
constexpr float kRoundingNoise = 1e-5f;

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
};

// The shares of every pair (row i for candidate i) and the number of partners
// of each candidate.
struct Pairing {
    std::vector<PairShares> shares;
    std::vector<int> partners;
};

// Nothing when some candidate has no bracketing partner.
std::optional<Pairing> bracketingPairs(const FitWorkspace& workspace, float target,
                                       float tolerance, FitQuantity quantity)
{
    const std::vector<MassCandidate>& population = workspace.population;
    const std::size_t n = population.size();
    const float bandTolerance = usesTolerance(quantity) ? tolerance : 0.0f;
    const float rounding = roundingFloor(workspace, target, quantity);
    std::vector<float> values(n);
    for (std::size_t i = 0; i < n; ++i)
        values[i] = quantityValue(population[i], quantity);

    Pairing pairing;
    pairing.shares.resize(n * n);
    pairing.partners.assign(n, 0);
    std::atomic<bool> lonely = false;
#pragma omp parallel for schedule(dynamic, 16)
    for (std::ptrdiff_t row = 0; row < std::ptrdiff_t(n); ++row) {
        if (lonely.load(std::memory_order_relaxed))
            continue;  // the step fails anyway
        const auto i = std::size_t(row);
        PairShares* shares = &pairing.shares[i * n];
        int partners = 0;
        for (std::size_t j = 0; j < n; ++j) {
            PairDeviations d = pairDeviations(target, values[i], values[j], bandTolerance);
            dropRounding(d, rounding);
            if (d.pairDeviationA == 0.0f && d.pairDeviationB == 0.0f)
                d = {1.0f, -1.0f};
            if (!brackets(d))
                continue;
            // The point on the line between the two mass vectors where the
            // quantity reaches the shifted target.
            const double spanAB =
                std::fabs(static_cast<double>(d.pairDeviationA) - d.pairDeviationB);
            shares[j] = {static_cast<float>(std::fabs(d.pairDeviationB) / spanAB),
                         static_cast<float>(std::fabs(d.pairDeviationA) / spanAB)};
            ++partners;
        }
        pairing.partners[i] = partners;
        if (partners == 0)
            lonely = true;
    }
    if (lonely)
        return std::nullopt;
    return pairing;
}

// Up to kPartnersAtOnce partners of one candidate, in their order: their
// masses and the shares of the interpolations.
constexpr std::size_t kPartnersAtOnce = 4;

struct PartnerGroup {
    std::array<const float*, kPartnersAtOnce> masses{};
    std::array<float, kPartnersAtOnce> own{};
    std::array<float, kPartnersAtOnce> partner{};
    std::size_t count = 0;
};

// trial[k] += own x massesI[k] + partner x masses of each partner[k], one
// partner after the other, for records `begin` to `end`.
template <std::size_t Count>
void addInterpolations(float* trial, const float* massesI, const PartnerGroup& group,
                       std::size_t begin, std::size_t end)
{
    const std::array<float, kPartnersAtOnce> own = group.own;
    const std::array<float, kPartnersAtOnce> partner = group.partner;
    const std::array<const float*, kPartnersAtOnce> massesJ = group.masses;
#pragma omp simd
    for (std::size_t k = begin; k < end; ++k) {
        float sum = trial[k];
#pragma GCC unroll 4
        for (std::size_t q = 0; q < Count; ++q)
            sum += own[q] * massesI[k] + partner[q] * massesJ[q][k];
        trial[k] = sum;
    }
}

void addInterpolations(float* trial, const float* massesI, const PartnerGroup& group,
                       std::size_t begin, std::size_t end)
{
    switch (group.count) {
    case 1: addInterpolations<1>(trial, massesI, group, begin, end); break;
    case 2: addInterpolations<2>(trial, massesI, group, begin, end); break;
    case 3: addInterpolations<3>(trial, massesI, group, begin, end); break;
    case 4: addInterpolations<4>(trial, massesI, group, begin, end); break;
    default: break;
    }
}

// The number of records whose sums a step works out: half of them when every
// candidate's second half of masses repeats its first bit for bit (a
// mirrored bay, each GRID's mirror image with the GRID's mass), since the
// same operations on the same numbers give the same sums there.
std::size_t recordsToSum(const FitWorkspace& workspace)
{
    const std::size_t records = workspace.records.size();
    const std::size_t half = records / 2;
    if (records % 2 != 0)
        return records;
    for (const MassCandidate& candidate : workspace.population) {
        if (std::memcmp(candidate.masses.data(), candidate.masses.data() + half,
                        half * sizeof(float)) != 0)
            return records;
    }
    return half;
}

// Each trial candidate becomes the sum over its partners, in their order, of
// the interpolations: one float sum per record, rounded as a plain loop over
// the partners rounds it, for the first `records` records. Blocks of
// candidates and records keep the partners' masses in the cache while all
// processors work, and a few partners at a time are added while the sums stay
// in registers.
void sumInterpolations(FitWorkspace& workspace, const Pairing& pairing, std::size_t records)
{
    constexpr std::size_t candidateBlock = 32;
    constexpr std::size_t recordBlock = 512;
    const std::vector<MassCandidate>& population = workspace.population;
    const std::size_t n = population.size();
    const std::size_t recordBlocks = (records + recordBlock - 1) / recordBlock;
    const std::size_t blocks = (n + candidateBlock - 1) / candidateBlock * recordBlocks;
#pragma omp parallel for schedule(dynamic, 1)
    for (std::ptrdiff_t block = 0; block < std::ptrdiff_t(blocks); ++block) {
        const std::size_t firstCandidate = std::size_t(block) / recordBlocks * candidateBlock;
        const std::size_t endCandidate = std::min(n, firstCandidate + candidateBlock);
        const std::size_t firstRecord = std::size_t(block) % recordBlocks * recordBlock;
        const std::size_t endRecord = std::min(records, firstRecord + recordBlock);
        for (std::size_t j0 = 0; j0 < n; j0 += kPartnersAtOnce) {
            const std::size_t endJ = std::min(n, j0 + kPartnersAtOnce);
            for (std::size_t i = firstCandidate; i < endCandidate; ++i) {
                PartnerGroup group;
                for (std::size_t j = j0; j < endJ; ++j) {
                    const PairShares& share = pairing.shares[i * n + j];
                    if (share.own < 0.0f)
                        continue;
                    group.masses[group.count] = population[j].masses.data();
                    group.own[group.count] = share.own;
                    group.partner[group.count] = share.partner;
                    ++group.count;
                }
                addInterpolations(workspace.trialPopulation[i].masses.data(),
                                  population[i].masses.data(), group, firstRecord, endRecord);
            }
        }
    }
}

// Each trial candidate, divided by its number of partners, becomes the
// population's; the trial masses return to zero. Of the sums of the first
// `summed` records, the rest are copies.
void commitTrialPopulation(FitWorkspace& workspace, const std::vector<int>& partners,
                           std::size_t summed)
{
    const auto n = std::ptrdiff_t(workspace.population.size());
#pragma omp parallel for schedule(static)
    for (std::ptrdiff_t i = 0; i < n; ++i) {
        std::vector<float>& trial = workspace.trialPopulation[std::size_t(i)].masses;
        const auto count = static_cast<float>(partners[std::size_t(i)]);
        for (std::size_t k = 0; k < summed; ++k)
            trial[k] /= count;
        if (summed < trial.size())
            std::copy(trial.begin(), trial.begin() + std::ptrdiff_t(summed),
                      trial.begin() + std::ptrdiff_t(summed));
        MassCandidate& candidate = workspace.population[std::size_t(i)];
        std::swap(candidate.masses, trial);
        std::fill(trial.begin(), trial.end(), 0.0f);
        workspace.recompute(candidate);
    }
}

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

FitWorkspace::FitWorkspace(std::vector<GridMass> records_, const HingeLine& hinge_,
                           std::size_t populationSize)
    : records(std::move(records_)), hinge(hinge_)
{
    for (const GridMass& r : records) {
        const float coordinates[3] = {r.x, r.y, r.z};
        for (std::size_t a = 0; a < 3; ++a)
            coordinateMagnitude[a] = std::max(coordinateMagnitude[a], std::fabs(coordinates[a]));
    }
    MassCandidate empty;
    empty.masses.assign(records.size(), 0.0f);
    recompute(empty);
    population.assign(populationSize, empty);
    trialPopulation.assign(populationSize, empty);
}

void FitWorkspace::recompute(MassCandidate& candidate) const
{
    computeMassProperties(records, hinge, candidate);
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

bool pairwiseMassStep(FitWorkspace& workspace, float target, float tolerance, FitQuantity quantity)
{
    const std::optional<Pairing> pairing = bracketingPairs(workspace, target, tolerance, quantity);
    if (!pairing)
        return false;
    const std::size_t summed = recordsToSum(workspace);
    sumInterpolations(workspace, *pairing, summed);
    commitTrialPopulation(workspace, pairing->partners, summed);
    return true;
}

}  // namespace ponderel
