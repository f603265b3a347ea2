#pragma once
// Writing a result file whole: either all of it replaces the old file, or the
// old file stays and the user is told why.

#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

#include "common/core_ui.h"

namespace ponderel {

bool writeOutputFile(common::CoreUi& ui, const std::filesystem::path& path, std::string_view text);

// "bay 2" or "bays 2, 5": the bays a message about a written file names.
std::string bayList(const std::vector<int>& ids);

// GRID ids as a message lists them: the first few, then how many more
// ("1001, 1002, 1003, 1004, 1005 and 2 more").
std::string listedIds(const std::vector<int>& ids);

}  // namespace ponderel
