#pragma once
// Between the windows and the workspace data: the plots and the explorer's
// descriptive items gathered for saving, and a read workspace's plots rebuilt
// once every series has been checked against the loaded evolutions.

#include <optional>

#include <QString>

#include "vibrascan/app/data/workspace_file.h"

namespace vibrascan {

class EvolutionCollection;
class ExplorerWindow;
class PlotWindow;

Workspace gatherWorkspace(const EvolutionCollection& evolutions, const PlotWindow& plots,
                          const ExplorerWindow& explorer);

// Why the workspace's plots cannot be built on these evolutions (a series
// naming an evolution or mode that is not loaded, a caption given twice or
// taken by a plot that stays), or nothing.
std::optional<QString> workspacePlotsProblem(const Workspace& workspace,
                                             const EvolutionCollection& evolutions,
                                             const PlotWindow& plots);

// The first plot section goes into the first plot, each further one into a
// new plot; each gets its node in the explorer. Checked first with
// workspacePlotsProblem.
void applyWorkspacePlots(const Workspace& workspace, const EvolutionCollection& evolutions,
                         PlotWindow& plots, ExplorerWindow& explorer);

}  // namespace vibrascan
