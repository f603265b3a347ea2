#include "ponderel/core/genetic_fit.h"

#include <string>
#include <vector>

#include "common/text_format.h"
#include "ponderel/core/best_candidate.h"
#include "ponderel/core/pairwise_step.h"

namespace ponderel {

namespace {

constexpr unsigned kProgressTotal = 6;

struct QuantityStep {
    FitQuantity quantity;
    unsigned progress;  // position of the progress indicator after the quantity
};

struct GeneticPlan {
    BayComponent component;
    std::vector<QuantityStep> steps;
};

const char* quantityName(FitQuantity quantity)
{
    switch (quantity) {
    case FitQuantity::CgX:
        return "CG in X";
    case FitQuantity::CgY:
        return "CG in Y";
    case FitQuantity::CgZ:
        return "CG in Z";
    case FitQuantity::Ixx:
        return "Ixx";
    case FitQuantity::Iyy:
        return "Iyy";
    case FitQuantity::Izz:
        return "Izz";
    case FitQuantity::Ihh:
        break;
    }
    return "Ihh";
}

float targetOf(const Bay& bay, FitQuantity quantity)
{
    switch (quantity) {
    case FitQuantity::CgX:
        return bay.cg[0];
    case FitQuantity::CgY:
        return bay.cg[1];
    case FitQuantity::CgZ:
        return bay.cg[2];
    case FitQuantity::Ixx:
        return bay.ixx;
    case FitQuantity::Iyy:
        return bay.iyy;
    case FitQuantity::Izz:
        return bay.izz;
    case FitQuantity::Ihh:
        break;
    }
    return bay.ihhTarget;
}

// The tolerance slot that Retry widens: the three inertias only.
std::optional<std::size_t> widenedAxis(FitQuantity quantity)
{
    switch (quantity) {
    case FitQuantity::Ixx:
        return 0;
    case FitQuantity::Iyy:
        return 1;
    case FitQuantity::Izz:
        return 2;
    default:
        return std::nullopt;
    }
}

bool isCentreOfGravity(FitQuantity quantity)
{
    return quantity == FitQuantity::CgX || quantity == FitQuantity::CgY ||
           quantity == FitQuantity::CgZ;
}

// An inertia or Ihh that every candidate already shows as met: a step that
// cannot bracket the target by less than the listing shows leaves nothing to
// ask about.
bool everyCandidateShowsItMet(const FitWorkspace& workspace, float target, float tolerance,
                              FitQuantity quantity)
{
    if (isCentreOfGravity(quantity))
        return false;
    for (const MassCandidate& candidate : workspace.population) {
        if (!metAsShown(target, quantityValue(candidate, quantity), tolerance))
            return false;
    }
    return true;
}

// The bay's tolerance of an inertia; none for the others.
float toleranceOf(const Bay& bay, FitQuantity quantity)
{
    const std::optional<std::size_t> axis = widenedAxis(quantity);
    return axis ? bay.tolerance[*axis] : 0.0f;
}

bool retry(common::CoreUi& ui, const std::string& question)
{
    return ui.ask(question, "Warning!", common::Buttons::RetryCancel) == common::Answer::Retry;
}

// False when the quantity stays unfitted.
bool fitQuantity(common::CoreUi& ui, FitWorkspace& workspace, Bay& bay, FitQuantity quantity)
{
    const std::optional<std::size_t> axis = widenedAxis(quantity);
    const float target = targetOf(bay, quantity);
    if (pairwiseMassStep(workspace, target, toleranceOf(bay, quantity), quantity) ||
        everyCandidateShowsItMet(workspace, target, toleranceOf(bay, quantity), quantity))
        return true;
    const std::string question = std::string(quantityName(quantity)) + " does not converge!\n";
    if (!retry(ui, question))
        return false;
    const float startTolerance = toleranceOf(bay, quantity);
    for (int attempt = 1; attempt <= kMaxFitRetries; ++attempt) {
        if (axis)
            bay.tolerance[*axis] += 1.0f;
        if (pairwiseMassStep(workspace, target, toleranceOf(bay, quantity), quantity))
            return true;
        // Without a tolerance to widen the step is repeated unchanged, so the
        // user decides again each time.
        if (!axis && attempt < kMaxFitRetries && !retry(ui, question))
            return false;
    }
    if (axis)
        bay.tolerance[*axis] = startTolerance;
    ui.message(
        question + common::cformat("Given up after %d retries: it stays unfitted.", kMaxFitRetries),
        "Warning!", common::MessageIcon::Warning);
    return false;
}

// Candidate i has the whole bay mass on picked GRID i, or half on it and half
// on its mirror.
void seedPopulation(FitWorkspace& workspace, const Bay& bay, std::size_t pickedCount)
{
    const bool mirrored = workspace.records.size() > pickedCount;
    for (std::size_t i = 0; i < workspace.population.size(); ++i) {
        MassCandidate& candidate = workspace.population[i];
        if (mirrored) {
            candidate.masses[i] = bay.mass / 2.0f;
            candidate.masses[pickedCount + i] = bay.mass / 2.0f;
        } else {
            candidate.masses[i] = bay.mass;
        }
        workspace.recompute(candidate);
    }
}

std::optional<FitListing> runGeneticFit(MassModel& model, const FitRequest& request,
                                        const GeneticPlan& plan)
{
    Bay* bay = prepareFit(model, plan.component, request);
    if (!bay)
        return std::nullopt;
    common::CoreUi& ui = *model.ui;
    ui.progressBegin(kProgressTotal);
    const std::size_t pickedCount = request.gridIds.size();
    FitWorkspace workspace(bay->gridMasses, HingeLine{model.hingeA, model.hingeB}, pickedCount);
    seedPopulation(workspace, *bay, pickedCount);

    unsigned position = 0;
    std::vector<bool> fitted;
    for (const QuantityStep& step : plan.steps) {
        fitted.push_back(fitQuantity(ui, workspace, *bay, step.quantity));
        for (; position < step.progress; ++position)
            ui.progressStep();
    }
    const MassCandidate& best = selectBestCandidate(workspace, *bay);
    // An inertia is judged on the result as the listing shows it.
    for (std::size_t q = 0; q < plan.steps.size(); ++q) {
        const FitQuantity quantity = plan.steps[q].quantity;
        const bool met = isCentreOfGravity(quantity)
                             ? fitted[q]
                             : metAsShown(targetOf(*bay, quantity), quantityValue(best, quantity),
                                          toleranceOf(*bay, quantity));
        if (!met)
            bay->unconverged.push_back(quantityName(quantity));
    }
    return listFitResults(*bay, best);
}

}  // namespace

std::optional<FitListing> fitWingGenetic(MassModel& model, const FitRequest& request)
{
    static const GeneticPlan plan{BayComponent::Wing,
                                  {{FitQuantity::CgX, 1},
                                   {FitQuantity::CgY, 2},
                                   {FitQuantity::CgZ, 3},
                                   {FitQuantity::Iyy, 4},
                                   {FitQuantity::Ixx, 5},
                                   {FitQuantity::Izz, 6}}};
    return runGeneticFit(model, request, plan);
}

std::optional<FitListing> fitFuselageGenetic(MassModel& model, const FitRequest& request)
{
    // Every candidate is symmetric about y = 0, so CG Y needs no step.
    static const GeneticPlan plan{BayComponent::Fuselage,
                                  {{FitQuantity::CgX, 1},
                                   {FitQuantity::CgZ, 3},
                                   {FitQuantity::Ixx, 4},
                                   {FitQuantity::Iyy, 5},
                                   {FitQuantity::Izz, 6}}};
    return runGeneticFit(model, request, plan);
}

std::optional<FitListing> fitVFinGenetic(MassModel& model, const FitRequest& request)
{
    static const GeneticPlan plan{BayComponent::VFin,
                                  {{FitQuantity::CgX, 1},
                                   {FitQuantity::CgZ, 3},
                                   {FitQuantity::Izz, 4},
                                   {FitQuantity::Ixx, 5},
                                   {FitQuantity::Iyy, 6}}};
    return runGeneticFit(model, request, plan);
}

std::optional<FitListing> fitIhhGenetic(MassModel& model, const FitRequest& request)
{
    static const GeneticPlan plan{BayComponent::Ihh,
                                  {{FitQuantity::Ihh, 1},
                                   {FitQuantity::CgX, 1},
                                   {FitQuantity::CgY, 2},
                                   {FitQuantity::CgZ, 3}}};
    return runGeneticFit(model, request, plan);
}

}  // namespace ponderel
