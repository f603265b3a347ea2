#pragma once
// Between the windows and the workspace data: the plots and the explorer's
// descriptive items gathered for saving, and a read workspace's plots rebuilt
// with the modes its series were bound to.

#include <optional>
#include <string>

#include <QString>
#include <QStringList>

#include "vibrascan/app/data/workspace_file.h"
#include "vibrascan/app/data/workspace_series.h"

namespace vibrascan {

class EvolutionCollection;
class ExplorerWindow;
class PlotWindow;

Workspace gatherWorkspace(const EvolutionCollection& evolutions, const PlotWindow& plots,
                          const ExplorerWindow& explorer);

// What the session holds that its user may want to keep, as a text to compare
// with an earlier one: all that a saved workspace keeps, but the header's left
// edge, which the plot places anew at every resize; and the reference speeds
// and damping lines of every plot, which a workspace does not keep but which
// are work all the same.
std::string sessionContent(const EvolutionCollection& evolutions, const PlotWindow& plots,
                           const ExplorerWindow& explorer);

// Why the workspace's plots cannot be built beside the plots that stay (a
// caption given twice or taken by one of them), or nothing.
std::optional<QString> workspaceCaptionProblem(const Workspace& workspace, const PlotWindow& plots);

// The first plot section goes into the first plot, each further one into a
// new plot; each gets its node in the explorer. A series gets its mode from
// `modes`; one left out there is not made. Checked first with
// workspaceCaptionProblem. A text box whose rich text cannot be read keeps its
// text; the result says which, and why.
QStringList applyWorkspacePlots(const Workspace& workspace, const WorkspaceModes& modes, PlotWindow& plots,
                                ExplorerWindow& explorer);

}  // namespace vibrascan
