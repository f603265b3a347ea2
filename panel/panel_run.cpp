#include "panel/panel_run.h"

#include <cmath>
#include <string>
#include <vector>

#include "common/text_format.h"
#include "model/aero_model_data.h"
#include "model/matrix_shape.h"
#include "panel/boundary_conditions.h"
#include "panel/influence_matrices.h"
#include "panel/mesh_size_check.h"
#include "panel/prescribed_motion.h"
#include "panel/run_log.h"
#include "panel/solver_arrays.h"
#include "panel/surface_mesh_reader.h"
#include "panel/surface_velocity.h"
#include "panel/wake_row_geometry.h"

namespace aero {

namespace {

const char* const caption = "Panel method";
constexpr double trimBalanceMass = 80.0;

bool refuse(AeroModelData& model, const std::string& why)
{
    model.ui->message(why, caption, common::MessageIcon::Warning);
    return false;
}

bool positive(float value)
{
    return value > 0.0f && std::isfinite(value);
}

// A 2-D run always lifts; a "Free Free" run trims lift against weight.
bool lifting(const DataBankChoices& choices)
{
    return choices.freeFree || !choices.panel3D;
}

bool selected(common::RunLog& log, const DataBankChoices& choices)
{
    if (!choices.panel3D && !choices.panel2D) {
        logRunStep(log, " - Select Panel 2D or 3D");
        return false;
    }
    if (!choices.prescribed && !choices.freeFree) {
        logRunStep(log, " - Select analysis");
        return false;
    }
    return true;
}

// A wake-row panel behind a thin surface follows its one trailing-edge panel
// on both sides.
void useOneTrailingEdgePanel(AeroModelData& model)
{
    const auto none = static_cast<std::uint32_t>(model.panels.size());
    for (WakePanel& wake : model.wakeRow) {
        if (wake.lowerPanel == none)
            wake.lowerPanel = wake.upperPanel;
        if (wake.upperPanel == none)
            wake.upperPanel = wake.lowerPanel;
    }
}

void computeAic(AeroModelData& model, common::RunLog& log, bool threeD)
{
    logRunStep(log, " - Compute AIC - STARTED");
    const auto withoutLength = updateWakeRowGeometry(model);
    if (!withoutLength.empty())
        logRunStep(log, common::cformat(" - %zu wake elements without length left out", withoutLength.size()));
    if (threeD) {
        computePanelAic3D(model);
        computeWakeInfluence3D(model);
        applyKuttaCondition3D(model);
    } else {
        computePanelAic2D(model);
        computeWakeInfluence2D(model);
        applyKuttaCondition2D(model);
    }
    logRunStep(log, " - Compute AIC - ENDED");
}

std::string tooManySteps(std::uint64_t needed, std::uint64_t laidOut)
{
    return "The run needs " + std::to_string(needed) + " time steps, but the wake was laid out for " +
           std::to_string(laidOut) + " when the mesh was read; press \"OK\" to read it again.";
}

void runHook(const std::function<void(AeroModelData&)>& hook, AeroModelData& model)
{
    if (hook)
        hook(model);
}

// Log lines kept back until they may be shown.
class HeldLines : public common::RunLog {
public:
    void append(const std::string& line) override { lines_.push_back(line); }
    void passTo(common::RunLog& log) const
    {
        for (const std::string& line : lines_)
            log.append(line);
    }

private:
    std::vector<std::string> lines_;
};

MarchSteps stepsOf(const AeroModelData& model)
{
    return {model.steadySteps, model.steadyTimeStep, model.unsteadySteps, model.unsteadyTimeStep};
}

void storeSteps(AeroModelData& model, const MarchSteps& steps)
{
    model.steadySteps = steps.steadySteps;
    model.steadyTimeStep = steps.steadyTimeStep;
    model.unsteadySteps = steps.unsteadySteps;
    model.unsteadyTimeStep = steps.unsteadyTimeStep;
}

}  // namespace

bool PanelRun::readModel(AeroModelData& model, common::RunLog& log, const std::filesystem::path& mesh,
                         const DataBankChoices& choices, const MarchSteps& steps)
{
    if (!selected(log, choices))
        return false;
    HeldLines readLog;
    logRunStep(readLog, " - Read Model - STARTED");
    const MarchSteps before = stepsOf(model);
    storeSteps(model, steps);

    SurfaceMeshNeeds needs;
    needs.wakeRow = lifting(choices);
    needs.trailingEdges = choices.panel3D ? TrailingEdges::Thick : TrailingEdges::Thin;
    const SurfaceMeshRead read = readSurfaceMesh(model, mesh, needs);
    if (!read) {
        storeSteps(model, before);
        return false;
    }
    // The model holds the new mesh from here on: a failure drops the one read before.
    meshRead_ = false;
    started3D_ = false;
    if (!read.reorientedWakeElements.empty())
        logRunStep(readLog, common::cformat(" - %zu wake elements turned to their trailing edge",
                                            read.reorientedWakeElements.size()));
    if (choices.panel3D && !sizePanelSolverArrays(model, true))
        return false;
    if (choices.panel2D) {
        if (!sizePanelSolverArrays(model, false))
            return false;
        useOneTrailingEdgePanel(model);
    }
    const bool buffered = withMemoryCheck(*model.ui, "the wake roll-up of the mesh", caption, [&] {
        nodePanels_ = makeNodePanelLists(model);
        rollUpWork_ = makeWakeRollUpWork(model);
        meshAsRead_ = {model.panels, model.wakeRow, model.shedWake, model.nodes, model.wakeNodes};
        axesAsRead_ = model.panelCord2rCards;
        return true;
    });
    if (!buffered)
        return false;
    readLog.passTo(log);
    runHook(hooks_.colourByType, model);
    logRunStep(log, " - Read Model - ENDED");
    meshRead_ = true;
    stepsMarched_ = 0;
    meshPath_ = mesh;
    readThreeD_ = choices.panel3D;
    sizedSteps_ = std::uint64_t{steps.steadySteps} + steps.unsteadySteps;
    if (const auto warning = meshSizeWarning(model.panels, model.nodes))
        model.ui->message(*warning, caption, common::MessageIcon::Warning);
    return true;
}

bool PanelRun::takeSteps(AeroModelData& model, const MarchSteps& steps, const DataBankChoices& choices)
{
    if (choices.panel3D && !choices.prescribed) {
        if (steps.steadySteps == 0)
            return refuse(model, "\"Number time step\" of \"TRIM - Steady\" is 0: a \"Free Free\" run trims on "
                                 "the steady steps and needs at least one.");
    } else if (steps.steadySteps == 0 && steps.unsteadySteps == 0) {
        return refuse(model, "\"Number time step\" of \"TRIM - Steady\" and of \"TRIM - Unsteady\" are 0: the "
                             "run has no time step to march.");
    }
    const struct {
        float value;
        const char* field;
    } timeSteps[] = {{steps.steadyTimeStep, "\"Time step [s]\" of \"TRIM - Steady\""},
                     {steps.unsteadyTimeStep, "\"Time step [s]\" of \"TRIM - Unsteady\""}};
    for (const auto& timeStep : timeSteps) {
        if (!positive(timeStep.value))
            return refuse(model, common::cformat("The %s must be a positive number of seconds; it is %g.",
                                                 timeStep.field, double(timeStep.value)));
    }
    const std::uint64_t all = std::uint64_t{steps.steadySteps} + steps.unsteadySteps;
    if (meshRead_ && all > sizedSteps_)
        return refuse(model, tooManySteps(all, sizedSteps_));
    storeSteps(model, steps);
    return true;
}

bool PanelRun::compute(AeroModelData& model, common::RunLog& log, const DataBankChoices& choices)
{
    if (!selected(log, choices))
        return false;
    if (!meshRead_)
        return refuse(model, "Read the surface mesh with \"OK\" before computing.");
    if (choices.panel3D != readThreeD_)
        return refuse(model, std::string("The mesh was read for a ") + (readThreeD_ ? "3-D" : "2-D") +
                                 " run; press \"OK\" to read it for this one.");
    if (lifting(choices) && model.wakeRow.empty())
        return refuse(model, "A \"Free Free\" run needs a wake row (CQUAD4 elements of PID 20) in the mesh.");
    prescribed_ = choices.prescribed;
    const bool moves = choices.panel3D ? prescribed_ : true;
    if (moves && !checkPrescribedMotion(model))
        return false;
    const std::uint32_t all = model.steadySteps + model.unsteadySteps;
    const double* band = choices.panel3D ? monitoredBand3D : monitoredBand2D;
    if (choices.panel3D) {
        const std::uint32_t steps = prescribed_ ? all : model.steadySteps;
        if (!readyToMarch(model, steps))
            return false;
        startFromMeshAsRead(model);
        model.trimMass = trimBalanceMass;
        model.lastStep = steps;
        cpHistory_ = CpHistory(model, band[0], band[1], model.unsteadySteps);
        started3D_ = true;
        return runPass(model, log, 1);
    }
    if (!readyToMarch(model, all))
        return false;
    startFromMeshAsRead(model);
    cpHistory_ = CpHistory(model, band[0], band[1], model.unsteadySteps);
    model.ui->progressBegin(all);
    for (model.currentStep = 0; model.currentStep < all; ++model.currentStep) {
        if (model.ui->cancelRequested() || !runStep2D(model, log))
            return false;
        stepsMarched_ = model.currentStep + 1;
        model.ui->progressStep();
        runHook(hooks_.stepEnded, model);
    }
    return true;
}

bool PanelRun::runPass(AeroModelData& model, common::RunLog& log, unsigned pass)
{
    if (!started3D_ || !meshRead_)
        return refuse(model, "Start the 3-D run with \"Compute\" before a further pass.");
    if (!readyToMarch(model, model.lastStep))
        return false;
    model.ui->progressBegin(model.lastStep);
    for (model.currentStep = 0; model.currentStep < model.lastStep; ++model.currentStep) {
        if (model.ui->cancelRequested())
            return false;
        log.append(common::cformat("%u - LOOP", pass));
        if (!runStep3D(model, log))
            return false;
        stepsMarched_ = model.currentStep + 1;
        model.ui->progressStep();
        runHook(hooks_.stepEnded, model);
    }
    return true;
}

void PanelRun::recordUnsteadyStep(AeroModelData& model)
{
    cpHistory_.record(model, model.currentStep - model.steadySteps);
}

// The vectors keep their sizes, so nothing is allocated. The influence
// matrices are filled whole at every step and need no reset.
void PanelRun::startFromMeshAsRead(AeroModelData& model)
{
    model.panels = meshAsRead_.panels;
    model.wakeRow = meshAsRead_.wakeRow;
    model.shedWake = meshAsRead_.shedWake;
    model.nodes = meshAsRead_.nodes;
    model.wakeNodes = meshAsRead_.wakeNodes;
    model.panelCord2rCards = axesAsRead_;
    for (alglib::real_1d_array* values : {&model.doublets, &model.previousDoublets, &model.sources})
        for (alglib::ae_int_t k = 0; k < values->length(); ++k)
            (*values)[k] = 0.0;
    stepsMarched_ = 0;
}

bool PanelRun::readyToMarch(AeroModelData& model, std::uint32_t steps)
{
    if (!positive(model.trueAirspeed))
        return refuse(model, "The panel method needs a positive true airspeed.");
    if (!positive(model.steadyTimeStep) || !positive(model.unsteadyTimeStep))
        return refuse(model, "The panel method needs positive steady and unsteady time steps.");
    if (steps > sizedSteps_)
        return refuse(model, tooManySteps(steps, sizedSteps_));
    return true;
}

bool PanelRun::runStep3D(AeroModelData& model, common::RunLog& log)
{
    log.append(common::cformat("%u - STEP", model.currentStep));
    if (model.currentStep >= model.steadySteps) {
        logRunStep(log, " - UpDate Panel - STARTED");
        recordUnsteadyStep(model);
        if (prescribed_)
            updatePanels(model);
        logRunStep(log, " - UpDate Panel - ENDED");
    }
    computeAic(model, log, true);
    logRunStep(log, " - Apply BC - STARTED");
    if (!applyBoundaryConditions3D(model))
        return false;
    logRunStep(log, " - Apply BC - ENDED");
    logRunStep(log, " - Compute Velocity - STARTED");
    computeSurfaceVelocity3D(model);
    logRunStep(log, " - Compute Velocity - ENDED");
    logRunStep(log, " - Compute Pressure - STARTED");
    runHook(hooks_.colourByCp, model);
    logRunStep(log, " - Compute Pressure - ENDED");
    logRunStep(log, " - Compute Boundary Layer - STARTED");
    computeNodeVelocities(model, nodePanels_);
    logRunStep(log, " - Compute Boundary Layer - ENDED");
    logRunStep(log, " - Wake rollup - STARTED");
    rollUpWake3D(model, rollUpWork_);
    logRunStep(log, " - Wake rollup - ENDED");
    return true;
}

bool PanelRun::runStep2D(AeroModelData& model, common::RunLog& log)
{
    log.append(common::cformat("%u - STEP", model.currentStep));
    if (model.currentStep >= model.steadySteps) {
        logRunStep(log, " - UpDate Panel - STARTED");
        recordUnsteadyStep(model);
        updatePanels(model);
        logRunStep(log, " - UpDate Panel - ENDED");
    }
    computeAic(model, log, false);
    logRunStep(log, " - Apply BC - STARTED");
    if (!applyBoundaryConditions2D(model))
        return false;
    logRunStep(log, " - Apply BC - ENDED");
    logRunStep(log, " - Compute Velocity - STARTED");
    computeSurfaceVelocity2D(model);
    logRunStep(log, " - Compute Velocity - ENDED");
    logRunStep(log, " - Compute Pressure - STARTED");
    logRunStep(log, " - Compute Pressure - ENDED");
    logRunStep(log, " - Wake rollup - STARTED");
    rollUpWake2D(model, rollUpWork_);
    logRunStep(log, " - Wake rollup - ENDED");
    return true;
}

}  // namespace aero
