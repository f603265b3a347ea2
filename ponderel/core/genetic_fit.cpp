#include "ponderel/core/genetic_fit.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <new>
#include <string>
#include <vector>

#include <omp.h>

#include "common/memory_need.h"
#include "common/staged_progress.h"
#include "common/text_format.h"
#include "ponderel/core/best_candidate.h"
#include "ponderel/core/fit_parts.h"
#include "ponderel/core/pairwise_step.h"

namespace ponderel {

namespace {

// One bar over the fit: the population built, the quantities up to their
// progress positions 1 to 6, the most even candidate chosen.
constexpr unsigned kStages = 8;
constexpr unsigned kSelectionStage = 7;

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
    const StepOutcome first = pairwiseMassStep(workspace, target, toleranceOf(bay, quantity), quantity, ui);
    if (first == StepOutcome::Stopped)
        return Outcome::Cancelled;
    if (first == StepOutcome::Stepped ||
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
        const StepOutcome again = pairwiseMassStep(workspace, target, toleranceOf(bay, quantity), quantity, ui);
        if (again == StepOutcome::Stopped)
            return Outcome::Cancelled;
        if (again == StepOutcome::Stepped) {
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

// The most GRIDs whose fit takes at most `available`, to two digits.
std::size_t gridsThatFit(std::uint64_t available, bool mirrored, std::size_t picked)
{
    std::size_t low = 0;
    std::size_t high = picked;
    while (low + 1 < high) {
        const std::size_t middle = low + (high - low) / 2;
        (geneticFitMemory(middle, mirrored) <= available ? low : high) = middle;
    }
    std::size_t unit = 1;
    while (low / unit >= 100)
        unit *= 10;
    return low / unit * unit;
}

// Nothing is allocated for a fit that the machine cannot hold: the user is
// told what it needs, what there is, and the way out.
bool memoryAllows(const MassModel& model, std::size_t picked, bool mirrored)
{
    // A machine that does not tell is taken at its word.
    const std::uint64_t available = (model.availableMemory ? model.availableMemory() : std::nullopt)
                                        .value_or(std::numeric_limits<std::uint64_t>::max());
    const std::uint64_t need = geneticFitMemory(picked, mirrored);
    if (need <= available)
        return true;
    const std::size_t fitting = gridsThatFit(available, mirrored, picked);
    const std::string gradient = "fit the bay with \"Gradient\", which needs little memory.";
    model.ui->message(
        common::memoryShortText(need, available,
                                common::cformat("A \"Genetic\" fit of %zu GRIDs", picked),
                                fitting >= 2 ? common::cformat("Select at most about %zu GRIDs, or ",
                                                               fitting) + gradient
                                             : "Close other programs, or " + gradient),
        "Attention", common::MessageIcon::Warning);
    return false;
}

// Candidate i has the whole bay mass on picked GRID i, or half on it and half
// on its mirror (which the held masses stand for). The candidates are made a
// part at a time; false when the user stopped it.
bool seedPopulation(FitWorkspace& workspace, const Bay& bay, std::size_t pickedCount,
                    common::CoreUi& ui)
{
    const float seed = workspace.mirrored ? bay.mass / 2.0f : bay.mass;
    const std::size_t parts =
        partsFor(double(pickedCount) * double(workspace.records.size()), kMassesPerPart);
    const std::size_t perPart = (pickedCount + parts - 1) / parts;
    workspace.population.resize(pickedCount);
    ui.progressBegin(unsigned(parts));
    return runParts(ui, parts, [&](std::size_t part) {
        const std::size_t first = part * perPart;
        const std::size_t end = std::min(pickedCount, first + perPart);
        // Sized out of the threads' reach: running out of memory is told,
        // not a crash.
        for (std::size_t i = first; i < end; ++i)
            workspace.population[i].masses.assign(workspace.heldCount(), 0.0f);
#pragma omp parallel for schedule(dynamic, 8)
        for (std::ptrdiff_t i = std::ptrdiff_t(first); i < std::ptrdiff_t(end); ++i) {
            MassCandidate& candidate = workspace.population[std::size_t(i)];
            candidate.masses[std::size_t(i)] = seed;
            workspace.recompute(candidate);
        }
    });
}

// The fit on the prepared bay, its memory granted; nothing when the user
// stopped it.
std::optional<FitListing> fitPreparedBay(MassModel& model, std::size_t bayIndex, Bay& bay,
                                         const GeneticPlan& plan, std::size_t pickedCount,
                                         bool mirrored)
{
    common::StagedProgress stages(*model.ui, kStages);
    FitWorkspace workspace(bay.gridMasses, HingeLine{model.hingeA, model.hingeB}, mirrored);
    if (!seedPopulation(workspace, bay, pickedCount, stages))
        return std::nullopt;
    stages.nextStage();

    unsigned stage = 1;
    std::vector<bool> fitted;
    for (const QuantityStep& step : plan.steps) {
        if (stages.cancelRequested())
            return std::nullopt;
        const Outcome outcome = fitQuantity(stages, workspace, bay, step.quantity);
        if (outcome == Outcome::Cancelled)
            return std::nullopt;
        fitted.push_back(outcome == Outcome::Fitted);
        for (; stage <= step.progress; ++stage)
            stages.nextStage();
    }
    for (; stage < kSelectionStage; ++stage)
        stages.nextStage();
    const std::optional<MassCandidate> best = selectBestCandidate(workspace, bay, stages);
    if (!best)
        return std::nullopt;
    stages.nextStage();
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
    model.bays[bayIndex] = std::move(bay);
    return listing;
}

std::optional<FitListing> runGeneticFit(MassModel& model, const FitRequest& request,
                                        const GeneticPlan& plan)
{
    std::optional<Bay> prepared = prepareFit(model, plan.component, request);
    if (!prepared)
        return std::nullopt;
    const std::size_t pickedCount = request.gridIds.size();
    const bool mirrored = prepared->gridMasses.size() > pickedCount;
    if (!memoryAllows(model, pickedCount, mirrored))
        return std::nullopt;
    try {
        return fitPreparedBay(model, request.bayIndex, *prepared, plan, pickedCount, mirrored);
    } catch (const std::bad_alloc&) {
        // Another program took the memory meanwhile.
        model.ui->message(common::cformat("Not enough memory for a \"Genetic\" fit of %zu GRIDs.",
                                          pickedCount),
                          "Attention", common::MessageIcon::Warning);
        return std::nullopt;
    }
}

}  // namespace

// The records of the bay's copy and of the workspace, the population and
// the more of what a step or the search for the most even candidate take
// besides it. A candidate holds a mass per picked GRID, the mirror images'
// being the same.
std::uint64_t geneticFitMemory(std::size_t picked, bool mirrored)
{
    const std::size_t records = mirrored ? 2 * picked : picked;
    const auto threads = std::size_t(omp_get_max_threads());
    return 2 * records * sizeof(GridMass) + populationMemory(picked) +
           std::max(pairwiseStepMemory(picked, records, threads),
                    selectionMemory(picked, records, threads));
}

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
