#pragma once
// The panel-method run of the "Data Bank" tab without its controls: reading the
// model ("OK") and marching the time steps ("Compute") in the tab's order,
// every step logged as a STARTED / ENDED pair, so that whole runs can be made
// headless and the tab only drives them.

#include <cstdint>
#include <filesystem>
#include <functional>

#include "common/core_ui.h"
#include "model/model_cards.h"
#include "panel/cp_history.h"
#include "panel/node_velocities.h"
#include "panel/wake_layout.h"
#include "panel/wake_rollup.h"

namespace aero {

struct AeroModelData;

// The tab's selections.
struct DataBankChoices {
    bool panel3D = false;     // "Panel 3D"
    bool panel2D = false;     // "Panel 2D"
    bool prescribed = false;  // "Prescribed "
    bool freeFree = false;    // "Free Free"
};

// The step counts and time steps that "OK" stores before the mesh is read.
struct MarchSteps {
    std::uint32_t steadySteps = 0;
    float steadyTimeStep = 0.0f;
    std::uint32_t unsteadySteps = 0;
    float unsteadyTimeStep = 0.0f;
};

// Steps of the march that the views provide; an empty one is passed over.
struct PanelRunHooks {
    std::function<void(AeroModelData&)> colourByType;  // after a read
    std::function<void(AeroModelData&)> colourByCp;    // "Compute Pressure"
    std::function<void(AeroModelData&)> stepEnded;     // after every time step
};

class PanelRun {
public:
    explicit PanelRun(PanelRunHooks hooks = {}) : hooks_(std::move(hooks)) {}

    // "OK": stores the steps, reads the surface mesh for the selected run and
    // sizes the solver arrays. A 3-D run needs the panels of both surfaces at
    // every wake-row element, a 2-D run a thin surface, and a lifting run (2-D
    // or "Free Free") a wake row. A mesh too large to be in metres is read, and
    // the user is warned (meshSizeWarning). False when nothing was selected
    // (logged) or the mesh was refused (told to the user): the model, the mesh
    // read before and the log then stay as they were, as the log lines of the
    // read reach `log` only once it has succeeded.
    bool readModel(AeroModelData& model, common::RunLog& log, const std::filesystem::path& mesh,
                   const DataBankChoices& choices, const MarchSteps& steps);

    // "Compute" takes the step counts and time steps typed at that moment. A
    // run with no step to march (no steady step for "Free Free", which trims
    // on them; none at all otherwise) and a time step that is not positive are
    // refused naming the field, and so are more steps in all than the wake was
    // laid out for at the last read (a shorter run fits); refused, the model
    // keeps the steps it had.
    bool takeSteps(AeroModelData& model, const MarchSteps& steps, const DataBankChoices& choices);

    // "Compute", on the flight condition the tab has stored in the model,
    // from the mesh as read: an earlier run's wake, trim turns and motion are
    // dropped, so the same inputs give the same results. With "Panel 3D" the
    // first pass (LOOP 1): steadySteps steps, or with "Prescribed "
    // steadySteps + unsteadySteps; with "Panel 2D" alone all steady and
    // unsteady steps. Refused, with a message, before a successful
    // read, for another dimension than the one read, for a speed or time step
    // that is not positive, for more steps than the wake was read for, and,
    // when the surface moves (3-D "Prescribed ", every 2-D run), for a motion
    // that cannot be made; false too when a step fails, and when the user
    // cancels (looked for before every time step).
    bool compute(AeroModelData& model, common::RunLog& log, const DataBankChoices& choices);

    // Every time step advances the model's progress by one, from zero at the
    // start of each pass; the Cp of the monitored panels (cpHistory) is
    // recorded at the start of every unsteady step.

    // A further 3-D pass of lastStep steps on the current geometry (a trim
    // iteration of "Free Free"), numbered `pass` in the log. Needs a 3-D
    // compute before it.
    bool runPass(AeroModelData& model, common::RunLog& log, unsigned pass);

    // The mesh of the last successful read (empty before one).
    const std::filesystem::path& meshPath() const { return meshPath_; }
    bool hasMesh() const { return meshRead_; }
    // Time steps of the last pass marched since the mesh was read or the last
    // "Compute" began: the wake holds that many rows of shed panels.
    std::uint32_t stepsMarched() const { return stepsMarched_; }
    bool readForThreeD() const { return readThreeD_; }
    const CpHistory& cpHistory() const { return cpHistory_; }

private:
    bool readyToMarch(AeroModelData& model, std::uint32_t steps);
    bool runStep3D(AeroModelData& model, common::RunLog& log);
    bool runStep2D(AeroModelData& model, common::RunLog& log);

    void recordUnsteadyStep(AeroModelData& model);
    void startFromMeshAsRead(AeroModelData& model);

    PanelRunHooks hooks_;
    CpHistory cpHistory_;
    std::filesystem::path meshPath_;
    NodePanelLists nodePanels_;
    WakeRollUpWork rollUpWork_;
    // The mesh, its wake and its axes as the read left them.
    PanelMesh meshAsRead_;
    std::vector<Cord2rCard> axesAsRead_;
    std::uint32_t stepsMarched_ = 0;
    bool meshRead_ = false;
    bool readThreeD_ = false;
    std::uint64_t sizedSteps_ = 0;  // steady + unsteady steps the wake was laid out for
    bool started3D_ = false;
    bool prescribed_ = false;
};

}  // namespace aero
