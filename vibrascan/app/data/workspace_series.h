#pragma once
// A workspace's series bound to modes. A series names its evolution by the
// position of the evolution's file in the workspace's own list, so it finds
// the same curve whatever was loaded before the workspace was opened and
// wherever its file then stands among the loaded evolutions.

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "vibrascan/app/data/program_state.h"
#include "vibrascan/app/data/workspace_file.h"

namespace vibrascan {

// Where a file that the workspace `workspaceFile` lists lies: a relative name is
// taken from the workspace's own folder, never from the working folder. The
// list holds names as text, which find their files as common::namedFile says
// (a workspace and its files copied from Windows as they were).
std::filesystem::path listedFile(const std::filesystem::path& workspaceFile, const std::string& listed);

// The loaded evolution read from `file`: the one of its name when it came from
// that same file; none when nothing of that name is loaded or another file of
// that name is.
std::shared_ptr<EVM> loadedEvolutionOf(const std::filesystem::path& file, const EvolutionCollection& evolutions);

struct WorkspaceModes {
    // For each plot of the workspace, the mode of each of its series; none
    // where the series was left out.
    std::vector<std::vector<std::shared_ptr<AeMode>>> plots;
    // Why, one line for each series left out.
    std::vector<std::string> leftOut;
};

// `files` holds, for each file of the workspace's list in order, the path it
// was looked for at (listedFile), and `listed` the evolution that stands for
// it, or none where it could not be loaded. A series whose file is not loaded,
// or whose mode position its evolution lacks, is left out, naming the path
// looked for; the others keep their own modes.
WorkspaceModes workspaceModes(const Workspace& workspace, const std::vector<std::filesystem::path>& files,
                              const std::vector<std::shared_ptr<EVM>>& listed);

// The message that tells the series left out: the first few, and how many
// more (a workspace of thirty missing files leaves thirty out).
std::string leftOutMessage(const std::vector<std::string>& leftOut);

}  // namespace vibrascan
