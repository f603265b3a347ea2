#include "panel/data_bank_run.h"

#include <algorithm>
#include <cmath>
#include <optional>

#include "common/staged_progress.h"
#include "common/text_format.h"
#include "model/aero_model_data.h"
#include "panel/free_free_trim.h"
#include "panel/march_state.h"
#include "panel/panel_loads.h"
#include "panel/run_log.h"
#include "panel/run_progress.h"
#include "panel/trim_rotation.h"

namespace aero {

namespace {

constexpr std::uint32_t angleOfAttackAxisId = 100;
constexpr std::uint32_t elevatorAxisId = 200;
constexpr std::uint32_t zAxis = 2;
constexpr std::int32_t wholeMesh = 0;
constexpr std::int32_t elevatorGroup = 2;

bool turn(AeroModelData& model, const TrimRotation& rotation)
{
    switch (rotation.axis) {
    case TrimAxis::AngleOfAttack:
        return rotatePanelGroup(model, angleOfAttackAxisId, zAxis, rotation.angle, wholeMesh);
    case TrimAxis::Elevator:
        return rotatePanelGroup(model, elevatorAxisId, zAxis, rotation.angle, elevatorGroup);
    case TrimAxis::None:
        break;
    }
    return true;
}

enum class TrimOutcome { Trimmed, Untrimmed, Failed };

// How a "Free Free" run shares the bar by time steps: a first pass over the
// steady steps, trim passes of as many, and a last pass over all steps. The
// number of trim passes is not known beforehand: each takes half of what is
// left of the share planned for this many of them.
constexpr unsigned plannedTrimPasses = 4;

struct TrimShares {
    unsigned firstPassEnd;
    unsigned trimEnd;
};

TrimShares trimShares(const AeroModelData& model)
{
    const double steady = model.steadySteps;
    const double trimmed = steady * (1 + plannedTrimPasses);
    const double all = trimmed + steady + model.unsteadySteps;
    const auto share = [all](double steps) { return static_cast<unsigned>(RunProgress::barSteps * steps / all); };
    return {share(steady), share(trimmed)};
}

constexpr double degreesPerRadian = 57.29577951308232;

// The angle of attack is the typed one plus the turn of the whole mesh.
void logTrimAngles(common::RunLog& log, const AeroModelData& model, const FreeFreeTrim& trim, bool trimmed)
{
    const double angleOfAttack = double(model.angleOfAttack) + trim.alpha;
    logRunStep(log, common::cformat(" - %s angle of attack %.6f rad (%.4f deg), elevator %.6f rad (%.4f deg)",
                                    trimmed ? "Trimmed:" : "Untrimmed, last", angleOfAttack,
                                    angleOfAttack * degreesPerRadian, trim.delta, trim.delta * degreesPerRadian));
}

// Passes 2, 3, ... after the first, each preceded by one trim step, until
// the pass over all steps that follows convergence has run.
TrimOutcome trimFreeFree(PanelRun& run, AeroModelData& model, common::RunLog& log, FreeFreeTrim& trim,
                         RunProgress& progress, unsigned trimEnd)
{
    for (unsigned pass = 2;; ++pass) {
        if (trim.converged)
            return TrimOutcome::Trimmed;
        if (pass > maxTrimPasses) {
            const std::string text = common::cformat(" - Trim not converged after %u passes", maxTrimPasses);
            logRunStep(log, text);
            model.ui->message("The \"Free Free\" trim stopped untrimmed after " + std::to_string(maxTrimPasses) +
                                  " passes; the files hold the last pass.",
                              "Panel method", common::MessageIcon::Warning);
            return TrimOutcome::Untrimmed;
        }
        integratePanelLoads(model);
        const auto lift = static_cast<float>(model.panelLoads[2]);
        const auto moment = static_cast<float>(model.panelLoads[4]);
        if (!std::isfinite(lift) || !std::isfinite(moment)) {
            model.ui->message("The \"Free Free\" trim stopped: the panel loads are not finite.", "Panel method",
                              common::MessageIcon::Error);
            return TrimOutcome::Failed;
        }
        const TrimRotation rotation = nextTrimStep(trim, lift, moment, double(model.gravity) * model.trimMass);
        if (!turn(model, rotation))
            return TrimOutcome::Failed;
        if (trim.converged) {
            model.lastStep = model.steadySteps + model.unsteadySteps;
            progress.nextPass(RunProgress::barSteps);
        } else {
            progress.nextPass(progress.position() + (trimEnd - std::min(trimEnd, progress.position())) / 2);
        }
        if (!run.runPass(model, log, pass))
            return TrimOutcome::Failed;
    }
}

// "BoundaryLayer.dat, WAKE.dat", or "no result file".
std::string writtenText(const std::vector<std::string>& names)
{
    std::string text;
    for (const std::string& name : names)
        text += (text.empty() ? "" : ", ") + name;
    return text.empty() ? "no result file" : text;
}

PanelRunKind kindOf(const DataBankChoices& choices)
{
    if (choices.panel3D)
        return PanelRunKind::ThreeD;
    return choices.panel2D ? PanelRunKind::TwoD : PanelRunKind::None;
}

// The march of a run of a method, trimmed for "Free Free", on one bar; false
// when it failed or was stopped. `complete` is false when the trim stopped
// untrimmed.
bool march(PanelRun& run, AeroModelData& model, common::RunLog& log, const DataBankChoices& choices,
           const MarchSteps& steps, PanelRunKind kind, bool& complete)
{
    RunProgress progress(*model.ui);
    const common::BoundUi bound(model.ui, progress);
    if (!run.takeSteps(model, steps, choices))
        return false;
    const bool trims = kind == PanelRunKind::ThreeD && !choices.prescribed;
    const TrimShares shares = trims ? trimShares(model) : TrimShares{RunProgress::barSteps, RunProgress::barSteps};
    progress.nextPass(trims ? shares.firstPassEnd : RunProgress::barSteps);
    if (!run.compute(model, log, choices))
        return false;
    if (trims) {
        FreeFreeTrim trim;
        const TrimOutcome outcome = trimFreeFree(run, model, log, trim, progress, shares.trimEnd);
        if (outcome == TrimOutcome::Failed)
            return false;
        complete = outcome == TrimOutcome::Trimmed;
        logTrimAngles(log, model, trim, complete);
    }
    // A trim stopped on its bound ends short of the part planned for the last pass.
    progress.finish();
    return true;
}

}  // namespace

bool computeDataBank(PanelRun& run, AeroModelData& model, common::RunLog& log, const DataBankChoices& choices,
                     const MarchSteps& steps, const CpFileOptions& output)
{
    const PanelRunKind kind = kindOf(choices);
    if (kind == PanelRunKind::None && !run.hasMesh()) {
        logRunStep(log, " - Select Panel 2D or 3D");
        return false;
    }
    // A stop the user asked for, in the march or in the files' wait for
    // another writer, gives back what the run changed.
    std::optional<PanelRun> runBefore;
    std::optional<MarchState> modelBefore;
    if (kind != PanelRunKind::None) {
        runBefore.emplace(run);
        modelBefore.emplace(model);
    }
    const auto stopped = [&] {
        if (runBefore && model.ui->cancelRequested()) {
            run = *runBefore;
            modelBefore->restore(model);
        }
        return false;
    };
    bool complete = true;
    if (kind != PanelRunKind::None && !march(run, model, log, choices, steps, kind, complete))
        return stopped();
    const std::filesystem::path folder = run.meshPath().parent_path();
    const PanelFilesWritten written =
        writePanelResultFiles(model, folder, kind, run.cpHistory(), output, run.stepsMarched(), log);
    logRunStep(log, " - Run ENDED - " + writtenText(written.names) + " written in " + folder.string());
    if (written.failed)
        return stopped();
    return complete;
}

SamplingCheck checkSampling(float pitchFrequency, float unsteadyTimeStep, std::uint32_t unsteadySteps)
{
    SamplingCheck check;
    float p = 0.0f;
    if (pitchFrequency != 0.0f) {
        p = 1.0f / pitchFrequency;
        check.period = p;
    }
    if (unsteadyTimeStep != 0.0f) {
        p = p / unsteadyTimeStep;
        check.pointsPerPeriod = p;
    }
    if (p == 0.0f)
        return check;
    check.periods = static_cast<float>(unsteadySteps) / p;
    return check;
}

std::optional<SamplingCheck> verifySampling(AeroModelData& model, float pitchFrequency, float unsteadyTimeStep,
                                            std::uint32_t unsteadySteps)
{
    std::string unset;
    const auto need = [&unset](bool set, const char* field) {
        if (!set)
            unset += std::string("\n\"") + field + "\"";
    };
    need(pitchFrequency > 0.0f, "Pitch rate [PITCH] Frequency");
    need(unsteadyTimeStep > 0.0f, "Time step [s] (unsteady)");
    need(unsteadySteps > 0, "Number time step (unsteady)");
    if (!unset.empty()) {
        model.ui->message("\"Veirfy\" needs a value above 0 in:" + unset, "Panel method",
                          common::MessageIcon::Warning);
        return std::nullopt;
    }
    model.pitchFrequency = pitchFrequency;
    model.unsteadyTimeStep = unsteadyTimeStep;
    model.unsteadySteps = unsteadySteps;
    return checkSampling(pitchFrequency, unsteadyTimeStep, unsteadySteps);
}

}  // namespace aero
