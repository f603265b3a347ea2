#include "ponderel/core/gradient_fit.h"

#include <algorithm>
#include <cmath>
#include <span>
#include <string>
#include <vector>

#include "common/text_format.h"
#include "ponderel/core/length_unit.h"
#include "ponderel/core/pairwise_step.h"

namespace ponderel {

namespace {

// In length units for the cg, relative for the hinge-line inertia: a
// quantity is corrected while off by more, and has converged once within the
// other.
constexpr float kCorrectionThreshold = 1e-5f;
constexpr float kConvergenceThreshold = 1e-4f;
// Squared distances whose spread is this small a share of the largest differ
// by the rounding of the GRIDs' coordinates only.
constexpr float kRoundingNoise = 1e-5f;
constexpr unsigned kProgressRange = 100;

enum class ExtraFactors {
    Inertias,     // after the cg factors: Ixx, Iyy, Izz towards their targets
    HingeInertia  // before the cg factors: Ihh towards its target
};

struct GradientPlan {
    BayComponent component;
    std::array<bool, 3> fittedAxes;  // cg components corrected and tested
    ExtraFactors extra;
};

// One weight per picked GRID, and the spread the factor divides them by.
struct Weights {
    std::vector<float> values;
    float spread = 0.0f;
};

// Offsets from the cg, which lies among them: each factor keeps the mass.
Weights offsets(std::vector<float> values)
{
    const auto [smallest, largest] = std::minmax_element(values.begin(), values.end());
    const float spread = *largest - *smallest;
    return {std::move(values), spread};
}

// Squared distances, measured from the smallest: each factor then lies between
// 1 and 1 + error, and the GRIDs nearest the axis keep their mass. Measured
// from zero, distances that nearly agree (a fuselage frame about its axis)
// made the factor many times the error, and one pass could take every mass
// below zero. Distances that agree up to rounding leave the factor out.
Weights aboveSmallest(std::vector<float> squares)
{
    const auto [smallest, largest] = std::minmax_element(squares.begin(), squares.end());
    const float low = *smallest;
    float spread = *largest - low;
    if (spread <= kRoundingNoise * *largest)
        spread = 0.0f;
    for (float& w : squares)
        w -= low;
    return {std::move(squares), spread};
}

// m x (1 + error x w / spread), left out when the weights all agree. A mass
// the factor would take below zero stays at zero: two such factors in a row
// would otherwise give it back, the larger the further it was pushed.
void applyFactor(float& mass, float error, const Weights& weights, std::size_t k)
{
    if (weights.spread != 0.0f)
        mass = std::max(mass * (1.0f + error * weights.values[k] / weights.spread), 0.0f);
}

float square(float v)
{
    return v * v;
}

// (target - value) / target; none without a target.
float relativeError(float target, float value)
{
    return target == 0.0f ? 0.0f : (target - value) / target;
}

const char* const kAxisNames[] = {"X", "Y", "Z"};
const char* const kInertiaNames[] = {"Ixx", "Iyy", "Izz"};

std::array<float, 3> inertiaTargets(const Bay& bay)
{
    return {bay.ixx, bay.iyy, bay.izz};
}

class GradientRun {
public:
    GradientRun(const GradientPlan& plan, MassModel& model, Bay& bay, std::size_t pickedCount)
        : plan_(plan),
          ui_(*model.ui),
          bay_(bay),
          pickedCount_(pickedCount),
          workspace_(bay.gridMasses, HingeLine{model.hingeA, model.hingeB}),
          candidate_(workspace_.population.emplace_back()),
          lengthUnit_(lengthUnit(std::span(bay.gridMasses).first(pickedCount)))
    {
        for (std::size_t k = 0; k < pickedCount; ++k)
            hingeDistances_.push_back(
                float(squaredHingeDistance(workspace_.records[k], workspace_.hinge)));
        const float start = bay.mass / float(bay.gridMasses.size());
        candidate_.masses.assign(bay.gridMasses.size(), start);
        workspace_.recompute(candidate_);
    }

    // False when the user stopped the run.
    bool run()
    {
        ui_.progressBegin(kProgressRange);
        unsigned progress = 0;
        int pass = 0;
        int retries = 0;
        bool done = false;
        while (!done) {
            if (ui_.cancelRequested())
                return false;
            ++pass;
            ++passesDone_;
            if (!runPass()) {
                fillProgress(progress);
                ui_.message(noMassLeftText(), "Warning!", common::MessageIcon::Warning);
                return true;
            }
            done = converged();
            if (pass > kGradientPassesPerQuestion)
                done = askToContinue(retries, pass) || done;
            if (progress == kProgressRange) {
                ui_.progressBegin(kProgressRange);
                progress = 0;
            }
            ui_.progressStep();
            ++progress;
        }
        fillProgress(progress);
        return true;
    }

    const MassCandidate& result() const { return candidate_; }

    // The centre of gravity within kConvergenceThreshold length units of its
    // target on every fitted axis.
    bool cgConverged() const
    {
        for (std::size_t a = 0; a < 3; ++a) {
            if (plan_.fittedAxes[a] && !cgAxisConverged(a))
                return false;
        }
        return true;
    }

    // The cg and, for a control surface, the hinge-line inertia.
    bool converged() const { return cgConverged() && hingeInertiaConverged(); }

    // What the run has not met yet, each with its value, its target and by
    // how much: the cg components and the hinge-line inertia it still works
    // on, and the inertias outside their tolerances as the listing shows them.
    std::vector<std::string> unmetDetails() const
    {
        std::vector<std::string> lines;
        const std::array<float, 3> error = cgErrors();
        for (std::size_t a = 0; a < 3; ++a) {
            if (plan_.fittedAxes[a] && !cgAxisConverged(a))
                lines.push_back(common::cformat("CG %s %.4f for %.4f: %.4f off", kAxisNames[a],
                                                double(candidate_.cg[a]), double(bay_.cg[a]),
                                                double(std::fabs(error[a]))));
        }
        if (!hingeInertiaConverged())
            lines.push_back(common::cformat(
                "Ihh %.3f for %.3f: Error %.2f %%", double(candidate_.hingeInertia),
                double(bay_.ihhTarget),
                double(inertiaErrorPercent(bay_.ihhTarget, candidate_.hingeInertia))));
        for (std::size_t a : missedInertias())
            lines.push_back(common::cformat(
                "%s %.3f for %.3f: Error %.1f %%, tolerance %.1f %%", kInertiaNames[a],
                double(candidate_.inertia[a]), double(inertiaTargets(bay_)[a]),
                double(inertiaErrorPercent(inertiaTargets(bay_)[a], candidate_.inertia[a])),
                double(bay_.tolerance[a])));
        return lines;
    }

    // What the bay is told its distribution misses: "CG" off by more than the
    // convergence threshold, and each inertia or Ihh the listing shows outside
    // its tolerance (Ihh has none).
    std::vector<std::string> missedNames() const
    {
        std::vector<std::string> names;
        if (!cgConverged())
            names.push_back("CG");
        if (plan_.extra == ExtraFactors::HingeInertia &&
            !metAsShown(bay_.ihhTarget, candidate_.hingeInertia, 0.0f))
            names.push_back("Ihh");
        for (std::size_t a : missedInertias())
            names.push_back(kInertiaNames[a]);
        return names;
    }

private:
    // The bar counts the passes round and round; a run that ends shows it full.
    void fillProgress(unsigned progress)
    {
        for (; progress < kProgressRange; ++progress)
            ui_.progressStep();
    }

    bool cgAxisConverged(std::size_t a) const
    {
        return std::fabs(cgErrors()[a]) < kConvergenceThreshold * lengthUnit_;
    }

    bool hingeInertiaConverged() const
    {
        return plan_.extra != ExtraFactors::HingeInertia ||
               std::fabs(hingeInertiaError()) < kConvergenceThreshold;
    }

    // The axes of the inertias the run follows whose error the listing shows
    // outside the tolerance.
    std::vector<std::size_t> missedInertias() const
    {
        std::vector<std::size_t> axes;
        if (plan_.extra != ExtraFactors::Inertias)
            return axes;
        const std::array<float, 3> targets = inertiaTargets(bay_);
        for (std::size_t a = 0; a < 3; ++a) {
            if (!metAsShown(targets[a], candidate_.inertia[a], bay_.tolerance[a]))
                axes.push_back(a);
        }
        return axes;
    }

    float hingeInertiaError() const
    {
        return relativeError(bay_.ihhTarget, candidate_.hingeInertia);
    }

    std::string noMassLeftText() const
    {
        if (!(bay_.mass > 0.0f))
            return common::cformat("Bay %d has no mass to spread over its GRIDs.", bay_.id);
        return common::cformat(
            "Bay %d: on the way to the centre of gravity (%.4f, %.4f, %.4f) no picked GRID "
            "kept any mass; the target lies too far from where the picked GRIDs hold the "
            "mass. The fit stops with the masses of the pass before.",
            bay_.id, double(bay_.cg[0]), double(bay_.cg[1]), double(bay_.cg[2]));
    }

    std::string givenUpText() const
    {
        std::string text = common::cformat("Given up after %d passes:", passesDone_);
        if (!cgConverged())
            text += common::cformat(" the centre of gravity is not within %g of its target",
                                    double(kConvergenceThreshold * lengthUnit_));
        if (!hingeInertiaConverged())
            text += common::cformat("%s Ihh is not within %g %% of its target",
                                    cgConverged() ? "" : ",",
                                    double(100.0f * kConvergenceThreshold));
        return text + ".";
    }

    // True when the run is to end.
    bool askToContinue(int& retries, int& pass)
    {
        // Asked also when this very pass met everything: then nothing is listed.
        std::string question = "Continue!\n";
        const std::vector<std::string> unmet = unmetDetails();
        if (!unmet.empty())
            question += common::cformat("Not met after %d passes:\n", passesDone_);
        for (const std::string& line : unmet)
            question += line + "\n";
        const common::Answer answer = ui_.ask(question, "Warning!", common::Buttons::RetryCancel);
        if (answer != common::Answer::Retry)
            return true;
        if (++retries >= kMaxGradientRetries) {
            ui_.message(givenUpText(), "Warning!", common::MessageIcon::Warning);
            return true;
        }
        pass = 0;
        return false;
    }

    std::array<float, 3> cgErrors() const
    {
        return {bay_.cg[0] - candidate_.cg[0], bay_.cg[1] - candidate_.cg[1],
                bay_.cg[2] - candidate_.cg[2]};
    }

    bool needsCorrection(const std::array<float, 3>& error) const
    {
        for (std::size_t a = 0; a < 3; ++a) {
            if (plan_.fittedAxes[a] && std::fabs(error[a]) > kCorrectionThreshold * lengthUnit_)
                return true;
        }
        return plan_.extra == ExtraFactors::HingeInertia &&
               std::fabs(hingeInertiaError()) > kCorrectionThreshold;
    }

    // False, with the masses of the pass's start, when nothing is left to rescale.
    bool runPass()
    {
        const std::vector<float> start = candidate_.masses;
        const std::array<float, 3> error = cgErrors();
        const float sum = needsCorrection(error) ? correctMasses(error)
                                                 : totalMass(candidate_.masses);
        if (!(sum > 0.0f) || !std::isfinite(sum)) {
            candidate_.masses = start;
            workspace_.recompute(candidate_);
            return false;
        }
        const float scale = bay_.mass / sum;
        for (float& m : candidate_.masses)
            m *= scale;
        workspace_.recompute(candidate_);
        return true;
    }

    // Applies the factors to the picked GRIDs (their mirrors follow) and
    // returns the new total.
    float correctMasses(const std::array<float, 3>& error)
    {
        const std::span<const GridMass> records(workspace_.records);
        std::array<std::vector<float>, 3> offset;  // GRID minus cg
        std::array<std::vector<float>, 3> arm;     // squared distance from the axis through cg
        for (std::size_t k = 0; k < pickedCount_; ++k) {
            const GridMass& r = records[k];
            const float d[3] = {r.x - candidate_.cg[0], r.y - candidate_.cg[1],
                                r.z - candidate_.cg[2]};
            for (std::size_t a = 0; a < 3; ++a)
                offset[a].push_back(d[a]);
            arm[0].push_back(square(d[1]) + square(d[2]));
            arm[1].push_back(square(d[0]) + square(d[2]));
            arm[2].push_back(square(d[0]) + square(d[1]));
        }
        std::array<Weights, 3> offsetWeights, armWeights;
        for (std::size_t a = 0; a < 3; ++a) {
            offsetWeights[a] = offsets(std::move(offset[a]));
            armWeights[a] = aboveSmallest(std::move(arm[a]));
        }
        const Weights hingeWeights = aboveSmallest(hingeDistances_);
        const float hingeError = hingeInertiaError();
        const std::array<float, 3> targets = inertiaTargets(bay_);
        std::array<float, 3> inertiaError{};
        for (std::size_t a = 0; a < 3; ++a)
            inertiaError[a] = relativeError(targets[a], candidate_.inertia[a]);

        const bool mirrored = records.size() > pickedCount_;
        float sum = 0.0f;
        for (std::size_t k = 0; k < pickedCount_; ++k) {
            float m = candidate_.masses[k];
            if (plan_.extra == ExtraFactors::HingeInertia)
                applyFactor(m, hingeError, hingeWeights, k);
            for (std::size_t a = 0; a < 3; ++a) {
                if (plan_.fittedAxes[a])
                    applyFactor(m, error[a] / lengthUnit_, offsetWeights[a], k);
            }
            if (plan_.extra == ExtraFactors::Inertias) {
                for (std::size_t a = 0; a < 3; ++a)
                    applyFactor(m, inertiaError[a], armWeights[a], k);
            }
            candidate_.masses[k] = m;
            if (mirrored) {
                candidate_.masses[pickedCount_ + k] = m;
                sum += 2.0f * m;
            } else {
                sum += m;
            }
        }
        return sum;
    }

    const GradientPlan& plan_;
    common::CoreUi& ui_;
    Bay& bay_;
    std::size_t pickedCount_;
    FitWorkspace workspace_;
    MassCandidate& candidate_;
    float lengthUnit_;
    std::vector<float> hingeDistances_;  // squared, of the picked GRIDs
    int passesDone_ = 0;
};

std::optional<FitListing> runGradientFit(MassModel& model, const FitRequest& request,
                                         const GradientPlan& plan)
{
    std::optional<Bay> prepared = prepareFit(model, plan.component, request);
    if (!prepared)
        return std::nullopt;
    Bay& bay = *prepared;
    GradientRun run(plan, model, bay, request.gridIds.size());
    if (!run.run())
        return std::nullopt;
    const MassCandidate& result = run.result();
    bay.unconverged = run.missedNames();

    keepFitResult(bay, result);
    FitListing listing = listFitResults(bay, result);
    model.bays[request.bayIndex] = std::move(bay);
    return listing;
}

}  // namespace

std::optional<FitListing> fitWingGradient(MassModel& model, const FitRequest& request)
{
    static const GradientPlan plan{BayComponent::Wing, {true, true, true}, ExtraFactors::Inertias};
    return runGradientFit(model, request, plan);
}

std::optional<FitListing> fitFuselageGradient(MassModel& model, const FitRequest& request)
{
    // Every mirror keeps its GRID's mass, so cg y stays at 0 and is not fitted.
    static const GradientPlan plan{BayComponent::Fuselage, {true, false, true},
                                   ExtraFactors::Inertias};
    return runGradientFit(model, request, plan);
}

std::optional<FitListing> fitVFinGradient(MassModel& model, const FitRequest& request)
{
    static const GradientPlan plan{BayComponent::VFin, {true, false, true},
                                   ExtraFactors::Inertias};
    return runGradientFit(model, request, plan);
}

std::optional<FitListing> fitIhhGradient(MassModel& model, const FitRequest& request)
{
    static const GradientPlan plan{BayComponent::Ihh, {true, true, true},
                                   ExtraFactors::HingeInertia};
    return runGradientFit(model, request, plan);
}

}  // namespace ponderel
