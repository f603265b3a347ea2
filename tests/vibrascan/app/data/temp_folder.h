#pragma once

#include <filesystem>

#include "tests/support/temp_folder.h"

namespace vibrascan_test {

using TempFolder = testing_support::TempFolderTest;

inline const std::filesystem::path fixtures = testing_support::fixture("vibrascan");

}  // namespace vibrascan_test
