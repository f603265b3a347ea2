#include "ponderel/core/best_candidate.h"

#include <algorithm>

namespace ponderel {

namespace {

void copyCandidateMasses(const FitWorkspace& workspace, std::span<const float> from,
                         MassCandidate& to)
{
    to.masses.assign(from.begin(), from.end());
    workspace.recompute(to);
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
    // before it, so only k < l is tried.
    std::vector<float> mean(workspace.records.size());
    for (std::size_t k = 0; k < population.size(); ++k) {
        for (std::size_t l = k + 1; l < population.size(); ++l) {
            const std::vector<float>& a = population[k].masses;
            const std::vector<float>& b = population[l].masses;
            for (std::size_t r = 0; r < mean.size(); ++r)
                mean[r] = (a[r] + b[r]) / 2.0f;
            if (massSpread(mean, totalMass(mean)) < best.massSpread)
                copyCandidateMasses(workspace, mean, best);
        }
    }

    const std::size_t count = std::min(bay.gridMasses.size(), best.masses.size());
    for (std::size_t r = 0; r < count; ++r)
        bay.gridMasses[r].mass = best.masses[r];
    bay.modelCg = best.cg;
    bay.modelIxx = best.inertia[0];
    bay.modelIyy = best.inertia[1];
    bay.modelIzz = best.inertia[2];
    bay.modelIhh = best.hingeInertia;
    return best;
}

}  // namespace ponderel
