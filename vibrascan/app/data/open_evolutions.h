#pragma once
// Opening modal evolution files, from the command line or a file dialog.

#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "common/core_ui.h"
#include "vibrascan/app/data/program_state.h"

namespace vibrascan {

enum class CommandLineRequest { Nothing, Workspace, Evolutions };

// A workspace when any argument holds ".vsw", else evolution files when any
// holds ".evm" or ".ev2" (letter case as written), else nothing.
CommandLineRequest commandLineRequest(const std::vector<std::string>& arguments);

struct OpenedEvolutions {
    std::vector<std::shared_ptr<EVM>> loaded;  // the new evolutions, in order
    bool stopped = false;                      // a file was missing or unreadable
};

// Loads each file in turn into `evolutions`, with the next Id, unless an
// evolution of the same file name is loaded already (the user is told). The
// files are all looked for first: when one is missing nothing is loaded. The
// first file that cannot be read is reported and ends the opening; the ones
// before it stay loaded. `statusText` shows a waiting text while the files are
// read and "Ready" whenever the opening ends.
OpenedEvolutions OpenEvols(EvolutionCollection& evolutions,
                           const std::vector<std::filesystem::path>& files, common::CoreUi& ui,
                           const std::function<void(std::string_view)>& statusText);

}  // namespace vibrascan
