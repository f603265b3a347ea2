#include "ponderel/core/genetic_fit.h"

#include <algorithm>
#include <cmath>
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

// The quantity as the figures name it.
const char* figureLabel(FitQuantity quantity)
{
    switch (quantity) {
    case FitQuantity::CgX:
        return "CG X";
    case FitQuantity::CgY:
        return "CG Y";
    case FitQuantity::CgZ:
        return "CG Z";
    default:
        return quantityName(quantity);
    }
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

// The step works on the workspace alone, so the windows paint meanwhile.
bool stepAside(common::CoreUi& ui, FitWorkspace& workspace, float target, float tolerance,
               FitQuantity quantity)
{
    bool stepped = false;
    ui.runAside([&] { stepped = pairwiseMassStep(workspace, target, tolerance, quantity); });
    return stepped;
}

// The value of the candidate that comes nearest to `target`.
float nearestValue(const FitWorkspace& workspace, float target, FitQuantity quantity)
{
    float nearest = quantityValue(workspace.population[0], quantity);
    for (const MassCandidate& candidate : workspace.population) {
        const float value = quantityValue(candidate, quantity);
        if (std::fabs(value - target) < std::fabs(nearest - target))
            nearest = value;
    }
    return nearest;
}

// "... does not converge!" with how near the population comes: the value of
// its nearest candidate, the target and, for an inertia, its error and the
// tolerance, as the "Gradient" fit tells them.
std::string notConvergingText(const FitWorkspace& workspace, const Bay& bay,
                              FitQuantity quantity)
{
    const float target = targetOf(bay, quantity);
    const float value = nearestValue(workspace, target, quantity);
    std::string text = std::string(quantityName(quantity)) + " does not converge!\n";
    if (isCentreOfGravity(quantity))
        return text + common::cformat("Nearest %s %.4f for %.4f: %.4f off\n", figureLabel(quantity),
                                      double(value), double(target),
                                      double(std::fabs(target - value)));
    text += common::cformat("Nearest %s %.3f for %.3f: Error %.1f %%", figureLabel(quantity),
                            double(value), double(target),
                            double(inertiaErrorPercent(target, value)));
    if (widenedAxis(quantity))
        text += common::cformat(", tolerance %.1f %%", double(toleranceOf(bay, quantity)));
    return text + "\n";
}

// The axis of a centre-of-gravity quantity.
std::size_t cgAxis(FitQuantity quantity)
{
    return quantity == FitQuantity::CgX ? 0 : quantity == FitQuantity::CgY ? 1 : 2;
}

// Why no spread of mass over the picked GRIDs (and their mirrors) has its
// centre of gravity at the target: it lies beyond their extent on the axis,
// farther than rounding. Empty when it lies within, or the quantity is no
// centre of gravity.
std::string targetOutsideText(const FitWorkspace& workspace, const Bay& bay, FitQuantity quantity)
{
    if (!isCentreOfGravity(quantity) || workspace.records.empty())
        return {};
    const std::size_t axis = cgAxis(quantity);
    const auto coordinate = [axis](const GridMass& r) {
        return axis == 0 ? r.x : axis == 1 ? r.y : r.z;
    };
    float low = coordinate(workspace.records.front());
    float high = low;
    for (const GridMass& r : workspace.records) {
        low = std::min(low, coordinate(r));
        high = std::max(high, coordinate(r));
    }
    const float target = targetOf(bay, quantity);
    const float rounding = roundingFloor(workspace, target, quantity);
    if (target >= low - rounding && target <= high + rounding)
        return {};
    const char axisName = "xyz"[axis];
    return std::string(quantityName(quantity)) + " does not converge!\n" +
           common::cformat("The target %s %.4f lies outside the picked GRIDs, whose %c runs "
                           "from %.4f to %.4f: no spread of the mass over them has its centre of "
                           "gravity there. %s stays unfitted.",
                           figureLabel(quantity), double(target), axisName, double(low),
                           double(high), quantityName(quantity));
}

std::string widenedToleranceText(FitQuantity quantity, float from, float to)
{
    return common::cformat("%s converges within a tolerance of %.1f %%, widened from %.1f %%.",
                           quantityName(quantity), double(to), double(from));
}

enum class Outcome { Fitted, LeftUnfitted, Cancelled };

Outcome fitQuantity(common::CoreUi& ui, FitWorkspace& workspace, Bay& bay, FitQuantity quantity)
{
    const std::optional<std::size_t> axis = widenedAxis(quantity);
    const float target = targetOf(bay, quantity);
    // Neither a retry nor a tolerance brings a centre of gravity beyond the
    // GRIDs within reach.
    if (const std::string outside = targetOutsideText(workspace, bay, quantity); !outside.empty()) {
        ui.message(outside, "Warning!", common::MessageIcon::Warning);
        return Outcome::LeftUnfitted;
    }
    if (stepAside(ui, workspace, target, toleranceOf(bay, quantity), quantity) ||
        everyCandidateShowsItMet(workspace, target, toleranceOf(bay, quantity), quantity))
        return Outcome::Fitted;
    const std::string question = notConvergingText(workspace, bay, quantity);
    if (!retry(ui, question))
        return Outcome::LeftUnfitted;
    const float startTolerance = toleranceOf(bay, quantity);
    for (int attempt = 1; attempt <= kMaxFitRetries; ++attempt) {
        if (ui.cancelRequested())
            return Outcome::Cancelled;
        if (axis)
            bay.tolerance[*axis] += 1.0f;
        if (stepAside(ui, workspace, target, toleranceOf(bay, quantity), quantity)) {
            if (axis)
                ui.message(widenedToleranceText(quantity, startTolerance, bay.tolerance[*axis]),
                           "Warning!", common::MessageIcon::Warning);
            return Outcome::Fitted;
        }
        // Without a tolerance to widen the step is repeated unchanged, so the
        // user decides again each time.
        if (!axis && attempt < kMaxFitRetries && !retry(ui, question))
            return Outcome::LeftUnfitted;
    }
    if (axis)
        bay.tolerance[*axis] = startTolerance;
    ui.message(
        question + common::cformat("Given up after %d retries: it stays unfitted.", kMaxFitRetries),
        "Warning!", common::MessageIcon::Warning);
    return Outcome::LeftUnfitted;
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
    std::optional<Bay> prepared = prepareFit(model, plan.component, request);
    if (!prepared)
        return std::nullopt;
    Bay& bay = *prepared;
    common::CoreUi& ui = *model.ui;
    ui.progressBegin(kProgressTotal);
    const std::size_t pickedCount = request.gridIds.size();
    FitWorkspace workspace(bay.gridMasses, HingeLine{model.hingeA, model.hingeB}, pickedCount);
    seedPopulation(workspace, bay, pickedCount);

    unsigned position = 0;
    std::vector<bool> fitted;
    for (const QuantityStep& step : plan.steps) {
        if (ui.cancelRequested())
            return std::nullopt;
        const Outcome outcome = fitQuantity(ui, workspace, bay, step.quantity);
        if (outcome == Outcome::Cancelled)
            return std::nullopt;
        fitted.push_back(outcome == Outcome::Fitted);
        for (; position < step.progress; ++position)
            ui.progressStep();
    }
    if (ui.cancelRequested())
        return std::nullopt;
    const MassCandidate* best = nullptr;
    ui.runAside([&] { best = &selectBestCandidate(workspace, bay); });
    // An inertia is judged on the result as the listing shows it.
    for (std::size_t q = 0; q < plan.steps.size(); ++q) {
        const FitQuantity quantity = plan.steps[q].quantity;
        const bool met = isCentreOfGravity(quantity)
                             ? fitted[q]
                             : metAsShown(targetOf(bay, quantity), quantityValue(*best, quantity),
                                          toleranceOf(bay, quantity));
        if (!met)
            bay.unconverged.push_back(quantityName(quantity));
    }
    FitListing listing = listFitResults(bay, *best);
    model.bays[request.bayIndex] = std::move(bay);
    return listing;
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
