#pragma once
// Writing a result file whole: either all of it replaces the old file, or the
// old file stays and the user is told why.

#include <filesystem>
#include <string_view>

#include "common/core_ui.h"

namespace ponderel {

bool writeOutputFile(common::CoreUi& ui, const std::filesystem::path& path, std::string_view text);

}  // namespace ponderel
