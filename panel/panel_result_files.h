#pragma once
// The result files of a panel-method run, written beside the surface mesh:
// "BoundaryLayer.dat" (node velocities), "CP.dat" (panel pressures or their
// harmonics), "Nastran_CP.dat" (the pressures as PLOAD2 cards) and "WAKE.dat"
// (wake and surface nodes as GRID cards). No headers. The cards keep their
// fixed fields; BoundaryLayer.dat and CP.dat are tables read by white space,
// whose numbers keep their printf form and never run into each other.

#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

#include "common/core_ui.h"

namespace aero {

struct AeroModelData;
class CpHistory;

// What the tab's output controls say when the files are written.
struct CpFileOptions {
    bool cp = false;                     // "CP" ticked
    std::int64_t unsteadyStepsField = 0;  // "Number time step" of the unsteady motion
    int periods = 0;                     // "Number of period"
    int pointsPerPeriod = 0;             // "Number of point per period"
};

enum class PanelRunKind { None, ThreeD, TwoD };

// One line a mesh node: index, position, velocity and scaled velocity.
std::string boundaryLayerText(const AeroModelData& model);

// The harmonic block (with "CP", at least three periods and samples left
// after the first period; otherwise a log line says why it is left out) and
// the steady block (with "CP" and no unsteady steps).
std::string cpText(const AeroModelData& model, const CpHistory& history, const CpFileOptions& options,
                   PanelRunKind kind, common::RunLog& log);

// With "CP", one PLOAD2 card of load set 1 a body panel: the Cp itself.
std::string nastranCpText(const AeroModelData& model, bool cp);

// GRID cards of the wake nodes (ids from 100000) and of the mesh nodes (ids
// from 1) at their current physical positions. The wake nodes are those of
// the rows a march of `stepsMarched` time steps has placed: stepsMarched + 1
// rows, the first on the wake row's downstream edge; the rows laid out for
// further steps hold no position yet.
std::string wakeText(const AeroModelData& model, std::uint32_t stepsMarched);

// The files one run wrote, by name in writing order.
struct PanelFilesWritten {
    std::vector<std::string> names;
    bool failed = false;  // a file could not be written
};

// Writes the files of the run kind into `folder`, all of them or none, so
// that the folder never holds the files of two runs mixed; WAKE.dat with the
// wake of `stepsMarched` time steps (wakeText). A file with nothing to hold
// (CP.dat and Nastran_CP.dat without "CP", CP.dat when neither of its blocks
// applies) is not written, so an earlier run's file of that name stays as it
// was; the log says why. When one cannot be written, none is: the user and
// the log are told, and an earlier run's files stay as they were.
PanelFilesWritten writePanelResultFiles(const AeroModelData& model, const std::filesystem::path& folder,
                                        PanelRunKind kind, const CpHistory& history, const CpFileOptions& options,
                                        std::uint32_t stepsMarched, common::RunLog& log);

}  // namespace aero
