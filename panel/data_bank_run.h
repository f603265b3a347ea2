#pragma once
// "Compute" and "Veirfy" of the "Data Bank" tab without its controls: the
// march of the selected run, the "Free Free" trim between passes, and the
// result files beside the surface mesh.

#include <optional>

#include "common/core_ui.h"
#include "panel/panel_result_files.h"
#include "panel/panel_run.h"

namespace aero {

struct AeroModelData;

// Passes of a "Free Free" run before it stops untrimmed.
inline constexpr unsigned maxTrimPasses = 50;

// Runs "Compute" on the flight condition and motion the tab has stored in the
// model, with the step counts and time steps typed now (PanelRun::takeSteps;
// not looked at when no method is selected): with "Panel 3D" the march, with
// "Free Free" trimmed pass by pass (the whole mesh in angle of attack about
// CORD2R 100 until the lift equals the weight gravity x trimMass, the elevator
// panels about CORD2R 200 until the pitching moment vanishes, then one more
// pass over all steady and unsteady steps, and the trim angles in the log);
// with "Panel 2D" the one 2-D pass. Then writes the run's files into the folder
// of the mesh read last (WAKE.dat alone when no method is selected; a file
// with nothing to hold is not written) and ends the log with a line naming
// the files written and where. False when the run was refused or failed
// (nothing written), when the trim stopped at maxTrimPasses (said in the log
// and to the user; the files of the last pass are written) or the files could
// not be written. A cancel the user asks for (looked for before every time
// step) stops the march: false, without a word, nothing written, and the
// model and the run as they were before; so does a stop of the files' wait
// for another program that writes them, which says so. Its progress is one bar over the
// whole run, from zero to full, moved by the time steps of every pass; the
// trim passes, whose number is not known beforehand, each take half of what
// is left of the share planned for them.
bool computeDataBank(PanelRun& run, AeroModelData& model, common::RunLog& log, const DataBankChoices& choices,
                     const MarchSteps& steps, const CpFileOptions& output);

// What "Veirfy" shows of the unsteady sampling: the period 1/f, the samples
// per period 1/(f dt) and the periods n f dt of the unsteady steps; each is
// left out (nullopt) when a zero frequency or time step leaves it undefined.
struct SamplingCheck {
    std::optional<float> period;
    std::optional<float> pointsPerPeriod;
    std::optional<float> periods;
};

SamplingCheck checkSampling(float pitchFrequency, float unsteadyTimeStep, std::uint32_t unsteadySteps);

// "Veirfy": stores the pitch frequency, the unsteady time step and the unsteady
// step count and gives what the check shows. Fields left at 0 (or below), which
// leave nothing to check, are refused, all of them named in one message; the
// model then stays as it was.
std::optional<SamplingCheck> verifySampling(AeroModelData& model, float pitchFrequency, float unsteadyTimeStep,
                                            std::uint32_t unsteadySteps);

}  // namespace aero
